#!/usr/bin/env bash
# GUI test of choosing another iteration formula in Spiralix.exe, in a
# fresh Wine prefix under a virtual X display, with the small one-pass
# Mandelbrot "Startup" (tests/gui/fixtures/Spiralix.par): a click on the
# "Select iteration formula" button of the Parameters window's Formula tab
# opens the formula browser beside the window with the fractal's formula
# selected in its tree and the titles of its items whole; Down and Enter
# choose the next formula of the file,
# the browser closes, the Formula tab names the new formula, the fractal is
# calculated again to another picture, and the Edit menu's undo item grows
# by the step's label. Formulas are named by the titles their authors gave
# them. A new Plasma takes the Parameters window over; a click on the
# Startup's caption builds the Startup's pages anew, and the Formula tab
# still shows the Formula page. The program ends after Yes to "Unsaved
# changes" though the close came while a press on that caption held the
# system's window-move loop, which takes the quit message for itself.
# Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"
# The shown control with id $1 in the Parameters window: handle, text.
control() { probe controls "$PARM" | awk -v id="$1" '$1 == id { print $3; exit }'; }
formula_label() { probe controls "$PARM" | awk '/"[^"]* \(in [^"]*\)"$/ { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
button_shown() { [ -n "$(control 1001)" ]; }
label_changed() { [ -n "$(formula_label)" ] && [ "$(formula_label)" != "$LABEL" ]; }
not_startup_parameters() { ! parameters; }
tree_has_focus() { [ "$(probe focus "$BROWSER")" = 1901 ]; }

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par

step "the Startup at 100 %"
open_startup
edit_menu menu-before
BEFORE_WIDTH=$MENU_WIDTH

step "the Formula tab names the fractal's formula"
wait_for 10 parameters || fail "no Parameters window"
TAB=$(probe tab "$PARM" 1002 2) || fail "no Formula tab"
read -r TX TY TW TH <<<"$TAB"
xdotool mousemove $((TX + TW / 2)) $((TY + TH / 2)) click 1
wait_for 10 button_shown || fail "the Formula tab shows no \"Select iteration formula\" button"
LABEL=$(formula_label)
[ "$LABEL" = "Mandelbrot set (in Spiralix.sfm)" ] || fail "the Formula tab names \"$LABEL\", not the formula's title"

step "the button opens the browser beside the Parameters window, its tree focused"
probe pixels "$CHILD" "$(windows_path "$WORK/before.ppm")" >/dev/null || fail "no capture of the Startup"
read -r BX BY BW BH <<<"$(probe origin "$(control 1001)")"
xdotool mousemove $((BX + BW / 2)) $((BY + BH / 2)) click 1
BROWSER=$(probe window - Formulas "$(ms 10)") || fail "no formula browser"
wait_for 10 tree_has_focus || fail "the browser's tree has not the focus"
read -r PL _ PR _ <<<"$(probe rect "$PARM")"
read -r WL _ WR _ <<<"$(probe rect "$BROWSER")"
[ "$WL" -eq "$PR" ] || [ "$WR" -eq "$PL" ] || fail "the browser ($WL..$WR) is not beside the Parameters window ($PL..$PR)"

step "the browser's tree shows the titles of its items whole"
# The shown items whose label ends beyond the tree's right edge.
cut_titles() {
    local tree tx tw
    tree=$(probe controls "$BROWSER" | awk '$1 == 1901 { print $3; exit }')
    read -r tx _ tw _ <<<"$(probe origin "$tree")"
    probe tree "$BROWSER" 1901 | awk -F '\t' -v right=$((tx + tw)) '{ split($1, r, " ") } r[1] + r[3] > right { print $2 }'
}
probe pixels "$BROWSER" "$(windows_path "$WORK/browser.ppm")" >/dev/null || fail "no capture of the browser"
CUT=$(cut_titles)
[ -z "$CUT" ] || fail "the browser cuts the titles of: $(echo "$CUT" | paste -sd,)"

step "Down and Enter choose the next formula and recalculate"
xdotool key Down Return
probe gone "$BROWSER" "$(ms 10)" >/dev/null || fail "the browser stayed open"
wait_for 10 label_changed || fail "the Formula tab still names \"$(formula_label)\""
[ "$(formula_label)" = "Tierazon (in Spiralix.sfm)" ] || fail "the new formula is named \"$(formula_label)\", not by its title"
wait_picture Startup 120 "$WORK/before.ppm" "$WORK/after.ppm" || fail "no new picture of the new formula"

step "the Edit menu offers to undo the new formula"
edit_menu menu-after
[ "$MENU_WIDTH" -gt "$BEFORE_WIDTH" ] || fail "the Edit menu ($MENU_WIDTH pixels, $BEFORE_WIDTH before) shows no undo label"

step "back from a Plasma, the Formula tab still shows the Formula page"
probe command "$FRAME" 29020 >/dev/null || fail "New Plasma not posted"
probe child Plasma "$(ms 30)" >/dev/null || fail "no Plasma window"
within 30 not_startup_parameters || fail "the Parameters window still shows the Startup beside the Plasma"
read -r SX SY _ _ <<<"$(probe rect "$CHILD")"
xdotool mousemove $((SX + 40)) $((SY + 8)) click 1
within 20 parameters || fail "no Parameters window of the Startup after a click on its caption"
within 10 button_shown || fail "the Formula tab shows another page: $(probe controls "$PARM" | head -5)"

step "Yes to \"Unsaved changes\" ends the program while a press on a title holds the window move"
moving() { probe moving "$FRAME"; }
PROGRAM=$(probe process "$FRAME") || fail "no process behind the main window"
xdotool mousemove $((SX + 40)) $((SY + 8)) mousedown 1
within 20 moving || { xdotool mouseup 1; fail "a press on the Startup's caption started no window move"; }
probe close "$FRAME" >/dev/null || fail "WM_CLOSE could not be posted"
BOX=$(probe answer "Unsaved changes" 6 "$(ms 30)") || { xdotool mouseup 1; fail "no \"Unsaved changes\" question"; }
probe gone "$BOX" "$(ms 30)" >/dev/null || fail "the question stayed after Yes"
xdotool mouseup 1
wait_program
probe ended "$PROGRAM" "$(ms 60)" >/dev/null || fail "the program did not end"
[ "$(stored_value 'HKCU\Software\Spiralix\4.0\Properties' RunState)" = "Successfully terminated" ] ||
    fail "the program ended without its shutdown (RunState is not \"Successfully terminated\")"
step "passed"
