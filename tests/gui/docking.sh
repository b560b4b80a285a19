#!/usr/bin/env bash
# GUI test of the toolbar, the dock container and the wheel zoom: in a
# fresh Wine prefix under a virtual X display Spiralix.exe shows its
# toolbar with the button pictures; on a first start the dock container is
# attached at the right of the main frame, 355 pixels wide, with the open
# tool windows stacked in it (the parameter window, the Comments and
# Fractal Size windows, the rolled-up Animation window, then the Messages
# window a broken entry opens), every one of them scrolled into reach;
# the first start rolls up the windows that would reach below the pane;
# one docked window's title shows active, the one the keys go to; a
# click on a rolled-up window's title opens it, the column showing
# nothing on the way that it does not show at the end but its background,
# and so does choosing one from the Windows menu, scrolled into view;
# wheel turns over the column scroll it to each end, every window painted
# where it lies; floated, the container comes back at the very same
# rectangle run after run; a wheel turn over the fixture's Startup zooms
# it 1.2 times about the point a fifth of the way from the centre to the
# pointer; text typed into the Comments' template arrives whole, the box
# shown on the Startup and its view unchanged; Ctrl+C there copies the
# typed line and Ctrl+Z takes the typing back, the fractal untouched; a
# docked window's title held in a drag shows an outline that is a frame 6
# pixels wide, what lies under it still in sight.
# Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"
key='HKCU\Software\Spiralix\4.0\Windows\Container'
# The container's stored value NAME (decimal), empty when missing.
stored() { stored_value "$key" "$1" || true; }

step "fresh Wine prefix"
fresh_prefix
step "first start: toolbar and the attached container"
# The data folder made before the first start keeps the fixture: the
# program copies only what is missing. A broken entry beside Startup: its
# warning opens the Messages window.
# The user's Application Data folder is found in the prefix: cmd and
# winepath would cost two program starts.
APPDATA=$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -type d -path '*/AppData/Roaming' | head -1)
[ -n "$APPDATA" ] || APPDATA=$(winepath -u "$(wine cmd /c echo %APPDATA% </dev/null 2>/dev/null | tr -d '\r')")
DATA="$APPDATA/Spiralix 4.0"
mkdir -p "$DATA/Fractals"
cp "$ROOT/tests/gui/fixtures/Spiralix.par" "$DATA/Fractals/Spiralix.par"
printf 'Broken {\r\n  Type=Bogus\r\n}\r\n' >>"$DATA/Fractals/Spiralix.par"
start_program
FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 60)") || fail "no main window"
TOOLBAR=$(probe inner "$FRAME" ToolbarWindow32 "" 10000) || fail "no toolbar"
# The toolbar paints its pictures once the start-up windows are made.
coloured() {
    COLOURS=$(probe colours "$TOOLBAR") || COLOURS=0
    [ "${COLOURS:-0}" -ge 12 ]
}
wait_for 10 coloured || fail "the toolbar shows $COLOURS colours: no button pictures"
CONTAINER=$(probe inner "$FRAME" vuzaz_container Container 10000) || fail "no attached container"
MESSAGES=$(probe inner "$FRAME" vuzaz_window Messages 30000) || fail "the Messages window is not docked"
# The frame takes its size while the start-up windows open: the
# container follows within moments.
at_right() {
    read -r CL CT CR CB <<<"$(probe rect "$CONTAINER")"
    read -r FX FY FW FH <<<"$(probe origin "$FRAME")"
    [ $((CR - CL)) = 355 ] && [ "$CR" = $((FX + FW)) ] && [ "$CT" = "$FY" ]
}
wait_for 10 at_right ||
    fail "the container is not 355 pixels wide at the frame's right ($CL $CT $CR $CB; frame $FX $FY $FW $FH)"
PARAMETERS=$(probe inner "$FRAME" vuzaz_window "Parameters : Startup" 30000) || fail "the parameter window is not docked"
COMMENTS=$(probe inner "$FRAME" vuzaz_window "Comments : Startup" 30000) || fail "the Comments window is not docked"
SIZE=$(probe inner "$FRAME" vuzaz_window "Fractal Size : Startup" 30000) || fail "the Fractal Size window is not docked"
ANIMATIONS=$(probe inner "$FRAME" vuzaz_window Animations 30000) || fail "the Animation window is not docked"
# The docked windows stack in the pane in their stored order, 11 pixels
# right of the container's collapse strip, the column's width: the
# current fractal's parameter window first, then the Comments and Fractal
# Size windows, the Animation window (rolled up), the Messages window
# last; the other windows open by default (rolled up) may lie between
# them, and a stack taller than the pane leaves a scroll bar's width of the
# column to the scroll bar.
# The windows open one after the other: the stack settles within moments.
STACK="$PARAMETERS $COMMENTS $SIZE $ANIMATIONS $MESSAGES"
stacked() {
    at_right || return 1
    RECTS=""
    local previous="" l t r b pl pt pr pb
    for window in $STACK; do
        RECTS="$RECTS; $(probe rect "$window")"
    done
    for window in $STACK; do
        read -r l t r b <<<"$(probe rect "$window")"
        if [ -z "$previous" ]; then
            [ "$l" = $((CL + 11)) ] && [ "$t" = $((CT + 1)) ] && [ "$r" -le "$CR" ] && [ $((r - l)) -ge 320 ] || return 1
        else
            [ "$l" = "$pl" ] && [ "$r" = "$pr" ] && [ "$t" -ge "$pb" ] || return 1
        fi
        previous=$window pl=$l pt=$t pr=$r pb=$b
    done
}
wait_for 10 stacked ||
    fail "the windows are not stacked parameters, comments, size, animation, messages ($RECTS; container $CL $CT $CR $CB)"

step "every docked window scrolls into reach"
# Scrolled to its end, a column taller than the pane has moved up by just
# the difference, one that fits not at all; its last window ends inside.
PANE=$(probe inner "$CONTAINER" vuzaz_container_scrollpane "" 10000) || fail "no pane in the container"
read -r PX PY PW PH <<<"$(probe origin "$PANE")"
# The top and bottom of the column of docked windows and grippers.
column() {
    probe controls "$PANE" | awk '$2 == "vuzaz_window" || $2 == "vuzaz_gripper" { print $3 }' |
        while read -r window; do probe rect "$window"; done |
        awk 'NR == 1 || $2 < top { top = $2 } $4 > bottom { bottom = $4 } END { print top, bottom }'
}
# On a first start the windows that would reach below the pane are rolled
# up to their titles, one after the other, each time with the pane unseen
# while the stack moves: once the fit is done the column shows whole, from
# the parameter window down to the Messages window, and every docked
# window's title is in sight.
whole_column_fits() {
    local first last
    read -r TOP BOTTOM <<<"$(column)"
    read -r _ first _ _ <<<"$(probe rect "$PARAMETERS")"
    read -r _ _ _ last <<<"$(probe rect "$MESSAGES")"
    [ "$TOP" = "$first" ] && [ -n "$BOTTOM" ] && [ "$BOTTOM" -ge "$last" ] && [ $((BOTTOM - TOP)) -le "$PH" ]
}
wait_for 10 whole_column_fits ||
    fail "the first start's column is not shown whole within the pane: $TOP..$BOTTOM (pane $PY, $PH high)"
EXCESS=$((BOTTOM - TOP - PH))
[ "$EXCESS" -ge 0 ] || EXCESS=0
probe scroll "$PANE" v 32767 >/dev/null || fail "the pane could not be scrolled"
read -r TOP2 BOTTOM2 <<<"$(column)"
[ "$BOTTOM2" -le $((PY + PH)) ] && [ $((TOP - TOP2)) = "$EXCESS" ] ||
    fail "scrolled to its end the column $TOP..$BOTTOM lies at $TOP2..$BOTTOM2 (pane $PY, $PH high)"
probe scroll "$PANE" v 0 >/dev/null || fail "the pane could not be scrolled back"

step "one docked window's title shows active: the one the keys go to"
# Each docked window's title bar with its title, once: the stack moves
# them, they stay.
CAPTIONS=()
for window in $(probe controls "$PANE" | awk '$2 == "vuzaz_window" { print $3 }'); do
    CAPTIONS+=("$(probe controls "$window" | awk '$2 == "vuzaz_caption" { print $3, substr($0, index($0, "\"")) }')")
done
# ACTIVE: the titles in sight drawn in the active colour (blue well above
# red; the inactive one is grey), read inside each bar's left end.
active_titles() {
    local shot="$WORK/captions.ppm" entry l t r b sw sh points=() titles=() i=0 R G B
    probe screen "$(windows_path "$shot")" >/dev/null || return 1
    read -r sw sh <<<"$(sed -n 2p "$shot" | head -c 20)"
    for entry in "${CAPTIONS[@]}"; do
        read -r l t r b <<<"$(probe rect "${entry%% *}")"
        [ "$t" -ge "$PY" ] && [ "$b" -le $((PY + PH)) ] || continue
        points+=("$(awk -v x=$((l + 4)) -v y=$(((t + b) / 2)) -v w="$sw" -v h="$sh" \
            'BEGIN { printf "%.6f %.6f", (x + 0.5) / w, (y + 0.5) / h }')")
        titles+=("${entry#* }")
    done
    ACTIVE=""
    while read -r R G B; do
        [ $((B - R)) -gt 80 ] && ACTIVE="$ACTIVE${titles[$i]}"
        i=$((i + 1))
    done < <(python3 "$ROOT/tests/gui/pictures.py" pixel "$shot" ${points[*]})
}
shows_active() { active_titles && [ "$ACTIVE" = "$1" ]; }
click_control "$COMMENTS" 732
wait_for 10 shows_active '"Comments"' || fail "a click into the Comments text left the active titles $ACTIVE"
FIELD=$(probe controls "$SIZE" | awk '$2 == "Edit" { print $1; exit }')
click_control "$SIZE" "$FIELD"
wait_for 10 shows_active '"Fractal Size"' || fail "a click into the Fractal Size window's width left the active titles $ACTIVE"
CHILD=$(probe child Startup 30000) || fail "no fractal window \"Startup\""
read -r OX OY CW CH <<<"$(probe origin "$CHILD")"
xdotool mousemove $((OX + 20)) $((OY + 20)) click 1
wait_for 10 shows_active "" || fail "a click into the fractal window left the active titles $ACTIVE"

step "a click on a rolled-up window's title opens it"
CAPTION=$(probe controls "$ANIMATIONS" | awk '$2 == "vuzaz_caption" { print $3; exit }')
[ -n "$CAPTION" ] || fail "the Animation window has no title bar"
read -r AL AT AR AB <<<"$(probe rect "$ANIMATIONS")"
read -r NL NT NR NB <<<"$(probe rect "$CAPTION")"
[ $((AB - AT)) -le $((NB - NT + 4)) ] || fail "the Animation window is not rolled up ($AL $AT $AR $AB)"
# The column is filmed from before the click until it has painted: the
# windows that move on the way may show only what they show at the end,
# or the background, never pixels carried along from where they were (a
# second caption, another window's controls).
GRABS="$WORK/grabs"
# Up to the release the column may show a press's mark on the window
# itself (a few rows around it): the frames before the change.
ROLLED_TOP=$((AT - PY - 4)) ROLLED_BOTTOM=$((AB - PY + 4))
python3 "$ROOT/tests/gui/pictures.py" grab $((60 * SCALE)) "$AL" "$PY" $((AR - AL)) "$PH" "$GRABS" &
GRABBER=$!
wait_for 10 test -e "$GRABS/0001.ppm" || fail "the screen could not be filmed"
# The pointer leaves at once: a tooltip of what moves under it would come
# and go on the way.
xdotool mousemove $((NL + 40)) $(((NT + NB) / 2)) click 1 mousemove $((CL + 4)) $((CT + 300))
unrolled() {
    read -r AL AT AR AB <<<"$(probe rect "$ANIMATIONS")"
    [ $((AB - AT)) -gt $((3 * (NB - NT))) ]
}
wait_for 10 unrolled || fail "a click on its title did not open the Animation window ($AL $AT $AR $AB)"
# Painted once no frame has come for a while.
settled() { [ $(($(date +%s) - $(stat -c %Y "$(ls -d "$GRABS"/*.ppm | tail -1)"))) -ge "$STEADY_SECONDS" ]; }
within 30 settled || fail "the column kept changing after the click"
kill "$GRABBER" && wait "$GRABBER" || true
read -r _ FRAME_SHOWN _ WRONG <<<"$(python3 "$ROOT/tests/gui/pictures.py" stale "$GRABS" "$ROLLED_TOP" "$ROLLED_BOTTOM")"
# A control drawn in two passes differs from its end for a moment in a
# few dozen pixels; a caption bar carried along has thousands.
[ "$WRONG" -le 1000 ] || {
    cp "$GRABS/$FRAME_SHOWN" "$WORK/stale.ppm"
    cp "$(ls -d "$GRABS"/*.ppm | tail -1)" "$WORK/painted.ppm"
    fail "opening the Animation window showed $WRONG pixels of a stale picture (frame $FRAME_SHOWN)"
}
# Opened, it is scrolled into the pane.
[ "$AT" -ge "$PY" ] && [ "$AT" -lt $((PY + PH)) ] || fail "the opened Animation window lies out of sight at $AT"

step "wheel turns over the column scroll it to each end, every window painted where it lies"
# The pane as the screen shows it, kept as $1; read until two captures in
# a row agree (painting, unlike a calculation, does not pause).
capture_pane() {
    probe screen "$(windows_path "$WORK/screen.ppm")" >/dev/null &&
        python3 "$ROOT/tools/screenshot.py" "$WORK/screen.ppm" "$1" "$PX" "$PY" $((PX + PW)) $((PY + PH))
}
# What the wheel's scrolling left in the pane ($WORK/$1.ppm) is what the
# windows paint where they lie (the pane painted anew, $1-anew.ppm): never
# rows carried along from a neighbour, nor the pane's own background, a
# checkerboard, where a window should be.
painted_where_they_lie() {
    local shot="$WORK/$1.ppm" anew="$WORK/$1-anew.ppm" checkered
    steady "$shot" capture_pane || fail "the pane kept changing at the column's $1"
    checkered=$(python3 "$ROOT/tests/gui/pictures.py" checker "$shot" 0 0 "$PW" "$PH")
    [ "$checkered" = 0 ] || fail "at the column's $1 $checkered rows of the pane show its background"
    probe redraw "$PANE" >/dev/null && capture_pane "$anew" || fail "the pane could not be painted anew"
    cmp -s "$shot" "$anew" || fail "at the column's $1 the pane showed other pixels than its windows paint there"
}
# The detector sees the background: below the first start's column, which
# fits the pane, in the last picture the step of the active title took.
[ "$(python3 "$ROOT/tests/gui/pictures.py" checker "$WORK/captions.ppm" "$PX" "$PY" "$PW" "$PH")" -gt 0 ] ||
    fail "no row below the column that fits the pane shows the checkerboard"
# Over the column's scroll bar: no tab page under the pointer takes the
# turns. The opened Animation window made the column taller than the pane.
read -r TOP BOTTOM <<<"$(column)"
[ $((BOTTOM - TOP)) -gt "$PH" ] || fail "the column ($TOP..$BOTTOM) fits the pane ($PY, $PH high): nothing to scroll"
# A first notch upwards tells how far a notch moves the column.
xdotool mousemove $((PX + PW - 6)) $((PY + PH / 2)) click 4
moved() { read -r NOW _ <<<"$(column)"; [ "$NOW" != "$TOP" ]; }
wait_for 10 moved || fail "a wheel turn over the column did not scroll it (its top at $TOP)"
NOTCH=$((NOW - TOP))
at_top() { read -r TOP BOTTOM <<<"$(column)"; [ "$TOP" = "$PY" ]; }
at_end() { read -r TOP BOTTOM <<<"$(column)"; [ "$BOTTOM" = $((PY + PH)) ]; }
# As far as it goes and a notch further each way.
xdotool click --repeat $(((PY - NOW) / NOTCH + 2)) --delay 50 4
wait_for 30 at_top || fail "wheel turns upwards left the column at $TOP..$BOTTOM (pane $PY)"
painted_where_they_lie top
xdotool click --repeat $(((BOTTOM - PY - PH) / NOTCH + 2)) --delay 50 5
wait_for 30 at_end || fail "wheel turns downwards left the column at $TOP..$BOTTOM (pane $PY, $PH high)"
painted_where_they_lie end

step "chosen from the Windows menu, a rolled-up window opens in view"
# The first start rolled the Update Formulas window up at the column's
# end. Windows > Update Formulas closes it; chosen again, it opens with
# its contents, scrolled into the pane, not as a title below the others.
UPDATE=$(probe inner "$FRAME" vuzaz_window "Update Formulas" 10000) || fail "the Update Formulas window is not docked"
read -r UL UT UR UB <<<"$(probe rect "$UPDATE")"
[ $((UB - UT)) -le $((NB - NT + 4)) ] || fail "the Update Formulas window is not rolled up ($UL $UT $UR $UB)"
probe command "$FRAME" 29269 >/dev/null || fail "Windows > Update Formulas could not be chosen"
probe gone "$UPDATE" "$(ms 10)" >/dev/null || fail "Windows > Update Formulas did not close the open window"
probe command "$FRAME" 29269 >/dev/null || fail "Windows > Update Formulas could not be chosen again"
UPDATE=$(probe inner "$FRAME" vuzaz_window "Update Formulas" "$(ms 10)") ||
    fail "Windows > Update Formulas did not open the window"
# Below the pane's view, the window is scrolled up just so far that it
# and its gripper end at the pane's bottom.
opened_in_view() {
    local gripper_bottom
    read -r UL UT UR UB <<<"$(probe rect "$UPDATE")"
    gripper_bottom=$(probe controls "$PANE" | awk '$2 == "vuzaz_gripper" { print $3 }' |
        while read -r gripper; do probe rect "$gripper"; done | awk -v top="$UB" '$2 == top { print $4; exit }')
    [ $((UB - UT)) -gt $((3 * (NB - NT))) ] && [ "$UT" -ge "$PY" ] && [ "$gripper_bottom" = $((PY + PH)) ]
}
wait_for 10 opened_in_view ||
    fail "Windows > Update Formulas left the window rolled up or out of sight ($UL $UT $UR $UB; pane $PY, $PH high)"

step "a wheel turn zooms 1.2 times about the point a fifth of the way to the pointer"
CHILD=$(probe child Startup 30000) || fail "no fractal window \"Startup\""
wait_picture Startup 120 "" "$WORK/before.ppm" || fail "the Startup picture did not settle"
read -r OX OY CW CH <<<"$(probe origin "$CHILD")"
# A click gives the window the focus (the wheel goes to the focus); it
# does not change the picture.
xdotool mousemove $((OX + 20)) $((OY + 20)) click 1
PX=$((CW / 2 + 60)); PY=$((CH / 2 + 40))
xdotool mousemove $((OX + PX)) $((OY + PY)) click 4
wait_picture Startup 120 "$WORK/before.ppm" "$WORK/after.ppm" || fail "no new picture after the wheel turn"
share() { python3 "$ROOT/tests/gui/pictures.py" zoom "$WORK/before.ppm" "$WORK/after.ppm" "$@"; }
EXPECTED=$(share $((CW / 2 + PX / 5 - CW / 10)) $((CH / 2 + PY / 5 - CH / 10)) 1.2)
POINTER=$(share "$PX" "$PY" 1.2)
UNZOOMED=$(share $((CW / 2 + PX / 5 - CW / 10)) $((CH / 2 + PY / 5 - CH / 10)) 1.0)
CENTRE=$(share $((CW / 2)) $((CH / 2)) 1.2)
awk -v e="$EXPECTED" -v p="$POINTER" -v u="$UNZOOMED" -v c="$CENTRE" \
    'BEGIN { exit !(e >= 0.97 && e > p + 0.02 && e > u + 0.02 && e > c + 0.02) }' ||
    fail "not a 1.2 zoom about the predicted point ($EXPECTED; pointer $POINTER, no zoom $UNZOOMED, centre $CENTRE)"

step "text typed into the Comments' template arrives whole; the box shown on the fractal stays"
# "I" is Calculation > Boxzoom in: typed into a field it is a letter, and
# the fractal keeps its view and its box.
snap() { probe pixels "$CHILD" "$(windows_path "$1")" >/dev/null; }
# The Area page's Top Left: a box zoom sets it in the key's own handling,
# before the typed letter reaches its field, so a read once the text has
# arrived tells, where a picture could still wait for its paint.
parameters || fail "no Parameters window"
area_left() { probe controls "$PARM" | awk '$1 == 1050 && $2 == "Edit" { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
LEFT=$(area_left)
[ -n "$LEFT" ] || fail "the Area page shows no Top Left"
xdotool mousemove $((OX + 30)) $((OY + 30)) keydown shift mousedown 1 mousemove $((OX + 50)) $((OY + 45)) \
    mousemove $((OX + 90)) $((OY + 75)) mouseup 1 keyup shift
box_drawn() { snap "$WORK/now.ppm" && ! cmp -s "$WORK/now.ppm" "$WORK/after.ppm"; }
wait_for 10 box_drawn || fail "a Shift+drag drew no box on the Startup"
steady "$WORK/boxed.ppm" snap || fail "the Startup with its box did not settle"
probe scroll "$PANE" v 0 >/dev/null || fail "the pane could not be scrolled back"
click_tab_in "$COMMENTS" 731 1
wait_for 10 control_shown "$COMMENTS" 733 || fail "the Comments' Template page shows no template"
click_control "$COMMENTS" 733
wait_read "the focused control of the Comments window" 733 probe focus "$COMMENTS"
TEMPLATE_FIELD=$(control "$COMMENTS" 733)
read_text "$TEMPLATE_FIELD" || fail "the Comments' template could not be read"
TEMPLATE=$TEXT
type_text "$TEMPLATE_FIELD" " this is it"
keep_screen comments-typed
# The fractal stays as it was: its view, its picture with the box, no
# calculation.
unchanged_by() {
    [ "$(area_left)" = "$LEFT" ] || fail "$1 zoomed the Startup (Top Left $LEFT became $(area_left))"
    steady "$WORK/typed.ppm" snap || fail "the Startup did not settle after $1"
    cmp -s "$WORK/boxed.ppm" "$WORK/typed.ppm" || fail "$1 changed the Startup's picture or its box"
    startup_done || fail "$1 started a calculation (title \"$(probe title "$CHILD")\")"
}
unchanged_by "typing into the Comments"

step "Ctrl+C and Ctrl+Z in the Comments' template copy and undo its text; the fractal stays"
# Shift+Home selects the line typed on back to its start: Ctrl+C copies
# that text, not the fractal's entry; Ctrl+Z takes the typing back, not
# the wheel's zoom.
read_text "$TEMPLATE_FIELD" || fail "the Comments' template could not be read"
LINE=${TEXT%%" this is it"*}
LINE="${LINE##*$'\n'} this is it"
clipboard_holds() { [ "$(probe clipboard | tr -d '\r')" = "$1" ]; }
xdotool key shift+Home ctrl+c
wait_for 10 clipboard_holds "$LINE" ||
    fail "Ctrl+C in the Comments' template put \"$(probe clipboard | head -1)\" on the clipboard, not \"$LINE\""
keep_screen comments-copied
xdotool key ctrl+z
wait_for 10 reads "$TEMPLATE_FIELD" "$TEMPLATE" || fail "Ctrl+Z in the Comments' template left \"$TEXT\", not \"$TEMPLATE\""
keep_screen comments-undone
unchanged_by "Ctrl+C and Ctrl+Z in the Comments"

step "a docked window's title held in a drag shows a frame 6 pixels wide, what lies under it in sight"
# The screen's rectangle $1..$4 as the capture $5, the whole screen kept
# beside it ($5.screen).
screen_part() {
    probe screen "$(windows_path "$5.screen")" >/dev/null &&
        python3 "$ROOT/tools/screenshot.py" "$5.screen" "$5" "$1" "$2" "$3" "$4"
}
CAPTION=$(probe controls "$SIZE" | awk '$2 == "vuzaz_caption" { print $3; exit }')
[ -n "$CAPTION" ] || fail "the Fractal Size window has no title bar"
read -r NL NT NR NB <<<"$(probe rect "$CAPTION")"
read -r SL ST SR SB <<<"$(probe rect "$SIZE")"
steady "$WORK/undragged.ppm" screen_part "$SL" "$ST" "$SR" "$SB" || fail "the Fractal Size window did not settle"
# Moved a little, the outline stays over the window's own place in the
# column: the window itself is what should show inside it.
xdotool mousemove $((NL + 60)) $(((NT + NB) / 2)) mousedown 1 mousemove $((NL + 62)) $(((NT + NB) / 2 + 2))
OUTLINE=$(probe window vuzaz_dragwindow - "$(ms 10)") || { xdotool mouseup 1; fail "no outline while the title is held"; }
read -r DL DT DR DB <<<"$(probe rect "$OUTLINE")"
steady "$WORK/dragged.ppm" screen_part "$DL" "$DT" "$DR" "$DB" || { xdotool mouseup 1; fail "the outline did not settle"; }
keep_screen drag-outline
xdotool mouseup 1
probe hidden "$OUTLINE" "$(ms 10)" >/dev/null || fail "the outline stayed after the release"
python3 "$ROOT/tools/screenshot.py" "$WORK/undragged.ppm.screen" "$WORK/under.ppm" "$DL" "$DT" "$DR" "$DB"
read -r _ RING _ INSIDE <<<"$(python3 "$ROOT/tests/gui/pictures.py" outline "$WORK/under.ppm" "$WORK/dragged.ppm" 6)"
# The frame's checker differs from the window under it in about half its
# pixels; a filled outline changed the inside as much.
awk -v r="$RING" -v i="$INSIDE" 'BEGIN { exit !(r >= 0.25 && i <= 0.002) }' ||
    fail "the outline ($DL $DT $DR $DB) changed $RING of its 6-pixel edge and $INSIDE of what lies inside it"
close_program
[ "$(stored isAttached)" = 1 ] && [ "$(stored Width)" = 355 ] ||
    fail "after the first start the container is not stored attached and 355 wide"

step "floated, the container comes back at its rectangle and stores it unchanged"
for value in "isAttached 0" "X 860" "Y 90" "Width 380" "Height 520"; do
    set_value "$key" ${value% *} dword ${value#* }
done
start_program
FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 60)") || fail "no main window"
FLOATING=$(probe window vuzaz_container Container 30000) || fail "no floating container"
[ "$(probe rect "$FLOATING")" = "860 90 1240 610" ] ||
    fail "the floating container is at $(probe rect "$FLOATING"), not 860 90 1240 610"
close_program
[ "$(stored X) $(stored Y) $(stored Width) $(stored Height) $(stored isAttached)" = "860 90 380 520 0" ] ||
    fail "the next run would find $(stored X) $(stored Y) $(stored Width) $(stored Height) $(stored isAttached)"
step "passed"
