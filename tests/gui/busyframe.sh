#!/usr/bin/env bash
# GUI test of a main frame kept busy by calculations, in a fresh Wine
# prefix under a virtual X display, starting without any fractal
# (tests/gui/fixtures/Empty.par): Fractal > New Quaternion from the
# keyboard, the quaternion made small, maximised by a double click on its
# caption and watched until its percentage moves, then Fractal > New
# Plasma with the mouse through the menu bar. Every calculation reports
# its progress to the frame many times a second, and the title a report
# sets redraws the frame's caption and menu bar while a child is
# maximised: reports that came faster than the frame showed them filled
# its queue, and input, painting and the status timer (which starts again
# a calculation a resize stopped) waited behind them for good. After the
# plasma the frame must answer, the status bar must follow the plasma to
# its end, and the quaternion must reach 100 %. Keys go to the window
# under the pointer (no window manager gives the focus). Every wait polls
# with a timeout (tools/spxprobe.exe).
set -euo pipefail
# A screen of 640 x 480: the maximised quaternion has a fifth of the
# pixels it would have on the default screen, and the frame is just as busy.
GUI_SCREEN=640x480x24
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm *.txt"
# The percentage a fractal window's title "NAME (N%)" shows (empty: none).
percent() { probe title "$1" | sed -n 's/.*(\([0-9][0-9]*\)%)$/\1/p'; }
percent_is() { [ "$(percent "$1")" = "$2" ]; }
status() { probe status "$FRAME" | tee "$WORK/status.txt"; }
status_part() { status | sed -n "s/^$1: //p"; }

# The shown popup menu (Wine's menus are windows of the class #32768).
popup() { probe window '#32768' - 100; }
popup_left() { local handle; handle=$(popup) && probe rect "$handle" | cut -d' ' -f1; }
popup_moved_from() { local left; left=$(popup_left) && [ "$left" != "$1" ]; }
no_popup() { ! popup >/dev/null; }

# Opens the Fractal menu from the keyboard: File and Fractal share their
# mnemonic, so Alt+C opens the Calculation menu and Left the one before
# it. The popup's rectangle (PX PY PR PB) shows where the menu bar's
# "Fractal" is (the popup hangs below it at its left edge); a capture of
# the popup, whose first item the keyboard highlights, gives the rows of
# an item (ITEM_TOP, ITEM_HEIGHT, client pixels).
open_fractal_menu() {
    local calculation handle
    xdotool key alt+c
    within 20 popup >/dev/null || fail "Alt+C opened no menu"
    calculation=$(popup_left)
    xdotool key Left
    within 20 popup_moved_from "$calculation" || fail "Left did not open the menu before Calculation"
    handle=$(popup)
    read -r PX PY PR PB <<<"$(probe rect "$handle")"
    steady "$WORK/menu.ppm" probe_popup "$handle" || fail "the Fractal menu could not be captured"
    # The highlighted item's rows.
    read -r ITEM_TOP ITEM_HEIGHT <<<"$(python3 "$ROOT/tests/gui/pictures.py" highlight "$WORK/menu.ppm")"
    [ "$ITEM_TOP" -ge 0 ] && [ "$ITEM_HEIGHT" -ge 8 ] ||
        fail "no highlighted item in the Fractal menu (rows $ITEM_TOP, $ITEM_HEIGHT)"
}
probe_popup() { probe pixels "$1" "$(windows_path "$2")" >/dev/null; }
# Clicks item $1 (0 the first; no separator above it) of the shown menu.
click_item() {
    local handle x y
    handle=$(popup) || fail "no menu shown for item $1"
    read -r x y _ _ <<<"$(probe origin "$handle")"
    xdotool mousemove $((x + 40)) $((y + ITEM_TOP + $1 * ITEM_HEIGHT + ITEM_HEIGHT / 2)) click 1
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Empty.par

step "the main window without fractals"
start_program
FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 90)") || fail "no main window"
activate_frame
responsive "after the start"

step "Fractal > New Quaternion from the keyboard"
open_fractal_menu
xdotool key q
within 30 no_popup || fail "the menu stayed open after q"
CHILD=$(probe child Quaternion "$(ms 30)") || fail "New Quaternion made no window"

step "the quaternion made small"
# Wine restores a maximised MDI child when another one is made: the
# quaternion reaches 100 % at its size before the maximise, which the new
# fractal's 640 x 480 pixels, each ray marched, would make minutes. The
# status bar names the picture's size once the calculation has taken the
# window's (its height, as its width).
probe size "$CHILD" 200 160 >/dev/null || fail "the quaternion could not be resized"
read -r CX CY CW CH <<<"$(probe origin "$CHILD")"
within 30 eval 'status_part 4 | grep -qx "[0-9]*x$CH"' ||
    fail "the quaternion did not take its window's size ${CW}x${CH}: $(tr '\n' '|' <"$WORK/status.txt")"
responsive "after the resize"

step "the quaternion maximised by a double click on its caption"
# On the caption's title, left of the docked tool windows, which may cover
# the right of a child wider than the space they leave.
xdotool mousemove $((CX + 60)) $((CY - 8)) click --repeat 2 --delay 80 1
placement_is_maximised() { [ "$(probe placement "$CHILD" | cut -d' ' -f1)" = 3 ]; }
within 20 placement_is_maximised || fail "a double click on the caption did not maximise the quaternion"

step "its progress moves"
# The percentage is read once: the title may show none for a moment when
# the calculation the maximise stopped starts again.
progress_shown() { FIRST=$(percent "$CHILD"); [ -n "$FIRST" ] && [ "$FIRST" -gt 0 ]; }
within 120 progress_shown || fail "the maximised quaternion shows no progress (title \"$(probe title "$CHILD")\")"
[ "$FIRST" -lt 100 ] || fail "the quaternion was done before the plasma came (at $FIRST %)"
responsive "while the quaternion calculates"

step "Calculation > Stop: the status bar keeps the time spent and the estimate left"
probe command "$FRAME" 29161 >/dev/null || fail "Stop could not be posted"
# Stopped, the clock stands: two reads a second apart agree.
clock_stands() {
    local before
    before=$(status_part 1)
    sleep 1
    [ "$(status_part 1)" = "$before" ]
}
within 60 clock_stands || fail "the status bar's clock runs on after Stop: $(tr '\n' '|' <"$WORK/status.txt")"
# A natively fast run may have ended before the stop came: then it is done.
if [ "$(status_part 3)" != "100% done" ]; then
    [ "$(status_part 1)" != "Elapsed: 0:00:00.000" ] ||
        fail "the stopped quaternion shows no time spent: $(tr '\n' '|' <"$WORK/status.txt")"
    [ "$(status_part 2)" != "Remaining: 0:00:00.000" ] ||
        fail "the stopped quaternion shows nothing left: $(tr '\n' '|' <"$WORK/status.txt")"
fi
step "the toolbar's Calculate shows its tooltip"
read -r BX BY BW BH <<<"$(probe button "$FRAME" 200 206)" || fail "no toolbar button Calculate"
xdotool mousemove $((BX + BW / 2)) $((BY + BH / 2))
wait_read "Calculate's tooltip" "Calculates the current fractal" shown_tip
xdotool mousemove $((BX + BW / 2)) $((BY + BH * 8))
step "Calculation > Resume goes on from there"
probe command "$FRAME" 29162 >/dev/null || fail "Resume could not be posted"
responsive "after Resume"

step "Fractal > New Plasma with the mouse through the menu bar (quaternion at $FIRST %)"
# Where the menu bar's Fractal and the menu's items are, the maximised
# child's icon in the menu bar included.
open_fractal_menu
xdotool key Escape
within 20 no_popup || fail "Escape left the menu open"
xdotool mousemove $((PX + 12)) $((PY - 8)) click 1
within 20 popup >/dev/null || fail "a click on the menu bar's Fractal opened no menu"
click_item 2
PLASMA=$(probe child Plasma "$(ms 30)") || fail "New Plasma made no window"
responsive "after New Plasma"

step "the status bar follows the plasma"
# The status timer shows the current fractal, now the plasma, at its end.
within 60 eval '[ "$(status_part 3)" = "100% done" ]' ||
    fail "the status bar did not follow the plasma: $(tr '\n' '|' <"$WORK/status.txt")"

step "the quaternion, restored by the plasma's window, reaches 100 %"
within 120 percent_is "$CHILD" 100 ||
    fail "the quaternion stays at $(percent "$CHILD") % (it showed $FIRST % before the plasma)"
responsive "after the quaternion"
probe screen "$(windows_path "$WORK/end.ppm")" >/dev/null || true

step "File > Exit, the unsaved changes left"
probe command "$FRAME" 29012 >/dev/null || fail "the Exit command could not be posted"
# Yes to the question about the new fractals ends the program (No would
# keep it running).
probe answer "Unsaved changes" 6 "$(ms 30)" >/dev/null || true
wait_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
