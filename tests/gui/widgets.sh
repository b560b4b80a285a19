#!/usr/bin/env bash
# GUI test of the widgets as a user drives them with xdotool: in spxui show
# (tests/gui/fixtures/tabs.tbl) a click on a tab shows its page with its
# controls built anew, and the other page's controls go; in spxui curve
# --show a drag moves a knot from where it was pressed and Delete removes
# it, each step recorded for undo. Every wait polls the output or the
# window's title with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

failure_notes() {
    echo "--- output:" >&2
    output >&2 || true
    [ -n "${WINDOW:-}" ] && echo "--- title: $(probe title "$WINDOW")" >&2
    [ -n "${WINDOW:-}" ] && probe pixels "$WINDOW" "$(windows_path "$1/window.ppm")" >/dev/null 2>&1
}
# The lines after the last one matching $1.
after_last() { output | awk -v pattern="$1" '$0 ~ pattern { lines = ""; found = 1; next } found { lines = lines $0 "\n" } END { printf "%s", lines }'; }
# Clicks the middle of tab $1 of tab control 300.
click_tab() {
    local x y w h
    read -r x y w h <<<"$(output | sed -n -E "s/^tabitem id=300 index=$1 x=(-?[0-9]+) y=(-?[0-9]+) w=([0-9]+) h=([0-9]+)$/\1 \2 \3 \4/p" | head -1)"
    [ -n "$h" ] || fail "no tab $1"
    xdotool mousemove $((OX + x + w / 2)) $((OY + y + h / 2)) click 1
}
start_shown() {
    : >"$WORK/out.txt"
    wine "$BUILD/spxui.exe" "$@" >"$WORK/out.txt" 2>"$WORK/err.txt" </dev/null &
    PID=$!
}
end_shown() {
    probe close "$WINDOW" >/dev/null || fail "WM_CLOSE could not be posted"
    wait_program
    [ "$RC" = 0 ] || fail "exit code $RC"
}

step "fresh Wine prefix, the tab window shown with its first page"
fresh_prefix
start_shown show "$(windows_path "$ROOT/tests/gui/fixtures/tabs.tbl")"
WINDOW=""
wait_line '^window=' 600 || fail "no window line"
WINDOW=$(output | sed -n 's/^window=//p')
read -r OX OY _ _ <<<"$(probe origin "$WINDOW")"
output | grep -q '^id=301 class=PNumberEdit ' || fail "the first page has no field"
output | grep -q '^id=30[23] ' && fail "the second page's controls exist before it is shown"

step "a click on the second tab builds its page; the first page's controls go"
click_tab 1
wait_line '^tab id=300 page=1$' 50 || fail "no tab line of the second page"
wait_line '^id=303 class=PButton ' 50 || fail "the second page's button was not built"
page=$(after_last '^tab id=300 page=1$')
grep -q '^id=302 class=PCheckBox ' <<<"$page" || fail "the second page's check box was not built"
grep -q '^id=301 ' <<<"$page" && fail "the first page's field outlived its page"

step "back to the first tab: its field is built anew"
click_tab 0
wait_line '^tab id=300 page=0$' 50 || fail "no tab line of the first page"
wait_read -match "the first page shown again" '^id=301 class=PNumberEdit ' after_last '^tab id=300 page=0$'
page=$READ
grep -q '^id=30[23] ' <<<"$page" && fail "the second page's controls outlived it"
end_shown

# The height curve's editor (its knots in the fractal, so every step
# changes it) lies at (10, 10) of the client area, 300 x 200 pixels
# with a 3-pixel margin: with x 0..293 and y 0..193 a knot X:Y lies at the
# client pixel (13 + X, 206 - Y).
step "curve editor: a drag moves the pressed knot by the pointer's way"
start_shown curve --show --x 0,293 --y 0,193 --knots 50:50,100:100,200:150 --current 0
WINDOW=$(probe window - "spxui curve" $((60000 * SCALE))) || fail "no curve window"
read -r OX OY _ _ <<<"$(probe origin "$WINDOW")"
xdotool mousemove $((OX + 113)) $((OY + 106)) mousedown 1
for d in 5 10 15 20; do
    xdotool mousemove $((OX + 113 + d)) $((OY + 106 + d))
    sleep 0.05
done
xdotool mouseup 1
wait_read -match "after the drag the title" 'knots 50:50 120:80sc 200:150$' probe title "$WINDOW"

step "Delete removes the current knot"
xdotool key Delete
wait_read -match "after Delete the title" 'knots 50:50 200:150sc$' probe title "$WINDOW"
end_shown
output | grep -q -x 'knots 50:50 200:150sc' || fail "no last knots line"
output | grep -q -x 'undo=2 Height Field changed|Height Field changed' || fail "not one undo step for the drag and one for Delete"
step "passed"
