#!/usr/bin/env bash
# GUI test of the main window's placement in Spiralix.exe, in a fresh Wine
# prefix under a virtual X display: the window opens where the settings
# file's "Spiralix" line puts it, the user moves it, and the line the
# program writes when it ends names the new place with the same size and
# show state. The Startup it opens at start is a layered fractal whose
# first layer is layered itself (tests/gui/fixtures/NestedFirst.par): its
# window opens and shows what a windowless render of it shows (a start
# once looked one level up from the layer it chose, found that layered
# layer, and opened nothing). Every wait polls with a timeout.
set -euo pipefail
# The user's move is played as a window manager makes it, by moving the
# frame's X window: Wine follows that only for windows it hands to one.
GUI_MANAGED=1
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"

settings_line() { tr -d '\r' <"$DATA/Spiralix.cfg" | grep -a "^Spiralix " || true; }
frame_rect() { probe rect "$FRAME"; }
moved() { [ "$(frame_rect)" != "$START_RECT" ]; }

step "a first start makes the data folder and its settings file"
# The prefix after the program's first start and its close (made once for
# the GUI tests): its settings file is the one that first close wrote.
fresh_prefix installed
DATA=$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -name "Spiralix 4.0" | head -1)
[ -n "$DATA" ] || fail "no data folder"
[ -n "$(settings_line)" ] || fail "no \"Spiralix\" line in the settings file"
sed -i 's/^Spiralix .*\r$/Spiralix 50 60 700 500 1\r/' "$DATA/Spiralix.cfg"
install_fixture NestedFirst.par

step "the window opens at the stored place and is moved by the user"
start_program
FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 60)") || fail "no main window"
START_RECT=$(frame_rect)
[ "$START_RECT" = "50 60 750 560" ] || fail "the window opened at $START_RECT, not at 50 60 with 700 x 500"
start_windowless_render
# The frame is shown to Windows a moment before its X window is mapped and
# placed, which would undo a move made in between; a move made before the
# program's thread first waits for messages was seen lost for good (Wine
# takes the X window's new place for one older than what it last asked
# of it). The move is made on the mapped window once the frame answers a
# sent message, and once more while it has not taken.
x_window() { XWINDOW=$(xdotool search --onlyvisible --name '^Spiralix$' 2>/dev/null | head -1); [ -n "$XWINDOW" ]; }
within 30 x_window || fail "no X window of the main frame"
responsive "before the move"
move_frame() { xdotool windowmove "$XWINDOW" 120 90; within 2 moved; }
within 30 move_frame || fail "the window did not move"
read -r LEFT TOP RIGHT BOTTOM <<<"$(frame_rect)"
[ $((RIGHT - LEFT)) = 700 ] && [ $((BOTTOM - TOP)) = 500 ] || fail "the move changed the size: $LEFT $TOP $RIGHT $BOTTOM"

step "the Startup whose first layer is layered opened at start and is calculated"
CHILD=$(probe child Startup "$(ms 30)") || fail "no window of the Startup opened at start"
wait_picture Startup $((60 * SCALE)) "" "$WORK/startup.ppm" ||
    fail "the Startup shows no steady calculated picture (title \"$(probe title "$CHILD")\")"
keep_screen startup-nested
expect_windowless_render "$WORK/startup.ppm" 0.99 8

step "ending the program stores the new place"
close_program
LINE=$(settings_line)
[ "$LINE" = "Spiralix $LEFT $TOP 700 500 1" ] || fail "the settings file reads \"$LINE\", not \"Spiralix $LEFT $TOP 700 500 1\""
echo "placement: passed"
