#!/usr/bin/env bash
# GUI test of editing the current fractal in Spiralix.exe, in a fresh Wine
# prefix under a virtual X display, with the small one-pass Mandelbrot
# "Startup" (tests/gui/fixtures/Spiralix.par, 150 iterations): start-up
# opens the Parameters window, a click on its "Formula" tab shows the
# "&Iteration" field, "500" typed into it with Enter starts a new calculation that ends
# at 100 % with another picture (points that escape between 150 and 500
# iterations are no longer inside), and after a click on the picture
# Ctrl+Z takes the edit back: the field shows 150 again and the picture is that of 150 iterations. The
# field's mnemonic with Shift moves the focus to the slider's bar, without
# Shift back to the field. Fractal > Reset shows its corners on the Area
# page at once. A Top Left pasted with Ctrl+V: "-0,8" is refused in a box
# and the field shows the corner in use again, "-1.5 " moves the corner.
# Every wait polls with a timeout
# (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"
title_is() { [ "$(probe title "$CHILD")" = "$1" ]; }
capture() { probe pixels "$CHILD" "$(windows_path "$WORK/$1.ppm")" >/dev/null || fail "no capture $1"; }
# The shown edit field with id $1 in the Parameters window: its handle and text.
field() { probe controls "$PARM" | awk -v id="$1" '$1 == id && $2 == "Edit" { print $3; exit }'; }
field_text() { probe controls "$PARM" | awk -v id="$1" '$1 == id && $2 == "Edit" { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
field_shown() { [ -n "$(field "$1")" ]; }
field_shows() { [ "$(field_text "$1")" = "$2" ]; }
share_differing() { python3 "$ROOT/tests/gui/pictures.py" differ "$WORK/$1.ppm" "$WORK/$2.ppm"; }
# The picture of 150 iterations again: far nearer the first picture than
# the one of 500 (a few pixels at the border of the set may differ).
picture_as_before() {
    title_is "Startup (100%)" && capture now &&
        awk -v b="$(share_differing now before)" -v e="$EDITED" 'BEGIN { exit !(b * 4 < e) }'
}
# A new calculation was seen: the title left 100 %, the picture or the
# elapsed time changed.
recalculated() {
    title_is "Startup (100%)" || { SEEN=1; return 1; }
    [ "$SEEN" = 1 ] && return 0
    capture now
    ! cmp -s "$WORK/before.ppm" "$WORK/now.ppm" || [ "$(elapsed)" != "$ELAPSED" ]
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par

step "the Startup at 100 %"
open_startup
activate_frame

step "the Parameters window is open at start; its Formula tab shows the iterations"
wait_for 10 parameters || fail "no Parameters window"
TAB=$(probe tab "$PARM" 1002 2) || fail "no Formula tab"
read -r TX TY TW TH <<<"$TAB"
xdotool mousemove $((TX + TW / 2)) $((TY + TH / 2)) click 1
wait_for 10 field_shown 1003 || fail "the Formula tab shows no \"&Iteration\" field"
[ "$(field_text 1003)" = 150 ] || fail "the field shows \"$(field_text 1003)\", not the 150 iterations of the Startup"

step "500 typed into \"&Iteration\" recalculates to 100 %"
capture before
ELAPSED=$(elapsed)
FIELD=$(probe origin "$(field 1003)") || fail "the \"&Iteration\" field is gone"
read -r FX FY FW FH <<<"$FIELD"
xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1
type_text "$(field 1003)" 500 whole
xdotool key Return
SEEN=0
wait_for 30 recalculated || fail "no new calculation after 500 was typed (title \"$(probe title "$CHILD")\")"
wait_for 60 title_is "Startup (100%)" || fail "the new calculation did not end"
field_shows 1003 500 || fail "the field shows \"$(field_text 1003)\" after the edit"
capture edited
EDITED=$(share_differing edited before)

step "a click on the picture, then Ctrl+Z takes the edit back"
# The field keeps the focus after Enter, and Ctrl+Z there would take back
# its own typing: a still click into the picture gives the fractal the
# focus (and moves nothing).
read -r CX CY _ _ <<<"$(probe origin "$CHILD")"
xdotool mousemove $((CX + 20)) $((CY + 20)) click 1
wait_for 10 eval '[ "$(probe focus "$PARM")" != 1003 ]' || fail "a click on the picture left the focus in the field"
xdotool key ctrl+z
wait_for 10 field_shows 1003 150 || fail "after Ctrl+Z the field shows \"$(field_text 1003)\", not 150"
wait_for 60 title_is "Startup (100%)" || fail "the calculation after Ctrl+Z did not end"
wait_for 30 picture_as_before || fail "after Ctrl+Z the picture is not that of 150 iterations again"

step "Alt+Shift+I gives the \"&Iteration\" slider's bar the focus, Alt+I its field"
focus_on() { [ "$(probe focus "$PARM")" = "$1" ]; }
FIELD=$(probe origin "$(field 1003)") || fail "the \"&Iteration\" field is gone"
read -r FX FY FW FH <<<"$FIELD"
xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1
wait_for 10 focus_on 1003 || fail "a click into the field left the focus at $(probe focus "$PARM")"
xdotool key alt+shift+i
wait_for 10 focus_on 11003 || fail "Alt+Shift+I left the focus at $(probe focus "$PARM")"
xdotool key alt+i
wait_for 10 focus_on 1003 || fail "Alt+I left the focus at $(probe focus "$PARM")"

step "Fractal > Reset shows the reset corners on the Area page at once"
# The page used to keep the corners typed before until it was shown again.
TAB=$(probe tab "$PARM" 1002 0) || fail "no Area tab"
read -r TX TY TW TH <<<"$TAB"
xdotool mousemove $((TX + TW / 2)) $((TY + TH / 2)) click 1
wait_for 10 field_shown 1050 || fail "the Area tab shows no \"Top &Left\" field"
wait_read "the Area page's Top Left" "-2.5" field_text 1050
FIELD=$(probe origin "$(field 1050)") || fail "the \"Top &Left\" field is gone"
read -r FX FY FW FH <<<"$FIELD"
xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1
type_text "$(field 1050)" 0.5 whole
xdotool key Return
wait_for 60 title_is "Startup (100%)" || fail "the calculation after the corner's edit did not end"
wait_read -match "the Area page's Top Left after the edit" "^0\\.50*$" field_text 1050
probe command "$FRAME" 29296 >/dev/null || fail "Fractal > Reset could not be posted"
wait_read -match "the Area page's Top Left after Fractal > Reset" "^-2(\\.0*)?$" field_text 1050

step "Ctrl+V of a Top Left that is no number is refused in a box; one with blanks around it is taken"
# A number copied from other text may bring blanks or a decimal comma;
# Ctrl+V puts them past the field's typing filter.
paste_top_left() {
    probe setclipboard "$1" >/dev/null || fail "the probe could not put \"$1\" on the clipboard"
    xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1
    xdotool key End shift+Home ctrl+v
    wait_read "the pasted Top Left" "$1" field_text 1050
    xdotool key Return
}
paste_top_left "-0,8"
BOX=$(probe window "#32770" "Not a number" "$(ms 20)") || fail "\"-0,8\" pasted into Top Left showed no refusal"
probe controls "$BOX" | grep -qF '"-0,8" is no number' ||
    fail "the refusal does not name the text: $(probe controls "$BOX")"
probe answer "Not a number" 1 "$(ms 10)" >/dev/null || fail "the refusal could not be answered"
wait_read -match "the Top Left after the refusal" "^-2(\\.0*)?$" field_text 1050
[ "$(probe title "$CHILD")" = "Startup (100%)" ] || fail "the refused text started a calculation"
capture before
ELAPSED=$(elapsed)
paste_top_left "-1.5 "
SEEN=0
wait_for 30 recalculated || fail "no new calculation after \"-1.5 \" was pasted (title \"$(probe title "$CHILD")\")"
wait_for 60 title_is "Startup (100%)" || fail "the calculation after the pasted corner did not end"
wait_read -match "the Top Left after the pasted corner" "^-1\\.50*$" field_text 1050
close_program
step "passed"
