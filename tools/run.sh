#!/usr/bin/env bash
# Sets up the machine, builds the program and starts Spiralix.exe under
# Wine. Without a display (a server or a container) it runs on a virtual X
# display (Xvfb) until the program is closed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
bash "$ROOT/tools/setup.sh"
bash "$ROOT/tools/build.sh" --target Spiralix
source "$ROOT/tools/wine-env.sh"
if [ -z "${DISPLAY:-}" ]; then
    source "$ROOT/tools/xdisplay.sh"
    XVFB_PID=""
    trap 'wine_finish; kill $XVFB_PID 2>/dev/null || true' EXIT
    start_display || { echo "run: the virtual display did not start" >&2; exit 1; }
    echo "run: no display; Spiralix runs on the virtual display $DISPLAY"
else
    trap 'wine_finish' EXIT
fi
wine_prepare
wine "${SPIRALIX_BUILD:-$ROOT/build}/Spiralix.exe"
