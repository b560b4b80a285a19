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
# holds Beta and Gamma; Alpha hidden here, so that every depth shows)
# shows no layer's window at any depth and the picture spxcalc renders of
# the entry; so it does at each size it is given, whatever path restarts
# it: its window dragged larger, F5 with Calculation > Stop between, a
# preset of Fractal Size and Edit > Undo of it; a wheel turn zooms every
# depth, as the render of the fractal then saved shows, and so do, twice
# each, a double click, Enter, a box zoom (by the menu, then by a box
# drawn with Shift and double-clicked), a drag and Fractal > Reset, and
# Edit > Undo of the Reset brings back the view before it, and again the
# view before the drag. The
# Fractal Tree puts Beta and Gamma under Mid; a click there on Gamma brings
# the nested fractal's window to the front, and with Gamma's Auto Zoom
# off a wheel turn leaves Gamma's view. The nested fractal's duplicate
# shows its picture too, as does the copy of a new plasma, whose picture
# has one byte a pixel. A backward wheel turn over a layered fractal whose
# two layers coincide, one at offsets (tests/gui/fixtures/Offsets.par),
# leaves them coinciding in the saved entry. These faults are told
# together at the end.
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
# The frame fills the screen as a normal window: a maximised one, handed
# to no manager, is at times put back to its smaller size by Wine, and the
# steps' windows (Fractal Size in the dock, the copy put over the nested
# fractal) then lie partly outside it.
sed -i 's/^Spiralix .*\r$/Spiralix 0 0 1280 1024 1\r/' "$DATA/Spiralix.cfg"
grep -aq $'^Spiralix 0 0 1280 1024 1\r$' "$DATA/Spiralix.cfg" || fail "the main window's place could not be set"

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
# Alpha hidden, so that Mid and its own layers Beta and Gamma show.
sed 's/^\( caption="Alpha" opacity=100\)\(\r\?\)$/\1 visible=no\2/' "$ROOT/tests/gui/fixtures/Nested.par" >"$WORK/nested.par"
grep -q 'visible=no' "$WORK/nested.par" || fail "Alpha could not be hidden in the nested entry"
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

# The nested fractal's window shows what spxcalc renders of the entry $1
# (in $WORK) at its size $2 (WxH): the steady picture at 100 % left in
# $WORK/$3.ppm; a fault otherwise.
render_nested() {
    wine "$BUILD/spxcalc.exe" render "$(windows_path "$WORK/$1")" --entry Nested --size "$2" \
        --path "$(windows_path "$DATA/Formulas/Compiler")" \
        --dump-bgr "$(windows_path "$WORK/${1%.par}-$2.bgr")" </dev/null >/dev/null 2>&1
}
nested_alike() {
    python3 "$ROOT/tests/gui/pictures.py" facts "$WORK/$1.ppm" 0 0 0 "$WORK/$2.bgr" 2 | sed -n 's/.* alike //p'
}
shows_render() {
    local alike
    CHILD=$NESTED wait_picture Nested 240 "${4:-}" "$WORK/$3.ppm" ||
        { fault "the nested fractal $3 shows no new steady picture (title \"$(probe title "$NESTED")\")"; return; }
    keep_screen "nested-$3"
    [ "$(probe origin "$NESTED" | cut -d' ' -f3-)" = "${2/x/ }" ] ||
        { fault "the nested fractal $3 is $(probe origin "$NESTED" | cut -d' ' -f3-), not $2"; return; }
    [ -f "$WORK/${1%.par}-$2.bgr" ] || render_nested "$1" "$2" || fail "spxcalc render of $1 at $2 failed"
    alike=$(nested_alike "$3" "${1%.par}-$2") || alike=0
    awk -v s="$alike" 'BEGIN { exit !(s >= 0.99) }' ||
        fault "the nested fractal $3 differs from its windowless render ($alike alike)"
}

# File > Save Fractal of the current fractal, the nested one or $2, into
# $WORK/$1.par.
save_nested() {
    probe command "$FRAME" 29106 >/dev/null || fail "the Save Fractal command could not be posted"
    REQUESTER=$(probe window '#32770' "Please select a parameter file to save the fractal in..." "$(ms 15)") ||
        fail "no Save Fractal requester"
    read -r RX RY _ _ <<<"$(probe rect "$REQUESTER")"
    xdotool mousemove $((RX + 30)) $((RY + 10))
    type_into_requester "$REQUESTER" "$(windows_path "$WORK/$1.par")"
    wait_for 30 grep -qs "${2:-Nested}" "$WORK/$1.par"
}

step "the nested fractal, Alpha hidden, shows its render at 128 x 64"
shows_render nested.par 128x64 loaded

step "\"160 x &120\" in Fractal Size with its layers, then Edit > Undo: the render at 128 x 64 again"
# Fractal Size, floating or docked (opened by its menu command where it is
# neither).
size_window() {
    SIZE=$(probe window - "Fractal Size*" 100) || SIZE=$(probe inner "$FRAME" vuzaz_window "Fractal Size*" 100)
}
size_window || probe command "$FRAME" 29141 >/dev/null || fail "Windows > Fractal Size could not be posted"
within 20 size_window || fail "no Fractal Size window"
wait_for 10 control_shown "$SIZE" 690 || fail "no \"160 x &120\" in Fractal Size"
# "Change other &layers as well": the layers at every depth take the new
# size along, as spxcalc render's --size gives them.
click_control "$SIZE" 716 8
click_control "$SIZE" 690 8
shows_render nested.par 160x120 sized "$WORK/loaded.ppm"
probe command "$FRAME" 29026 >/dev/null || fail "the Undo command could not be posted"
shows_render nested.par 128x64 undone "$WORK/sized.ppm"

step "dragged to a client area of 256 x 128 it shows its render at that size"
read -r L T R B <<<"$(probe rect "$NESTED")"
read -r _ _ CW CH <<<"$(probe origin "$NESTED")"
# The bottom right corner of the frame, grabbed as a user does.
xdotool mousemove $((R - 2)) $((B - 2)) mousedown 1 sleep 0.2 mousemove $((R + 60)) $((B + 30)) sleep 0.2 \
    mousemove $((R - 2 + 256 - CW)) $((B - 2 + 128 - CH)) sleep 0.2 mouseup 1
shows_render nested.par 256x128 resized "$WORK/undone.ppm"

step "F5, Calculation > Stop at once and F5 again: the render still"
probe command "$FRAME" 29184 >/dev/null || fail "the Recalculate command could not be posted"
probe command "$FRAME" 29161 >/dev/null || fail "the Stop command could not be posted"
probe command "$FRAME" 29184 >/dev/null || fail "the Recalculate command could not be posted"
shows_render nested.par 256x128 restarted

step "a wheel turn zooms every depth: the saved fractal's render"
read -r OX OY CW CH <<<"$(probe origin "$NESTED")"
# A click gives the window the focus (the wheel goes to the focus).
xdotool mousemove $((OX + 20)) $((OY + 20)) click 1
xdotool mousemove $((OX + CW / 2 + 30)) $((OY + CH / 2 + 10)) click 4
CHILD=$NESTED wait_picture Nested 240 "$WORK/restarted.ppm" "$WORK/zoomed.ppm" ||
    fault "the nested fractal shows no new picture after a wheel turn (title \"$(probe title "$NESTED")\")"
keep_screen nested-wheel
save_nested zoomed || fail "the zoomed nested fractal was not saved"
render_nested zoomed.par 256x128 || fail "spxcalc render of the saved nested fractal failed"
ZOOMED=$(nested_alike zoomed zoomed-256x128) || ZOOMED=0
UNZOOMED=$(nested_alike zoomed nested-256x128) || UNZOOMED=1
# The saved entry keeps the view to the digits it writes: a few edge
# pixels of its render may fall the other way.
awk -v z="$ZOOMED" -v u="$UNZOOMED" 'BEGIN { exit !(z >= 0.97 && u < 0.9) }' ||
    fault "after a wheel turn the nested fractal is no zoom at every depth ($ZOOMED alike its saved render, $UNZOOMED the unzoomed one)"

PREVIOUS=zoomed
# After a change of the view ($1 names it), the nested fractal ends at
# 100 % with a steady picture other than the one before, and that picture
# is the windowless render of its entry as it is then saved.
changed_view_shows_render() {
    local alike before
    CHILD=$NESTED wait_picture Nested 240 "$WORK/$PREVIOUS.ppm" "$WORK/$1.ppm" ||
        { fault "after $1 the nested fractal shows no new steady picture at 100 % (title \"$(probe title "$NESTED")\")"; return; }
    keep_screen "nested-$1"
    save_nested "$1" || fail "the nested fractal was not saved after $1"
    render_nested "$1.par" 256x128 || fail "spxcalc render of the nested fractal after $1 failed"
    alike=$(nested_alike "$1" "$1-256x128") || alike=0
    before=$(nested_alike "$1" "$PREVIOUS-256x128") || before=1
    # The entry keeps the view to the digits it writes (a few edge pixels
    # fall the other way); the render of the view before is further off.
    awk -v s="$alike" -v b="$before" 'BEGIN { exit !(s >= 0.95 && b < s) }' ||
        fault "after $1 the nested fractal differs from the render of its entry ($alike alike, $before the one before)"
    PREVIOUS=$1
}
# A click on the nested fractal's picture gives it the focus (and so the
# keys); ($1, $2) from its top left.
focus_nested() { xdotool mousemove $((OX + $1)) $((OY + $2)) click 1; }

# Every change of the view stops, changes and restarts the whole tree as
# one: a composer left stopped under restarted layers never showed the new
# picture ("Nested (6%)" for good after a double click), and a Reset
# composed the old layers' pictures. Each is tried twice: the fault came
# and went from run to run.
read -r OX OY CW CH <<<"$(probe origin "$NESTED")"
for round in 1 2; do
    step "a double click zooms every depth (round $round)"
    xdotool mousemove $((OX + CW / 3)) $((OY + CH / 2)) click --repeat 2 --delay 80 1
    changed_view_shows_render "doubleclick$round"

    step "Enter zooms every depth (round $round)"
    focus_nested $((CW / 2)) $((CH / 2))
    xdotool key Return
    changed_view_shows_render "enter$round"

    if [ "$round" = 1 ]; then
        step "Edit > Select and Calculation > Boxzoom in zoom every depth (round $round)"
        probe command "$FRAME" 29034 >/dev/null || fail "the Select command could not be posted"
        probe command "$FRAME" 29036 >/dev/null || fail "the Boxzoom in command could not be posted"
    else
        # The box's own path: the box it leaves behind must not keep the
        # drag below editing a box that is gone (the view never moved).
        step "a box drawn with Shift and a drag, a double click inside it: every depth zooms (round $round)"
        xdotool mousemove $((OX + CW / 2 - 40)) $((OY + CH / 2 - 20)) keydown shift mousedown 1 sleep 0.2 \
            mousemove $((OX + CW / 2)) $((OY + CH / 2)) sleep 0.2 \
            mousemove $((OX + CW / 2 + 40)) $((OY + CH / 2 + 20)) sleep 0.2 mouseup 1 keyup shift
        xdotool mousemove $((OX + CW / 2 + 10)) $((OY + CH / 2 + 5)) click --repeat 2 --delay 80 1
    fi
    changed_view_shows_render "boxzoom$round"

    step "a drag moves every depth (round $round)"
    xdotool mousemove $((OX + CW / 2)) $((OY + CH / 2)) mousedown 1 sleep 0.2 \
        mousemove $((OX + CW / 2 + 20)) $((OY + CH / 2 + 8)) sleep 0.2 \
        mousemove $((OX + CW / 2 + 40)) $((OY + CH / 2 + 16)) sleep 0.2 mouseup 1
    changed_view_shows_render "drag$round"

    step "Fractal > Reset restarts every depth (round $round)"
    probe command "$FRAME" 29296 >/dev/null || fail "the Reset command could not be posted"
    changed_view_shows_render "reset$round"
done

# Edit > Undo shows the view before the step $1 (the render $3), from the
# picture $2.
undo_shows() {
    local undone
    probe command "$FRAME" 29026 >/dev/null || fail "the Undo command could not be posted"
    if CHILD=$NESTED wait_picture Nested 240 "$WORK/$2.ppm" "$WORK/undone-$1.ppm"; then
        undone=$(nested_alike "undone-$1" "$3-256x128") || undone=0
        awk -v s="$undone" 'BEGIN { exit !(s >= 0.95) }' ||
            fault "Undo of the $1 does not show the render of the view before it ($undone alike)"
    else
        fault "Undo of the $1 shows no new steady picture at 100 % (title \"$(probe title "$NESTED")\")"
    fi
}
step "Edit > Undo of the Reset: the dragged view again at every depth"
undo_shows reset reset2 drag2
step "Edit > Undo of the drag after the box's double click: the box's zoomed view again"
undo_shows drag undone-reset boxzoom2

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

step "a wheel turn leaves the view of a layer whose Auto Zoom is off"
# The layer $1 chosen in the Fractal Tree.
chosen_in_tree() { [ "$(tree_selected "$TREEWIN" 871 | sed 's/\*$//')" = "$1" ]; }
choose_layer() {
    local ix iy iw ih
    read -r ix iy iw ih <<<"$(item "$1")"
    xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
    within 10 chosen_in_tree "$1" || fail "a click on $1 in the Fractal Tree does not choose it"
}
# The clipboard holds the entry of $COPIED (not yet, for a moment, the
# layer copied before).
copied() { { probe clipboard || true; } | grep -q "^$COPIED *{"; }
# The corners of layer $1's entry, as Edit > Copy Fractal of it gives them.
layer_corners() {
    choose_layer "$1"
    probe command "$FRAME" 29042 >/dev/null || fail "the Copy Fractal command could not be posted"
    COPIED=$1
    wait_for 20 copied || fail "Copy Fractal put no $1 on the clipboard"
    probe clipboard | grep -o 'Corners=[^ ]*' | head -1
}
# Gamma lies two levels down and has no window shown of its own: a click
# on it in the tree brings the window of the fractal that holds it to the
# front (the click once climbed one level, to Mid, whose window is hidden
# too). Startup.1 is put over the nested fractal's middle and made active
# first.
read -r OX OY CW CH <<<"$(probe origin "$NESTED")"
probe move "$COPY" $((OX - 40)) $((OY - 30)) >/dev/null
read -r L _ _ B <<<"$(probe rect "$COPY")"
xdotool mousemove $((L + 20)) $((B - 20)) click 1
nested_in_front() { probe at $((OX + CW / 2)) $((OY + CH / 2)) "$NESTED" >/dev/null; }
within 10 eval '! nested_in_front' || fail "Startup.1 could not be put in front of the nested fractal"
choose_layer Gamma
within 10 nested_in_front || fault "a click on Gamma in the Fractal Tree leaves the nested fractal behind Startup.1"
probe command "$FRAME" 29277 >/dev/null || fail "the Auto Zoom command could not be posted"
GAMMA_BEFORE=$(layer_corners Gamma)
BETA_BEFORE=$(layer_corners Beta)
[ -n "$GAMMA_BEFORE" ] && [ -n "$BETA_BEFORE" ] || fail "the copied layers name no corners"
read -r OX OY CW CH <<<"$(probe origin "$NESTED")"
focus_nested 20 20
CHILD=$NESTED wait_picture Nested 240 "" "$WORK/beforewheel.ppm" || fault "the nested fractal shows no steady picture before the wheel turn"
xdotool mousemove $((OX + CW / 2 + 30)) $((OY + CH / 2 + 10)) click 4
CHILD=$NESTED wait_picture Nested 240 "$WORK/beforewheel.ppm" "$WORK/wheel-autozoom.ppm" ||
    fault "the nested fractal shows no new picture after a wheel turn (title \"$(probe title "$NESTED")\")"
keep_screen nested-wheel-autozoom
GAMMA_AFTER=$(layer_corners Gamma)
BETA_AFTER=$(layer_corners Beta)
[ "$GAMMA_AFTER" = "$GAMMA_BEFORE" ] ||
    fault "the wheel moved Gamma, whose Auto Zoom is off ($GAMMA_BEFORE became $GAMMA_AFTER)"
[ "$BETA_AFTER" != "$BETA_BEFORE" ] || fault "the wheel left Beta, which follows zooms, at $BETA_BEFORE"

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

step "a backward wheel turn over Offsets keeps its layers in register"
# Shifted, 40 pixels right and 25 down, shows what Base shows under it, at
# half opacity. Each layer zoomed out about its own centre slid a sixth of
# its offsets against the other: Base then showed twice.
probe command "$FRAME" 29002 >/dev/null || fail "the Load command could not be posted"
REQUESTER=$(probe window '#32770' "Loading fractal data structures" "$(ms 15)") || fail "no Load requester"
read -r RX RY _ _ <<<"$(probe rect "$REQUESTER")"
xdotool mousemove $((RX + 30)) $((RY + 10))
type_into_requester "$REQUESTER" "$(windows_path "$ROOT/tests/gui/fixtures/Offsets.par")"
OFFSETS=$(probe child Offsets "$(ms 30)") || fail "the loaded Offsets opened no window"
CHILD=$OFFSETS wait_picture Offsets 240 "" "$WORK/offsets.ppm" ||
    fault "the loaded Offsets shows no steady picture at 100 % (title \"$(probe title "$OFFSETS")\")"
keep_screen offsets
read -r OX OY CW CH <<<"$(probe origin "$OFFSETS")"
xdotool mousemove $((OX + 20)) $((OY + 20)) click 1
xdotool mousemove $((OX + CW * 3 / 4)) $((OY + CH / 4)) click 5
CHILD=$OFFSETS wait_picture Offsets 240 "$WORK/offsets.ppm" "$WORK/offsets-out.ppm" ||
    fault "Offsets shows no new picture after a backward wheel turn (title \"$(probe title "$OFFSETS")\")"
keep_screen offsets-wheel-out
save_nested offsets-out Offsets || fail "Offsets was not saved after the wheel turn"
# The pixels between where Shifted shows Base's plane and where it should.
APART=$(wine "$BUILD/spxpar.exe" dump "$(windows_path "$WORK/offsets-out.par")" --entry Offsets </dev/null 2>/dev/null |
    tr -d '\r' | awk -F= '
        /^layer[01]\.(TopLeft|BottomRight)[RI]=/ { v[$1] = $2 }
        END {
            if (!("layer1.TopLeftR" in v) || !("layer0.TopLeftR" in v)) { print "unread"; exit }
            w = (v["layer1.BottomRightR"] - v["layer1.TopLeftR"]) / 200
            h = (v["layer1.TopLeftI"] - v["layer1.BottomRightI"]) / 100
            x = (v["layer0.TopLeftR"] - v["layer1.TopLeftR"]) / w - 40
            y = (v["layer1.TopLeftI"] - v["layer0.TopLeftI"]) / h - 25
            s = (v["layer0.BottomRightR"] - v["layer0.TopLeftR"]) / (200 * w) - 1
            printf "%.2f %.2f %.4f\n", x, y, s
        }')
awk -v a="$APART" 'BEGIN { exit !(split(a, d, " ") == 3 && d[1] * d[1] + d[2] * d[2] <= 1 && d[3] * d[3] < 1e-6) }' ||
    fault "after a backward wheel turn Shifted lies off Base's plane by $APART (columns, rows, scale)"
step "Shifted off Base's plane after the turn: $APART (columns, rows, scale)"

[ ${#FAULTS[@]} -eq 0 ] || fail "$(printf '%s; ' "${FAULTS[@]}")"

close_program
step "passed"
