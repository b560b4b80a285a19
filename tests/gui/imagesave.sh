#!/usr/bin/env bash
# GUI test of File > Export Image... in a fresh Wine prefix under a virtual
# X display: an image saved with the BMP type chosen in the save dialog
# under a ".png" name is a BMP of the window's image, under that name:
# the chosen type picks the writer, never the typed name. An image saved as
# JPEG and loaded with File > Load opens under its file's name, and the
# fractal it carries opens in a window of its own.
# Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

starts_with() { [ -f "$1" ] && [ "$(head -c "${#2}" "$1" | od -An -tx1)" = "$(printf %s "$2" | od -An -tx1)" ]; }
titled() { [ "$(probe title "$1")" = "$2" ]; }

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

step "File > Export Image... as JPEG, then File > Load of it"
PIC="$WORK/Mypic.jpg"
probe command "$FRAME" 29008 >/dev/null || fail "the command could not be posted"
DIALOG=$(probe window - "Saving fractal image..." 30000) || fail "no save dialog"
probe pick "$DIALOG" 1136 1 >/dev/null || fail "no file type list"
probe settext "$DIALOG" 1148 "$(windows_path "$PIC")" >/dev/null || fail "no file name field"
probe click "$DIALOG" 1 >/dev/null || fail "no OK button"
wait_for 30 starts_with "$PIC" $'\xff\xd8' || fail "no JPEG at $PIC"
probe gone "$DIALOG" 30000 >/dev/null || fail "the save dialog stays"
probe command "$FRAME" 29002 >/dev/null || fail "the Load command could not be posted"
REQUESTER=$(probe window '#32770' "Loading fractal data structures" 15000) || fail "no Load requester"
read -r RX RY _ _ <<<"$(probe rect "$REQUESTER")"
xdotool mousemove $((RX + 30)) $((RY + 10))
type_into_requester "$REQUESTER" "$(windows_path "$PIC")"
probe gone "$REQUESTER" 20000 >/dev/null || fail "the Load requester did not take $PIC"
# The image opens under the file's name, and the fractal it carries in a
# window of its own beside the Startup it was saved from.
IMAGE=$(probe child Mypic 30000) || fail "no image window"
wait_for 10 titled "$IMAGE" Mypic || fail "the image window is called \"$(probe title "$IMAGE")\""
carried() { CARRIED=$(probe child Startup 100) && [ "$CARRIED" != "$CHILD" ]; }
wait_for 30 carried || fail "the fractal the image carries opened no window"

step "ends cleanly"
close_program
[ "$RC" = 0 ] || fail "exit code $RC"
echo "imagesave: passed"
