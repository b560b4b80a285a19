#!/usr/bin/env bash
# GUI test of Edit > Copy Fractal and Edit > Paste Fractal in Spiralix.exe,
# in a fresh Wine prefix under a virtual X display, with the small
# Mandelbrot "Startup" (tests/gui/fixtures/Spiralix.par): the pasted
# "Startup.1" opens and becomes current, and the Area page it refills shows
# the scale of its Angle slider ("-45", "0", "+45") once: the row under the
# slider looks the same as after the page is built afresh (Mapping tab and
# back). The row is compared by its pixels on the screen. A text of two
# lines goes through the probe whole. With the caret in "&Iteration", a
# click on the fractal window's title gives that window the keys: Ctrl+C
# then copies the fractal, not the field's text (the click once left the
# focus in the field, and Paste Layer greyed). Every wait polls with a
# timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FAILURE_FILES="row-*.ppm"
# The handle of the shown static text $1 in the Parameters window.
label() { probe controls "$PARM" | awk -v t="\"$1\"" '$2 == "Static" && $4 == t { print $3 }' | head -1; }

# The row of the Angle scale, from 12 pixels left of "-45" to 12 right of
# "+45", cut from a capture of the screen into $1.
capture_row() {
    local lx ly rx rw rh
    read -r lx ly _ rh <<<"$(probe origin "$(label -45)")" || return 1
    read -r rx _ rw _ <<<"$(probe origin "$(label +45)")" || return 1
    probe screen "$(windows_path "$WORK/screen.ppm")" >/dev/null || return 1
    python3 - "$WORK/screen.ppm" "$1" $((lx - 12)) "$ly" $((rx + rw + 12 - lx + 12)) "$rh" <<'EOF'
import sys
source, out, x, y, w, h = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])
data = open(source, "rb").read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
width = int(fields[1])
pixels = data[at + 1:]
rows = b"".join(pixels[((y + r) * width + x) * 3:((y + r) * width + x + w) * 3] for r in range(h))
open(out, "wb").write(b"P6\n%d %d\n255\n" % (w, h) + rows)
EOF
}
# The row, once it holds still, into $1.
steady_row() { steady "$1" capture_row; }
click_tab() { click_tab_in "$PARM" 1002 "$1"; }

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par

step "the Startup at 100 %"
open_startup
wait_for 10 parameters Startup || fail "no Parameters window for the Startup"

step "Edit > Copy Fractal, Edit > Paste Fractal"
probe command "$FRAME" 29042 >/dev/null || fail "the Copy Fractal command could not be posted"
wait_for 20 eval 'probe clipboard | grep -q "^Startup *{"' || fail "Copy Fractal put no Startup on the clipboard"
probe command "$FRAME" 29299 >/dev/null || fail "the Paste Fractal command could not be posted"
PASTED=$(probe child Startup.1 $((30000 * ${SPIRALIX_TIMEOUT_FACTOR:-1}))) || fail "no window \"Startup.1\" after the paste"
wait_for 60 parameters Startup.1 || fail "the pasted fractal did not become current"
wait_for 60 eval '[ "$(probe title "$PASTED")" = "Startup.1 (100%)" ]' || fail "the pasted fractal was not calculated"
wait_for 10 eval '[ -n "$(label -45)" ]' || fail "the Area page shows no Angle scale"
steady_row "$WORK/row-pasted.ppm" || fail "the Angle scale could not be captured"

step "the same row after the Area page is built afresh"
click_tab 1
wait_for 10 eval '[ -z "$(label -45)" ]' || fail "the Mapping tab did not replace the Area page"
click_tab 0
wait_for 10 eval '[ -n "$(label -45)" ]' || fail "the Area tab came not back"
steady_row "$WORK/row-fresh.ppm" || fail "the Angle scale could not be captured again"
cmp -s "$WORK/row-pasted.ppm" "$WORK/row-fresh.ppm" ||
    fail "after the paste the Angle scale looks different from a freshly built page (drawn twice?)"

step "a text of two lines goes on the clipboard whole; an argument holding the probe's own marks is refused"
# One request is one line: a line break once ended the request there, and
# the rest was taken for the next one.
probe setclipboard $'first line\r\nsecond line' >/dev/null || fail "the probe could not put two lines on the clipboard"
wait_read "the clipboard" $'first line\nsecond line' eval 'probe clipboard | tr -d "\r"'
! probe setclipboard $'a\x1fb' >/dev/null 2>"$WORK/refused.txt" || fail "an argument holding 0x1F was sent"
grep -q "0x1C to 0x1F" "$WORK/refused.txt" || fail "the refused argument was not said: $(cat "$WORK/refused.txt")"
wait_read "the clipboard after the refusal" $'first line\nsecond line' eval 'probe clipboard | tr -d "\r"'

step "the caret in \"&Iteration\", a click on the fractal window's title: Ctrl+C copies the fractal"
click_tab 2
wait_for 10 control_shown "$PARM" 1003 || fail "the Formula tab shows no \"&Iteration\" field"
click_control "$PARM" 1003
wait_for 10 eval '[ "$(probe focus "$PARM")" = 1003 ]' || fail "a click into \"&Iteration\" left the focus at $(probe focus "$PARM")"
read -r WL _ WR _ <<<"$(probe rect "$PASTED")" || fail "the window Startup.1 is gone"
read -r _ CY _ _ <<<"$(probe origin "$PASTED")"
xdotool mousemove $(((WL + WR) / 2)) $((CY - 8)) click 1
keep_screen title-clicked
wait_read "the focus after a click on Startup.1's title" window probe focus "$PASTED"
xdotool key ctrl+c
# A fractal on the clipboard is what Paste Layer asks for to be offered.
wait_read -match "the clipboard after Ctrl+C" "^Startup\.1 *\{" probe clipboard
close_program
step "passed"
