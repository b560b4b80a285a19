#!/usr/bin/env bash
# GUI test of the colour chooser in Spiralix.exe, in a fresh Wine prefix
# under a virtual X display, with the escape-time "Startup" of
# tests/gui/fixtures: the 3D window's background colour swatch (page
# "&Colors") opens the
# chooser titled "Background Color"; red, green and blue typed into its
# fields (each ended with Enter) reach the swatch, which paints the new
# colour. With the OpenGL renderer chosen, the vertical observer slider's
# field shows the move while its thumb is dragged and its rest value once
# it is let go. Every wait polls with a timeout.
set -euo pipefail
# Unmanaged, the first click on a floating tool window that is not the
# active one only activates it (the "&Colors" tab stayed unchosen): handed
# to a window manager with none running, the clicks reach the controls.
GUI_MANAGED=1
source "$(dirname "$0")/common.sh"

# The colour a quarter into a control's pixels at half its height, as
# "R G B": inside the swatch's ellipse and left of a chooser that the
# screen's room may put over the swatch's right part.
middle_colour() {
    probe pixels "$1" "$(windows_path "$WORK/swatch.ppm")" >/dev/null || return 1
    python3 "$ROOT/tests/gui/pictures.py" pixel "$WORK/swatch.ppm" 0.25 0.5
}
swatch_is() { [ "$(middle_colour "$SWATCH")" = "$1" ]; }

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
# The log says how far the program got should its end not come.
set_value 'HKCU\Software\Spiralix\4.0\Properties' Debug dword 1
# The 3D window floats below the fractal window, so clicks reach it; it
# opens at start (its record says open).
for value in "isAttached 0" "isMinimized 0" "X 460" "Y 420"; do
    registry add "HKCU\\Software\\Spiralix\\4.0\\Windows\\Transformation" /v ${value% *} /t REG_DWORD /d ${value#* } /f >/dev/null
done

step "the Startup"
open_startup
wait_for 10 opened "3D Parameter" || fail "no 3D Parameters window"
DIMS=$(window_of "3D Parameter")
read -r TX TY TW TH <<<"$(probe tab "$DIMS" 414 2)" || fail "no \"&Colors\" tab"
xdotool mousemove $((TX + TW / 2)) $((TY + TH / 2)) click 1
wait_for 10 control_shown "$DIMS" 434 || fail "no background colour swatch"
SWATCH=$(control "$DIMS" 434)

step "the background swatch opens the chooser"
click_control "$DIMS" 434
wait_for 10 opened "Background Color" || fail "no \"Background Color\" chooser"
CHOOSER=$(window_of "Background Color")
wait_for 10 control_shown "$CHOOSER" 1606 || fail "no value fields in the chooser"

step "typed red, green and blue reach the swatch"
for entry in "1604 250" "1605 10" "1606 20"; do
    read -r id value <<<"$entry"
    click_control "$CHOOSER" "$id"
    type_text "$(control "$CHOOSER" "$id")" "$value" whole
    xdotool key Return
done
wait_for 20 swatch_is "250 10 20" || fail "the swatch shows $(middle_colour "$SWATCH"), not 250 10 20"

step "OpenGL: the vertical observer slider shows its move while dragged"
probe close "$CHOOSER" >/dev/null || true
click_control "$DIMS" 1461
wait_for 20 control_shown "$DIMS" 11465 || fail "no vertical observer slider on the OpenGL view page"
field_text() { probe controls "$DIMS" | awk '$1 == 1465 { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
REST=$(field_text)
[[ "$REST" =~ ^0(\.0+)?$ ]] || fail "the vertical field shows \"$REST\" at rest"
read -r SX SY SW SH <<<"$(probe origin "$(control "$DIMS" 11465)")"
# The thumb rests in the middle of its channel.
xdotool mousemove $((SX + SW / 2)) $((SY + SH / 2)) mousedown 1 sleep 0.2 mousemove $((SX + SW / 2 + SW / 6)) $((SY + SH / 2))
moved() { MOVED=$(field_text); [ -n "$MOVED" ] && [ "$MOVED" != "$REST" ]; }
if ! wait_for 10 moved; then
    xdotool mouseup 1
    fail "the vertical field stays \"$(field_text)\" while its thumb is dragged"
fi
xdotool mouseup 1
rested() { [ "$(field_text)" = "$REST" ]; }
wait_for 10 rested || fail "the vertical field shows \"$(field_text)\" after the drag, not \"$REST\""
step "OpenGL: \"$MOVED\" shown during the drag, \"$REST\" after it"

close_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
