#!/usr/bin/env bash
# GUI test of the Options window in Spiralix.exe, in a fresh Wine prefix:
# Edit > Options shows every setting (zoom speed and factors, refresh
# interval, undo steps, priority, user name, the message window's lines,
# the two fonts) and opens wide enough for its row of tabs and every page;
# a font chosen in the font dialog of "Choose ..." is shown and the window
# comes back in it. Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The text the shown control $1 of the Options window shows.
text() { probe controls "$OPTIONS" | awk -v id="$1" '$1 == id { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
# The window holding the Options controls (floating, or the frame it is
# docked in).
options_window() { window_with "$1" && OPTIONS=$FOUND; }

step "fresh Wine prefix"
fresh_prefix installed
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

close_program
echo "options: passed"
