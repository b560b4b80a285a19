#!/usr/bin/env bash
# GUI test of making an animation in Spiralix.exe, in a fresh Wine prefix
# under a virtual X display, with the small one-pass "Startup" of
# tests/gui/fixtures: Windows > Animations opens the Animation window on
# the standard animation; the Startup is added as a key, zoomed in
# (Boxzoom in twice) and added again behind it, the timeline showing the
# key's icon and palette toggle; the settings page makes
# the frames 64 x 48 pictures, the first three only; Start asks for the
# output name and the frames come out as anim01.png .. anim03.png, PNGs of
# that size that differ from each other, and the running frame goes away
# after the third. Save writes the animation's file; File > New Animation
# then shows a new, empty animation in the window, and Load brings the
# saved one back: its first key selected and named, its name on the
# settings page, and nothing of it marked changed in the Fractal Tree. A
# file with a key the reader refuses is loaded with the key named in the
# Messages window, and Save, offering that file, never writes over it (the
# box says why, in the animation's words).
# Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FAILURE_FILES="out/* timeline.ppm"
# The handle of the shown top-level window whose title starts with $1.
animation_window() { ANIM=$(window_of Animations) && [ -n "$ANIM" ]; }
# The Animation window's shown control with id $1: handle and text.
handle_of() { probe controls "$ANIM" | awk -v id="$1" '$1 == id { print $3; exit }'; }
# A control that is not shown has no text: text_of fails, and an empty
# field is not taken for one that is missing (while a page is built or
# held from drawing its controls are not listed).
text_of() {
    probe controls "$ANIM" |
        awk -v id="$1" '$1 == id { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; found = 1; exit } END { exit !found }'
}
text_is() {
    local text
    text=$(text_of "$1") && [ "$text" = "$2" ]
}
shown() { [ -n "$(handle_of "$1")" ]; }
# A click in the middle of the control $1, as a user's.
press() {
    local x y w h
    read -r x y w h <<<"$(probe origin "$(handle_of "$1")")" || fail "no control $1"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
click_tab() {
    local x y w h
    read -r x y w h <<<"$(probe tab "$ANIM" 502 "$1")" || fail "no tab $1"
    # A click reaches the tab only once the tabs are in front there (a
    # command such as File > New Animation rebuilds the window first).
    within 10 probe at $((x + w / 2)) $((y + h / 2)) "$(handle_of 502)" >/dev/null ||
        fail "a click on tab $1 would not reach the tabs"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# Types $2 into the number field $1 and commits it with Enter.
type_into() {
    press "$1"
    type_text "$(handle_of "$1")" "$2" whole
    xdotool key Return
}
title_is() { [ "$(probe title "$CHILD")" = "$1" ]; }
# The width and height of a PNG file (its IHDR).
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24])) if d[:8]==b"\x89PNG\r\n\x1a\n" else print("no png")' "$1"; }
frames_written() { [ -s "$OUT/anim01.png" ] && [ -s "$OUT/anim02.png" ] && [ -s "$OUT/anim03.png" ]; }
no_running_frame() { ! probe child "(running anim)" 100 >/dev/null; }

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
# Half the fixture's size: each key and zoom is a calculation of its own,
# and the width the settings take from the key is as plain at 160.
sed -i 's/Width=320 Height=240/Width=160 Height=120/' "$DATA/Fractals/Spiralix.par"
grep -q "Width=160 Height=120" "$DATA/Fractals/Spiralix.par" || fail "the fixture's size could not be halved"
# The Animation window, closed at start, floats right of the fractal
# window when opened, tall enough to show all its buttons (its placement
# written through the probe: each "wine reg" would start a program).
for value in "isOpened 0" "isMinimized 0" "isAttached 0" "X 700" "Y 40" "Width 330" "Height 440"; do
    set_placement Animation ${value% *} ${value#* }
done
import_placements

step "the Startup at 100 %"
open_startup
activate_frame

step "Windows > Animations opens the Animation window"
probe command "$FRAME" 29063 >/dev/null || fail "the command could not be posted"
wait_for 20 animation_window || fail "no Animation window"
wait_for 10 shown 507 || fail "the Animation window shows no \"&Add\""

step "the Startup added as the first key"
press 507
wait_for 10 text_is 506 Startup || fail "the key name shows \"$(text_of 506)\", not Startup"

step "Boxzoom in twice zooms the Startup; its copy is added behind the first key"
probe pixels "$CHILD" "$(windows_path "$WORK/before.ppm")" >/dev/null || fail "no capture"
probe command "$FRAME" 29036 >/dev/null
probe command "$FRAME" 29036 >/dev/null
zoomed() { title_is "Startup (100%)" && probe pixels "$CHILD" "$(windows_path "$WORK/now.ppm")" >/dev/null && ! cmp -s "$WORK/before.ppm" "$WORK/now.ppm"; }
wait_for 60 zoomed || fail "the Startup was not zoomed (title \"$(probe title "$CHILD")\")"
press 507
wait_for 10 text_is 506 Startup || fail "the second key's name shows \"$(text_of 506)\""
# The first key's row shows the key icon and the palette toggle that is on.
key_pictures() {
    probe pixels "$(handle_of 503)" "$(windows_path "$WORK/timeline.ppm")" >/dev/null &&
        python3 "$ROOT/tests/gui/pictures.py" finds "$WORK/timeline.ppm" "$ROOT/ui/resources/key.bmp" \
            "$ROOT/ui/resources/palette_on.bmp" >/dev/null
}
within 10 key_pictures || fail "the timeline shows no key icon or palette toggle"

step "the settings: 64 x 48 pictures, frames 1 to 3"
click_tab 1
wait_for 10 shown 520 || fail "the Settings tab shows no \"&Width\""
[ "$(text_of 520)" = 160 ] || fail "the width shows \"$(text_of 520)\", not the key's 160"
type_into 520 64
type_into 521 48
type_into 523 3
probe pick "$ANIM" 530 0 >/dev/null || fail "no \"Save &mode\" list"
wait_for 10 text_is 520 64 || fail "the width shows \"$(text_of 520)\""

step "Start writes the three frames as pictures"
click_tab 0
wait_for 10 shown 512 || fail "the Key Frame Path tab shows no \"&Start\""
OUT="$WORK/out"
mkdir -p "$OUT"
press 512
DIALOG=$(probe window - "Saving animation. Choose path and base name..." 30000) || fail "no output requester"
probe settext "$DIALOG" 1148 "$(windows_path "$OUT/anim")" >/dev/null || fail "no file name field"
probe click "$DIALOG" 1 >/dev/null || fail "no OK button"
wait_for 60 frames_written || fail "frames written: $(ls "$OUT" | tr '\n' ' ')"
wait_for 30 no_running_frame || fail "the running frame stays after the last frame"
[ ! -e "$OUT/anim04.png" ] || fail "a fourth frame was written"
for n in 01 02 03; do
    [ "$(png_size "$OUT/anim$n.png")" = "64 48" ] || fail "anim$n.png: $(png_size "$OUT/anim$n.png")"
done
! cmp -s "$OUT/anim01.png" "$OUT/anim02.png" && ! cmp -s "$OUT/anim02.png" "$OUT/anim03.png" ||
    fail "the frames do not differ"
wait_for 10 shown 512 || fail "no \"&Start\" after the run"

step "Start as an AVI file: the codec dialog comes centred over the main window; Cancel ends the run"
click_tab 1
wait_for 10 shown 530 || fail "the Settings tab shows no \"Save &mode\""
probe pick "$ANIM" 530 1 >/dev/null || fail "no \"Save &mode\" list"
click_tab 0
wait_for 10 shown 512 || fail "the Key Frame Path tab shows no \"&Start\""
press 512
DIALOG=$(probe window - "Saving animation. Choose path and base name..." 30000) || fail "no output requester"
probe settext "$DIALOG" 1148 "$(windows_path "$OUT/movie")" >/dev/null || fail "no file name field"
probe click "$DIALOG" 1 >/dev/null || fail "no OK button"
probe gone "$DIALOG" 30000 >/dev/null || fail "the output requester stays"
CODEC=$(probe window '#32770' - 60000) || fail "no codec dialog"
read -r CL CT CR CB <<<"$(probe rect "$CODEC")"
read -r ML MT MR MB <<<"$(probe rect "$FRAME")"
# Centred: its middle within a few pixels of the frame's (the work area
# may push a dialog taller than the frame's room).
OFF_X=$(((CL + CR) / 2 - (ML + MR) / 2))
OFF_Y=$(((CT + CB) / 2 - (MT + MB) / 2))
[ "${OFF_X#-}" -le 4 ] && [ "${OFF_Y#-}" -le 4 ] ||
    fail "the codec dialog at $CL,$CT-$CR,$CB is not centred over the main window $ML,$MT-$MR,$MB"
probe click "$CODEC" 2 >/dev/null || fail "no Cancel button in the codec dialog"
probe gone "$CODEC" 30000 >/dev/null || fail "the codec dialog stays"
wait_for 30 no_running_frame || fail "the running frame stays after Cancel"

step "Save writes the animation's file"
wait_for 10 shown 515 || fail "the Key Frame Path tab shows no \"Sa&ve\""
press 515
DIALOG=$(probe window - "Please specify a name for the animation data file..." 30000) || fail "no save requester"
probe settext "$DIALOG" 1148 "$(windows_path "$WORK/saved.anim")" >/dev/null || fail "no file name field"
probe click "$DIALOG" 1 >/dev/null || fail "no OK button"
wait_for 20 test -s "$WORK/saved.anim" || fail "the animation was not saved"

step "File > New Animation shows the new, empty animation"
probe command "$FRAME" 29191 >/dev/null || fail "the command could not be posted"
wait_for 10 text_is 506 "" || fail "the key name of the new animation shows \"$(text_of 506)\""
click_tab 1
wait_for 10 shown 524 || fail "the Settings tab shows no \"&Name\""
wait_for 10 text_is 524 Animation || fail "the new animation's name shows \"$(text_of 524)\""

# Load on the Key Frame Path tab, the file $1 chosen in its requester.
load_animation() {
    click_tab 0
    wait_for 10 shown 514 || fail "the Key Frame Path tab shows no \"&Load\""
    press 514
    DIALOG=$(probe window - "Loading animation. Choose path..." 30000) || fail "no open requester"
    probe settext "$DIALOG" 1148 "$(windows_path "$1")" >/dev/null || fail "no file name field"
    probe click "$DIALOG" 1 >/dev/null || fail "no OK button"
}

step "Load shows the saved animation, its first key selected, and marks nothing changed"
load_animation "$WORK/saved.anim"
wait_for 30 text_is 506 Startup || fail "after Load the key name shows \"$(text_of 506)\""
click_tab 1
wait_for 10 text_is 524 Startup || fail "after Load the animation's name shows \"$(text_of 524)\""
# The Fractal Tree marks a changed folder with "*": the one just loaded
# holds what its file says.
probe command "$FRAME" 29188 >/dev/null || fail "the Fractal Tree could not be opened"
tree_window() { window_with 871 && TREEWIN=$FOUND; }
wait_for 20 tree_window || fail "no Fractal Tree window"
loaded_label() { probe tree "$TREEWIN" 871 | awk -F '\t' 'tolower($2) ~ /^saved\.anim\*?$/ { print $2; found = 1; exit } END { exit !found }'; }
wait_for 20 loaded_label >/dev/null || fail "the tree does not list the loaded animation"
case "$(loaded_label)" in *"*") fail "the loaded animation is marked changed: \"$(loaded_label)\"" ;; esac

step "a file read with errors: Load names the refused key; Save over the file is refused in a box, the file as it was"
# The saved animation with a key of a type no table holds, which the
# reader drops: written over, the file would lose it.
{ cat "$WORK/saved.anim"; printf '$9$Lost {\r\n  Type=NoSuchType\r\n}\r\n'; } >"$WORK/broken.anim"
cp "$WORK/broken.anim" "$WORK/broken.kept"
load_animation "$WORK/broken.anim"
refused_key_named() { probe list Messages 1000 | grep -q -F 'Unknown type in entry $9$Lost'; }
wait_for 30 refused_key_named || fail "the Messages window does not name the refused key"
wait_for 10 text_is 506 Startup || fail "after Load the key name shows \"$(text_of 506)\""
keep_screen animation-refused-key
# The Messages window may have come up over the Animation window.
probe raise "$ANIM" >/dev/null || true
click_control "$ANIM" 515
SAVE_TITLE="Please specify a name for the animation data file..."
DIALOG=$(probe window - "$SAVE_TITLE" 30000) || fail "no save requester"
# The file the animation came from, in its folder: OK saves there.
wait_read "the name the save requester offers" broken.anim probe text "$DIALOG" 1148
save_over_partly_read_file_refused "$DIALOG" "$SAVE_TITLE" animation-refused \
    "Saving the animation into this file would lose it, so the file is not written over."
cmp -s "$WORK/broken.kept" "$WORK/broken.anim" || fail "broken.anim was written over"

step "ends cleanly"
close_program
[ "$RC" = 0 ] || fail "exit code $RC"
echo "animation: passed"
