#!/usr/bin/env bash
# isolated.sh [--keep] COMMAND...: runs COMMAND as a test with a Wine prefix
# and an X display of its own, so that no other test's windows, foreground,
# focus, registry or settings reach it: a copy of the made prefix that
# tools/test.sh names (SPIRALIX_WINE_TEMPLATE) and a virtual display. Both
# go when COMMAND ends. --keep keeps the prefix's Wine session running
# until then (for scripts that start one Windows program after another:
# each new session starts Wine's service programs again).
#
# Without SPIRALIX_WINE_TEMPLATE (ctest run by hand), and inside a test
# that is isolated already, COMMAND runs as it is.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
KEEP=0
[ "${1:-}" = --keep ] && { KEEP=1; shift; }
if [ -z "${SPIRALIX_WINE_TEMPLATE:-}" ] || [ -n "${SPIRALIX_ISOLATED:-}" ]; then
    exec "$@"
fi
PLACE=$(mktemp -d "${TMPDIR:-/tmp}/spiralix-test.XXXXXX") || exit 125
export SPIRALIX_WINEPREFIX="$PLACE/prefix" SPIRALIX_ISOLATED=1
source "$ROOT/tools/wine-env.sh"
source "$ROOT/tools/xdisplay.sh"
XVFB_PID=""
finish() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wine_finish_later "$PLACE"
}
trap finish EXIT
wine_copy "$SPIRALIX_WINE_TEMPLATE" "$WINEPREFIX"
start_display || { echo "isolated: the virtual display did not start" >&2; exit 125; }
# A persistent server whose streams lead nowhere: Wine's background
# processes otherwise hold the streams of whatever started them.
wineserver -p </dev/null >/dev/null 2>&1
wine_desktop "$PLACE" || exit 125
if [ $KEEP = 1 ]; then
    mkfifo "$PLACE/keeper"
    command wine cmd /k <"$PLACE/keeper" >/dev/null 2>&1 &
    exec 7>"$PLACE/keeper"
fi
"$@"
