#!/usr/bin/env bash
# tools/test_report.py on a small run: the phases in order with their sum,
# the tests by cost with the programs and prefixes each noted, a failed
# test marked, a skipped one left out; a build folder with nothing of a
# run prints nothing and exits 0.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "report: FAIL: $*"; exit 1; }

printf 'setup 3\nbuild 40\ntests 100\n' >"$WORK/test-phases.txt"
cat >"$WORK/ctest-results.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="Linux" tests="4" failures="1" disabled="0" skipped="1" time="0">
  <testcase name="calc_test_a+b" classname="calc_test_a+b" time="12.5" status="run"/>
  <testcase name="gui_smoke" classname="gui_smoke" time="99.2" status="run"/>
  <testcase name="files_test_c" classname="files_test_c" time="30" status="fail"><failure message="Failed"/></testcase>
  <testcase name="view3d_x87" classname="view3d_x87" time="0" status="notrun"><skipped message="Disabled"/></testcase>
</testsuite>
XML
mkdir "$WORK/starts"
printf 'prefix /tmp/p1\ntests_calc.exe\nspxcalc.exe --serve\n' >"$WORK/starts/calc_test_a+b.txt"
printf 'prefix /tmp/p2\nSpiralix.exe\nspxprobe.exe\nreg\n' >"$WORK/starts/gui_smoke.txt"

out=$(python3 "$ROOT/tools/test_report.py" "$WORK" --most 2) || fail "exit code $?"
expected='report: phases
  setup                3 s
  build               40 s
  tests              100 s
  all                143 s
report: 3 tests, 142 s of test time in all, 5 programs started, 2 prefixes
report: the 2 costliest
  seconds programs prefixes  test
       99        3        1  gui_smoke
       30        0        0  files_test_c (failed)'
[ "$out" == "$expected" ] || fail "got
$out"

mkdir "$WORK/empty"
out=$(python3 "$ROOT/tools/test_report.py" "$WORK/empty") || fail "exit code $? for an empty build folder"
[ -z "$out" ] || fail "an empty build folder gave [$out]"
python3 "$ROOT/tools/test_report.py" 2>/dev/null && fail "no build folder was accepted"
echo "report: passed"
