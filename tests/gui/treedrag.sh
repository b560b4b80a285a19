#!/usr/bin/env bash
# GUI test of the Fractal Tree's drag and drop in Spiralix.exe, in a fresh
# Wine prefix under a virtual X display, with the small "Startup" fixture:
# File > New Folder adds the project "Change me"; the Fractal Tree (menu
# 29188) lists both folders and, opened, Spiralix.Par's "Startup"; a drag
# of "Startup" with the left button held onto "Change me" moves the
# fractal into that folder, where the tree then shows it. The new, empty
# folder leaves the Parameters window on the Startup, which is no longer
# current: 10 typed into its Angle field with Enter changes nothing and
# says so in the Messages window. A click on the folder Spiralix.Par
# turns the tool windows to none: no Parameters window names the Startup
# nor offers its Angle field. Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

failure_notes() { [ -n "${TREEWIN:-}" ] && probe tree "$TREEWIN" 871 >"$1/tree.txt"; }
# The window holding the Fractal Tree (floating or docked) in TREEWIN.
tree_window() { window_with 871 && TREEWIN=$FOUND; }
# The tree's shown item whose text is $1 (and, with $2, whose parent's is
# $2), a modified mark "*" aside: its label's screen rectangle X Y W H.
item() {
    probe tree "$TREEWIN" 871 | awk -F '\t' -v t="$1" -v p="${2:-}" \
        '{ sub(/\*$/, "", $2); sub(/\*$/, "", $3) } $2 == t && (p == "" || $3 == p) { print $1; exit }'
}
has_item() { [ -n "$(item "$@")" ]; }
# The edit field of the Angle row (1056) in PARM.
angle_field() { probe controls "$PARM" | awk '$1 == 1056 && $2 == "Edit" { print $3; exit }'; }
REFUSED='Nothing is changed: no fractal is selected in the folder "Change me". Select a fractal first.'
refused() { probe list Messages 100 | tr -d '\r' | grep -qxF "$REFUSED"; }
# Clicks the middle of item $1's label.
click_item() {
    local x y w h
    read -r x y w h <<<"$(item "$1")" || fail "no item $1"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par

step "the Startup at 100 %"
open_startup

step "a new folder"
wait_for 20 parameters Startup || fail "no Parameters window for the Startup"
probe command "$FRAME" 29103 >/dev/null || fail "File > New Folder could not be posted"

step "10 typed into the Angle field of the Startup's Parameters is refused aloud"
# The new folder holds no fractal: the Startup, still shown, is not current.
wait_for 20 eval '[ -n "$(angle_field)" ]' || fail "the Parameters window shows no Angle field"
read -r AX AY AW AH <<<"$(probe origin "$(angle_field)")"
click_in "$PARM" $((AX + AW / 2)) $((AY + AH / 2))
wait_for 10 eval '[ "$(probe focus "$PARM")" = 1056 ]' || fail "a click into the Angle field left the focus at $(probe focus "$PARM")"
type_text "$(angle_field)" 10 whole
xdotool key Return
wait_for 20 refused || fail "the value typed went nowhere without a Messages line saying so"
[ "$(probe title "$CHILD")" = "Startup (100%)" ] || fail "the Startup changed: \"$(probe title "$CHILD")\""
keep_screen typed-after-new-folder

step "the Fractal Tree"
probe command "$FRAME" 29188 >/dev/null || fail "the Fractal Tree could not be opened"
wait_for 20 tree_window || fail "no Fractal Tree window"
wait_for 20 has_item "Change me" || fail "the tree does not list the new folder"
wait_for 20 has_item Spiralix.Par || fail "the tree does not list Spiralix.Par"
click_item Spiralix.Par

step "the folder clicked, the tool windows show no fractal"
names_startup() { parameters Startup; }
wait_for 20 eval '! names_startup' || fail "a Parameters window still reads \"Parameters : Startup\""
# Docked, it rolls up with its controls gone; floating, it is hidden.
if PARM=$(probe inner "$FRAME" vuzaz_window Parameters 100); then
    wait_for 20 eval '[ -z "$(angle_field)" ]' || fail "the docked Parameters window still offers the Angle field"
else
    ! PARM=$(probe window - Parameters 100) || fail "the floating Parameters window is still shown"
fi
keep_screen folder-clicked
xdotool key Right
wait_for 20 has_item Startup Spiralix.Par || fail "Spiralix.Par does not open to show Startup"

step "Startup dragged onto \"Change me\""
read -r SX SY SW SH <<<"$(item Startup)"
read -r TX TY TW TH <<<"$(item "Change me")"
xdotool mousemove $((SX + SW / 2)) $((SY + SH / 2)) mousedown 1
for k in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((SX + SW / 2 + (TX + TW / 2 - SX - SW / 2) * k / 8)) \
        $((SY + SH / 2 + (TY + TH / 2 - SY - SH / 2) * k / 8))
    sleep 0.2
done
probe screen "$(windows_path "$WORK/dragging.ppm")" >/dev/null || true
xdotool mouseup 1

step "the fractal lives in the new folder"
# The folder opens to show its new child, or is opened here.
if ! wait_for 20 has_item Startup "Change me"; then
    click_item "Change me"
    xdotool key Right
    wait_for 20 has_item Startup "Change me" || fail "Startup did not move into \"Change me\""
fi
has_item Startup Spiralix.Par && fail "Startup stayed in Spiralix.Par as well"

close_program
echo "treedrag: passed"
