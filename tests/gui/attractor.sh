#!/usr/bin/env bash
# GUI test of the attractor in a fractal window: in a fresh Wine prefix
# under a virtual X display Spiralix.exe opens a small attractor as
# "Startup" (tests/gui/fixtures/Attractor.par: a solid cube on a red
# background, and the chaotic map of Chaotic.sfm, which draws no point).
# While it calculates the window shows a picture over the background (the
# OpenGL preview, then the first compositions); at the end
# the title reads 100 %, the picture is steady, the background is red (not
# blue: red and blue are not swapped anywhere on the way) and the picture
# matches a windowless render of the same entry. Then Search on the
# Formula page of the Parameters window moves the chaotic map's value, the
# main window records the new random parameters (the Edit menu grows by
# the undo label) and calculates the attractor again to 100 %. Fractal >
# Duplicate of the finished attractor opens a copy at 100 % that shows its
# picture and never calculates; the copy calculated again (F5), recoloured
# and resumed ends each at 100 % with no box. An attractor whose map never
# ends (the fixture's second entry) takes Stop, F5 and the close of its
# window with no "Critical Error" box. Every wait polls with a timeout
# (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"

step "fresh Wine prefix"
fresh_prefix installed

# Pixels that stand out from the fixture's background are drawn.
FIXTURE_BACKGROUND="255 0 0"

step "first start installs the data folder"
install_fixture Attractor.par
cp "$ROOT/tests/gui/fixtures/Chaotic.sfm" "$DATA/Formulas/Compiler/"

step "the attractor Startup: a picture while it calculates, then the attractor"
DRAWN_WHILE_CALCULATING=0
final_title() { [ "$1" = "Startup (100%)" ]; }
seen_calculating() {
    [[ "$1" =~ ^Startup\ \([0-9]%\)$|^Startup\ \([1-9][0-9]%\)$ ]] || return 0
    read -r _ R G B _ DRAWN _ _ <<<"$(facts "$2")"
    awk -v d="$DRAWN" 'BEGIN { exit !(d > 0.05) }' && [ "$R" -gt 200 ] && DRAWN_WHILE_CALCULATING=1
    return 0
}
watch_startup 240 render
read -r _ R G B _ DRAWN _ _ <<<"$(facts "$FINAL")"
[ "$R" -gt 200 ] && [ "$B" -lt 60 ] || fail "the background is $R $G $B, not red: red and blue swapped?"
awk -v d="$DRAWN" 'BEGIN { exit !(d > 0.3) }' || fail "the attractor covers only $DRAWN of the picture"
[ "$DRAWN_WHILE_CALCULATING" = 1 ] || fail "nothing was drawn while the attractor calculated"

step "the window's picture against a windowless render"
expect_windowless_render "$FINAL" 0.85 48

step "Search: new random parameters, recorded and calculated again"
edit_menu menu-before
BEFORE_WIDTH=$MENU_WIDTH
ELAPSED=$(elapsed)
wait_for 10 parameters || fail "no Parameters window"
click_tab_in "$PARM" 2401 3
within 10 control_shown "$PARM" 2442 || fail "the Formula page shows no Search button"
click_control "$PARM" 2442
# The calculation starts again: its time starts from nothing.
within 60 eval '[ "$(elapsed)" != "$ELAPSED" ]' || fail "no new calculation after Search (title \"$(probe title "$CHILD")\")"
wait_picture Startup $((120 * SCALE)) "" "$WORK/searched.ppm" || fail "the calculation after Search did not end (title \"$(probe title "$CHILD")\")"
read -r _ R G B _ DRAWN _ _ <<<"$(facts "$WORK/searched.ppm")"
[ "$R" -gt 200 ] && [ "$B" -lt 60 ] && awk -v d="$DRAWN" 'BEGIN { exit !(d > 0.3) }' ||
    fail "after Search the picture is no attractor on the red background ($R $G $B, $DRAWN drawn)"
edit_menu menu-after
[ "$MENU_WIDTH" -gt "$BEFORE_WIDTH" ] || fail "the Edit menu ($MENU_WIDTH pixels, $BEFORE_WIDTH before) shows no undo label for the search"

step "an attractor whose map never ends: Stop, F5 and the window's close are answered, with no box"
# Picked in the toolbar's fractal list, which holds the folder's fractals
# sorted by name: "Looping" comes before "Startup".
probe pick "$FRAME" 204 0 >/dev/null || fail "no fractal list"
LOOP=$(probe child Looping "$(ms 30)") || fail "the fractal list opened no \"Looping\" window"
# The map's loop holds the calculation once it has run for two seconds
# (the status bar's time of the current fractal; the title shows no
# percentage at 0 %): the compile before it takes a moment.
in_the_loop() {
    [ "$(probe title "$LOOP")" = Looping ] && elapsed | awk -F: '{ exit !($1 * 3600 + $2 * 60 + $3 >= 2) }'
}
# The main window answers once the command's sender has its answer, or
# shows the box that says it got none.
no_box_after() {
    responsive "$1"
    ! opened "Critical Error" || fail "$1 ended in the \"Critical Error\" box"
    ! opened "Exception" || fail "$1 ended in an \"Exception\" box"
}
within 60 in_the_loop || fail "the looping attractor does not calculate (title \"$(probe title "$LOOP")\", $(elapsed))"
probe command "$FRAME" 29161 >/dev/null || fail "Stop could not be posted"
no_box_after "Stop of the looping attractor"
ELAPSED=$(elapsed)
probe command "$FRAME" 29184 >/dev/null || fail "Recalculate could not be posted"
within 60 eval '[ "$(elapsed)" != "$ELAPSED" ]' && within 60 in_the_loop ||
    fail "F5 did not calculate the looping attractor again (title \"$(probe title "$LOOP")\", $(elapsed))"
probe close "$LOOP" >/dev/null || fail "WM_CLOSE could not be posted to the looping attractor's window"
probe answer "Delete operation" 6 "$(ms 20)" >/dev/null || fail "closing the looping attractor's window asked nothing"
no_box_after "closing the looping attractor's window"
probe gone "$LOOP" "$(ms 30)" >/dev/null || fail "the looping attractor's window stayed open"

step "Fractal > Duplicate of the finished attractor: the copy shows its picture and calculates nothing"
probe command "$FRAME" 29134 >/dev/null || fail "the Duplicate command could not be posted"
COPY=$(probe child Startup.1 "$(ms 30)") || fail "Duplicate of the attractor opened no window"
# Every title the copy takes until one has stayed for 3 s (scaled): the
# probe looks every millisecond, so a calculation of the copy shows its
# percentage below 100 also for a moment on a fast machine. The new
# window may be titled without a percentage before it shows its source's.
COPY_TITLE=$(probe title "$COPY")
TITLES=()
while [ -n "$COPY_TITLE" ]; do
    TITLES+=("\"$COPY_TITLE\"")
    ! [[ $COPY_TITLE =~ \([0-9]+%\)$ ]] || [ "$COPY_TITLE" = "Startup.1 (100%)" ] ||
        fail "the copy calculates afresh: its titles were ${TITLES[*]}"
    COPY_TITLE=$(probe retitled "$COPY" "$COPY_TITLE" "$(ms 3)") || COPY_TITLE=""
done
[ "${TITLES[-1]}" = '"Startup.1 (100%)"' ] || fail "the copy's titles were ${TITLES[*]}, not at 100 %"
# Side by side in the MDI area, neither covering the other.
read -r MX MY _ _ <<<"$(probe origin "$(probe mdiclient "$FRAME")")"
probe move "$CHILD" "$MX" "$MY" >/dev/null
read -r _ _ RIGHT _ <<<"$(probe rect "$CHILD")"
probe move "$COPY" $((RIGHT + 8)) "$MY" >/dev/null
within 30 same_picture "$CHILD" "$COPY" || fail "the copy does not show the attractor's picture (title \"$(probe title "$COPY")\")"
[ "$(probe title "$COPY")" = "Startup.1 (100%)" ] || fail "the copy's title became \"$(probe title "$COPY")\""

step "the copy calculated again (a click in its picture, F5), recoloured and resumed: each to 100 %, no box"
read -r CX CY CW CH <<<"$(probe origin "$COPY")"
xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2)) click 1
within 20 frame_in_front || fail "a click into the copy's picture did not bring the main window to the front"
for command in F5 29185 29162; do
    if [ "$command" = F5 ]; then
        xdotool key F5
    else
        probe command "$FRAME" "$command" >/dev/null || fail "command $command could not be posted"
    fi
    # A calculation of the copy takes its title below 100 % (the probe
    # looks every millisecond); a recolour composes what it holds.
    [ "$command" = 29185 ] || probe retitled "$COPY" "Startup.1 (100%)" "$(ms 30)" >/dev/null ||
        fail "$command did not calculate the copy (title \"$(probe title "$COPY")\")"
    CHILD=$COPY wait_picture Startup.1 $((240 * SCALE)) "" "$WORK/copy-$command.ppm" ||
        fail "after $command the copy did not end at 100 % with a steady picture (title \"$(probe title "$COPY")\")"
    # A recolour composes the points the calculation before it counted.
    [ "$command" != 29185 ] || cmp -s "$WORK/copy-F5.ppm" "$WORK/copy-29185.ppm" ||
        fail "Redraw changed the copy's picture"
    no_box_after "$command on the copy"
done
close_program
step "passed"
