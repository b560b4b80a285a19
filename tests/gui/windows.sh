#!/usr/bin/env bash
# GUI test of the windows a user manages, in a fresh Wine prefix under a
# virtual X display, with a "Startup" taller than the MDI area
# (tests/gui/fixtures/Tall.par): the keyboard menu Windows > Messages and
# the F2 key open and close their tool windows, F5 recalculates, a
# Shift+drag box shows at once and Escape takes it away, Enter zooms into
# the next one and the status bar's time follows that quick calculation,
# the MDI area scrolls to the window's hidden rows, a maximised window
# shows its size alike in the Fractal Size window and the status bar and
# comes back by the menu bar's restore button and by Ctrl+F5, and a
# maximised IFS is drawn anew at its size, not stretched. Keys go to
# the window under the pointer (no window manager gives the focus). Every
# wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
# The MDI area must be shorter than the tall Startup: so it is with the
# windows handed to a window manager with none running; unmanaged, the
# maximised frame fills the whole screen and the Startup fits.
GUI_MANAGED=1
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"
title_is() { [ "$(probe title "$CHILD")" = "$1" ]; }
title_is_not() { [ "$(probe title "$CHILD")" != "$1" ]; }
elapsed() { probe status "$FRAME" | sed -n 's/^1: Elapsed: //p'; }
elapsed_is_not() { [ "$(elapsed)" != "$1" ]; }
# A tool window floats (top-level) or is docked in the container.
shown() { probe window - "$1" 100 >/dev/null || probe inner "$FRAME" vuzaz_window "$1" 100 >/dev/null; }
not_shown() { ! shown "$1"; }
placement_is() { [ "$(probe placement "$CHILD" | cut -d' ' -f1)" = "$1" ]; }
client_origin() { read -r OX OY CW CH <<<"$(probe origin "$CHILD")"; }
capture() { probe pixels "$CHILD" "$(windows_path "$WORK/$1.ppm")" >/dev/null || fail "no capture $1"; }
frame_of_box() { python3 "$ROOT/tests/gui/pictures.py" frame "$WORK/$1.ppm" "$WORK/$2.ppm" "${@:3}"; }
# A Shift+drag from (8, 8) to (48, 48) of the client area: the box keeps
# the image's aspect, 40 x 87 pixels for 320 x 700.
draw_box() {
    xdotool mousemove $((OX + 8)) $((OY + 8)) keydown shift mousedown 1 mousemove $((OX + 20)) $((OY + 20)) \
        mousemove $((OX + 40)) $((OY + 40)) mousemove $((OX + 48)) $((OY + 48)) mouseup 1 keyup shift
}
BOX="8 8 48 95"
box_edge() { frame_of_box before "$1" $BOX | cut -d' ' -f2; }
box_shown() { capture now && awk -v e="$(box_edge now)" 'BEGIN { exit !(e >= 0.9) }'; }
box_gone() { capture now && awk -v e="$(box_edge now)" 'BEGIN { exit !(e <= 0.05) }'; }

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Tall.par

step "the tall Startup"
open_startup
client_origin
MDI=$(probe mdiclient "$FRAME") || fail "no MDI area"
read -r MX MY MW MH <<<"$(probe origin "$MDI")"
# Keys go to the window under the pointer: a click on an empty place of
# the MDI area makes the frame the active window there (open_startup has
# waited until the frame's rectangles are those the screen shows).
xdotool mousemove $((MX + MW - 60)) $((MY + 60)) click 1
within 20 frame_in_front || fail "a click into the MDI area did not bring the main window to the front"

step "Windows > Messages and F2 open and close their tool windows"
# A fresh start opens the Messages window (its placement says so), docked
# in the container: the menu closes it and opens it again.
messages_menu() {
    xdotool key alt+w
    probe window "#32768" - "$(ms 10)" >/dev/null || fail "Alt+W opened no menu"
    xdotool key m
}
if shown Messages; then first=not_shown second=shown; else first=shown second=not_shown; fi
messages_menu
wait_for 10 $first Messages || fail "Windows > Messages did not toggle the Messages window ($first)"
messages_menu
wait_for 10 $second Messages || fail "Windows > Messages did not toggle the Messages window back ($second)"
# The current fractal's parameter window opens at start too (its placement
# says so): F2 closes it and opens it again.
wait_for 10 shown "Parameters : Startup" || fail "start-up opened no parameter window"
xdotool key F2
wait_for 10 not_shown "Parameters : Startup" || fail "F2 did not close the parameter window"
xdotool key F2
wait_for 10 shown "Parameters : Startup" || fail "F2 opened no parameter window"

step "F5 recalculates"
xdotool key F5
# Natively the recalculation may end between two polls of a script: the
# probe watches the title itself.
probe retitled "$CHILD" "Startup (100%)" "$(ms 10)" >/dev/null || fail "F5 started no calculation"
wait_for 60 title_is "Startup (100%)" || fail "the recalculation did not end"

step "a Shift+drag box shows at once, Escape takes it away"
capture before
xdotool mousemove $((OX + 100)) $((OY + 100))
draw_box
wait_for 5 box_shown || fail "the box is not drawn (its frame: $(box_edge now) changed)"
xdotool key Escape
wait_for 5 box_gone || fail "Escape left the box (its frame: $(box_edge now) changed)"

step "Enter zooms into the box; the status bar shows that calculation's time"
ELAPSED=$(elapsed)
[ -n "$ELAPSED" ] || fail "no elapsed time in the status bar"
draw_box
wait_for 5 box_shown || fail "the second box is not drawn"
xdotool key Return
# The corner outside the set calculates in a fraction of the first time.
wait_for 30 elapsed_is_not "$ELAPSED" || fail "the status bar still shows the elapsed time $ELAPSED"
wait_for 30 title_is "Startup (100%)" || fail "the zoom did not end"
capture zoomed
! cmp -s "$WORK/before.ppm" "$WORK/zoomed.ppm" || fail "Enter did not zoom into the box"

step "the MDI area scrolls to the window's hidden rows"
# The MDI area shows its bars once it has handled the message it posts
# itself when its children have moved or grown, which may come after the
# area was first read: its client area is narrower then, and the trough
# is taken from it anew (a click right of the client area read before the
# bar came went to the dock container).
bar_shown() {
    read -r MX MY MW MH <<<"$(probe origin "$MDI")"
    STYLE=$(probe style "$MDI" | cut -d' ' -f1)
    (((STYLE & 0x200000) != 0)) && probe at $((MX + MW + 8)) $((MY + MH / 2)) "$MDI" >/dev/null
}
wait_for 10 bar_shown || fail "the MDI area shows no vertical scroll bar (style $STYLE, client $MX $MY $MW $MH)"
client_origin
[ $((OY + CH)) -gt $((MY + MH)) ] || fail "the window fits the area: nothing to scroll"
# A click in the bar's trough pages: it pages down above the down arrow,
# up below the up arrow. Each page is waited for (the window moves) before
# the next click, which the double-click time keeps apart.
moved_from() { client_origin; [ "$OY" != "$1" ]; }
page() {
    client_origin
    local before=$OY
    xdotool mousemove $((MX + MW + 8)) "$1" click 1
    wait_for 5 moved_from "$before" || fail "a click in the scroll bar's trough did not scroll"
}
lowest_rows_shown() { client_origin; [ $((OY + CH)) -le $((MY + MH)) ]; }
top_rows_shown() { client_origin; [ "$OY" -ge "$MY" ]; }
for _ in 1 2 3 4 5; do
    lowest_rows_shown && break
    page $((MY + MH - 30))
done
lowest_rows_shown || fail "the lowest rows stay hidden (client bottom $((OY + CH)), area bottom $((MY + MH)))"
for _ in 1 2 3 4 5; do
    top_rows_shown && break
    page $((MY + 30))
done
[ "$OY" -ge "$MY" ] || fail "the top rows do not come back"

step "a maximised window comes back by the menu bar's button and by Ctrl+F5"
read -r FX FY FW FH <<<"$(probe origin "$FRAME")"
maximise() {
    client_origin
    xdotool mousemove $((OX + 60)) $((OY - 10)) click --repeat 2 --delay 80 1
    wait_for 10 placement_is 3 || fail "a double click on the caption did not maximise the window"
}
maximise

step "the maximised window's picture takes its size, and the Fractal Size window shows it at once"
# The picture is calculated again at the client size, the corners kept;
# the Fractal Size window and the status bar show that size (the width
# was cut to a multiple of 4 while the status bar showed the client's),
# and the old one once the window is restored.
size_window() { SIZE=$(probe inner "$FRAME" vuzaz_window "Fractal Size : Startup" 100); }
size_field() { probe controls "$SIZE" | awk -v id="$1" '$1 == id { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
shows_size() { [ "$(size_field 693)" = "$1" ] && [ "$(size_field 694)" = "$2" ]; }
shown_size() { echo "$(size_field 693) x $(size_field 694)"; }
size_window || probe command "$FRAME" 29141 >/dev/null || fail "Windows > Fractal Size could not be posted"
within 20 size_window || fail "no Fractal Size window"
# The client is read again with each look: the old, taller picture gives
# the maximised window a scroll bar until the new one replaces it.
status_size() { probe status "$FRAME" | sed -n 's/^4: //p'; }
fits_client() { client_origin && shows_size "$CW" "$CH" && [ "$(status_size)" = "${CW}x$CH" ]; }
within 30 fits_client ||
    fail "the maximised window's client is $CW x $CH, the Fractal Size window shows $(shown_size), the status bar $(status_size)"
# The restore button is the middle one of the three at the menu bar's end.
xdotool mousemove $((FX + FW - 23)) $((FY - 10)) click 1
wait_for 10 placement_is 1 || fail "the menu bar's restore button did not restore the window"
within 30 shows_size 320 700 || fail "the restored window's size shows as $(shown_size)"
maximise
xdotool mousemove $((MX + MW - 60)) $((MY + 60)) key ctrl+F5
wait_for 10 placement_is 1 || fail "Ctrl+F5 did not restore the window"

# A drawing type clears its picture once and then plots point by point:
# maximised, the fern showed its old picture stretched in big blocks
# under the new points (a quarter or more of its points the corner of a
# 2 x 2 block; drawn anew, a few in a hundred).
step "a maximised IFS is drawn anew at its size"
probe command "$FRAME" 29189 >/dev/null || fail "Fractal > New IFS could not be posted"
ifs_drawn() { IFSW=$(probe child IFS 100) && [ "$(probe title "$IFSW")" = "IFS (100%)" ]; }
within 60 ifs_drawn || fail "no calculated IFS window"
pictures() { python3 "$ROOT/tests/gui/pictures.py" "$@"; }
probe maximise "$IFSW" >/dev/null || fail "the IFS window could not be maximised"
drawn_anew() {
    [ "$(probe title "$IFSW")" = "IFS (100%)" ] &&
        probe pixels "$IFSW" "$(windows_path "$WORK/fern.ppm")" >/dev/null &&
        [ "$(pictures bounds "$WORK/fern.ppm" | cut -d' ' -f1-4)" != "width 0 height 0" ] &&
        BLOCKS=$(pictures blocks "$WORK/fern.ppm") && awk -v b="$BLOCKS" 'BEGIN { exit !(b < 0.1) }'
}
BLOCKS=1
within 60 drawn_anew || fail "the maximised IFS shows its old picture stretched ($BLOCKS of it in 2 x 2 blocks)"
keep_screen ifs-maximised
step "the maximised fern: $BLOCKS of its points in 2 x 2 blocks, $(pictures bounds "$WORK/fern.ppm")"

probe close "$FRAME" >/dev/null || fail "WM_CLOSE could not be posted"
probe answer "Unsaved changes" 6 $((10000 * ${SPIRALIX_TIMEOUT_FACTOR:-1})) >/dev/null || true
wait_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
