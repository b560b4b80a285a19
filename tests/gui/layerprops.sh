#!/usr/bin/env bash
# GUI test of Layer Properties with a nested layered Startup in
# Spiralix.exe, in a fresh Wine prefix under a virtual X display
# (tests/gui/fixtures/Nested.par as the Startup: it holds Alpha, hidden
# here, and Mid at 60 %, which holds Beta at 100 % and Gamma at 50 %). The pane
# lists the Startup's layers; a click on Mid in it leaves the list under
# the pointer (the Parameters pane above it once rolled up and moved it),
# and takes the keys (they once went to the Fractal Size pane), and a slow
# second click renames Mid in place: the pane stays on the Startup's list
# with the row chosen (it once turned to Mid's own list); Escape in the
# editor keeps the name (it once stopped the calculation instead).
# A click in the picture then makes Beta (two levels down) current: the
# pane is then about Mid's own layers, its title, list and fields, and a
# Factor typed there
# lands on Beta, not on Mid (a pane that listed Mid's layers once showed
# and edited Mid's own factor). A Control drag in the picture moves Beta
# and is one undo step. With the focus in Beta's "&Iteration"
# field and Beta's entry on the clipboard, Edit > Paste Layer chosen in
# the menu adds a layer to Mid and leaves the field's text as it was (the
# item once pasted the entry into the field). A slow second click on
# Beta's row renames it in place: the list reads the new name at once,
# and after another row is chosen and moved up (it once went on showing
# the name read from the entry). Every wait polls with a timeout
# (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The Layer Properties pane (floating or docked) in LAYERS.
layer_pane() {
    LAYERS=$(probe window - "Layer Properties*" 100) ||
        LAYERS=$(probe inner "$FRAME" vuzaz_window "Layer Properties*" 100)
}
pane_title() { probe title "$LAYERS"; }
# The rows of its list, comma-separated.
rows() { probe list "$(pane_title)" 100 | paste -sd, -; }
field_text() { probe controls "$LAYERS" | awk -v id="$1" '$1 == id && $2 == "Edit" { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
pane_shows() { [ "$(pane_title)" = "$1" ] && [ "$(rows)" = "$2" ] && [ "$(field_text 1156)" = "$3" ]; }
# What the pane shows, for a failure's line.
pane_state() { echo "\"$(pane_title)\", rows $(rows), Factor $(field_text 1156)"; }
# Clicks row $1 (from 0) of the layer list at its right end, clear of the
# row's switches. The rows are 24 pixels high.
click_row() {
    local x y w h
    read -r x y w h <<<"$(probe origin "$(control "$LAYERS" 1152)")"
    xdotool mousemove $((x + w - 30)) $((y + $1 * 24 + 12)) click 1
}
# The list's in-place rename editor, an edit control with the list's id.
rename_editor() { probe controls "$LAYERS" | awk '$1 == 1152 && $2 == "Edit" { print $3; exit }'; }
editor_open() { EDITOR=$(rename_editor) && [ -n "$EDITOR" ]; }

step "fresh Wine prefix, the nested Startup with Alpha hidden"
fresh_prefix installed
install_fixture Nested.par
sed -i 's/^Nested {/Startup {/; s/^\( caption="Alpha" opacity=100\)\(\r\?\)$/\1 visible=no\2/' "$DATA/Fractals/Spiralix.par"
grep -q 'visible=no' "$DATA/Fractals/Spiralix.par" || fail "Alpha could not be hidden in the nested entry"
open_startup
activate_frame

step "Layer Properties lists the Startup's layers"
wait_for 20 layer_pane || probe command "$FRAME" 29253 >/dev/null
wait_for 20 layer_pane || fail "no Layer Properties pane"
wait_read "the pane's rows" "Alpha,Mid" rows

step "Mid chosen in the pane: the list stays under the pointer"
LIST_AT=$(probe origin "$(control "$LAYERS" 1152)") || fail "the layer list is not shown"
list_stays() { [ "$(probe origin "$(control "$LAYERS" 1152)")" = "$LIST_AT" ]; }
click_row 1
wait_for 20 pane_shows "Layer Properties : Startup" "Alpha,Mid" 60 ||
    fail "with Mid chosen the pane shows $(pane_state), not the Startup's layers with Mid's factor 60"
# The click gives the list the keys: the focus once went on to the
# Fractal Size pane, where the arrow keys then moved.
wait_read "the focus after a click on a row" 1152 probe focus "$LAYERS"
# The list moved, if at all, as the row was chosen: it must be where it was
# for two seconds on end, not only at one read.
for _ in 1 2 3 4 5; do
    list_stays || fail "choosing Mid moved the layer list from $LIST_AT to $(probe origin "$(control "$LAYERS" 1152)")"
    sleep 0.5
done
keep_screen layer-properties-mid-chosen

step "a slow second click on Mid's row, Mx typed, Enter: the pane stays on the Startup's list, Mx chosen"
click_row 1
wait_for 20 editor_open || fail "a second click on Mid's row opened no rename editor ($(pane_state))"
type_text "$EDITOR" Mx whole
xdotool key Return
wait_for 20 pane_shows "Layer Properties : Startup" "Alpha,Mx" 60 ||
    fail "after Mid's rename the pane shows $(pane_state), not the Startup's layers with Mx's factor 60"
list_stays || fail "the rename moved the layer list from $LIST_AT to $(probe origin "$(control "$LAYERS" 1152)")"
keep_screen layer-properties-mid-renamed

step "a slow second click on Mx's row, Nope typed, Escape: the editor goes and Mx keeps its name"
# Escape once went to Calculation > Stop: the editor stayed open with the
# text typed, and the next click elsewhere renamed the layer.
click_row 1
wait_for 20 editor_open || fail "a second click on Mx's row opened no rename editor ($(pane_state))"
type_text "$EDITOR" Nope whole
xdotool key Escape
wait_for 20 eval '! editor_open' || fail "Escape left the rename editor open ($(pane_state))"
wait_read "the focus after Escape" 1152 probe focus "$LAYERS"
pane_shows "Layer Properties : Startup" "Alpha,Mx" 60 || fail "after Escape the pane shows $(pane_state)"

step "a click in the picture: the pane is about Mx's layers, with Beta's fields"
read -r CX CY CW CH <<<"$(probe origin "$CHILD")"
xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2)) click 1
wait_for 20 pane_shows "Layer Properties : Mx" "Beta,Gamma" 100 ||
    fail "with Beta current the pane shows $(pane_state), not Mx's layers with Beta's factor 100"

step "30 typed into Factor changes Beta alone"
# The field lies below the fold of the pane: its scroll bar is dropped at
# the end first.
probe scroll "$(control "$LAYERS" 15000)" v 10000 >/dev/null || fail "the pane's scroll bar could not be moved"
FIELD=$(control "$LAYERS" 1156)
read -r FX FY FW FH <<<"$(probe origin "$FIELD")"
xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1
probe pixels "$CHILD" "$(windows_path "$WORK/before-factor.ppm")" >/dev/null || fail "no capture of the Startup"
type_text "$FIELD" 30 whole
xdotool key Return
# The field reads 30 as soon as it is typed: the picture merged anew is
# what tells that the edit was taken.
wait_picture Startup $((60 * SCALE)) "$WORK/before-factor.ppm" "$WORK/factor.ppm" ||
    fail "the Startup shows no new steady picture after 30 was typed into Factor (title \"$(probe title "$CHILD")\")"
keep_screen layer-properties-factor
probe scroll "$(control "$LAYERS" 15000)" v 0 >/dev/null || fail "the pane's scroll bar could not be moved back"
click_row 1
wait_for 20 pane_shows "Layer Properties : Mx" "Beta,Gamma" 50 || fail "with Gamma chosen the pane shows $(pane_state)"
click_row 0
wait_for 20 pane_shows "Layer Properties : Mx" "Beta,Gamma" 30 ||
    fail "Beta chosen again, the pane shows $(pane_state): the Factor typed did not land on Beta"
keep_screen layer-properties-depth2

step "a Control drag of 80 one-pixel moves in the picture moves Beta; one Edit > Undo puts it back"
# Each move once recorded an undo step of its own: the oldest steps fell
# out of the history, and an undo took back one move only.
# The fields show a sign ("+80"): they are compared as numbers.
offset_of() { local text; text=$(field_text "$1") && [ -n "$text" ] && echo $((text)); }
offsets() { [ "$(offset_of 1166)" = "$1" ] && [ "$(offset_of 1167)" = "$2" ]; }
LEFT=$(offset_of 1166) && BOTTOM=$(offset_of 1167) || fail "Beta's Left and Bottom could not be read"
read -r CX CY CW CH <<<"$(probe origin "$CHILD")"
X=$((CX + CW / 2 - 40))
Y=$((CY + CH / 2 + 20))
MOVES=()
for i in $(seq 1 80); do MOVES+=(mousemove $((X + i)) $((Y - i / 2)) sleep 0.02); done
xdotool mousemove $X $Y keydown ctrl mousedown 1
xdotool "${MOVES[@]}"
xdotool mouseup 1 keyup ctrl
wait_for 30 offsets $((LEFT + 80)) $((BOTTOM + 40)) ||
    fail "after the drag Beta's Left and Bottom read $(field_text 1166) and $(field_text 1167), not $((LEFT + 80)) and $((BOTTOM + 40))"
keep_screen layer-dragged
probe command "$FRAME" 29026 >/dev/null || fail "the Undo command could not be posted"
wait_for 30 offsets "$LEFT" "$BOTTOM" ||
    fail "after one Edit > Undo Beta's Left and Bottom read $(field_text 1166) and $(field_text 1167), not $LEFT and $BOTTOM"

step "Edit > Paste Layer chosen in the menu with the focus in Beta's \"&Iteration\": a layer of Mid, the field as it was"
# The item acts on the fractal whatever has the focus; its key would be
# the field's (Ctrl+V pastes there), and it once pasted the entry there.
probe command "$FRAME" 29042 >/dev/null || fail "Edit > Copy Fractal could not be posted"
wait_for 20 eval 'probe clipboard | grep -q "^Beta *{"' || fail "Copy Fractal put no Beta on the clipboard"
wait_for 20 parameters Beta || fail "no Parameters window for Beta"
click_tab_in "$PARM" 1002 2
wait_for 10 control_shown "$PARM" 1003 || fail "Beta's Formula tab shows no \"&Iteration\" field"
click_control "$PARM" 1003
wait_for 10 eval '[ "$(probe focus "$PARM")" = 1003 ]' || fail "a click into \"&Iteration\" left the focus at $(probe focus "$PARM")"
read_text "$(control "$PARM" 1003)" || fail "the \"&Iteration\" field could not be read"
ITERATIONS=$TEXT
# The Edit menu opened by a click on its title; Paste Layer is its sixth
# item (the separator is passed over).
read -r FX FY _ _ <<<"$(probe origin "$FRAME")"
xdotool mousemove $((FX + 48)) $((FY - 10)) click 1
MENU=$(probe window "#32768" - "$(ms 10)") || fail "a click on Edit opened no menu"
xdotool key Down Down Down Down Down Down
keep_screen paste-layer-menu
xdotool key Return
probe gone "$MENU" "$(ms 10)" >/dev/null || fail "the Edit menu stayed open after Return"
three_rows() { [ "$(rows | tr , '\n' | wc -l)" = 3 ]; }
wait_for 30 three_rows || fail "Paste Layer added no layer to Mid: the pane shows $(pane_state)"
step "the pane lists $(rows)"
wait_for 60 eval '[ "$(probe title "$CHILD")" = "Startup (100%)" ]' || fail "the Startup with the new layer was not calculated"
probe redraw "$FRAME" >/dev/null
keep_screen paste-layer
read_text "$(control "$PARM" 1003)" && [ "$TEXT" = "$ITERATIONS" ] ||
    fail "after Paste Layer \"&Iteration\" reads \"$TEXT\", not \"$ITERATIONS\""

step "a slow second click on Beta's row, Bx typed, Enter: the list reads Bx"
# The rows after the paste: Beta first, then the pasted layer (its name
# as the folder made it) and Gamma.
IFS=, read -r FIRST PASTED LAST <<<"$(rows)"
[ "$FIRST,$LAST" = Beta,Gamma ] || fail "after Paste Layer the rows are $(rows)"
# The wrapped xdotool presses again at the row's point only past the
# double-click time; the editor opens once that time has passed.
click_row 0
wait_for 20 pane_shows "Layer Properties : Mx" "Beta,$PASTED,Gamma" 30 || fail "Beta chosen again, the pane shows $(pane_state)"
click_row 0
wait_for 20 editor_open || fail "a second click on the chosen row opened no rename editor ($(pane_state))"
type_text "$EDITOR" Bx whole
xdotool key Return
wait_for 20 pane_shows "Layer Properties : Mx" "Bx,$PASTED,Gamma" 30 || fail "after the rename the pane shows $(pane_state)"
keep_screen layer-properties-renamed
click_row 2
wait_for 20 pane_shows "Layer Properties : Mx" "Bx,$PASTED,Gamma" 50 || fail "with Gamma chosen the pane shows $(pane_state)"
click_control "$LAYERS" 1163
wait_for 20 pane_shows "Layer Properties : Mx" "Bx,Gamma,$PASTED" 50 || fail "after Layer Up the pane shows $(pane_state)"
close_program
step "passed"
