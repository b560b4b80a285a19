#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest, with a Wine prefix and an X
# display of its own (tools/isolated.sh). The program's output goes
# through a file and is printed once Wine returns: Wine's background
# processes (the desktop window process among them) inherit the streams of
# the program that started them, and CTest would otherwise wait for them to
# close their copy of its pipe long after the test ended.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${SPIRALIX_WINE_TEMPLATE:-}" ] && [ -z "${SPIRALIX_ISOLATED:-}" ]; then
    exec bash "$ROOT/tools/isolated.sh" bash "$0" "$@"
fi
[ -z "${SPIRALIX_STARTS:-}" ] || echo "${1##*[\\/]}" >>"$SPIRALIX_STARTS"
out=$(mktemp "${TMPDIR:-/tmp}/spiralix-test.XXXXXX") || exit 125
wine "$@" </dev/null >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
exit $rc
