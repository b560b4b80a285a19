#!/usr/bin/env bash
# GUI test of File > Export Image... in a fresh Wine prefix under a virtual
# X display: an image saved with the BMP type chosen in the save dialog
# under a ".png" name is a BMP of the window's image, under that name:
# the chosen type picks the writer, never the typed name.
# Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

starts_with() { [ -f "$1" ] && [ "$(head -c "${#2}" "$1")" = "$2" ]; }

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par

step "the small Startup"
open_startup

step "File > Export Image... with BMP chosen under a .png name"
OUT="$WORK/picture.png"
rm -f "$OUT"
probe command "$FRAME" 29008 >/dev/null || fail "the command could not be posted"
DIALOG=$(probe window - "Saving fractal image..." 30000) || fail "no save dialog"
# The file-type combo box (1136): 0 PNG, 1 JPEG, 2 BMP; the file name
# combo box (1148).
probe pick "$DIALOG" 1136 2 >/dev/null || fail "no file type list"
probe settext "$DIALOG" 1148 "$(windows_path "$OUT")" >/dev/null || fail "no file name field"
probe click "$DIALOG" 1 >/dev/null || fail "no OK button"
wait_for 30 starts_with "$OUT" "BM" || fail "no BMP at $OUT ($(head -c 4 "$OUT" 2>/dev/null | od -c | head -1))"
[ ! -f "$WORK/picture.bmp" ] || fail "the name was changed"
size=$(stat -c %s "$OUT")
# 320 x 240 pixels, 24 bits, 54 header bytes.
[ "$size" = $((54 + 320 * 240 * 3)) ] || fail "BMP of $size bytes"

step "ends cleanly"
close_program
[ "$RC" = 0 ] || fail "exit code $RC"
echo "imagesave: passed"
