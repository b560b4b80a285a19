#!/usr/bin/env bash
# GUI test of the presets in Spiralix.exe, in a fresh Wine prefix under a
# virtual X display, with the small one-pass Mandelbrot "Startup"
# (tests/gui/fixtures/Spiralix.par) and one palette file in the Palettes
# folder: a right click on the "Select iteration formula" button of the
# Parameters window's Formula page shows the preset menu, where the full
# preset of the presets file (tests/data/files/presets/Full.par) has the
# program's full-preset picture beside its line, and whose
# "Browse..." opens the formula browser; the toolbar's Presets button opens
# the preset palette list (the shipped palettes and that one, wholly on
# the screen), and picking its palette recolours the picture;
# the palette editor shows the palette's curves, and its Smooth box
# recolours the picture again; a right click on the editor's free area
# shows its menu, whose HSV converts the curves and recolours the picture.
# Every wait polls with a timeout
# (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"

step "fresh Wine prefix, a palette in the Palettes folder, a full preset in the presets file"
fresh_prefix installed
install_fixture Spiralix.par
mkdir -p "$DATA/Palettes" "$DATA/Presets"
cp "$ROOT/tests/data/files/presets/Full.par" "$DATA/Presets/Presets.par"
# The palette editor floats below the main frame, clear of the list.
for value in "X 450" "Y 600"; do
    registry add "HKCU\\Software\\Spiralix\\4.0\\Windows\\PaletteEditor" /v ${value% *} /t REG_DWORD /d ${value#* } /f >/dev/null
done
cp "$ROOT/tests/data/files/palettes/Marked.map" "$DATA/Palettes/"

step "the Startup at 100 %"
open_startup
activate_frame
wait_for 10 parameters || fail "no Parameters window"
TAB=$(probe tab "$PARM" 1002 2) || fail "no Formula tab"
read -r TX TY TW TH <<<"$TAB"
xdotool mousemove $((TX + TW / 2)) $((TY + TH / 2)) click 1
wait_for 10 control_shown "$PARM" 1001 || fail "the Formula page shows no \"Select iteration formula\" button"

step "a right click on the button shows the preset menu, the full preset with its picture; Browse... opens the formula browser"
read -r BX BY BW BH <<<"$(probe origin "$(control "$PARM" 1001)")"
xdotool mousemove $((BX + BW / 2)) $((BY + BH / 2)) click 3
MENU=$(probe window "#32768" - $((5000 * SCALE))) || fail "no preset menu"
# The menu reads Browse..., Select Full Test, Select Iter Only, Define...:
# the picture shows in the rows the keyboard's second step highlights.
FULL_PICTURE="$ROOT/app/resources/fullpreset.bmp"
menu_picture() {
    probe pixels "$MENU" "$(windows_path "$WORK/menu.ppm")" >/dev/null &&
        read -r _ PICTURE_Y <<<"$(python3 "$ROOT/tests/gui/pictures.py" finds "$WORK/menu.ppm" "$FULL_PICTURE")" &&
        [ "$PICTURE_Y" -ge 0 ]
}
within 10 menu_picture || fail "the preset menu shows no full-preset picture"
xdotool key Down Down
beside_full_preset() {
    probe pixels "$MENU" "$(windows_path "$WORK/menu-full.ppm")" >/dev/null &&
        read -r TOP HEIGHT <<<"$(python3 "$ROOT/tests/gui/pictures.py" highlight "$WORK/menu-full.ppm")" &&
        [ "$TOP" -ge 0 ] && [ "$PICTURE_Y" -ge "$TOP" ] && [ $((PICTURE_Y + 16)) -le $((TOP + HEIGHT)) ]
}
within 10 beside_full_preset || fail "the full-preset picture (row $PICTURE_Y) is not beside \"Select Full Test\" (rows $TOP +$HEIGHT)"
xdotool key Up Return
wait_for 10 window_with 1901 || fail "Browse... opened no formula browser"

step "the toolbar's Presets opens the preset palette list"
probe command "$FRAME" 744 >/dev/null || fail "the Presets command could not be posted"
wait_for 10 window_with 1911 || fail "no preset palette list"
# The installation put the six shipped palettes beside the fixture's one;
# posted with the pointer at the screen's right edge, the list still opens
# wholly on the screen, its palettes painted.
PRESETS=$FOUND
on_screen() {
    read -r PL PT PR PB <<<"$(probe rect "$PRESETS")"
    [ "$PL" -ge 0 ] && [ "$PT" -ge 0 ] && [ "$PR" -le 1280 ] && [ "$PB" -le 1024 ]
}
wait_for 10 on_screen || fail "the preset palette list lies off the screen ($PL $PT $PR $PB)"
ROWS=$(probe list Presets 5000 | wc -l)
[ "$ROWS" = 7 ] || fail "the preset palette list holds $ROWS palettes, not the six shipped and the fixture's"
painted() {
    COLOURS=$(probe colours "$(control "$PRESETS" 1911)") || COLOURS=0
    [ "${COLOURS:-0}" -ge 100 ]
}
wait_for 10 painted || fail "the preset palette list shows $COLOURS colours: no palettes painted"

step "picking the palette in the list recolours the Startup"
probe pixels "$CHILD" "$(windows_path "$WORK/before.ppm")" >/dev/null || fail "no capture of the Startup"
read -r LX LY LW LH <<<"$(probe origin "$(control "$FOUND" 1911)")"
xdotool mousemove $((LX + LW / 2)) $((LY + 6)) click 1
recoloured() {
    startup_done && probe pixels "$CHILD" "$(windows_path "$WORK/after.ppm")" >/dev/null &&
        ! cmp -s "$WORK/before.ppm" "$WORK/after.ppm"
}
wait_for 20 recoloured || fail "the picked palette left the picture as it was"

step "the palette editor shows the palette's curves; its Smooth box recolours the picture"
probe command "$FRAME" 29129 >/dev/null || fail "the Palette Editor command could not be posted"
wait_for 10 window_with 2001 || fail "no palette editor with its channel curves"
EDITOR=$FOUND
for id in 2002 2003 2016; do control_shown "$EDITOR" $id || fail "the palette editor shows no control $id"; done
probe controls "$EDITOR" | grep -q '"&Saturation"' || fail "the palette editor shows no model labels"
cp "$WORK/after.ppm" "$WORK/before.ppm"
read -r SX SY SW SH <<<"$(probe origin "$(control "$EDITOR" 2016)")"
xdotool mousemove $((SX + 6)) $((SY + SH / 2)) click 1
wait_for 20 recoloured || fail "the Smooth box left the picture as it was"

step "a right click on the palette editor's free area shows its menu; HSV converts the curves"
probe pixels "$(control "$EDITOR" 2001)" "$(windows_path "$WORK/curve.ppm")" >/dev/null || fail "no capture of the red curve"
cp "$WORK/after.ppm" "$WORK/before.ppm"
read -r EX EY EW EH <<<"$(probe origin "$EDITOR")"
xdotool mousemove $((EX + EW - 20)) $((EY + EH - 8)) click 3
probe window "#32768" - $((5000 * SCALE)) >/dev/null || fail "no palette editor menu"
xdotool key c Right h
converted() {
    probe pixels "$(control "$EDITOR" 2001)" "$(windows_path "$WORK/curve2.ppm")" >/dev/null &&
        ! cmp -s "$WORK/curve.ppm" "$WORK/curve2.ppm"
}
wait_for 20 converted || fail "HSV from the palette editor's menu left the curves as they were"
wait_for 20 recoloured || fail "HSV from the palette editor's menu left the picture as it was"
close_program
step "passed"
