#!/usr/bin/env bash
# GUI test of tool-window buttons in Spiralix.exe, in a fresh Wine prefix
# under a virtual X display, with the escape-time "Startup" of
# tests/gui/fixtures: a click on "640 x &480" in the Fractal Size window
# makes the fractal window's image 640 x 480 and Ctrl+Z makes it the size
# it was (Wine keeps a menu's texts in
# the program's process, so the Edit menu's "Undo: Size changed" cannot be
# read from here: the size buttons' unit tests check the step); a click on "&OpenGL" in the 3D Parameters window
# shows the OpenGL tabs in place of the software ones. Every wait polls
# with a timeout.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The width and height of the fractal window's picture (its PPM header).
picture_size() {
    probe pixels "$CHILD" "$(windows_path "$WORK/picture.ppm")" >/dev/null || return 1
    head -c 20 "$WORK/picture.ppm" | tr '\n' ' ' | awk '{ print $2 " " $3 }'
}
picture_is() { [ "$(picture_size)" = "$1" ]; }

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
# Both windows float apart, below the fractal window and unrolled, so
# clicks reach them; the 3D window opens at start (its record says open),
# Fractal Size is closed at start (its default record opens it) so that
# the menu opens it.
for placement in "Size 20 560 0" "Transformation 460 420 1"; do
    read -r window x y open <<<"$placement"
    for value in "isAttached 0" "isMinimized 0" "X $x" "Y $y" "isOpened $open"; do
        set_placement "$window" ${value% *} ${value#* }
    done
done
import_placements

step "the Startup"
open_startup
activate_frame
BEFORE=$(picture_size) || fail "no picture"
[ "$BEFORE" != "640 480" ] || fail "the fixture is 640 x 480 already"

step "\"640 x &480\" in Fractal Size resizes the picture"
probe command "$FRAME" 29141 >/dev/null
wait_for 10 opened "Fractal Size" || fail "Windows > Fractal Size opened nothing"
SIZE=$(window_of "Fractal Size")
wait_for 10 control_shown "$SIZE" 683 || fail "no \"640 x &480\" in Fractal Size"
click_control "$SIZE" 683 8
wait_for 30 picture_is "640 480" || fail "the picture is $(picture_size) after \"640 x &480\""

step "Ctrl+Z brings the size before back"
activate_frame
xdotool key ctrl+z
wait_for 30 picture_is "$BEFORE" || fail "the picture is $(picture_size) after Ctrl+Z, not $BEFORE"

step "\"&OpenGL\" in 3D Parameters shows the OpenGL tabs in place of the software ones"
wait_for 10 opened "3D Parameter" || fail "no 3D Parameters window"
DIMS=$(window_of "3D Parameter")
wait_for 10 control_shown "$DIMS" 414 || fail "no software tabs at first"
no_control "$DIMS" 1462 || fail "the OpenGL tabs show beside the software ones"
click_control "$DIMS" 1461 8
wait_for 30 control_shown "$DIMS" 1462 || fail "no OpenGL tabs after \"&OpenGL\""
wait_for 10 no_control "$DIMS" 414 || fail "the software tabs are still shown"
control_shown "$DIMS" 1471 || fail "the OpenGL \"&View\" page was not built"

close_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
