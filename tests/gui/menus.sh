#!/usr/bin/env bash
# GUI test of the main menu's commands, their hints and the help, in a fresh
# Wine prefix under a virtual X display, starting without any fractal
# (tests/gui/fixtures/Empty.par): a highlighted menu item puts its hint into
# the status bar, F1 on the main window opens the help's "Mainwindow" page,
# and a table of
# commands posted as WM_COMMAND (and one accelerator key) shows each
# command's effect: help pages, the About box, a new fractal, copy and
# paste of a fractal, the 3D export's notice, detaching and attaching the
# dock container (which floats clear of the window buttons of the caption
# and the menu bar, the frame maximised and not), and an id without a
# command; then the Layers menu adds,
# moves, clones and deletes layers of a new layered fractal, which the
# Layer Properties list shows and whose picture follows the top layer, and
# its Add Layer button offers the same commands in a popup (a click on it
# acts right after a menu closed with one Escape, as Ctrl+N does); the
# new layered window paints at once, before the tool windows have followed
# it and its calculation has run.
# The key comes first: after a message box Wine's windows no longer take
# keys from the X server without a window manager.
# Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"
FAILURE_FILES="container.ppm new.ppm"

hint_is() { [ "$(probe status "$FRAME" | sed -n 's/^0: //p')" = "$1" ]; }
# Highlights menu item $1 and checks the hint $2. The pointer moving over
# the frame clears the hint, and Wine sends such a move late after start-up
# on a busy machine: the item is highlighted again on each try.
highlight_shows() { probe menuselect "$FRAME" "$1" >/dev/null && hint_is "$2"; }
children() { probe child "$1" 100 >/dev/null; }
# The probe holds the clipboard open while it reads: a copy made meanwhile
# waits for it, as it waits for any program that reads the clipboard.
clipboard_has() { probe clipboard | grep -q "$1"; }
# The help window showing a page; it is closed again for the next case.
help_shows() {
    local window
    window=$(probe window SpiralixHelp "Spiralix Help - $1" "$(ms 20)") || return 1
    probe close "$window" >/dev/null
    probe gone "$window" "$(ms 10)" >/dev/null
}
box_answered() { probe answer "$1" 1 "$(ms 20)" >/dev/null; }
# The dock container floats as a top-level window or sits in the frame.
container_floats() { probe window vuzaz_container Container 100 >/dev/null; }
container_docked() { ! container_floats && probe inner "$FRAME" vuzaz_container Container 100 >/dev/null; }
# The floating container shows at once and its windows paint a moment
# later (seconds under an emulator): until then their labels, fields and
# lists are black blocks, a third of its client area or more; painted,
# a few per cent is black (the text).
container_painted() {
    probe pixels "$1" "$(windows_path "$WORK/container.ppm")" >/dev/null &&
        awk -v drawn="$(facts "$WORK/container.ppm" | cut -d' ' -f6)" 'BEGIN { exit !(drawn >= 0.9) }'
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Empty.par

step "the main window without fractals"
start_program
FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 60)") || fail "no main window"

step "a highlighted menu item shows its hint"
wait_for 10 highlight_shows 29103 "Creates a new folder in which you can store fractals" ||
    fail "hint \"$(probe status "$FRAME" | sed -n 's/^0: //p')\""
probe menuselect "$FRAME" 29999 >/dev/null
wait_for 10 hint_is "" || fail "an item without a hint kept the old one"

step "F1 on the main window"
MDI=$(probe mdiclient "$FRAME") || fail "no MDI area"
read -r MX MY MW MH <<<"$(probe origin "$MDI")"
xdotool mousemove $((MX + MW - 60)) $((MY + MH - 40)) click 1
xdotool key F1
help_shows Mainwindow || fail "F1 opened no \"Mainwindow\" help"

step "Ctrl+N, right after a menu closed with one Escape, makes a new fractal"
# Keys go to the active window under the pointer: a click on the empty
# corner of the MDI area makes the frame active again after the help.
xdotool mousemove $((MX + MW - 60)) $((MY + MH - 40)) click 1
within 20 frame_in_front || fail "a click into the MDI area did not bring the main window to the front"
# One Escape ends the menu: the bar kept waiting for a second one, and
# took the keys meant for the windows.
closed_with_escape() {
    local menu
    menu=$(probe window "#32768" - "$(ms 10)") || fail "$1 opened no menu"
    xdotool key Escape
    probe gone "$menu" "$(ms 10)" >/dev/null || fail "Escape left the menu $1 opened"
}
xdotool key alt+f
closed_with_escape Alt+F
xdotool key ctrl+n
wait_for 30 children Escapetime || fail "Ctrl+N made no new fractal"

step "commands and their effects"
# command id | what shows it worked
while IFS='|' read -r id check; do
    [ -z "$id" ] && continue
    probe command "$FRAME" "$id" >/dev/null || fail "command $id not posted"
    eval "$check" || fail "command $id: $check"
done <<'CASES'
29089|help_shows "Getting Started"
29090|help_shows "Keys help"
29011|box_answered "About Spiralix..."
29193|wait_for 30 children Escapetime.1
29042|wait_for 10 clipboard_has "^Escapetime.1 *{" || { echo "clipboard: $(probe clipboard | head -1)"; false; }
29299|wait_for 30 children Escapetime.2
29252|box_answered Information
29255|wait_for 10 container_floats
29254|wait_for 10 container_docked
CASES
step "Detach Container hides no window button, the frame maximised or not"
# A maximised fractal window's minimise, restore and close buttons sit at
# the right end of the menu bar, between the frame's caption and its
# client area, under the frame's own caption buttons. The floating
# container opened with its caption over them (over the caption buttons
# before that), with the frame maximised and not.
MAXIMISED=$(probe child Escapetime.2 100) || fail "no fractal window to maximise"
state_is() { [ "$(probe placement "$1" | cut -d' ' -f1)" = "$2" ]; }
probe maximise "$MAXIMISED" >/dev/null
wait_for 10 state_is "$MAXIMISED" 3 || fail "the fractal window was not maximised"
for shown in 3 1; do
    [ "$shown" = 1 ] && probe restore "$FRAME" >/dev/null
    wait_for 10 state_is "$FRAME" "$shown" || fail "the main window's state is not $shown"
    probe command "$FRAME" 29255 >/dev/null || fail "Detach Container could not be posted"
    wait_for 10 container_floats || fail "frame state $shown: Detach Container left the container docked"
    CONTAINER=$(probe window vuzaz_container Container 100)
    wait_for 20 container_painted "$CONTAINER" ||
        fail "frame state $shown: the floating container stayed unpainted ($(facts "$WORK/container.ppm"))"
    keep_screen "detach_$shown"
    read -r CL CT CR CB <<<"$(probe rect "$CONTAINER")"
    read -r FL FT FR FB <<<"$(probe rect "$FRAME")"
    read -r OX OY OW _ <<<"$(probe origin "$FRAME")"
    # The buttons' band: the caption and the menu bar, at their right end.
    if [ "$CT" -lt "$OY" ] && [ "$CB" -gt "$FT" ] && [ "$CR" -gt $((OX + OW - 100)) ] && [ "$CL" -lt $((OX + OW)) ]; then
        fail "frame state $shown: the container at $CL $CT $CR $CB covers the buttons of the menu bar ending at $OY (frame $FL $FT $FR $FB)"
    fi
    probe command "$FRAME" 29254 >/dev/null || fail "Attach Container could not be posted"
    wait_for 10 container_docked || fail "frame state $shown: Attach Container left the container floating"
done
probe maximise "$FRAME" >/dev/null
wait_for 10 state_is "$FRAME" 3 || fail "the main window was not maximised again"
probe restore "$MAXIMISED" >/dev/null
wait_for 10 state_is "$MAXIMISED" 1 || fail "the fractal window was not restored"

step "the Layers menu adds, moves and deletes the layers of a layered fractal"
# The Layer Properties window lists the layers, the topmost first.
layers() { probe list "Layer Properties : Layered" 100 | paste -sd, -; }
layers_are() { [ "$(layers)" = "$1" ]; }
# A new window paints at once: no fragment of the windows behind it (the
# fractals made above) stays in it; a layered fractal without layers shows
# black, its two-coloured checkerboard, or both while the checkerboard fills.
# Wine puts what the program drew on the screen only once the program's
# main thread waits for messages again: for that moment (a few tenths of a
# second on a busy machine) the new window still shows what lay behind it.
# So the window's colours are counted by the probe itself, many times a
# second, until it shows its own picture in two captures in a row; a
# window that keeps fragments fails and its capture is kept.
own_picture() { [ "$(probe colours "$CHILD")" -le 3 ]; }
painted_at_once() {
    wait_for 10 own_picture && own_picture ||
        { probe pixels "$CHILD" "$(windows_path "$WORK/new.ppm")" >/dev/null; false; }
}
while IFS='|' read -r id check; do
    [ -z "$id" ] && continue
    probe command "$FRAME" "$id" >/dev/null || fail "command $id not posted"
    eval "$check" || fail "command $id: $check (the list shows \"$(layers)\")"
done <<'CASES'
29200|wait_for 30 children Layered && CHILD=$(probe child Layered 100) && painted_at_once
29261|wait_for 30 layers_are Escapetime
29263|wait_for 30 layers_are "Escapetime,Dynamic System" && wait_picture Layered "$(tenths 12)" "" "$WORK/layers.ppm"
29279|wait_for 30 layers_are "Dynamic System,Escapetime" && wait_picture Layered "$(tenths 12)" "$WORK/layers.ppm" "$WORK/up.ppm"
29274|wait_for 30 layers_are "Dynamic System,Dynamic System,Escapetime"
29280|wait_for 30 layers_are "Dynamic System,Escapetime,Dynamic System"
29273|wait_for 30 layers_are "Dynamic System,Escapetime"
CASES

# An id without a command leaves the windows as they are.
# The frame takes posted commands in their order: once the box of the
# command posted after it (Export 3D Object, with no 3D object) shows,
# the id has been handled.
BEFORE=$(probe zorder | wc -l)
probe command "$FRAME" 29500 >/dev/null
probe command "$FRAME" 29252 >/dev/null || fail "command 29252 not posted"
BOX=$(probe answer Information 1 "$(ms 20)") || fail "no box of the command after id 29500"
probe gone "$BOX" "$(ms 10)" >/dev/null || fail "the box stayed open"
[ "$(probe zorder | wc -l)" = "$BEFORE" ] || fail "id 29500 changed the windows"

step "Add Layer offers the new-layer commands in a popup"
# Its third row is New Plasma Layer, as in the Layers menu.
has_plasma_layer() {
    local shown
    shown=$(layers)
    case ",$shown," in *,Plasma,*) [ "$(tr , '\n' <<<"$shown" | wc -l)" = 3 ] ;; *) false ;; esac
}
window_with 1153 || fail "no Add Layer button is shown"
# The click comes right after a menu of the menu bar, opened by a click,
# was closed with one Escape: it acts.
read -r FX FY _ _ <<<"$(probe origin "$FRAME")"
xdotool mousemove $((FX + 15)) $((FY - 10)) click 1
closed_with_escape "clicked on the menu bar"
# The pointer comes onto the button and clicks before its tooltip shows:
# the tooltip stays hidden while the popup is open.
click_control "$FOUND" 1153
POPUP=$(probe window "#32768" - "$(ms 10)") || fail "Add Layer shows no popup"
tip_shown() { probe window tooltips_class32 - 100 >/dev/null; }
! within 3 tip_shown || fail "a tooltip \"$(probe said "$(probe window tooltips_class32 - 100)")\" shows over the Add Layer popup"
xdotool key Down Down Down Return
wait_for 30 has_plasma_layer || fail "the popup's third row made no plasma layer (the list shows \"$(layers)\")"
probe gone "$POPUP" "$(ms 10)" >/dev/null || fail "the popup stays after its choice"

probe close "$FRAME" >/dev/null || fail "WM_CLOSE could not be posted"
probe answer "Unsaved changes" 6 "$(ms 10)" >/dev/null || true
wait_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
