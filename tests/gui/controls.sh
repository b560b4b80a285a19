#!/usr/bin/env bash
# GUI test of the basic controls: spxui show runs a window of number fields,
# a number slider, a drop-down list, a button, a check box and a list
# (tests/gui/fixtures/controls.tbl), and a user's session drives it with the
# mouse and the keyboard (xdotool): "500" and Enter in a field of maximum
# 100 shows 100 with one entry line; leaving an unedited field reports
# nothing; Escape gives the window the focus; Tab walks every control; a
# click, a choice in the drop-down list, a double click in the list and an
# arrow key on the slider give their lines. Every wait polls the output or
# the window's state with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

failure_notes() {
    echo "--- output:" >&2
    output >&2 || true
    [ -n "${WINDOW:-}" ] && probe pixels "$WINDOW" "$(windows_path "$1/window.ppm")" >/dev/null 2>&1
}
count_lines() { output | grep -c -E "$1" || true; }
# Waits until the focus is on control $1 ("window": the window itself);
# $2 says after what.
wait_focus() { wait_read "$2: the focus" "$1" probe focus "$WINDOW"; }
# The screen point in the middle of control id $1 (dx, dy: from its left
# and top instead, when given).
point() {
    local line x y w h
    line=$(output | grep -m1 "^id=$1 ") || fail "no control $1"
    read -r x y w h <<<"$(sed -E 's/.* x=(-?[0-9]+) y=(-?[0-9]+) w=([0-9]+) h=([0-9]+).*/\1 \2 \3 \4/' <<<"$line")"
    echo "$((OX + x + ${2:-$((w / 2))})) $((OY + y + ${3:-$((h / 2))}))"
}
click() { xdotool mousemove $(point "$@") click 1; }

step "fresh Wine prefix, the window shown"
fresh_prefix
: >"$WORK/out.txt"
wine "$BUILD/spxui.exe" show "$(windows_path "$ROOT/tests/gui/fixtures/controls.tbl")" \
    >"$WORK/out.txt" 2>"$WORK/err.txt" </dev/null &
PID=$!
WINDOW=""
wait_line '^window=' 600 || fail "no window line"
WINDOW=$(output | sed -n 's/^window=//p')
read -r OX OY CW CH <<<"$(probe origin "$WINDOW")"
[ "$CW" = 360 ] && [ "$CH" = 280 ] || fail "client size $CW x $CH"

step "500 and Enter in a field of maximum 100"
click 101
wait_focus 101 "a click into the first field"
type_text "$(control "$WINDOW" 101)" 500 whole
xdotool key Return
wait_line '^entry id=101 source=1 commit=1 unchanged=0 text="100"' 50 || fail "no entry line of 100"
[ "$(probe text "$WINDOW" 101)" = 100 ] || fail "the field shows $(probe text "$WINDOW" 101)"

step "leaving unedited fields reports nothing; Escape gives the window the focus"
click 107
wait_focus 107 "a click into the second field"
xdotool key Escape
wait_focus window Escape
click 104
wait_line '^button id=104$' 50 || fail "no button line"
[ "$(count_lines '^entry ')" = 1 ] || fail "leaving unedited fields reported"

step "Tab walks the controls in their order"
click 101
wait_focus 101 "a click into the first field"
for id in 107 202 102 103 104 105 106 101; do
    xdotool key Tab
    wait_focus "$id" Tab
done
[ "$(count_lines '^entry ')" = 1 ] || fail "tabbing through unedited fields reported"

step "an arrow key on the slider, a choice in the drop-down list, a click in the list"
for _ in 1 2; do xdotool key Tab; done
wait_focus 202 "Tab twice"
xdotool key Right
wait_line '^entry id=102 source=0 commit=1 unchanged=0 text="0\.06"' 50 || fail "no entry line of the slider step"
[ "$(count_lines '^entry id=102 ')" = 1 ] || fail "one step committed more than once"
click 103
xdotool key Down Return
wait_line '^select id=103$' 50 || fail "no select line of the drop-down list"
xdotool mousemove $(point 106 20 $((3 + 16 + 8))) click 1
wait_line '^select id=106$' 50 || fail "no select line of the list"

step "a picture of the window"
probe pixels "$WINDOW" "$(windows_path "$WORK/window.ppm")" >/dev/null || fail "no picture"
[ "$(probe colours "$WINDOW")" -gt 4 ] || fail "the window shows hardly anything"

step "WM_CLOSE ends with 0"
probe close "$WINDOW" >/dev/null || fail "WM_CLOSE could not be posted"
wait_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
