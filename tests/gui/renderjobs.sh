#!/usr/bin/env bash
# GUI test of the render jobs in Spiralix.exe, in a fresh Wine prefix under
# a virtual X display with the small Mandelbrot "Startup"
# (tests/gui/fixtures/Spiralix.par): "Add a Render Job" in the Render Jobs
# window opens the Render Job window on the current project; a large size
# and deep anti-aliasing keep the job busy; Add lists the job in the Render
# Jobs window, and "Delete a Render Job" takes it out again. A small job
# then runs to its end in the folder pasted as its destination with
# Ctrl+V (a file typed there refused in a box; every "i" typed arrives,
# the box shown on the Startup staying) and stays listed as done, its fields showing its
# time and the picture it wrote, until it is deleted too. The list's
# tooltip stays its own when the list is filled, and the docked window's
# title buttons have tooltips. A job whose picture's path is too long to
# be saved is refused at its start in a box, and listed as failed. Then a parameter file chosen with the
# "&File" source lists its entries, one of them with an indented name line
# (tests/gui/fixtures/Indented.par), and Add makes a job of each. Last, a
# file loaded with File > Load (tests/gui/fixtures/Unopened.par) leaves its
# second entry unread: ticked alone, its 2:1 shape sets the height that the
# kept aspect gives a width, and its job is made and renders without a
# word in Messages. Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The Render Jobs window JOBS floats or is docked (DOCKED=1) in the
# container.
jobs_window() {
    DOCKED=0
    JOBS=$(probe window - "Render Jobs" 100) ||
        { JOBS=$(probe inner "$FRAME" vuzaz_window "Render Jobs" 100) && DOCKED=1; }
}
listed() { probe list "Render Jobs" 100 | grep -qx "$1"; }
unlisted() { ! probe list "Render Jobs" 100 | grep -q .; }
# The control with id $2 in window $1 is shown and not greyed (WS_DISABLED).
enabled() {
    local style
    style=$(probe style "$(control "$1" "$2")" | awk '{ print $1 }') && [ -n "$style" ] && (((style & 0x08000000) == 0))
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
open_startup
activate_frame
wait_for 10 jobs_window || fail "no Render Jobs window"
unlisted || fail "a new prefix lists render jobs"

step "Add a Render Job opens the Render Job window on the project"
probe click "$JOBS" 2702 >/dev/null || fail "no \"Add a Render Job\" button"
SETUP=$(probe window - "Render Job" $((10000 * SCALE))) || fail "no Render Job window"
probe controls "$SETUP" | awk '$1 == 2507 && NF >= 4 { found = 1 } END { exit !found }' ||
    fail "the Render Job window names no destination"
probe pick "$SETUP" 2511 6 >/dev/null || fail "no width list"
probe pick "$SETUP" 2512 6 >/dev/null || fail "no height list"
probe pick "$SETUP" 2516 2 >/dev/null || fail "no anti-aliasing list"

step "Add lists the job; Delete takes it out"
probe click "$SETUP" 2520 >/dev/null || fail "no Add button"
wait_for 10 listed Startup || fail "the Render Jobs list does not show Startup"
probe gone "$SETUP" $((10000 * SCALE)) >/dev/null || fail "the Render Job window stayed open"

step "the list's tooltip is its own once it has been filled"
# Docked, the window is rolled up to its title: a click on the title
# opens it. Tooltips show in the active window.
activate_frame
# The docked windows move with the container's pane kept from drawing,
# which hides it (and every window in it) until they all stand: the window
# unrolls, the pane scrolls to it, then the pane shows again. A rectangle
# read before is not where the window ends, a control looked for is not
# shown yet: each step waits for what it needs.
caption_shown() {
    CAPTION=$(probe controls "$JOBS" | awk '$2 == "vuzaz_caption" { print $3; exit }')
    [ -n "$CAPTION" ]
}
# The pointer at the middle of the job list LIST reaches the list.
list_in_sight() {
    LIST=$(control "$JOBS" 2701)
    [ -n "$LIST" ] || return 1
    read -r LL LT LR LB <<<"$(probe rect "$LIST")"
    probe at $(((LL + LR) / 2)) $(((LT + LB) / 2)) "$LIST" >/dev/null
}
CAPTION=""
if [ "$DOCKED" = 1 ]; then
    wait_for 10 caption_shown || fail "the docked Render Jobs window shows no title"
    read -r NL NT NR NB <<<"$(probe rect "$CAPTION")"
    xdotool mousemove $((NL + 40)) $(((NT + NB) / 2)) click 1
    wait_for 10 list_in_sight || fail "a click on its title did not open the Render Jobs window to its job list"
else
    wait_for 10 list_in_sight || fail "the job list is not shown"
fi
xdotool mousemove $(((LL + LR) / 2)) $(((LT + LB) / 2))
wait_read "the job list's tooltip" "Shortcut: ALT+J" shown_tip
# The title's buttons say what a click on them does. Moved from one button
# to the next, the pointer finds the tooltip of the first still shown for
# a moment: each button's own text is waited for.
if [ "$DOCKED" = 1 ]; then
    read -r NL NT NR NB <<<"$(probe rect "$CAPTION")"
    H=$((NB - NT))
    xdotool mousemove $((NR - H / 2 - 1)) $((NT + H / 2))
    wait_read "the roll-up button's tooltip" "Roll the window up to its title" shown_tip
    xdotool mousemove $((NR - 3 * H / 2 + 2)) $((NT + H / 2))
    wait_read "the help button's tooltip" "Help on this window" shown_tip
fi
xdotool mousemove $((LL + 5)) $((LB + 300))

probe click "$JOBS" 2703 >/dev/null || fail "no \"Delete a Render Job\" button"
wait_for 10 unlisted || fail "the deleted job is still listed"

step "a small job ends in the folder pasted as its destination: listed as done, with the picture it wrote there"
# A box is shown on the Startup meanwhile: "I" is Calculation > Boxzoom
# in, and every "i" typed into the destination stays text there, the
# Startup keeping its view and its box. A file typed there is refused in a
# box, and no job is added.
snap() { probe pixels "$CHILD" "$(windows_path "$1")" >/dev/null; }
steady "$WORK/unboxed.ppm" snap || fail "the Startup did not settle"
read -r OX OY _ _ <<<"$(probe origin "$CHILD")"
xdotool mousemove $((OX + 30)) $((OY + 30)) keydown shift mousedown 1 mousemove $((OX + 50)) $((OY + 45)) \
    mousemove $((OX + 90)) $((OY + 75)) mouseup 1 keyup shift
box_drawn() { snap "$WORK/now.ppm" && ! cmp -s "$WORK/now.ppm" "$WORK/unboxed.ppm"; }
wait_for 10 box_drawn || fail "a Shift+drag drew no box on the Startup"
steady "$WORK/boxed.ppm" snap || fail "the Startup with its box did not settle"
DEST="$WORK/pictures in it"
mkdir -p "$DEST"
printf 'text\r\n' >"$DEST/this is no folder.txt"
probe click "$JOBS" 2702 >/dev/null || fail "no \"Add a Render Job\" button"
SETUP=$(probe window - "Render Job" $((10000 * SCALE))) || fail "no Render Job window"
probe pick "$SETUP" 2511 0 >/dev/null || fail "no width list"
probe pick "$SETUP" 2512 0 >/dev/null || fail "no height list"
probe pick "$SETUP" 2516 0 >/dev/null || fail "no anti-aliasing list"
type_destination() {
    click_control "$SETUP" 2507
    wait_read "the focused control of the Render Job window" 2507 probe focus "$SETUP"
    type_text "$(control "$SETUP" 2507)" "$1" whole
}
type_destination "$(windows_path "$DEST/this is no folder.txt")"
click_control "$SETUP" 2520
REFUSAL=$(probe window '#32770' "Render Job" "$(ms 20)") || fail "Add took a file as the destination without a word"
probe controls "$REFUSAL" | grep -q 'is a file, not a folder' ||
    fail "the refusal does not say the destination is a file: $(probe controls "$REFUSAL" | grep '"' | tr '\n' ' ')"
probe answer "Render Job" 1 "$(ms 10)" >/dev/null || fail "the refusal could not be answered"
probe gone "$REFUSAL" "$(ms 10)" >/dev/null || fail "the refusal stayed open"
unlisted || fail "a job was added for a destination that is a file"
# The folder comes in pasted: Ctrl+V in the field pastes the path copied
# into the clipboard (as from another program's window) there.
DEST_PATH=$(windows_path "$DEST")
probe setclipboard "$DEST_PATH" >/dev/null || fail "the destination could not be put on the clipboard"
click_control "$SETUP" 2507
wait_read "the focused control of the Render Job window" 2507 probe focus "$SETUP"
xdotool key End shift+Home ctrl+v
wait_for 10 reads "$(control "$SETUP" 2507)" "$DEST_PATH" ||
    fail "Ctrl+V in the destination left \"$TEXT\", not the path on the clipboard \"$DEST_PATH\""
keep_screen renderjob-destination
click_control "$SETUP" 2520
wait_for 60 listed "Startup (done)" ||
    fail "the finished job is not listed as done (list: $(probe list "Render Jobs" 100 | tr '\n' ' '))"
# The fields of the selected job: its time, its end and the file written.
fields() { probe controls "$JOBS" | tr -d '\r'; }
fields | grep -q '"Done"' || fail "the job's fields do not say it is done: $(fields | grep '"' | tr '\n' ' ')"
fields | grep -q 'Startup\.png"' ||
    fail "the job's fields do not name the picture written: $(fields | grep '"' | tr '\n' ' ')"
fields | grep -q '"- - -"' && fail "an ended job's fields read \"- - -\""
PICTURE="$DEST/Spiralix/Startup.png"
[ -f "$PICTURE" ] || fail "no Startup.png was written into the typed folder"
ELSEWHERE=$(find "$WINEPREFIX/drive_c" -name Startup.png | head -1)
[ -z "$ELSEWHERE" ] || fail "the job wrote $ELSEWHERE, not into the typed folder"
steady "$WORK/typed.ppm" snap || fail "the Startup did not settle after the typing"
cmp -s "$WORK/boxed.ppm" "$WORK/typed.ppm" || fail "typing the destination changed the Startup's picture or its box"
[ "$(probe title "$CHILD")" = "Startup (100%)" ] ||
    fail "typing the destination started a calculation (title \"$(probe title "$CHILD")\")"
# 320 x 200 keeping the Startup's 4:3 shape.
file "$PICTURE" | grep -q '267 x 200' || fail "the picture is not 267 x 200: $(file "$PICTURE")"
probe click "$JOBS" 2703 >/dev/null || fail "no \"Delete a Render Job\" button"
wait_for 10 unlisted || fail "the ended job stays listed after Delete"

step "a job whose picture's path is too long to be saved is refused at its start, in a box"
# Its picture FAR\Spiralix\Startup.png has 256 characters: its save's new
# file beside it (".~newN") would not fit. It was refused only after the
# whole calculation.
FAR="$WORK/far"
while [ $((${#FAR} + 2 + 101)) -lt 235 ]; do FAR+="/$(head -c 99 /dev/zero | tr '\0' d)"; done
FAR+="/$(head -c $((235 - ${#FAR} - 3)) /dev/zero | tr '\0' e)"
mkdir -p "$FAR"
[ "${#FAR}" = 233 ] || fail "the far folder's Windows path has $((${#FAR} + 2)) characters, not 235"
probe click "$JOBS" 2702 >/dev/null || fail "no \"Add a Render Job\" button"
SETUP=$(probe window - "Render Job" $((10000 * SCALE))) || fail "no Render Job window"
probe pick "$SETUP" 2511 0 >/dev/null || fail "no width list"
probe pick "$SETUP" 2512 0 >/dev/null || fail "no height list"
type_destination "$(windows_path "$FAR")"
click_control "$SETUP" 2520
REFUSAL=$(probe window '#32770' "Render Jobs" "$(ms 20)") || fail "the job with a picture path too long started without a box"
probe controls "$REFUSAL" | grep -q 'Renderjob "Startup" cannot be rendered' ||
    fail "the box does not name the job: $(probe controls "$REFUSAL" | grep '"' | tr '\n' ' ')"
probe controls "$REFUSAL" | grep -q 'Startup.png is too long to be saved: it has 256 characters' ||
    fail "the box does not say why: $(probe controls "$REFUSAL" | grep '"' | tr '\n' ' ')"
keep_screen renderjob-refused
probe answer "Render Jobs" 1 "$(ms 10)" >/dev/null || fail "the box could not be answered"
probe gone "$REFUSAL" "$(ms 10)" >/dev/null || fail "the box stayed open"
wait_for 10 listed "Startup (failed)" || fail "the refused job is not listed as failed"
[ -z "$(find "$WORK/far" -type f)" ] || fail "the refused job wrote $(find "$WORK/far" -type f | head -1)"
probe click "$JOBS" 2703 >/dev/null || fail "no \"Delete a Render Job\" button"
wait_for 10 unlisted || fail "the refused job stays listed after Delete"

step "Render File: every entry of the file is listed and gets its job, the indented one too"
cp "$ROOT/tests/gui/fixtures/Indented.par" "$WORK/Indented.par"
probe click "$JOBS" 2702 >/dev/null || fail "no \"Add a Render Job\" button"
SETUP=$(probe window - "Render Job" $((10000 * SCALE))) || fail "no Render Job window"
# The pictures go to the folder typed first again.
type_destination "$(windows_path "$DEST")"
click_control "$SETUP" 2521
wait_for 10 enabled "$SETUP" 2504 || fail "the \"&File\" source leaves the file's Browse button greyed"
click_control "$SETUP" 2504
REQUESTER=$(probe window '#32770' "Render Jobs - choose a parameter file..." "$(ms 30)") || fail "no file requester"
type_into_requester "$REQUESTER" "$(windows_path "$WORK/Indented.par")"
probe gone "$REQUESTER" "$(ms 20)" >/dev/null || fail "the file requester stayed open"
entries() { probe list "Render Job" 100 | tr '\n' ' '; }
wait_for 10 eval '[ "$(entries)" = "First Indented Second " ]' || fail "the Render Job window lists \"$(entries)\""
probe click "$SETUP" 2520 >/dev/null || fail "no Add button"
# A job may end while the list is read: its "(done)" does not count here.
jobs() { probe list "Render Jobs" 100 | sed 's/ (done)$//; s/ (failed)$//' | tr '\n' ' '; }
wait_for 10 eval '[ "$(jobs)" = "First Indented Second " ]' || fail "the Render Jobs window lists \"$(jobs)\""

step "a loaded project's entry not yet opened: its job is made of the entry, and the kept aspect follows it"
cp "$ROOT/tests/gui/fixtures/Unopened.par" "$WORK/unopened.par"
probe command "$FRAME" 29002 >/dev/null || fail "the Load command could not be posted"
REQUESTER=$(probe window '#32770' "Loading fractal data structures" "$(ms 15)") || fail "no Load requester"
# The file's name is set and OK pressed: after the Render Job window the
# keyboard's focus need not come to the requester.
probe settext "$REQUESTER" 1148 "$(windows_path "$WORK/unopened.par")" >/dev/null || fail "no file name field"
probe click "$REQUESTER" 1 >/dev/null || fail "no OK button"
probe gone "$REQUESTER" "$(ms 20)" >/dev/null || fail "the Load requester did not take unopened.par"
probe child Shown "$(ms 30)" >/dev/null || fail "the loaded file opened no window of its first entry"
probe click "$JOBS" 2702 >/dev/null || fail "no \"Add a Render Job\" button"
SETUP=$(probe window - "Render Job" $((10000 * SCALE))) || fail "no Render Job window"
wait_for 10 eval '[ "$(entries)" = "Shown Wide " ]' || fail "the Render Job window lists \"$(entries)\""
# A click on the first row's box unticks Shown: Wide, still unread, is
# the fractal the job is for.
# The width is picked only once the list shows the box unticked: the pick
# goes straight to the window, the click through the X server.
ENTRY_LIST=$(control "$SETUP" 2506)
entry_list() { probe pixels "$ENTRY_LIST" "$(windows_path "$WORK/$1.ppm")" >/dev/null; }
entry_list ticked || fail "no picture of the entry list"
read -r EL ET _ _ <<<"$(probe rect "$ENTRY_LIST")"
xdotool mousemove $((EL + 8)) $((ET + 5)) click 1
wait_for 10 eval 'entry_list unticked && ! cmp -s "$WORK/ticked.ppm" "$WORK/unticked.ppm"' ||
    fail "a click on Shown's box left the entry list as it was"
probe pick "$SETUP" 2511 0 >/dev/null || fail "no width list"
height_shown() { probe controls "$SETUP" | awk '$1 == 2512' | grep -q '"160"'; }
wait_for 10 height_shown ||
    fail "the height does not follow Wide's 2:1 at width 320: $(probe controls "$SETUP" | awk '$1 == 2512')"
probe pick "$SETUP" 2516 0 >/dev/null || fail "no anti-aliasing list"
keep_screen renderjob-unopened
probe click "$SETUP" 2520 >/dev/null || fail "no Add button"
wait_for 60 eval '[ "$(probe list "Render Jobs" 100 | tail -1)" = "Wide (done)" ]' ||
    fail "the job of Wide did not end done (list: $(probe list "Render Jobs" 100 | tr '\n' ' '))"
[ "$(jobs)" = "First Indented Second Wide " ] || fail "the Render Jobs window lists \"$(jobs)\""
! probe list Messages 100 | grep -q "no name to store" || fail "the job of the unread entry was not saved"
# The destination typed before is the next jobs' too.
WIDE=$(find "$DEST" -ipath '*/unopened/wide.png' | head -1)
[ -n "$WIDE" ] || fail "no Wide.png was written into the destination typed before"
file "$WIDE" | grep -q '320 x 160' || fail "the picture is not 320 x 160: $(file "$WIDE")"
close_program
step "passed"
