#!/usr/bin/env bash
# GUI test of window activation and context help in Spiralix.exe, in a
# fresh Wine prefix under a virtual X display, with the small Mandelbrot
# "Startup" (tests/gui/fixtures/Spiralix.par): Ctrl+N adds the fractal
# "Escapetime", and whichever fractal window Ctrl+F6 activates becomes the
# current fractal, so the Parameters window follows it; after Tile, one
# click on the other window's caption while the Tip of the Day is the
# active window makes that fractal current; F1 in the "Top Left" field of the Area page pops up that field's help
# text, and a click takes the popup away. Closing the Startup's window with
# Ctrl+F4 ("Delete operation" answered Yes) makes Escapetime, whose window
# the MDI area activates in its place, current. Keys go to the window under the
# pointer (no window manager gives the focus). Every wait polls with a
# timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

HELP_TEXT="The real part (x) of the top-left corner of the view area. Type a number and press Enter to move that corner."
help_shown() { probe window - "$HELP_TEXT" 100 >/dev/null; }
help_gone() { ! help_shown; }

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par

step "the Startup at 100 %"
open_startup
activate_frame
wait_for 10 parameters Startup || fail "no Parameters window for the Startup"

step "Ctrl+N makes the fractal Escapetime current"
xdotool key ctrl+n
wait_for 30 parameters Escapetime || fail "the Parameters window did not follow the new fractal"

# Ctrl+F6 goes round the two windows: the fractal the Parameters window shows next.
for current in Startup Escapetime; do
    step "Ctrl+F6 activates $current"
    # No click: one on a fractal window would activate it by itself.
    xdotool key ctrl+F6
    wait_for 30 parameters "$current" || fail "after Ctrl+F6 the Parameters window does not show $current"
done

# A click that activates the frame from another of the program's windows
# must activate the fractal window clicked as well.
step "Tile keeps Escapetime current"
probe command "$FRAME" 29123 >/dev/null
wait_for 30 parameters Escapetime || fail "after Tile the Parameters window does not show Escapetime"
step "one click on the Startup's caption, with the Tip of the Day active, makes the Startup current"
probe command "$FRAME" 29220 >/dev/null
TIP=$(probe window - "Tip of the Day" 30000) || fail "Help > Tip of the Day showed no window"
read -r TX TY TW TH <<<"$(probe origin "$TIP")"
xdotool mousemove $((TX + TW / 2)) $((TY + 10)) click 1
read -r SX SY SW SH <<<"$(probe origin "$(probe child Startup 1000)")" || fail "no Startup window"
xdotool mousemove $((SX + SW / 2)) $((SY - 8)) click 1
wait_for 30 parameters Startup || fail "a click on the Startup's caption did not make it current"
probe close "$TIP" >/dev/null
probe gone "$TIP" 10000 >/dev/null || fail "the Tip of the Day did not close"

step "F1 in the Top Left field pops up its help text"
wait_for 10 control_shown "$PARM" 1050 || fail "the Area page shows no \"Top Left\" field"
click_control "$PARM" 1050
xdotool key F1
wait_for 20 help_shown || fail "F1 showed no help popup for \"Top Left\""
# Keys go to the window under the pointer: a click on the popup ends it.
read -r PX PY PW PH <<<"$(probe origin "$(probe window - "$HELP_TEXT" 100)")" || fail "the help popup went away by itself"
xdotool mousemove $((PX + PW / 2)) $((PY + PH / 2)) click 1
wait_for 10 help_gone || fail "a click did not take the help popup away"
step "Ctrl+F4 on the Startup, \"Delete operation\" Yes: the window activated in its place is current"
STARTUP=$(probe child Startup 1000) || fail "no Startup window"
read -r SX SY SW SH <<<"$(probe origin "$STARTUP")"
xdotool mousemove $((SX + SW / 2)) $((SY - 8)) click 1
xdotool key ctrl+F4
probe answer "Delete operation" 6 "$(ms 20)" >/dev/null || fail "Ctrl+F4 on the Startup asked nothing"
probe gone "$STARTUP" "$(ms 20)" >/dev/null || fail "Yes left the Startup's window open"
wait_for 30 parameters Escapetime || fail "after the Startup's window closed the Parameters window does not show Escapetime"
keep_screen closed
close_program
step "passed"
