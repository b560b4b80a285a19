#!/usr/bin/env bash
# GUI test of a layered "Startup" in Spiralix.exe, in a fresh Wine prefix
# under a virtual X display (tests/gui/fixtures/Layered.par: two small
# one-pass Mandelbrot views "Top" and "Bottom" and a small quaternion "Ball"
# as layers): the program opens the layered fractal's window at start and
# calculates it to its end (a quaternion layer once kept it blocked), in
# front of the layers' own windows; closed and opened again by a double
# click in the Fractal Tree it comes back, again in front of them. A fault
# of the start is told after the tree's steps, so that one run shows both.
# Fractal > Duplicate of the calculated Startup opens a copy that shows the
# same picture, and F5 calculates the copy again. File > Load of a nested
# entry (tests/gui/fixtures/Nested.par: Nested holds Alpha and Mid, Mid
# holds Beta and Gamma) shows no layer's window at any depth, the Fractal
# Tree puts Beta and Gamma under Mid, and the nested fractal's duplicate
# shows its picture too, as does the copy of a new plasma, whose picture
# has one byte a pixel. These faults are told together at the end.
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

FAULTS=()
fault() {
    step "fault: $1"
    FAULTS+=("$1")
}
# Puts window $1 at the top left of the MDI area and window $2 right of
# it, so that neither covers the other; a floating Fractal Tree goes
# below them.
side_by_side() {
    local mx my right
    read -r mx my _ _ <<<"$(probe origin "$(probe mdiclient "$FRAME")")"
    [ "$TREEWIN" = "$FRAME" ] || probe move "$TREEWIN" $((mx + 20)) $((my + 440)) >/dev/null
    probe move "$1" "$mx" "$my" >/dev/null
    read -r _ _ right _ <<<"$(probe rect "$1")"
    probe move "$2" $((right + 8)) "$my" >/dev/null
}
titled() { [ "$(probe title "$1")" = "$2" ]; }
# Fractal > Duplicate of the current fractal $1 (calculated, in window
# $2): the copy $1.1 opens beside it (in COPY) and shows its picture.
duplicate() {
    probe command "$FRAME" 29134 >/dev/null || fail "the Duplicate command could not be posted"
    COPY=$(probe child "$1.1" "$(ms 30)") || fail "Duplicate of $1 opened no window"
    side_by_side "$2" "$COPY"
    within 60 same_picture "$2" "$COPY" ||
        fault "the copy of $1 does not show its picture (title \"$(probe title "$COPY")\")"
}
# The parent item of the Fractal Tree's shown item $1.
parent_item() {
    probe tree "$TREEWIN" 871 | awk -F '\t' -v t="$1" '{ sub(/\*$/, "", $2); sub(/\*$/, "", $3) } $2 == t { print $3; exit }'
}
under() { [ "$(parent_item "$1")" = "$2" ]; }

step "Fractal > Duplicate of the layered Startup shows its picture; F5 calculates the copy"
# Room in the MDI area for a copy beside its source: the frame, maximised
# where no window manager confirms it, takes its normal size first.
probe restore "$FRAME" >/dev/null || true
wait_for 10 eval '[ "$(probe placement "$FRAME" | cut -d" " -f1)" != 3 ]' || true
probe size "$FRAME" 1270 1000 >/dev/null || true
duplicate Startup "$CHILD"
keep_screen dup-layered
if within 30 titled "$COPY" "Startup.1 (100%)"; then
    probe command "$FRAME" 29184 >/dev/null || fail "the Recalculate command could not be posted"
    if probe retitled "$COPY" "Startup.1 (100%)" "$(ms 30)" >/dev/null; then
        within 120 titled "$COPY" "Startup.1 (100%)" && within 30 same_picture "$CHILD" "$COPY" ||
            fault "the copy calculated again does not show the Startup's picture"
    else
        fault "F5 does not calculate the copy of the layered Startup"
    fi
else
    fault "the copy of the layered Startup never shows 100 % (title \"$(probe title "$COPY")\")"
fi

step "File > Load of a nested layered entry shows no layer's window"
cp "$ROOT/tests/gui/fixtures/Nested.par" "$WORK/nested.par"
probe command "$FRAME" 29002 >/dev/null || fail "the Load command could not be posted"
REQUESTER=$(probe window '#32770' "Loading fractal data structures" "$(ms 15)") || fail "no Load requester"
read -r RX RY _ _ <<<"$(probe rect "$REQUESTER")"
xdotool mousemove $((RX + 30)) $((RY + 10))
type_into_requester "$REQUESTER" "$(windows_path "$WORK/nested.par")"
NESTED=$(probe child Nested "$(ms 30)") || fail "the loaded Nested opened no window"
within 60 titled "$NESTED" "Nested (100%)" || fault "the loaded Nested never shows 100 % (title \"$(probe title "$NESTED")\")"
for layer in Alpha Mid Beta Gamma; do
    ! probe child "$layer" 0 >/dev/null || fault "the window of the layer $layer is shown"
done

step "the Fractal Tree shows Beta and Gamma under Mid"
wait_for 20 has_item Nested || fail "the Fractal Tree does not show the loaded Nested"
wait_for 20 has_item Mid || fail "the Fractal Tree does not show the layer Mid"
# A click on Mid selects its current layer, which shows Mid's layers; the
# Right key expands Mid otherwise.
read -r IX IY IW IH <<<"$(item Mid)"
xdotool mousemove $((IX + IW / 2)) $((IY + IH / 2)) click 1
within 10 has_item Gamma || { xdotool key Right && within 20 has_item Gamma; } ||
    fail "the Fractal Tree does not show Gamma"
for pair in Alpha:Nested Mid:Nested Beta:Mid Gamma:Mid; do
    under "${pair%%:*}" "${pair##*:}" ||
        fault "the Fractal Tree lists ${pair%%:*} under \"$(parent_item "${pair%%:*}")\", not under ${pair##*:}"
done
keep_screen dup-nested

step "Fractal > Duplicate of the nested fractal shows its picture"
duplicate Nested "$NESTED"
keep_screen dup-nested-copy

step "Fractal > Duplicate of a new plasma, an 8-bit picture, shows its picture and the program goes on"
probe command "$FRAME" 29020 >/dev/null || fail "the New Plasma command could not be posted"
PLASMA=$(probe child Plasma "$(ms 30)") || fail "New Plasma opened no window"
within 60 titled "$PLASMA" "Plasma (100%)" || fail "the new plasma never shows 100 % (title \"$(probe title "$PLASMA")\")"
# Dragged to 320 x 240, so that its copy finds room beside it, the plasma
# is calculated again at that size.
read -r L T R B <<<"$(probe rect "$PLASMA")"
read -r _ _ CW CH <<<"$(probe origin "$PLASMA")"
probe size "$PLASMA" $((R - L - CW + 320)) $((B - T - CH + 240)) >/dev/null || fail "the plasma's window could not be resized"
# The plasma at 320 x 240 at 100 %, its picture unchanged since PLASMA_SINCE.
PLASMA_SINCE=$SECONDS
plasma_steady() {
    probe pixels "$PLASMA" "$(windows_path "$WORK/plasma.ppm")" >/dev/null || return 1
    if [ "$(probe origin "$PLASMA" | cut -d' ' -f3-)" != "320 240" ] || ! titled "$PLASMA" "Plasma (100%)" ||
        ! cmp -s "$WORK/plasma.ppm" "$WORK/plasma-before.ppm"; then
        cp "$WORK/plasma.ppm" "$WORK/plasma-before.ppm"
        PLASMA_SINCE=$SECONDS
        return 1
    fi
    steady_since "$PLASMA_SINCE"
}
within 60 plasma_steady || fail "the plasma shows no steady picture at 320 x 240 (title \"$(probe title "$PLASMA")\")"
duplicate Plasma "$PLASMA"
keep_screen dup-plasma
# A copy that reads or writes past a picture ends in the "Exception" box,
# after which the program ends.
! probe window '#32770' Exception 0 >/dev/null || fail "Duplicate of the plasma raised an exception"
within 30 titled "$COPY" "Plasma.1 (100%)" || fault "the copy of the plasma never shows 100 % (title \"$(probe title "$COPY")\")"
[ ${#FAULTS[@]} -eq 0 ] || fail "$(printf '%s; ' "${FAULTS[@]}")"

close_program
step "passed"
