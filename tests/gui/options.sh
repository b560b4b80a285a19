#!/usr/bin/env bash
# GUI test of the Options window in Spiralix.exe, in a fresh Wine prefix:
# Edit > Options shows every setting (zoom speed and factors, refresh
# interval, undo steps, priority, user name, the message window's lines,
# the two fonts) and opens wide enough for its row of tabs and every page;
# a font chosen in the font dialog of "Choose ..." is shown and the window
# comes back in it. Update Formulas > Start says in its window that no
# formula server is set; the address typed into "Formula Server" on the
# General page is where Start then downloads from (tools/formula_server.py
# on loopback), the formulas arrive in the data folder and Spiralix.cfg
# keeps the address. Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

SERVER_PID=""
options_cleanup() {
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null || true
    gui_cleanup
}
trap options_cleanup EXIT

# The text the shown control $1 of the Options window (or of window $2)
# shows.
text() { probe controls "${2:-$OPTIONS}" | awk -v id="$1" '$1 == id { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
# The window holding the Options controls (floating, or the frame it is
# docked in).
options_window() { window_with "$1" && OPTIONS=$FOUND; }
# The window holding the Update Formulas controls, and whether it shows a
# text holding $1.
download_window() { window_with 2309 && DOWNLOAD=$FOUND; }
# The Update Formulas window (UPDATE), docked or floating, rolled up or not.
update_window() {
    UPDATE=$(probe inner "$FRAME" vuzaz_window "Update Formulas" 100 2>/dev/null) ||
        UPDATE=$(probe window - "Update Formulas" 100 2>/dev/null)
}
download_says() { probe controls "$DOWNLOAD" | grep -qF -- "$1"; }
download_ended() { [ "$(text 2309 "$DOWNLOAD")" = "Start" ]; }
# Whether the own formulas the server holds arrived in the data folder;
# where Wine finds no internet connection the program asks first, and is
# told Yes.
formulas_arrived() {
    probe answer "Download from Formula Database" 6 100 >/dev/null 2>&1 || true
    [ -f "$DATA/Formulas/Compiler/own.sfm" ]
}

step "fresh Wine prefix"
fresh_prefix installed
# The first start leaves Update Formulas open, docked and rolled up; here
# it opens by its command.
set_value "HKCU\\Software\\Spiralix\\4.0\\Windows\\FormulaUpdate" isOpened dword 0
install_fixture Spiralix.par
open_startup

step "Edit > Options shows the settings"
probe command "$FRAME" 29251 >/dev/null || fail "the Options command could not be posted"
wait_for 20 options_window 2206 || fail "no Options window"
for expected in "2206=50" "2227=2x" "2228=4x" "2229=50"; do
    id=${expected%%=*}
    [ "$(text "$id")" = "${expected#*=}" ] || fail "control $id shows \"$(text "$id")\", not \"${expected#*=}\""
done
for id in 2203 2238; do
    [ -n "$(text "$id")" ] || fail "control $id shows nothing"
done

step "the window holds its row of tabs and every control of its first page"
read -r WX WY WW WH <<<"$(probe origin "$(control "$OPTIONS" 2201)")"
read -r KX KY KW KH <<<"$(probe tab "$OPTIONS" 2201 4)" || fail "no Keys tab"
[ $((KX + KW)) -le $((WX + WW)) ] || fail "the Keys tab ends at $((KX + KW)), the tab row at $((WX + WW))"
# The tab control, its border included, and everything on its page lie
# inside the client area.
OUTSIDE=$(probe outside "$OPTIONS" || true)
[ -z "$OUTSIDE" ] || fail "controls reach past the window: $(echo "$OUTSIDE" | head -3 | tr '\n' ';')"
# The Miscellaneous frame's widest box gets more than the 148 pixels that
# cut its text when the window was narrower than the page's grid.
read -r BX BY BW BH <<<"$(probe origin "$(control "$OPTIONS" 2267)")"
[ "$BW" -gt 160 ] || fail "\"Redraw on MouseWheel\" is $BW pixels wide"

step "the Font tab names the fonts"
read -r TX TY TW TH <<<"$(probe tab "$OPTIONS" 2201 1)"
xdotool mousemove $((TX + TW / 2)) $((TY + TH / 2)) click 1
wait_for 10 control_shown "$OPTIONS" 2207 || fail "the Font tab shows no Choose button"
probe controls "$OPTIONS" | grep -q '"Tahoma"' || fail "the GUI font's name is not shown"
probe controls "$OPTIONS" | grep -q '"Standard"' || fail "the fonts' style is not shown"

step "Choose ... takes a font from the font dialog and opens the window again in it"
BEFORE=$(control "$OPTIONS" 2207)
probe click "$OPTIONS" 2207 >/dev/null || fail "Choose ... could not be pressed"
FONTDIALOG=$(probe window - Font $((20000 * SCALE))) || fail "no font dialog"
probe pick "$FONTDIALOG" 1136 1 >/dev/null || fail "no font list"
FACE=$(probe text "$FONTDIALOG" 1136)
probe click "$FONTDIALOG" 1 >/dev/null || fail "no OK button"
probe gone "$FONTDIALOG" $((20000 * SCALE)) >/dev/null || fail "the font dialog stays"
wait_for 20 options_window 2207 || fail "no Options window after the font change"
[ "$(control "$OPTIONS" 2207)" != "$BEFORE" ] || fail "the Options window was not opened again"
probe controls "$OPTIONS" | grep -qF "\"$FACE\"" || fail "the chosen font \"$FACE\" is not shown"

step "Update Formulas > Start without a formula server says so in the window"
probe command "$FRAME" 29269 >/dev/null || fail "the Update Formulas command could not be posted"
wait_for 20 update_window || fail "no Update Formulas window"
# Docked into a full column it comes rolled up: a click on its title
# opens it, so that what it says shows.
CAPTION=$(probe controls "$UPDATE" | awk '$2 == "vuzaz_caption" { print $3; exit }')
if [ -n "$CAPTION" ]; then
    read -r NL NT NR NB <<<"$(probe rect "$CAPTION")"
    read -r UL UT UR UB <<<"$(probe rect "$UPDATE")"
    [ $((UB - UT)) -gt $((NB - NT + 4)) ] || click_in "$FRAME" $(((NL + NR) / 2)) $(((NT + NB) / 2))
fi
wait_for 10 download_window || fail "the Update Formulas window shows no Start button"
probe click "$DOWNLOAD" 2309 >/dev/null || fail "Start could not be pressed"
wait_for 10 download_says "No formula database server is set" ||
    fail "Start without a server said: $(probe controls "$DOWNLOAD" | grep -v '^2309 ' | tail -3)"
! download_says "server  cannot" || fail "the window names an empty server"
keep_screen download-without-server

step "the server typed into Options > General > Formula Server is where Start downloads from"
mkdir -p "$WORK/www"
python3 "$ROOT/tools/formula_server.py" "$WORK/www" "$WORK/port" 600 "$ROOT/tests/data/formulas" &
SERVER_PID=$!
wait_for 30 test -s "$WORK/port" || fail "the formula server did not start"
ADDRESS="http://127.0.0.1:$(cat "$WORK/port")"
wait_for 20 options_window 2201 || fail "no Options window"
click_tab_in "$OPTIONS" 2201 2
wait_for 10 control_shown "$OPTIONS" 2269 || fail "the General tab shows no Formula Server field"
OUTSIDE=$(probe outside "$OPTIONS" || true)
[ -z "$OUTSIDE" ] || fail "controls of the General page reach past the window: $(echo "$OUTSIDE" | head -3 | tr '\n' ';')"
keep_screen options-general
click_control "$OPTIONS" 2269
type_text "$(control "$OPTIONS" 2269)" "$ADDRESS" whole
xdotool key Return
rm -f "$DATA/Formulas/Compiler/own.sfm"
wait_for 20 download_window || fail "no Update Formulas window"
probe click "$DOWNLOAD" 2309 >/dev/null || fail "Start could not be pressed"
wait_for 60 formulas_arrived ||
    fail "the own formulas did not arrive; the window says: $(probe controls "$DOWNLOAD" | tail -3)"
wait_for 60 download_ended || fail "the download did not end (button \"$(text 2309 "$DOWNLOAD")\")"
grep -q "^Own {" "$DATA/Formulas/Compiler/own.sfm" || fail "own.sfm is not the server's"

close_program
tr -d '\r' <"$DATA/Spiralix.cfg" | grep -qxF "FormulaServer $ADDRESS" ||
    fail "Spiralix.cfg does not keep the formula server: $(grep -a FormulaServer "$DATA/Spiralix.cfg")"
echo "options: passed"
