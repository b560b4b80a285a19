#!/usr/bin/env bash
# GUI test of the palette editor's strips and rows in Spiralix.exe, in a
# fresh Wine prefix under a virtual X display, with the small one-pass
# Mandelbrot "Startup" (tests/gui/fixtures/Spiralix.par): the strips beside
# each channel curve show the selected knot's colour with that channel
# running from the bottom to the top (both strips of a channel alike), and
# HSV from the editor's menu gives the hue row more height than the other
# two and repaints the strips; the first curve's tooltip shows under the
# pointer, and once the curve is pressed it stays away while the pointer
# works there; the Alpha Channel window shows the opaque
# channel's curve inside its frame and the point's opacity, and the strips
# beside the curve show the channel: white while it is opaque, a dip once
# a point is added in the middle, white again after Edit > Undo; a point
# dragged along the top of the curve and the drag undone, the focus in
# another window, leaves nothing of its square above the plot. Every wait
# polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"
# The strips of window $1 in table order (the palette editor's: left and
# right of channel 0, 1, 2; the Alpha Channel window's: left and right).
strip() { probe controls "$1" | awk -v n="$2" '$2 == "vuzaz_nop" && ++i == n { print $3; exit }'; }
capture() { probe pixels "$(strip "$EDITOR" "$1")" "$(windows_path "$WORK/$2.ppm")" >/dev/null; }
height() { probe origin "$(control "$EDITOR" "$1")" | awk '{ print $4 }'; }
# "ramp" when the strip's inside runs from one colour at the bottom to
# another at the top, "flat" otherwise; "same" when two strips' insides
# agree; "white" when the inside is all white; "dip" when it is light at
# the bottom and the top and dark in the middle, in rows of one colour.
pixels() {
    python3 - "$@" <<'PY'
import sys
def inner(path):
    data = open(path, 'rb').read()
    header = data.split(b'\n', 3)
    w, h = map(int, header[1].split())
    px = header[3]
    return [[px[3 * (y * w + x):3 * (y * w + x) + 3] for x in range(3, w - 3)] for y in range(3, h - 3)]
if sys.argv[1] == 'ramp':
    rows = inner(sys.argv[2])
    print('ramp' if rows[0][0] != rows[-1][0] and all(len(set(r)) == 1 for r in rows) else 'flat')
elif sys.argv[1] == 'white':
    print('white' if all(p == b'\xff\xff\xff' for row in inner(sys.argv[2]) for p in row) else 'not white')
elif sys.argv[1] == 'dip':
    rows = inner(sys.argv[2])
    flat = all(len(set(r)) == 1 for r in rows)
    print('dip' if flat and min(rows[0][0]) > 200 and min(rows[-1][0]) > 200 and max(rows[len(rows) // 2][0]) < 64 else 'no dip')
elif sys.argv[1] == 'square':
    # Dark pixels in the row under the top of the plot, columns x0..x1;
    # none when most of the row is dark (a capture of nothing painted).
    data = open(sys.argv[2], 'rb').read()
    header = data.split(b'\n', 3)
    w = int(header[1].split()[0])
    dark = [max(header[3][3 * (7 * w + x):3 * (7 * w + x) + 3]) < 64 for x in range(w)]
    x0, x1 = int(sys.argv[3]), int(sys.argv[4])
    print(sum(dark[x0:x1 + 1]) if sum(dark) < w // 4 else 0)
elif sys.argv[1] == 'dark':
    print(sum(1 for row in inner(sys.argv[2])[1:] for p in row if max(p) < 64))
else:
    print('same' if inner(sys.argv[2]) == inner(sys.argv[3]) else 'different')
PY
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
for value in "X 450" "Y 300"; do
    registry add "HKCU\\Software\\Spiralix\\4.0\\Windows\\PaletteEditor" /v ${value% *} /t REG_DWORD /d ${value#* } /f >/dev/null
done

step "the Startup at 100 %, the palette editor opened"
open_startup
activate_frame
probe command "$FRAME" 29129 >/dev/null || fail "the Palette Editor command could not be posted"
wait_for 10 window_with 2001 || fail "no palette editor with its channel curves"
EDITOR=$FOUND

step "each channel's strips show its channel running over the selected knot's colour"
painted() { capture 1 red && [ "$(pixels ramp "$WORK/red.ppm")" = ramp ]; }
wait_for 10 painted || fail "the first channel's strip shows no ramp"
capture 2 red2 || fail "no capture of the first channel's right strip"
[ "$(pixels same "$WORK/red.ppm" "$WORK/red2.ppm")" = same ] || fail "the first channel's two strips differ"
for n in 3 5; do
    capture $n other || fail "no capture of strip $n"
    [ "$(pixels ramp "$WORK/other.ppm")" = ramp ] || fail "strip $n shows no ramp"
done
[ "$(height 2001)" = "$(height 2002)" ] && [ "$(height 2002)" = "$(height 2003)" ] ||
    fail "the RGB rows differ in height: $(height 2001) $(height 2002) $(height 2003)"

step "the first curve's tooltip shows under the pointer and stays away once the curve is pressed"
# The user works in the curve: the tip would come back over it after
# each press.
read -r RX RY RW RH <<<"$(probe origin "$(control "$EDITOR" 2001)")"
xdotool mousemove $((RX + RW / 2)) $((RY + RH / 2))
wait_read "the first curve's tooltip" "Shortcut: ALT+1" shown_tip
xdotool click 1 mousemove $((RX + RW / 2 + 6)) $((RY + RH / 2 - 4))
tip_shown() { probe window tooltips_class32 - 100 >/dev/null; }
! within 3 tip_shown || fail "the tooltip \"$(probe said "$(probe window tooltips_class32 - 100)")\" shows over the pressed curve"
xdotool mousemove $((RX + RW / 2)) $((RY + RH + 200))

step "HSV from the editor's menu: the hue row is the highest, the strips repaint"
read -r EX EY EW EH <<<"$(probe origin "$EDITOR")"
xdotool mousemove $((EX + EW - 20)) $((EY + EH - 8)) click 3
probe window "#32768" - $((5000 * SCALE)) >/dev/null || fail "no palette editor menu"
xdotool key c Right h
taller() { [ "$(height 2001)" -gt "$(height 2002)" ] && [ "$(height 2001)" -gt "$(height 2003)" ]; }
wait_for 10 taller || fail "the hue row is not the highest: $(height 2001) $(height 2002) $(height 2003)"
repainted() { capture 1 hue && [ "$(pixels same "$WORK/red.ppm" "$WORK/hue.ppm")" = different ]; }
wait_for 10 repainted || fail "the hue strip shows the red ramp still"

step "the Alpha Channel window shows its curve and the point's opacity"
probe command "$FRAME" 29243 >/dev/null || fail "the Alpha Channel command could not be posted"
wait_for 10 window_with 2031 || fail "no Alpha Channel window with its curve"
ALPHA=$FOUND
# The opaque channel's line runs along the top of the plot, clear of the
# frame: dark pixels across the inside, not a few in a corner.
curve_shown() {
    probe pixels "$(control "$ALPHA" 2031)" "$(windows_path "$WORK/alpha.ppm")" >/dev/null &&
        [ "$(pixels dark "$WORK/alpha.ppm")" -ge 100 ]
}
wait_for 10 curve_shown || fail "the alpha curve does not show: $(pixels dark "$WORK/alpha.ppm") dark pixels inside its frame"
[ "$(probe text "$ALPHA" 2034)" = 255 ] || fail "the opacity field shows \"$(probe text "$ALPHA" 2034)\", not 255"

step "the Alpha Channel window's strips show the channel: white, a dip after a point added in the middle, white after Edit > Undo"
# Both strips beside the curve show the channel from its first entry at
# the bottom to its last at the top; they were never painted.
alpha_strips() {
    for n in 1 2; do
        probe pixels "$(strip "$ALPHA" $n)" "$(windows_path "$WORK/alphastrip$n.ppm")" >/dev/null &&
            [ "$(pixels "$1" "$WORK/alphastrip$n.ppm")" = "$1" ] || return 1
    done
}
wait_for 10 alpha_strips white || fail "the opaque channel's strips are not white: $(pixels white "$WORK/alphastrip1.ppm")"
# A double click near the bottom of the curve's middle adds a point there:
# the channel falls from opaque to nothing at its middle and rises again.
read -r AX AY AW AH <<<"$(probe origin "$(control "$ALPHA" 2031)")"
xdotool mousemove $((AX + AW / 2)) $((AY + AH - 8)) click --repeat 2 1
xdotool mousemove $((AX + AW / 2)) $((AY + AH + 200))
wait_for 10 alpha_strips dip || fail "the strips do not show the channel's dip: $(pixels dip "$WORK/alphastrip1.ppm")"
keep_screen alpha-channel-dip
probe command "$FRAME" 29026 >/dev/null || fail "the Undo command could not be posted"
wait_for 10 alpha_strips white || fail "after Edit > Undo the strips are not white: $(pixels white "$WORK/alphastrip1.ppm")"

step "Edit > Undo of a point's drag along the top of the curve, the focus elsewhere, leaves nothing of its square"
# A point added at the top of the plot (6 pixels inside the field) and
# dragged left along it: its square reaches into the margin above the
# plot. With the focus in another window the undo alone repaints the
# curve, and must leave it as a whole repaint does.
curve_picture() { probe pixels "$(control "$ALPHA" 2031)" "$(windows_path "$WORK/$1.ppm")" >/dev/null; }
square_at() { curve_picture "$1" && [ "$(pixels square "$WORK/$1.ppm" $(($2 - 4)) $(($2 + 4)))" -ge 4 ]; }
xdotool mousemove $((AX + AW / 2)) $((AY + 6)) click --repeat 2 1
wait_for 10 square_at added $((AW / 2)) || fail "no point added at the top of the curve"
xdotool mousemove $((AX + AW / 2)) $((AY + 6)) mousedown 1
xdotool mousemove $((AX + AW / 2 - 20)) $((AY + 6)) mousemove $((AX + AW / 2 - 40)) $((AY + 6)) mouseup 1
wait_for 10 square_at dragged $((AW / 2 - 40)) || fail "the point could not be dragged along the top"
# The palette editor's caption takes the focus from the curve.
xdotool mousemove $((EX + EW / 2)) $((EY - 10)) click 1
focus_away() { [ "$(probe focus "$ALPHA")" != 2031 ]; }
wait_for 10 focus_away || fail "the curve keeps the focus"
xdotool mousemove $((AX + AW / 2)) $((AY + AH + 200))
probe command "$FRAME" 29026 >/dev/null || fail "the Undo command could not be posted"
wait_for 10 square_at undone $((AW / 2)) || fail "Edit > Undo did not put the point back"
keep_screen alpha-drag-undone
probe redraw "$ALPHA" >/dev/null || fail "the Alpha Channel window could not be repainted"
curve_picture whole || fail "no capture of the curve repainted whole"
cmp -s "$WORK/undone.ppm" "$WORK/whole.ppm" || fail "after Edit > Undo of the drag the curve differs from its whole repaint"
close_program
step "passed"
