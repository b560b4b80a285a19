#!/usr/bin/env bash
# GUI test of the quaternion in a fractal window: in a fresh Wine prefix
# under a virtual X display Spiralix.exe opens the default quaternion as
# "Startup" (tests/gui/fixtures/Quaternion.par, on a blue background).
# While it calculates the window shows the preview rows growing from the
# middle; at the end the title reads 100 %, the picture is steady, shaded
# (many colours over the background) and matches the shaded image of a
# windowless render of the same entry. A forward wheel turn over the
# object's upper half takes the camera towards the surface there: the
# viewpoint rises along the top vector. Its light, made to cast shadows
# and moved on the Parameters window's Light page, recolours the picture
# as a recalculation then draws it. Every wait polls with a timeout
# (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

# A failure keeps the captures and the windowless render.
FAILURE_FILES="*.ppm *.bgr"

step "fresh Wine prefix"
fresh_prefix installed

# Pixels that stand out from the fixture's background are drawn.
FIXTURE_BACKGROUND="0 0 255"

step "first start installs the data folder"
install_fixture Quaternion.par

step "the quaternion Startup: preview rows while it calculates, then the shaded object"
PREVIEW=0
CALCULATING=0
PERCENT=0
DONE_ELAPSED=""
status_part() { probe status "$FRAME" | sed -n "s/^$1: //p"; }
# The bare title is the finished one only once the calculation was seen:
# a window just opened bears it too, black, before its first row. At the
# first 100 % the status bar's clock has stopped: the time it shows then
# beside "100% done" is the picture's.
final_title() {
    if [ "$1" = "Startup (100%)" ] && [ -z "$DONE_ELAPSED" ]; then
        within 10 eval '[ "$(status_part 3)" = "100% done" ]' ||
            fail "the title reads 100 % but the status bar \"$(status_part 3)\""
        DONE_ELAPSED=$(status_part 1)
    fi
    [ "$1" = "Startup (100%)" ] || { [ "$1" = "Startup" ] && [ "$CALCULATING" -gt 0 ]; }
}
# Part of the object is there, not yet all of it. The percentage of the
# title only grows: the march, the shading and the colouring are parts of
# one calculation.
seen_calculating() {
    local shown
    shown=$(sed -n 's/.*(\([0-9][0-9]*\)%)$/\1/p' <<<"$1")
    if [ -n "$shown" ]; then
        [ "$shown" -ge "$PERCENT" ] || fail "the title went back from $PERCENT % to $shown %"
        PERCENT=$shown
    fi
    CALCULATING=$((CALCULATING + 1))
    read -r _ _ _ _ _ DRAWN _ COLOURS <<<"$(facts "$2")"
    awk -v d="$DRAWN" 'BEGIN { exit !(d > 0.01 && d < 0.9) }' && PREVIEW=1
    return 0
}
watch_startup 480 render
read -r _ _ _ _ _ DRAWN _ COLOURS <<<"$(facts "$FINAL")"
awk -v d="$DRAWN" 'BEGIN { exit !(d > 0.05 && d < 0.95) }' || fail "the object covers $DRAWN of the picture"
[ "$COLOURS" -ge 16 ] || fail "the picture has $COLOURS colours: not shaded"
# A quick run may finish between two captures, and on a busy machine the
# first capture may come late: only a run seen calculating in four
# captures must have shown its preview rows in one of them.
[ "$PREVIEW" = 1 ] || [ "$CALCULATING" -lt 4 ] ||
    fail "no preview rows were seen in $CALCULATING captures while the quaternion calculated"
step "final picture: $DRAWN of it the object, $COLOURS colours; preview rows seen: $PREVIEW"
[ "$(status_part 1)" = "$DONE_ELAPSED" ] ||
    fail "the status bar's clock ran on after 100 %: \"$DONE_ELAPSED\", later \"$(status_part 1)\""

step "the window's picture against a windowless render"
expect_windowless_render "$FINAL" 0.9 24

step "a forward wheel turn at row 30 aims the camera at the surface there"
# The default camera looks from -z at the origin, the top vector +y: the
# viewpoint moves a share of the way to the surface under the pointer.
# The wheel once counted the pointer's row from the bottom and went for
# the surface under row 69, below the middle.
keep_screen quaternion-before-wheel
read -r OX OY CW CH <<<"$(probe origin "$CHILD")"
# A click gives the window the focus (the wheel goes to the focus).
xdotool mousemove $((OX + CW / 2)) $((OY + 30)) click 1
xdotool click 4
# Edit > Copy Fractal, again until the copy names a viewpoint (one other
# than the default): the command may come before the turn.
moved_viewpoint() {
    probe command "$FRAME" 29042 >/dev/null || return 1
    VIEWPOINT=$({ probe clipboard || true; } | tr -d '\r' | sed -n 's/^ *viewpoint=//p')
    [ -n "$VIEWPOINT" ]
}
within 20 moved_viewpoint || fail "the copied quaternion names no moved viewpoint after the wheel turn"
awk -v v="$VIEWPOINT" 'BEGIN { split(v, p, "/"); exit !(p[2] > 0.01) }' ||
    fail "the viewpoint went to $VIEWPOINT, not up towards the surface under row 30"
step "viewpoint after the wheel turn: $VIEWPOINT"
wait_picture Startup $((480 * SCALE)) "$FINAL" "$WORK/wheel.ppm" || fail "no new picture after the wheel turn (title \"$(probe title "$CHILD")\")"
keep_screen quaternion-wheel

step "the light made to cast shadows and moved on the Light page: the recolour shows what Recalculate gives"
# The recolour once shaded with the shadow maps of the light before the
# move: 1.8 % of the picture differed from the recalculation, along the
# shaded ridges.
wait_for 10 parameters || fail "no Parameters window"
click_tab_in "$PARM" 1201 2
within 10 control_shown "$PARM" 1313 || fail "the Light page shows no shadow switch"
# The switch lies below the fold of the docked page: the page is scrolled
# to it first, and back to its top for Pos X.
PAGE=$(control "$PARM" 15000)
read -r _ PAGE_TOP _ _ <<<"$(probe origin "$PAGE")"
read -r _ SWITCH_TOP _ _ <<<"$(probe origin "$(control "$PARM" 1313)")"
probe scroll "$PAGE" v $((SWITCH_TOP - PAGE_TOP - 20)) >/dev/null || fail "the page's scroll bar could not be moved"
click_control "$PARM" 1313
wait_picture Startup $((120 * SCALE)) "$WORK/wheel.ppm" "$WORK/shadowed.ppm" ||
    fail "no new picture after the shadow switch (title \"$(probe title "$CHILD")\")"
keep_screen quaternion-shadowed
probe scroll "$PAGE" v 0 >/dev/null || fail "the page's scroll bar could not be moved back"
click_control "$PARM" 1320
type_text "$(control "$PARM" 1320)" 0 whole
xdotool key Return
wait_picture Startup $((120 * SCALE)) "$WORK/shadowed.ppm" "$WORK/relit.ppm" ||
    fail "no new picture after Pos X (title \"$(probe title "$CHILD")\")"
keep_screen quaternion-relit
ELAPSED=$(elapsed)
probe command "$FRAME" 29184 >/dev/null || fail "Recalculate could not be posted"
within 60 eval '[ "$(elapsed)" != "$ELAPSED" ]' || fail "Recalculate started no calculation"
wait_picture Startup $((480 * SCALE)) "" "$WORK/recalculated.ppm" ||
    fail "the recalculation did not end (title \"$(probe title "$CHILD")\")"
keep_screen quaternion-recalculated
cmp -s "$WORK/relit.ppm" "$WORK/recalculated.ppm" ||
    fail "the recoloured picture differs from the recalculated one in $(python3 "$ROOT/tests/gui/pictures.py" differ "$WORK/relit.ppm" "$WORK/recalculated.ppm") of its pixels"
close_program
step "passed"
