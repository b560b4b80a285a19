#!/usr/bin/env bash
# GUI test of a layered "Startup" in Spiralix.exe, in a fresh Wine prefix
# under a virtual X display (tests/gui/fixtures/Layered.par: two small
# one-pass Mandelbrot views "Top" and "Bottom" and a small quaternion "Ball"
# as layers): the program opens the layered fractal's window at start and
# calculates it to its end (a quaternion layer once kept it blocked), in
# front of the layers' own windows; closed and opened again by a double
# click in the Fractal Tree it comes back, again in front of them. A fault
# of the start is told after the tree's steps, so that one run shows both.
# Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
# Unmanaged, the first click on a floating tool window that is not the
# active one only activates it: the double click in the Fractal Tree
# would be a single click. Handed to a window manager with none running,
# the clicks reach the tree.
GUI_MANAGED=1
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"
failure_notes() { probe screen "$(windows_path "$1/screen.ppm")" >/dev/null; }
# The window holding the Fractal Tree (floating or docked) in TREEWIN.
tree_window() { window_with 871 && TREEWIN=$FOUND; }
# The screen rectangle X Y W H of the tree's shown item labelled $1.
item() { probe tree "$TREEWIN" 871 | awk -F '\t' -v t="$1" '{ sub(/\*$/, "", $2) } $2 == t { print $1; exit }'; }
has_item() { [ -n "$(item "$1")" ]; }
# The layered fractal's merged picture stays in front: a click on the
# middle of its window reaches it, not a layer's own window, and a layer's
# window that is shown does not lie exactly over it. A capture of the
# screen in $WORK/$1.ppm.
layered_in_front() {
    local x y w h layer window
    probe screen "$(windows_path "$WORK/$1.ppm")" >/dev/null || fail "no capture of the screen"
    read -r x y w h <<<"$(probe origin "$CHILD")"
    probe at $((x + w / 2)) $((y + h / 2)) "$CHILD" >/dev/null || fail "a layer's window covers the layered Startup ($2)"
    for layer in Top Bottom; do
        window=$(probe child "$layer" 0) || continue
        [ "$(probe rect "$window")" != "$(probe rect "$CHILD")" ] ||
            fail "the window of layer $layer lies exactly over the layered Startup ($2)"
    done
}

step "fresh Wine prefix, a layered Startup"
fresh_prefix installed
install_fixture Layered.par

step "the layered Startup opens at start and is calculated"
start_program
FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 60)") || fail "no main window"
START_FAULT=""
if CHILD=$(probe child Startup "$(ms 30)"); then
    wait_for 60 startup_done || fail "no calculated Startup (title \"$(probe title "$CHILD")\")"
    layered_in_front start "at start"
    probe close "$CHILD" >/dev/null || fail "WM_CLOSE could not be posted"
    # Closing a calculated picture asks first, where the options say so.
    probe answer "Delete operation" 6 "$(ms 10)" >/dev/null || true
    probe gone "$CHILD" "$(ms 20)" >/dev/null || fail "the Startup window did not close"
else
    START_FAULT="no window of the layered Startup opened at start"
    step "$START_FAULT"
fi

step "opened from the Fractal Tree, in front of the layers' windows"
probe command "$FRAME" 29188 >/dev/null || fail "the Fractal Tree could not be opened"
wait_for 20 tree_window || fail "no Fractal Tree window"
wait_for 20 has_item Startup || fail "the Fractal Tree does not show the Startup"
read -r IX IY IW IH <<<"$(item Startup)"
xdotool mousemove $((IX + IW / 2)) $((IY + IH / 2)) click --repeat 2 --delay 80 1
CHILD=$(probe child Startup "$(ms 30)") || fail "a double click on the tree's Startup opened no window"
wait_for 60 startup_done || fail "no calculated Startup (title \"$(probe title "$CHILD")\")"
layered_in_front tree "opened from the Fractal Tree"
[ -z "$START_FAULT" ] || fail "$START_FAULT"

close_program
step "passed"
