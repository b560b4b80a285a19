#!/usr/bin/env bash
# GUI test of the scroll-bar mode in Spiralix.exe, in a fresh Wine prefix
# under a virtual X display, with the escape-time "Startup" (320 x 240,
# -2.5 .. 1.5 by -1.5 .. 1.5) of tests/gui/fixtures: Calculation >
# Scrollbars gives the fractal window scroll bars; made smaller, it shows
# the image 1:1 and scrolls over it; a zoom box drawn with Shift in the
# scrolled window and double-clicked zooms into the part of the plane
# under the box (the new corners are read from Edit > Copy's entry and
# from the Parameters window's Area fields), a drag then moves the view
# (and Edit > Undo takes the move back); Enter in the scrolled window
# zooms about the middle of what it shows, the window scrolled along to
# keep that point in its middle, Ctrl+Z takes
# that back and leaves the window with its bars, scrolled where it was
# (Ctrl+Y and Ctrl+Z again take the bars along),
# the undo of the switch takes them away and its redo gives them back;
# and the command again takes the bars away and gives the client area the
# image's size. Every wait polls with a timeout.
set -euo pipefail
source "$(dirname "$0")/common.sh"

BARS=$((0x00300000))   # WS_HSCROLL | WS_VSCROLL
bars_of() { echo $(($(probe style "$CHILD" | awk '{ print $1 }') & BARS)); }
has_bars() { [ "$(bars_of)" = "$BARS" ]; }
no_bars() { [ "$(bars_of)" = 0 ]; }
client_size() { probe origin "$CHILD" | awk '{ print $3 " " $4 }'; }
client_is() { [ "$(client_size)" = "$1" ]; }
capture() { probe pixels "$CHILD" "$(windows_path "$1")" >/dev/null; }
# True when the capture $2 is, pixel for pixel, the part of the capture $1
# whose top-left corner is ($3, $4): the window shows the image 1:1.
part_of() { python3 "$ROOT/tests/gui/pictures.py" part "$@"; }
# Waits until a capture of the window is the part of $1 at ($2, $3).
shows_part() { capture "$WORK/part.ppm" && part_of "$1" "$WORK/part.ppm" "$2" "$3"; }
# The corners (left right bottom top) of the current fractal's entry.
corners() {
    probe command "$FRAME" 29042 >/dev/null
    sleep 0.5
    probe clipboard | grep -o 'Corners=[^ ]*' | head -1 | sed 's/Corners=//; s|/| |g'
}
# True when the four numbers on stdin (left right bottom top) lie within
# a pixel or two (0.03) of $1 .. $4.
near() {
    awk -v l="$1" -v r="$2" -v b="$3" -v t="$4" '
        function off(a, e) { return (a - e) * (a - e) >= 0.0009 }
        NF >= 4 { exit off($1, l) || off($2, r) || off($3, b) || off($4, t) }
        { exit 1 }'
}
view_is() { corners | near "$@"; }
# The Parameters window's Area fields show left, right, top and bottom
# (ids 1050 to 1053).
field_text() { probe controls "$PARM" | awk -v id="$1" '$1 == id && $2 == "Edit" { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
area() { echo "$(field_text 1050) $(field_text 1051) $(field_text 1053) $(field_text 1052)"; }
area_is() { area | near "$@"; }
step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par

step "the Startup"
open_startup
activate_frame
no_bars || fail "the fractal window has scroll bars before the command"
[ "$(client_size)" = "320 240" ] || fail "the client area is $(client_size), not the image's 320 x 240"

step "Calculation > Scrollbars gives the window scroll bars"
probe command "$FRAME" 29030 >/dev/null
wait_for 20 has_bars || fail "no scroll bars after Calculation > Scrollbars (style $(probe style "$CHILD"))"

step "a smaller window shows the image 1:1 and scrolls over it"
# The bars take their room from the client area: the image stays 320 x
# 240 and its top-left part is shown.
read -r FW FH <<<"$(client_size)"
[ "$FW" -lt 320 ] && [ "$FH" -lt 240 ] || fail "the client area is ${FW} x ${FH} with the bars"
wait_for 20 capture "$WORK/full.ppm" || fail "no picture"
probe size "$CHILD" 180 150 >/dev/null || fail "the window could not be sized"
wait_for 20 has_bars || fail "the scroll bars went away with the smaller window"
read -r CW CH <<<"$(client_size)"
[ "$CW" -lt 180 ] && [ "$CH" -lt 150 ] || fail "the client area is ${CW} x ${CH} after sizing"
wait_for 20 shows_part "$WORK/full.ppm" 0 0 || fail "the smaller window does not show the image's top-left part 1:1"
H=100 V=60
probe scroll "$CHILD" h $H >/dev/null
probe scroll "$CHILD" v $V >/dev/null
wait_for 20 shows_part "$WORK/full.ppm" $H $V || fail "the window scrolled to ($H, $V) does not show that part of the image"

step "a zoom box drawn in the scrolled window zooms where it was drawn"
read -r OX OY _ _ <<<"$(probe origin "$CHILD")"
xdotool mousemove $((OX + 20)) $((OY + 20)) keydown shift mousedown 1
xdotool mousemove $((OX + 60)) $((OY + 50)) sleep 0.2 mousemove $((OX + 100)) $((OY + 80)) sleep 0.2 mouseup 1 keyup shift
# The program takes the mouse's messages in their order: the double click
# inside the box comes after the box.
xdotool mousemove $((OX + 60)) $((OY + 50)) click --repeat 2 --delay 80 1
# The box 20..100 x 20..80 lies over image pixels 120..200 x 80..140 (a
# pixel is 1/80 of the plane both ways); unscrolled it would have been
# -2.25 .. -1.25 by 0.5 .. 1.25.
EXPECTED="-1 0 -0.25 0.5"
within 30 view_is $EXPECTED || fail "the view is $(corners), not $EXPECTED"
step "the Parameters window's Area fields follow the zoom"
wait_for 10 parameters || fail "no Parameters window"
within 20 area_is $EXPECTED || fail "the Area fields show $(area), not $EXPECTED"

step "a drag after the box's zoom moves the view, and Edit > Undo takes the move back"
# The box gone, no box mode is left behind it: a drag that still edited
# the box that was there never moved the view. The content goes 40 pixels
# right and 20 down; a pixel is now 1/320 of the plane.
xdotool mousemove $((OX + 40)) $((OY + 40)) mousedown 1 sleep 0.2 mousemove $((OX + 60)) $((OY + 50)) sleep 0.2 \
    mousemove $((OX + 80)) $((OY + 60)) sleep 0.2 mouseup 1
MOVED="-1.125 -0.125 -0.1875 0.5625"
within 30 view_is $MOVED || fail "after the drag the view is $(corners), not $MOVED"
keep_screen dragged-after-boxzoom
probe command "$FRAME" 29026 >/dev/null || fail "the Undo command could not be posted"
within 30 view_is $EXPECTED || fail "Edit > Undo of the drag gives $(corners), not $EXPECTED"

step "Enter in the scrolled window zooms about the middle of what it shows"
# The window shows image pixels 60.. and 20.., where the edge of the set
# runs across it; Enter zooms 2x about the middle of that part, as a double
# click there does, not about the image's centre moved on by the scroll
# positions (beyond the window's lower right edge).
H=60 V=20
probe scroll "$CHILD" h $H >/dev/null
probe scroll "$CHILD" v $V >/dev/null
wait_for 60 startup_done || fail "the view after the undo was not calculated (title \"$(probe title "$CHILD")\")"
steady "$WORK/corner.ppm" capture || fail "the scrolled window could not be captured"
keep_screen scrolled-before-enter
# Keys go to the window with the focus: a click into it gives it that.
xdotool mousemove $((OX + 10)) $((OY + 10)) click 1
wait_for 10 eval '[ "$(probe focus "$CHILD")" = window ]' || fail "a click into the fractal window left it without the focus"
xdotool key Return
ZOOMED=$(awk -v x=$((H + CW / 2)) -v y=$((V + CH / 2)) 'BEGIN {
    cx = -1 + x / 320; cy = 0.5 - y / 320
    printf "%.6f %.6f %.6f %.6f", cx - 0.25, cx + 0.25, cy - 0.1875, cy + 0.1875 }')
within 30 view_is $ZOOMED || fail "Enter gives the view $(corners), not $ZOOMED"
wait_for 60 startup_done || fail "the zoomed view was not calculated (title \"$(probe title "$CHILD")\")"
keep_screen scrolled-after-enter

step "the window scrolled along: the point zoomed about stays in the middle of what it shows"
# The point came to the middle of the picture (160, 120), and the window
# scrolled so that it shows it where it was: scrolled there again, it
# shows the same part. It once kept its scroll positions, and the point
# left for the window's top-left corner.
middle_kept() {
    steady "$WORK/zoomed.ppm" capture || fail "the zoomed window could not be captured"
    probe scroll "$CHILD" h $((160 - CW / 2)) >/dev/null
    probe scroll "$CHILD" v $((120 - CH / 2)) >/dev/null
    steady "$WORK/rescrolled.ppm" capture || fail "the scrolled window could not be captured"
    [ "$(python3 "$ROOT/tests/gui/pictures.py" differ "$WORK/zoomed.ppm" "$WORK/rescrolled.ppm")" = 0.0000 ]
}
middle_kept || fail "after Enter the window does not show the zoomed picture's middle part, $((160 - CW / 2)) $((120 - CH / 2)) on"

step "Ctrl+Z takes the zoom back and leaves the window with its bars, scrolled where it was"
xdotool key ctrl+z
within 30 view_is $EXPECTED || fail "Ctrl+Z after Enter gives $(corners), not $EXPECTED"
has_bars || fail "the window lost its scroll bars with the undo"
probe clipboard | grep -q 'Scrollbar=1' || fail "the entry after the undo is not in scroll-bar mode: $(probe clipboard)"
same_as_corner() { capture "$WORK/undone.ppm" && [ "$(python3 "$ROOT/tests/gui/pictures.py" differ "$WORK/corner.ppm" "$WORK/undone.ppm")" = 0.0000 ]; }
wait_for 60 same_as_corner || fail "after the undo the window does not show the part it showed before Enter"
keep_screen scrolled-after-undo
# The bars still scroll the picture: 40 pixels back along the track, the
# part shown moves 40 pixels right.
probe scroll "$CHILD" h $((H - 40)) >/dev/null
moved_on() { capture "$WORK/moved.ppm" && [ "$(python3 "$ROOT/tests/gui/pictures.py" shift "$WORK/corner.ppm" "$WORK/moved.ppm" 40 0)" = 1.0000 ]; }
wait_for 20 moved_on || fail "the scroll bar moved after the undo, the picture did not follow"

step "Ctrl+Y makes the zoom again with the window scrolled along, Ctrl+Z takes both back"
xdotool key ctrl+y
within 30 view_is $ZOOMED || fail "Ctrl+Y gives $(corners), not $ZOOMED"
wait_for 60 startup_done || fail "the view after the redo was not calculated (title \"$(probe title "$CHILD")\")"
middle_kept || fail "after the redo the window does not show the zoomed picture's middle part, as the zoom did"
xdotool key ctrl+z
within 30 view_is $EXPECTED || fail "Ctrl+Z after the redo gives $(corners), not $EXPECTED"
wait_for 60 same_as_corner || fail "after the second undo the window does not show the part it showed before Enter"

step "Ctrl+Z past the box's zoom keeps the bars; past the switch it takes them away, and Ctrl+Y gives them back"
# Switching the bars on is a step of its own: the window and the entry
# agree on the mode whichever way the steps go.
STARTUP="-2.5 1.5 -1.5 1.5"
xdotool key ctrl+z
within 30 view_is $STARTUP || fail "Ctrl+Z after the box's zoom gives $(corners), not $STARTUP"
has_bars || fail "the window lost its scroll bars with the undo of the box's zoom"
probe clipboard | grep -q 'Scrollbar=1' || fail "the entry before the box's zoom is not in scroll-bar mode: $(probe clipboard)"
xdotool key ctrl+z
wait_for 20 no_bars || fail "the undo of Calculation > Scrollbars left the window its bars"
wait_for 20 client_is "320 240" || fail "the client area is $(client_size) after the undo of the bars, not 320 x 240"
entry_in_window_mode() { corners >/dev/null; probe clipboard | grep -q 'Scrollbar=1'; }
entry_in_window_mode && fail "the entry stays in scroll-bar mode after the undo of the switch"
keep_screen undo-of-the-switch
xdotool key ctrl+y
wait_for 20 has_bars || fail "the redo of Calculation > Scrollbars gave the window no bars"
within 20 entry_in_window_mode || fail "the entry is not in scroll-bar mode after the redo of the switch"

step "Calculation > Scrollbars again takes the bars away"
probe command "$FRAME" 29030 >/dev/null
wait_for 20 no_bars || fail "the scroll bars stay after the second Calculation > Scrollbars"
wait_for 20 client_is "320 240" || fail "the client area is $(client_size), not the image's 320 x 240"

close_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
