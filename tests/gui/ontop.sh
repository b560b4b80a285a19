#!/usr/bin/env bash
# GUI test of the windows the main frame owns staying in sight, in a fresh
# Wine prefix under a virtual X display, with the escape-time "Startup" of
# tests/gui/fixtures: the Tip of the Day opens at start in front of the
# frame; with the Parameters, Fractal Size and Options windows floating
# and the Startup maximised, a click into the fractal window (which Wine
# answers by raising the frame) leaves each of them in front, where a
# click on it reaches it; and Help > Tip of the Day, chosen from the
# keyboard, shows the tip in front again. spxprobe at names the window a
# click at a point reaches. Every wait polls with a timeout.
# A window manager stacks the windows, as on a user's desktop: without
# one, Wine keeps owned windows above their owner by itself, and the fault
# this test guards against (the frame raised over the windows it owns)
# does not show.
set -euo pipefail
GUI_WINDOW_MANAGER=1
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"
# The top-level window a click at the middle of window $1 would reach.
in_front_at_middle() {
    local x y w h
    read -r x y w h <<<"$(probe origin "$1")" || return 1
    probe at $((x + w / 2)) $((y + h / 2)) | cut -d' ' -f1
}
in_front() { [ "$(in_front_at_middle "$1")" = "$1" ]; }
# Fails unless every window named (title prefixes) is in front.
all_in_front() {
    local title handle front
    for title in "$@"; do
        handle=$(window_of "$title")
        [ -n "$handle" ] || fail "no window \"$title\" $WHEN"
        # Wine raises the frame first and the frame its windows after it:
        # a moment may pass between the two.
        if ! within 10 in_front "$handle"; then
            front=$(in_front_at_middle "$handle")
            fail "\"$title\" is hidden $WHEN: a click at its middle reaches $front \"$(probe title "$front")\""
        fi
    done
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
# Three tool windows float apart from each other, clear of the middle of
# the screen where the Tip of the Day opens; the tip opens at start.
for placement in "Parameters 900 60" "Size 20 640" "Options 900 600"; do
    read -r window x y <<<"$placement"
    for value in "isAttached 0" "isMinimized 0" "X $x" "Y $y" "isOpened 1"; do
        set_placement "$window" ${value% *} ${value#* }
    done
done
set_placement Tip isOpened 1
import_placements

step "the Startup, with the Tip of the Day in front"
open_startup
within 30 opened "Tip of the Day" || fail "the Tip of the Day did not open at start"
WHEN="at start"
all_in_front "Tip of the Day"
TOOLS=("Parameters" "Fractal Size" "Options")
all_in_front "${TOOLS[@]}"

step "the Startup maximised, a click into it"
read -r CX CY CW CH <<<"$(probe origin "$CHILD")"
xdotool mousemove $((CX + CW / 2)) $((CY - 8)) click --repeat 2 --delay 80 1
maximised() { [ "$(probe placement "$CHILD" | cut -d' ' -f1)" = 3 ]; }
within 20 maximised || fail "a double click on the caption did not maximise the Startup"
# A place of the maximised picture that no tool window covers.
read -r CX CY CW CH <<<"$(probe origin "$CHILD")"
xdotool mousemove $((CX + CW / 2)) $((CY + 20)) click 1
WHEN="after a click into the maximised Startup"
all_in_front "Tip of the Day" "${TOOLS[@]}"
probe screen "$(windows_path "$WORK/clicked.ppm")" >/dev/null || true

step "Help > Tip of the Day from the keyboard shows the tip in front"
TIP=$(window_of "Tip of the Day")
probe close "$TIP" >/dev/null
probe gone "$TIP" "$(ms 20)" >/dev/null || fail "the Tip of the Day did not close"
xdotool mousemove $((CX + CW / 2)) $((CY + 20)) click 1
xdotool key alt+h
within 20 eval 'probe window "#32768" - 100 >/dev/null' || fail "Alt+H opened no menu"
xdotool key t
within 30 opened "Tip of the Day" || fail "Help > Tip of the Day showed no tip"
WHEN="after Help > Tip of the Day"
all_in_front "Tip of the Day" "${TOOLS[@]}"
probe screen "$(windows_path "$WORK/tip.ppm")" >/dev/null || true

close_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
