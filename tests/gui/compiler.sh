#!/usr/bin/env bash
# GUI test of the Fractal Formulas window in Spiralix.exe, in a fresh Wine
# prefix under a virtual X display, with one transformation file of our own
# in the compiler folder: the window opens from the menu with its tree
# filled; the file's entry, selected with the keyboard, compiles; Ctrl+F
# in the editor finds typed text and F3 the next hit; F1 on the word found
# opens its page of the help; an error typed into
# the editor and Compile give "Formula contains errors." with the error in
# the Messages window, where a click or a double click on each of its lines
# selects its place in the editor; an edit survives a visit of the Status
# page; Edit > Undo chosen in the main menu takes the editor's typing back
# and Ctrl+Y brings it again; the formula trees' menu commands New
# Formula and Delete Formula (confirmed) change the file; an edit left in
# the editor is written to the file when the window closes and when the
# program ends; a formula typed behind an entry and compiled is listed in
# the tree at once. A Fractint and an UltraFractal formula file in the
# compiler search path make the start offer their conversion, which is
# declined. Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

failure_notes() { [ -n "${WIN:-}" ] && probe controls "$WIN" >"$1/controls.txt"; }
# The status line under the tree shows $1.
status_is() { probe controls "$WIN" | grep -q "^32766 .*\"$1\"$"; }
click_on() {
    read -r CX CY CW CH <<<"$(probe origin "$(control "$WIN" "$1")")"
    xdotool mousemove $((CX + ${2:-CW / 2})) $((CY + ${3:-CH / 2})) click 1
}

step "fresh Wine prefix, a transformation file in the compiler folder"
fresh_prefix installed
install_fixture Spiralix.par
printf 'Aaa_Plain {\r\n\tvoid transform(void)\r\n\t{\r\n\t\tpixel = pixel * 2;\r\n\t}\r\n}\r\n' \
    >"$DATA/Formulas/Compiler/Aaa_Test.str"

step "foreign formulas in the search path: the start offers their conversion"
printf 'Plain {\r\n  z = pixel:\r\n  z = z*z + pixel,\r\n  |z| <= 4\r\n}\r\n' >"$DATA/Formulas/Compiler/fractint.frm"
mkdir -p "$DATA/Formulas/Ultra Fractal"
printf 'Plain {\r\ninit:\r\n  z = #pixel\r\nloop:\r\n  z = sqr(z) + #pixel\r\nbailout:\r\n  |z| < 4\r\n}\r\n' \
    >"$DATA/Formulas/Ultra Fractal/julia.ufm"
start_program
CONVERSION=$(probe window '#32770' "Formula Conversion" "$(ms 60)") || fail "no conversion offer at the start"
keep_screen conversion
probe text "$CONVERSION" 9999 | grep -q "^Spiralix has found UltraFractal and FractInt formulas in the compiler" ||
    fail "the offer says \"$(probe text "$CONVERSION" 9999)\""
probe click "$CONVERSION" 9991 >/dev/null || fail "no \"&Do not convert\" button"
probe gone "$CONVERSION" "$(ms 20)" >/dev/null || fail "the conversion offer stayed open"

step "the Startup at 100 %, the Fractal Formulas window from the menu"
open_startup
probe command "$FRAME" 29192 >/dev/null || fail "the window command could not be posted"
wait_for 20 window_with 1803 || fail "no Fractal Formulas window with its transformation tree"
WIN=$FOUND

step "the file's entry selected with the keyboard compiles"
click_on 1803 20 8
type_in_tree "$WIN" 1803 aaa_test Aaa_Test.str
xdotool key Right
wait_for 20 eval 'probe tree "$WIN" 1803 | grep -q Aaa_Plain' || fail "Right did not open the file's entries"
xdotool key Down
wait_for 20 status_is "Formula has been successfully compiled" || fail "the entry did not compile on selection"

step "Ctrl+F in the editor finds typed text, F3 the next hit"
# The editor's selection as START END.
selection_of() { probe editor "$(control "$WIN" 1806)" | sed -n 's/^selection //p'; }
click_on 1806
xdotool key ctrl+Home
find_typed PIXEL
hit_is_pixel() { read -r S E <<<"$(selection_of)" && [ $((E - S)) = 5 ] && [ "$S" -gt 0 ]; }
wait_for 20 hit_is_pixel || fail "Find selected \"$(selection_of)\", not a \"pixel\""
FIRST=$S
xdotool key F3
wait_for 20 eval 'hit_is_pixel && [ "$S" -gt "$FIRST" ]' || fail "F3 did not go on to the next \"pixel\""

step "F1 on the word \"pixel\" opens its page of the help"
xdotool key F1
HELP=$(probe window SpiralixHelp "Spiralix Help - defVarPixel" "$(ms 20)") ||
    fail "F1 on \"pixel\" opened no help page \"defVarPixel\""
probe close "$HELP" >/dev/null
probe gone "$HELP" "$(ms 10)" >/dev/null || fail "the help window did not close"

step "an error typed into the editor and Compile: errors, listed in Messages"
click_on 1806
xdotool key ctrl+Home Down Down Down End
# The click on Compile is posted: keys still on their way from the X server
# would come after it, and the compile would see the text without them.
type_text "$(control "$WIN" 1806)" " z = ;"
editor_holds() { probe controls "$WIN" | grep -q "$1"; }
probe click "$WIN" 1808 >/dev/null || fail "no Compile button"
wait_for 20 status_is "Formula contains errors." || fail "Compile did not report the error"
probe list "Messages" $((10000 * SCALE)) | grep -qi "Aaa_Plain\|error\|line" || fail "the Messages window lists no error"

step "a click and a double click on each line of the error select its place in the editor"
# The error's lines end the list, from the last that begins "Error"; its
# first says "line L at char C": C characters into line L of the text,
# whose fourth line begins at 37 (the fixture's first three lines, each
# line end one character in the editor).
LINES=$(probe list "Messages" $((10000 * SCALE)))
FIRST=$(awk '/^Error/ { n = NR - 1 } END { print n }' <<<"$LINES")
COUNT=$(($(wc -l <<<"$LINES") - FIRST))
HEAD=$(sed -n "$((FIRST + 1))p" <<<"$LINES")
read -r L C <<<"$(sed -n 's/.* line \([0-9]*\) at char \([0-9]*\):.*/\1 \2/p' <<<"$HEAD")"
[ "${L:-}" = 4 ] && [ "$COUNT" -ge 2 ] || fail "the error is not said on line 4 over two lines or more: $HEAD"
PLACE=$(selection_of)
[ "${PLACE%% *}" = $((37 + C)) ] || fail "Compile selected $PLACE, not the error's place from $((37 + C))"
MESSAGES=$(probe inner "$FRAME" vuzaz_window Messages "$(ms 10)") || fail "no Messages window"
for ((row = FIRST; row < FIRST + COUNT; row++)); do
    ROW=$(probe row "$MESSAGES" 461 "$row") || fail "line $row of the Messages is out of sight"
    read -r RX RY RW RH <<<"$ROW"
    for clicks in 1 2; do
        click_on 1806
        xdotool key ctrl+Home
        wait_read "the editor's selection after Ctrl+Home" "0 0" selection_of
        xdotool mousemove $((RX + RW / 2)) $((RY + RH / 2)) click --repeat "$clicks" 1
        wait_read "the editor's selection after $clicks click(s) on line $row of the Messages" "$PLACE" selection_of
    done
    # The double click gives the keys to the editor.
    wait_read "the focused control of the Fractal Formulas window" 1806 probe focus "$WIN"
done
keep_screen message-place

step "an edit survives a switch to the Status page and back"
click_on 1806
xdotool key ctrl+End
type_text "$(control "$WIN" 1806)" "// kept"
click_tab() {
    read -r TX TY TW TH <<<"$(probe tab "$WIN" 1820 "$1")" || fail "no tab $1 of the sub-tabs"
    xdotool mousemove $((TX + TW / 2)) $((TY + TH / 2)) click 1
}
click_tab 1
wait_for 10 eval '! control_shown "$WIN" 1806' || fail "the Status page did not replace the editor"
click_tab 0
editor_keeps() { probe controls "$WIN" | grep -q "// kept"; }
wait_for 10 editor_keeps || fail "the edit was lost on the way to the Status page"

step "Edit > Undo chosen in the main menu takes the typing back in the editor, Ctrl+Y brings it again"
# A click on the menu bar leaves the focus in the editor of this floating
# window: the menu's Undo is the editor's, as Ctrl+Z is. The frame once
# took the focus, and its Undo was the fractal's.
click_on 1806
wait_for 10 eval '[ "$(probe focus "$WIN")" = 1806 ]' || fail "a click into the editor left the focus at $(probe focus "$WIN")"
xdotool key ctrl+End
type_text "$(control "$WIN" 1806)" " // undone"
read -r FX FY _ _ <<<"$(probe origin "$FRAME")"
xdotool mousemove $((FX + 48)) $((FY - 10)) click 1
MENU=$(probe window "#32768" - "$(ms 10)") || fail "a click on Edit opened no menu"
foreground_is "$WIN" || fail "the click on the menu bar took the focus from the editor"
xdotool key Down Return
probe gone "$MENU" "$(ms 10)" >/dev/null || fail "the Edit menu stayed open after Return"
wait_for 10 eval '! editor_holds "// undone"' || fail "Edit > Undo did not take \"// undone\" back in the editor"
editor_keeps || fail "Edit > Undo took more than the typing back"
xdotool key ctrl+y
wait_for 10 editor_holds "// undone" || fail "Ctrl+Y did not bring \"// undone\" back in the editor"

step "New Formula and Delete Formula from the menu change the file"
FILE="$DATA/Formulas/Compiler/Aaa_Test.str"
in_file() { grep -q "$1" "$FILE"; }
probe command "$FRAME" 29198 >/dev/null || fail "New Formula could not be posted"
wait_for 10 in_file New_Transformation || fail "no new entry in the file"
probe command "$FRAME" 29196 >/dev/null || fail "Delete Formula could not be posted"
probe answer "Deleting Formula" 6 $((10000 * SCALE)) >/dev/null || fail "no confirmation of the deletion"
wait_for 10 eval '! in_file Aaa_Plain' || fail "the deleted entry is still in the file"

step "an edit left in the editor is in the file once the window closes"
# Typed after the entry's opening brace: inside the entry.
type_in_entry() {
    click_on 1806
    xdotool key ctrl+Home Down End
    type_text "$(control "$WIN" 1806)" " $1"
}
# The file stays expanded: its one entry is the first item under it.
click_on 1803 20 8
# The tree takes the typed letters and the arrow key in their order.
type_in_tree "$WIN" 1803 aaa_test Aaa_Test.str
xdotool key Down
wait_for 20 status_is "Formula has been successfully compiled" || fail "the new entry was not selected"
type_in_entry "// closed"
probe command "$FRAME" 29192 >/dev/null || fail "the window command could not be posted"
wait_for 20 eval '! window_with 1803' || fail "the Fractal Formulas window did not close"
wait_for 10 in_file "// closed" || fail "the edit was not written when the window closed"

step "an edit left in the editor is in the file once the program ends"
probe command "$FRAME" 29192 >/dev/null || fail "the window command could not be posted"
wait_for 20 window_with 1803 || fail "the Fractal Formulas window did not open again"
WIN=$FOUND
wait_for 20 editor_holds "// closed" || fail "the reopened window does not show the entry"

step "a formula typed behind the entry and compiled gets its own item at once"
click_on 1806
xdotool key ctrl+End
type_text "$(control "$WIN" 1806)" " Bbb_Added { void transform(void) { pixel = pixel; } }"
probe click "$WIN" 1808 >/dev/null || fail "no Compile button"
wait_for 20 status_is "Formula has been successfully compiled" || fail "the entry with the formula behind it did not compile"
tree_lists() { probe tree "$WIN" 1803 | awk -F '\t' -v t="$1" '$2 == t { found = 1 } END { exit !found }'; }
wait_for 10 tree_lists Bbb_Added || fail "the tree does not list the formula typed and compiled: $(probe tree "$WIN" 1803 | cut -f2 | paste -sd,)"
in_file Bbb_Added || fail "the typed formula is not in the file"
type_in_entry "// ended"
close_program
in_file "// ended" || fail "the edit was not written when the program ended"
step "passed"
