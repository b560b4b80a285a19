#!/usr/bin/env bash
# GUI test of File > Export Image... in a fresh Wine prefix under a virtual
# X display: an image saved with the BMP type chosen in the save dialog
# under a ".png" name is a BMP of the window's image, under that name:
# the chosen type picks the writer, never the typed name. File > Save
# Fractal into a file that holds an entry of the fractal's name asks only
# the program's own question, and Yes replaces the entry; File > Save
# Folder starts in the folder's place with its name, gives a name of
# another extension ".par", and asks before it replaces a file. Refused
# (the write protection kept), File > Save Fractal says so in its one box,
# "Error", with no Messages line; a refused File > Save Configuration's
# Messages line brings the Messages window, docked and rolled up, into
# sight. An image
# saved as JPEG and loaded with File > Load opens under its file's name,
# and the fractal it carries opens in a window of its own; with that
# window closed, its folder picked in the toolbar's folder list with the
# mouse and one click on the toolbar's Calculate open it again. A folder
# picked there turns the tool windows to its fractal, also after a
# fractal of another folder was current.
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

step "File > Save Fractal into a file that holds the fractal: only the program asks, once"
SAVED="$WORK/saved.par"
printf 'Startup {\r\n  Type=EscapeTime Width=64 Height=48\r\n}\r\n' >"$SAVED"
probe command "$FRAME" 29106 >/dev/null || fail "Save Fractal not posted"
REQUESTER=$(probe window '#32770' "Please select a parameter file to save the fractal in..." "$(ms 30)") ||
    fail "no requester of that title (shown: $(probe zorder | head -3 | tr '\n' ' '))"
keep_screen save-fractal
[ -z "$(probe text "$REQUESTER" 1148)" ] || fail "the requester offers the name \"$(probe text "$REQUESTER" 1148)\""
probe settext "$REQUESTER" 1148 "$(windows_path "$SAVED")" >/dev/null || fail "no file name field"
probe click "$REQUESTER" 1 >/dev/null || fail "no OK button"
# Any other question first (the requester's own "replace?") holds the save
# up, and this one never comes.
probe answer "Saving parameters" 6 "$(ms 20)" >/dev/null || fail "the entry of the same name was not asked about"
wait_for 20 grep -q "Corners" "$SAVED" || fail "Yes did not replace the entry: $(tr -d '\r' <"$SAVED")"
[ "$(grep -c "Startup" "$SAVED")" = 1 ] || fail "the file holds the entry more than once"

step "a refused File > Save Fractal: the \"Error\" box is its one report"
# The file is write protected, and No to "File Access Error" keeps it so.
chmod a-w "$SAVED"
cp "$SAVED" "$WORK/saved.orig"
probe command "$FRAME" 29106 >/dev/null || fail "Save Fractal not posted"
REQUESTER=$(probe window '#32770' "Please select a parameter file to save the fractal in..." "$(ms 30)") ||
    fail "no Save Fractal requester"
probe settext "$REQUESTER" 1148 "$(windows_path "$SAVED")" >/dev/null || fail "no file name field"
probe click "$REQUESTER" 1 >/dev/null || fail "no OK button"
probe answer "Saving parameters" 6 "$(ms 20)" >/dev/null || fail "the entry of the same name was not asked about"
probe answer "File Access Error" 7 "$(ms 20)" >/dev/null || fail "the write protection was not asked about"
BOX=$(probe window '#32770' Error "$(ms 20)") ||
    fail "the refused save showed no \"Error\" box (shown: $(probe zorder | head -3 | tr '\n' ' '))"
TEXT=$(probe text "$BOX" 65535) || fail "the box has no text"
[ "$TEXT" = "Error while writing to file $(windows_path "$SAVED").
Either it is write protected or another application is blocking it" ] || fail "the box says: $TEXT"
keep_screen save-refused-box
probe answer Error 1 "$(ms 10)" >/dev/null || fail "the box could not be answered"
! probe list Messages 100 | grep -q "Could not save" || fail "a Messages line reports the refused save again"
cmp -s "$SAVED" "$WORK/saved.orig" || fail "the refused save changed the file"
# (The owner's write bit: as root the test may write to any file.)
[ "$(stat -c %A "$SAVED" | cut -c 3)" = - ] || fail "the write protection was removed"

step "a refused File > Save Configuration: its Messages line brings the rolled-up Messages window into sight"
MESSAGES=$(probe inner "$FRAME" vuzaz_window Messages "$(ms 10)") || fail "the Messages window is not docked"
CAPTION=$(probe controls "$MESSAGES" | awk '$2 == "vuzaz_caption" { print $3; exit }')
[ -n "$CAPTION" ] || fail "the Messages window has no title bar"
# Rolled up, the window is its title bar.
rolled_up() {
    read -r ML MT MR MB <<<"$(probe rect "$MESSAGES")"
    read -r NL NT NR NB <<<"$(probe rect "$CAPTION")"
    [ $((MB - MT)) -le $((NB - NT + 4)) ]
}
rolled_up || fail "the Messages window is not rolled up at start ($ML $MT $MR $MB)"
keep_screen save-messages-rolled
CONFIG="$DATA/Spiralix.cfg"
[ -f "$CONFIG" ] || : >"$CONFIG"
chmod a-w "$CONFIG"
probe command "$FRAME" 29032 >/dev/null || fail "Save Configuration not posted"
probe answer "File Access Error" 7 "$(ms 20)" >/dev/null || fail "the write protection was not asked about"
PANE=$(probe inner "$FRAME" vuzaz_container_scrollpane "" 10000) || fail "no pane in the container"
# Open, and all of it that the pane holds in the pane's sight.
in_sight() {
    local px py pw ph
    ! rolled_up || return 1
    read -r px py pw ph <<<"$(probe origin "$PANE")"
    [ "$MT" -ge "$py" ] && { [ "$MB" -le $((py + ph)) ] || [ $((MB - MT)) -gt "$ph" ]; }
}
wait_for 10 in_sight || fail "the error line left the Messages window out of sight ($ML $MT $MR $MB)"
probe list Messages 1000 | grep -q "Could not save .*: The file is write protected" ||
    fail "no Messages line says why the configuration was not saved"
keep_screen save-messages-shown
chmod u+w "$CONFIG"

step "a refused File > Export Image: the box is its one report"
LOCKED="$WORK/locked.png"
: >"$LOCKED"
chmod a-w "$LOCKED"
probe command "$FRAME" 29008 >/dev/null || fail "the command could not be posted"
DIALOG=$(probe window - "Saving fractal image..." 30000) || fail "no save dialog"
probe pick "$DIALOG" 1136 0 >/dev/null || fail "no file type list"
probe settext "$DIALOG" 1148 "$(windows_path "$LOCKED")" >/dev/null || fail "no file name field"
probe click "$DIALOG" 1 >/dev/null || fail "no OK button"
# The dialog's own question about the existing file shares its title and
# stands above it.
replace_asked() { [ "$(probe zorder | grep -c ' Saving fractal image\.\.\.$')" -ge 2 ]; }
wait_for 20 replace_asked || fail "the dialog did not ask to replace the file"
probe answer "Saving fractal image..." 6 "$(ms 10)" >/dev/null || fail "the question could not be answered"
probe answer "File Access Error" 7 "$(ms 20)" >/dev/null || fail "the write protection was not asked about"
probe answer "Animation system" 1 "$(ms 20)" >/dev/null ||
    fail "the refused export showed no box (shown: $(probe zorder | head -3 | tr '\n' ' '))"
[ ! -s "$LOCKED" ] || fail "the refused export wrote the file"
! probe list Messages 1000 | grep -q "Could not save .*locked.png" || fail "a Messages line reports the refused export again"

step "File > Save Folder: in the folder's place under its name; a name of another extension gets .par"
probe command "$FRAME" 29107 >/dev/null || fail "Save Folder not posted"
FOLDER_TITLE="Please specify a name for the parameter file to save the fractals in..."
REQUESTER=$(probe window '#32770' "$FOLDER_TITLE" "$(ms 30)") ||
    fail "no requester of that title (shown: $(probe zorder | head -3 | tr '\n' ' '))"
keep_screen save-folder
[ "$(probe text "$REQUESTER" 1148)" = Spiralix.Par ] || fail "the requester offers \"$(probe text "$REQUESTER" 1148)\""
# A bare name is saved in the folder the requester starts in.
probe settext "$REQUESTER" 1148 "Copy.v2" >/dev/null || fail "no file name field"
probe click "$REQUESTER" 1 >/dev/null || fail "no OK button"
COPY="$DATA/Fractals/Copy.v2"
wait_for 20 grep -qs "Startup" "$COPY.par" || fail "no $COPY.par (the fractal folder holds: $(ls "$DATA/Fractals" | tr '\n' ' '))"
[ ! -e "$COPY" ] || fail "the folder was saved without the extension"

step "Save Folder over the file it wrote asks before replacing it"
: >"$WORK/stamp"
touch -d '2000-01-01' "$COPY.par"
probe command "$FRAME" 29107 >/dev/null || fail "Save Folder not posted"
REQUESTER=$(probe window '#32770' "$FOLDER_TITLE" "$(ms 30)") || fail "no Save Folder requester"
probe settext "$REQUESTER" 1148 "Copy.v2" >/dev/null || fail "no file name field"
probe click "$REQUESTER" 1 >/dev/null || fail "no OK button"
probe answer "Confirm Save As" 7 "$(ms 20)" >/dev/null || fail "replacing $COPY.par was not asked about"
REQUESTER=$(probe window '#32770' "$FOLDER_TITLE" "$(ms 30)") || fail "No did not show the requester again"
probe click "$REQUESTER" 2 >/dev/null || fail "no Cancel button"
probe gone "$REQUESTER" "$(ms 20)" >/dev/null || fail "the requester stayed open"
[ "$COPY.par" -ot "$WORK/stamp" ] || fail "the file was written although No was answered"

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
# The image is looked for among the images with parameters.
probe pick "$REQUESTER" 1136 1 >/dev/null || fail "no file type list"
type_into_requester "$REQUESTER" "$(windows_path "$PIC")"
probe gone "$REQUESTER" 20000 >/dev/null || fail "the Load requester did not take $PIC"
# The image opens under the file's name, and the fractal it carries in a
# window of its own beside the Startup it was saved from. The load makes
# the image twice (its size fixed, and not) and keeps one: the name is
# looked at once the carried fractal's window stands, when the other one
# has gone (a window of it caught while it was made was gone a moment
# later).
probe child Mypic 30000 >/dev/null || fail "no image window"
carried() { CARRIED=$(probe child Startup 100) && [ "$CARRIED" != "$CHILD" ]; }
wait_for 30 carried || fail "the fractal the image carries opened no window"
IMAGE=$(probe child Mypic 100) || fail "the image window is gone"
wait_for 10 titled "$IMAGE" Mypic || fail "the image window is called \"$(probe title "$IMAGE")\""

step "File > Load again lists the parameter files, whatever type the last load chose"
probe command "$FRAME" 29002 >/dev/null || fail "the Load command could not be posted"
REQUESTER=$(probe window '#32770' "Loading fractal data structures" 15000) || fail "no Load requester"
TYPE=$(probe text "$REQUESTER" 1136)
[ "$TYPE" = "Parameter files" ] || fail "the Load requester reopened on \"$TYPE\""
probe click "$REQUESTER" 2 >/dev/null || fail "no Cancel button"
probe gone "$REQUESTER" 20000 >/dev/null || fail "the Load requester stayed open"

step "the carried fractal's window closed, its folder picked in the toolbar: one click on Calculate opens it"
# A toolbar button by its command: 220 closes the current fractal's
# window, 206 calculates the current fractal.
click_toolbar() {
    local x y w h
    read -r x y w h <<<"$(probe button "$FRAME" 200 "$1")" || fail "no toolbar button $1"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# Row $1 of the toolbar's folder list picked with the mouse. The list
# holds Animation, Mypic, RenderJobs.par and Spiralix.par, all in sight
# when it drops down.
pick_folder() {
    local x y w h
    read -r x y w h <<<"$(probe origin "$(control "$FRAME" 205)")" || fail "no folder list in the toolbar"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    DROPPED=$(probe window ComboLBox - "$(ms 10)") || fail "the folder list did not drop down"
    read -r x y w h <<<"$(probe origin "$DROPPED")"
    xdotool mousemove $((x + w / 2)) $((y + h * (2 * $1 + 1) / 8)) click 1
    probe hidden "$DROPPED" "$(ms 10)" >/dev/null || fail "the folder list stayed open"
}
# Mypic, the folder the fractal went into, picked after Spiralix.par:
# its fractal is the current one.
pick_mypic() {
    pick_folder 3
    pick_folder 1
}
pick_mypic
click_toolbar 220
# Closing it drops the calculated picture, not the fractal.
probe answer "Delete operation" 6 "$(ms 20)" >/dev/null || fail "closing the carried fractal's window asked nothing"
probe gone "$CARRIED" "$(ms 20)" >/dev/null || fail "the toolbar's close button left the carried fractal's window open"
pick_mypic
click_toolbar 206
wait_for 30 carried || fail "one click on Calculate did not open the carried fractal's window"
keep_screen calculated

step "the tool windows follow the fractal of the folder picked in the toolbar"
# A new escape-time fractal (in Spiralix.par) is current; picked in the
# toolbar, Mypic's Startup is. The docked windows kept the new fractal's
# name while Mypic's Startup was current.
# A tool window's caption naming fractal $1: docked or floating.
captions_name() {
    local window
    for window in Parameters Comments; do
        probe inner "$FRAME" vuzaz_window "$window : $1" 100 >/dev/null ||
            probe window - "$window : $1" 100 >/dev/null || return 1
    done
}
probe command "$FRAME" 29193 >/dev/null || fail "Fractal > New Escapetime not posted"
NEW=$(probe child Escapetime "$(ms 30)") || fail "the new fractal opened no window"
wait_for 30 captions_name Escapetime || fail "the tool windows do not name the new fractal"
pick_folder 1
wait_for 20 captions_name Startup || fail "the tool windows do not follow Mypic's Startup"
keep_screen save-folder-switched

step "ends cleanly"
close_program
[ "$RC" = 0 ] || fail "exit code $RC"
echo "imagesave: passed"
