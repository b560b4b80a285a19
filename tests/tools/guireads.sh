#!/usr/bin/env bash
# wait_read (tests/gui/reads.sh), the GUI scripts' read of what the program
# shows after an input, on reads that give the state before the input for
# a while (natively, the tooltip of the button the pointer had left), give
# nothing yet (no tooltip shown) or never give what is waited for.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILED=0
problem() { echo "guireads: FAIL: $*"; FAILED=1; }
# The helper's failure ends the subshell it runs in; its text is the output.
fail() { echo "$*"; exit 1; }
SPIRALIX_TIMEOUT_FACTOR=1
source "$ROOT/tests/gui/reads.sh"

# A read that prints OLD for its first LATE calls, then NEW (\n in them a
# line break; an empty one fails, as the probe does finding no tooltip).
shows_late() {
    local calls value
    calls=$(cat "$WORK/calls")
    echo $((calls + 1)) >"$WORK/calls"
    if [ "$calls" -lt "$1" ]; then value=$2; else value=$3; fi
    [ -n "$value" ] || return 1
    printf '%b\n' "$value"
}

# The fixture shows what the step's single read took natively: the tip of
# the button left.
echo 0 >"$WORK/calls"
first=$(shows_late 2 "Roll the window up to its title" "Help on this window")
[ "$first" = "Roll the window up to its title" ] || problem "the first read of the fixture gives \"$first\""

# mode | text | calls showing the old state | old | new | the output: the
# READ left, or the failure's text
while IFS='|' read -r mode text late old new expected; do
    [ -n "$mode" ] || continue
    echo 0 >"$WORK/calls"
    # The cases that end in a failure wait a second for it; the others
    # end as the new value comes, however loaded the machine.
    options=(-t 10)
    [[ $expected == READ=* ]] || options=(-t 1)
    [ "$mode" = is ] || options+=("-$mode")
    out=$(wait_read "${options[@]}" "the help button's tooltip" "$text" shows_late "$late" "$old" "$new" && echo "READ=$READ")
    expected=$(printf '%b' "$expected")
    [ "$out" = "$expected" ] || problem "$mode \"$text\" after $late calls of \"$old\": \"$out\", not \"$expected\""
done <<'CASES'
is|Help on this window|2|Roll the window up to its title|Help on this window|READ=Help on this window
is|Help on this window|3||Help on this window|READ=Help on this window
not|-30|2|-30|0.00|READ=0.00
match|vertically|2|Turns the observer horizontally|Turns the observer vertically,\nfrom where it is now|READ=Turns the observer vertically,\nfrom where it is now
is|Help on this window|1000|Roll the window up to its title||the help button's tooltip reads "Roll the window up to its title", not "Help on this window"
is|Help on this window|1000|||the help button's tooltip reads "", not "Help on this window"
not|-30|1000|-30||the help button's tooltip still reads "-30"
match|^Help|1000|Roll the window up to its title||the help button's tooltip reads "Roll the window up to its title", not one matching "^Help"
CASES
[ "$FAILED" = 0 ] || exit 1
echo "guireads: passed"
