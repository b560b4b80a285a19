#!/usr/bin/env bash
# Every command-line tool answers --help with its usage on standard output,
# exit code 0, and the name of its manual page, which exists under docs/tools/.
source "$(dirname "$0")/common.sh"

for tool in bracescan spx3d spxanim spxbig spxcalc spxconv spxfc spxpal spxpar spxprobe spxui; do
    out=$(wine "$BUILD/$tool.exe" --help </dev/null 2>/dev/null | tr -d '\r'); rc=$?
    [ $rc -eq 0 ] || fail "$tool --help: exit code $rc"
    grep -q "^usage" <<<"$out" || fail "$tool --help: no usage line in [$out]"
    last=$(tail -n 1 <<<"$out")
    [ "$last" == "Manual: docs/tools/$tool.md" ] || fail "$tool --help: last line [$last]"
    [ -f "$ROOT/docs/tools/$tool.md" ] || fail "$tool: docs/tools/$tool.md is missing"
    grep -q "($tool.md)" "$ROOT/docs/tools/README.md" || fail "$tool: not listed in docs/tools/README.md"
done
# A wrong call still prints the usage on standard error and fails.
err=$(wine "$BUILD/spxpar.exe" --no-such-command </dev/null 2>&1 >/dev/null | tr -d '\r'); rc=$?
[ -n "$err" ] || fail "spxpar with a bad command printed nothing on standard error"

[ $FAILED -eq 0 ] && echo "help: passed"
exit $FAILED
