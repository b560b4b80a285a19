#!/usr/bin/env bash
# GUI test of a long session, in a fresh Wine prefix under a virtual X
# display: the escape-time "Startup" of tests/gui/fixtures; Edit > Copy and
# Paste Fractal, a box zoom dragged with the mouse, undo and redo; every
# Fractal > New (the quick ones end with 100 % in their captions, the new
# L-system shows its whole drawing centred in its window, the docked
# parameter window shows the new dynamic system and the new quaternion
# while they calculate, drawn then as once the quaternion is stopped, the
# slow quaternion and attractor are stopped once made), and the Fractal
# Tree shows each with the picture of its type; the help pages, Tip of
# the Day (its logo and its help link, which opens a help page), Info and
# About; every window of the Windows menu opened and
# closed again; then a click into the L-system editor's Axiom field, a
# typed axiom, and File > Save Fractal and File > Load through the real
# file dialogs; last, File > Exit while a new quaternion and a new
# attractor, maximised, calculate: the program ends in time with no
# "Deadlock assumed". After every step the main frame must answer a sent
# message (spxprobe answers): a frame that stops answering is a hang
# (leaving the Axiom field used to take the formulas' lock twice, and the
# main thread waited for itself for ever). Every wait polls with a timeout.
set -euo pipefail
source "$(dirname "$0")/common.sh"
# A failure keeps the parameter window's captures.
FAILURE_FILES="page-*.ppm tip.ppm tree.ppm"

step() { echo "longuse: $(date +%T) $*"; }
children() { probe child "$1" 100 >/dev/null; }
# Posts the menu command $1 and checks the frame still answers.
run() {
    probe command "$FRAME" "$1" >/dev/null || fail "command $1 not posted"
    responsive "after command $1"
}
help_shows() {
    local window
    window=$(probe window SpiralixHelp "Spiralix Help - $1" "$(ms 20)") || return 1
    probe close "$window" >/dev/null
    probe gone "$window" "$(ms 10)" >/dev/null
}
# Help > Info shows the start-up window with its Ok button, which closes it.
show_info() {
    run 29186
    wait_for 30 window_with 9980 || fail "Help > Info showed nothing"
    probe click "$FOUND" 9980 >/dev/null
    probe gone "$FOUND" "$(ms 20)" >/dev/null || fail "the Info window stayed"
    responsive "after Info"
}
# Types the path $2 into the file dialog titled $1 and confirms it.
file_dialog() {
    local requester
    requester=$(probe window '#32770' "$1" "$(ms 30)") || fail "no \"$1\" dialog"
    type_into_requester "$requester" "$2"
    probe gone "$requester" "$(ms 20)" >/dev/null || fail "the \"$1\" dialog stayed open"
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
# The tool windows float, so that the L-system editor is a window of its own.
set_placement FormulaLSystem isAttached 0
import_placements

step "the Startup"
open_startup
responsive "after the start"

step "copy, paste, box zoom, undo and redo"
run 29042
run 29299
wait_for 30 children Startup.1 || fail "Paste Fractal made no \"Startup.1\""
CHILD=$(probe child Startup.1 100)
read -r CX CY CW CH <<<"$(probe origin "$CHILD")"
xdotool mousemove $((CX + CW / 3)) $((CY + CH / 3)) mousedown 1
xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2))
xdotool mousemove $((CX + CW * 2 / 3)) $((CY + CH * 2 / 3)) mouseup 1
responsive "after the box"
xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2)) click --repeat 2 1
responsive "after the box zoom"
run 29026
run 29027

step "every Fractal > New"
# The caption of a finished fractal ends in its percentage, whatever its type.
title_of() { probe title "$(probe child "$1" 100)"; }
title_is() { [ "$(title_of "$1")" = "$2" ]; }
finished() { wait_for 30 title_is "$1" "$1 (100%)" || fail "the finished \"$1\" shows \"$(title_of "$1")\""; }
# The drawing fills the window on one axis at least, centred on both (the
# box of what is not black, in shares of the window).
whole_drawing() {
    probe pixels "$(probe child "$1" 100)" "$(windows_path "$WORK/drawing.ppm")" >/dev/null || fail "no capture of \"$1\""
    local box
    box=$(python3 "$ROOT/tests/gui/pictures.py" bounds "$WORK/drawing.ppm")
    read -r _ W _ H _ OX OY <<<"$box"
    awk -v w="$W" -v h="$H" -v x="$OX" -v y="$OY" 'BEGIN { exit !((w >= 0.8 || h >= 0.8) && x <= 0.05 && y <= 0.05) }' ||
        fail "the drawing of \"$1\" does not fill its window ($box)"
}
# The docked parameter window follows a new fractal at once, not once its
# calculation ends: the window titled $1 names the fractal $2 and shows its
# page (a control line matching $3: the new dynamic system's left edge
# -25.0, the new quaternion's fourth normal-vector component 1) while the
# caption is short of 100 %, or within 3 s of the command where the
# calculation is quicker than that. The window is left in PAGE.
shows_page() {
    PAGE=$(probe inner "$FRAME" vuzaz_window "$1 : $2" 100) &&
        probe controls "$PAGE" | grep -Eq "$3"
}
followed_early() {
    wait_for 60 shows_page "$1" "$2" "$3" || fail "the parameter window did not follow the new \"$2\""
    [ $((SECONDS - COMMAND_AT)) -le 3 ] || [ "$(title_of "$2")" != "$2 (100%)" ] ||
        fail "the parameter window followed \"$2\" only after its calculation"
}
# The quaternion and the attractor calculate for minutes: left running, they
# would keep the main thread busy with their pictures for the rest of the
# session, every window below opening seconds later. Calculation > Stop
# stops the current fractal: posted after the command that made it (the
# frame takes posted commands in their order), the new one.
stop_current() { probe command "$FRAME" 29161 >/dev/null || fail "Stop not posted"; }
# The page PAGE is on the screen while the new fractal $1 calculates, not
# only once the calculation leaves the main thread time to paint: its
# picture then is the one it shows once the calculation is stopped. The
# check comes about a second after the command where a new quaternion
# calculates for 9 s (natively; here 6 s after it, at 0 %).
capture_page() { probe pixels "$PAGE" "$(windows_path "$1")" >/dev/null; }
drawn_while_calculating() {
    [ "$(title_of "$1")" != "$1 (100%)" ] || fail "\"$1\" finished before its parameter window was seen"
    capture_page "$WORK/page-calculating.ppm" || fail "no capture of the parameter window"
    stop_current
    steady "$WORK/page-stopped.ppm" capture_page || fail "the parameter window's picture did not settle"
    cmp -s "$WORK/page-calculating.ppm" "$WORK/page-stopped.ppm" ||
        fail "the parameter window showed another picture while \"$1\" calculated than once it was stopped"
}
# command id | the new fractal's window title | what the new fractal shows soon
# (checked before the frame's answer, which waits for the main thread)
while IFS='|' read -r id title check; do
    [ -z "$id" ] && continue
    COMMAND_AT=$SECONDS
    probe command "$FRAME" "$id" >/dev/null || fail "command $id not posted"
    wait_for 60 children "$title" || fail "command $id made no \"$title\""
    eval "$check"
    responsive "after the new \"$title\""
done <<'CASES'
29020|Plasma|finished Plasma
29023|Dynamic System|followed_early "Parameter Window" "Dynamic System" '"-25.0"$'
29189|IFS|finished IFS
29190|LSystem|finished LSystem && whole_drawing LSystem
29193|Escapetime|
29200|Layered|finished Layered
29219|Quaternion|followed_early Parameters Quaternion '^1205 .*"1"$' && drawn_while_calculating Quaternion
29285|Attractor|stop_current
CASES

step "the Fractal Tree shows the new fractals, each with its type's picture"
tree_window() { window_with 871 && TREEWIN=$FOUND; }
TREE_WAS_OPEN=1
tree_window || { TREE_WAS_OPEN=0; run 29188; }
wait_for 30 tree_window || fail "no Fractal Tree"
# Plasma, dynamic system, L-system, IFS, escape-time, layered, quaternion,
# attractor.
TYPE_PICTURES=()
for type in 6 8 9 10 14 15 16 18; do TYPE_PICTURES+=("$ROOT/ui/resources/type$((28100 + type)).bmp"); done
tree_pictures() {
    probe pixels "$(control "$TREEWIN" 871)" "$(windows_path "$WORK/tree.ppm")" >/dev/null &&
        python3 "$ROOT/tests/gui/pictures.py" finds "$WORK/tree.ppm" "${TYPE_PICTURES[@]}" >/dev/null
}
within 20 tree_pictures || fail "the Fractal Tree lacks type pictures: $(python3 "$ROOT/tests/gui/pictures.py" finds "$WORK/tree.ppm" "${TYPE_PICTURES[@]}" | tr '\n' ' ')"
[ "$TREE_WAS_OPEN" = 1 ] || run 29188

step "help, Tip of the Day, Info and About"
run 29089
help_shows "Getting Started" || fail "Help > Contents showed no page"
run 29090
help_shows "Keys help" || fail "Help > Keys showed no page"
run 29091
help_shows "Index" || fail "Help > Help Index showed no page"
run 29220
wait_for 30 opened "Tip of the Day" || fail "Help > Tip of the Day opened nothing"
# The tip shows the logo at its top left and the help link at its top
# right, where a click opens the tip's help page.
TIP_PANEL=$(probe inner "$(window_of "Tip of the Day")" vuzaz_tip "*" "$(ms 10)") || fail "the Tip of the Day has no tip"
read -r TX TY TW _ <<<"$(probe origin "$TIP_PANEL")"
tip_pictures() {
    probe pixels "$TIP_PANEL" "$(windows_path "$WORK/tip.ppm")" >/dev/null &&
        PLACES=$(python3 "$ROOT/tests/gui/pictures.py" finds "$WORK/tip.ppm" "$ROOT/ui/resources/logo.bmp" \
            "$ROOT/ui/resources/helplink.bmp" | tr '\n' ' ') &&
        [ "$PLACES" = "10 10 $((TW - 100)) 22 " ]
}
within 10 tip_pictures || fail "the tip shows its logo and help link at $PLACES, not at 10 10 and $((TW - 100)) 22"
xdotool mousemove $((TX + TW - 100 + 42)) $((TY + 22 + 13)) click 1
help_shows "*" || fail "a click on the tip's help link opened no help page"
run 29220
show_info
run 29011
probe answer "About Spiralix..." 1 "$(ms 20)" >/dev/null || fail "no About box"
responsive "after About"

step "every window of the Windows menu opened and closed"
for id in 29087 29253 29048 29141 29052 29188 29129 29243 29192 29057 29058 29063 29142 29139 29269 29287 29251; do
    run "$id"
    run "$id"
done

# The frame takes posted commands in their order: once Help > Info's window
# shows, every toggle above has been carried out (a natively fast probe
# posts them faster than the windows open), and the L-system editor is
# closed again.
show_info
opened "Formula Editor LSystem" && fail "the L-system editor stayed open after its second command"

step "a new axiom typed into the L-system editor"
run 29058
wait_for 30 opened "Formula Editor LSystem" || fail "no L-system editor"
EDITOR=$(window_of "Formula Editor LSystem")
wait_for 10 control_shown "$EDITOR" 1710 || fail "no Axiom field"
click_control "$EDITOR" 1710
# Keys typed before the click has given the field the focus go elsewhere,
# and the field would never be left.
wait_for 10 eval '[ "$(probe focus "$EDITOR")" = 1710 ]' ||
    fail "a click into the Axiom field left the focus at $(probe focus "$EDITOR")"
xdotool key End
type_text "$(control "$EDITOR" 1710)" F
responsive "after typing the axiom"

step "File > Save Fractal and File > Load through the file dialogs"
probe command "$FRAME" 29106 >/dev/null || fail "Save Fractal not posted"
responsive "after File > Save Fractal"
file_dialog "Please select a parameter file to save the fractal in..." "$(windows_path "$WORK/longuse.par")"
responsive "after saving"
wait_for 20 test -s "$WORK/longuse.par" || fail "nothing saved"
grep -q "{" "$WORK/longuse.par" || fail "the saved file holds no entry"
probe command "$FRAME" 29002 >/dev/null || fail "Load not posted"
responsive "after File > Load"
file_dialog "Loading fractal data structures" "$(windows_path "$WORK/longuse.par")"
responsive "after loading"

step "File > Exit while a maximised attractor and a quaternion calculate"
# Every kind is open by now, most of them finished. The exit used to end in
# "Deadlock assumed": the shutdown asked one calculation after another to
# stop while the others still ran, and a calculating attractor, whose
# workers shared the processors with every other fractal's, answered later
# than the main thread waited. It also did when two attractors had
# rendered at the same time: each could stop the other's pixel workers,
# and one then waited for ever, or faulted, on rows no worker took (the
# failure output shows the "Exception" box's text and the place of the
# fault on standard error). A new quaternion and a new attractor are
# left calculating; the attractor, maximised, calculates again at the size
# of the MDI area. (A window made after the maximise would restore it.)
# The new window is the topmost child of the MDI area: the first found.
new_child() { NEW=$(probe child "$1" 100) && [ "$NEW" != "$2" ]; }
OLD=$(probe child Quaternion 100) || OLD=""
probe command "$FRAME" 29219 >/dev/null || fail "New Quaternion not posted"
wait_for 60 new_child Quaternion "$OLD" || fail "New Quaternion made no window"
QUATERNION=$NEW
OLD=$(probe child Attractor 100) || OLD=""
probe command "$FRAME" 29285 >/dev/null || fail "New Attractor not posted"
wait_for 60 new_child Attractor "$OLD" || fail "New Attractor made no window"
ATTRACTOR=$NEW
probe maximise "$ATTRACTOR" >/dev/null || fail "the attractor's window could not be maximised"
maximised() { [ "$(probe placement "$ATTRACTOR" | cut -d' ' -f1)" = 3 ]; }
within 30 maximised || fail "the attractor's window was not maximised"
# The exit comes once the attractor calculates at its new size (the status
# bar shows the window's height). Taking the size, the attractor looks for
# commands between its steps, but the software OpenGL context's creation
# and its first frame are single calls that cannot look for one: under an
# emulator they take 2 to 10 s, longer than one send waits for an answer
# (3 s): the exit gives all calculations up to 30 s to take their stop
# together before it sends each its own.
size_taken() {
    read -r _ _ _ AH <<<"$(probe origin "$ATTRACTOR")" &&
        probe status "$FRAME" | grep -qx "4: [0-9]*x$AH"
}
within 60 size_taken || fail "the maximised attractor did not take its window's size: $(probe status "$FRAME" | tr '\n' '|')"
# Neither has finished (an attractor's caption shows no share at 0 %).
# Natively this comes within a second of the maximise, and the two share
# the processors: the quaternion takes 9 s alone, the attractor's 50
# million points seconds (under the emulator, 13 s after the maximise,
# the quaternion showed 3 % and the attractor no share).
for CALCULATING in "$ATTRACTOR" "$QUATERNION"; do
    [[ "$(probe title "$CALCULATING")" != *"(100%)" ]] || fail "\"$(probe title "$CALCULATING")\" finished before the exit"
done
step "calculating at the exit: \"$(probe title "$ATTRACTOR")\", \"$(probe title "$QUATERNION")\""
PROGRAM=$(probe process "$FRAME") || fail "no process behind the main window"
probe command "$FRAME" 29012 >/dev/null || fail "File > Exit not posted"
# The unsaved-changes question is answered Yes; while the program ends,
# no box may say it gave up waiting for a calculation (the box would hold
# the exit until someone answered it).
END=$((SECONDS + 60 * SCALE))
ASKED=0
while kill -0 "$PID" 2>/dev/null; do
    [ "$SECONDS" -lt "$END" ] || fail "the program did not end within $((60 * SCALE)) s of File > Exit"
    [ "$ASKED" = 1 ] || ! probe answer "Unsaved changes" 6 200 >/dev/null || ASKED=1
    if probe window "#32770" "Critical Error" 100 >/dev/null; then
        fail "File > Exit showed \"Critical Error\" (Deadlock assumed)"
    fi
done
[ "$ASKED" = 1 ] || fail "File > Exit asked nothing about the unsaved changes"
wait_program "$END"
CODE=$(probe ended "$PROGRAM" "$(ms 60)") || fail "the program did not end"
[ -n "$CODE" ] && RC=$CODE
[ "$RC" = 0 ] || fail "exit code $RC"
echo "longuse: passed"
