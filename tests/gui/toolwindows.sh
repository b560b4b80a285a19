#!/usr/bin/env bash
# GUI test of the tool windows' layouts, in a fresh Wine prefix under a
# virtual X display: the escape-time "Startup" of tests/gui/fixtures with
# the Parameters, Fractal Size and Options windows floating. The controls
# each window shows (spxprobe controls) are those its tables give (spxui
# layout, the same builder and tables without the program): ids, classes
# and captions. A click on the "&Formula" tab builds that page and deletes
# the "&Area" controls; 500 typed into "&X" shows 200, its limit. Every
# wait polls with a timeout.
set -euo pipefail
# The clicks go to floating tool windows that are not the active one. Wine
# hands such a click on an unmanaged window to the activation of the main
# frame, its owner, and the tab control never sees it (seen on a loaded
# machine, most runs on two cores); on a desktop whose windows are managed,
# as a user's are, the first click switches the page.
GUI_MANAGED=1
source "$(dirname "$0")/common.sh"

FAILURE_FILES="expected-* shown-* faults"
# What the tables give for a window (spxui layout's arguments) and what the
# running window shows; $1 names the pair of files.
tables() { wine_ask layout "${@:2}" </dev/null 2>/dev/null | tr -d '\r' >"$WORK/expected-$1"; }
# The windows are looked up at each try: a handle read before a window was
# shown would be compared empty for as long as the test waits. One
# comparison takes all the windows of a step.
matches() {
    local pairs=() handle
    while [ $# -gt 0 ]; do
        handle=$(window_of "$2")
        [ -n "$handle" ] || { echo "the probe read no window \"$2\"" >"$WORK/faults"; return 1; }
        probe controls "$handle" >"$WORK/shown-$1" || return 1
        pairs+=("$WORK/expected-$1" "$WORK/shown-$1")
        shift 2
    done
    python3 "$ROOT/tests/gui/controls_match.py" "${pairs[@]}" >"$WORK/faults"
}
# The tables' layouts are asked for before the program starts, of one
# served spxui (one program start for them all), which has ended, its
# windows with it, before the program's come.
expect_tables() {
    wine_serve "$BUILD/spxui.exe" || fail "spxui does not serve its commands"
    tables parameters Parameters
    tables size "Fractal Size"
    tables options Options
    tables formula Parameters --page 2
    exec {SERVE_IN}>&- {SERVE_OUT}<&-
    wait "$SERVE_PID" || true
    rm -rf "$SERVE_DIR"
    local name
    for name in parameters size options formula; do
        grep -q '^min ' "$WORK/expected-$name" || fail "spxui layout printed no layout for $name"
    done
}
# check_windows NAME TITLE ...: the controls of each window whose title
# starts with TITLE are those of its layout (expected-NAME). A try takes
# seconds on a loaded machine: the wait is bounded by the clock.
check_windows() {
    within 10 matches "$@" || fail "$(head -5 "$WORK/faults" | tr '\n' ';')"
}
# Opens a window from the menu bar as a user does: Alt and the menu's
# letter $1 with the frame in front, then the item's letter $2 once the
# menu is open (a key typed before would go to the frame), and waits for
# the window whose title starts with $3 ($4 names the command).
open_from_menu() {
    local popup
    activate_frame
    xdotool key "alt+$1"
    popup=$(probe window "#32768" - "$(ms 10)") || fail "Alt+$1 opened no menu"
    xdotool key "$2"
    probe gone "$popup" "$(ms 10)" >/dev/null || fail "the menu of Alt+$1 stayed open after \"$2\""
    wait_for 10 opened "$3" || fail "$4 opened nothing"
}
text_of() { probe controls "$PARAMS" | awk -v id="$1" '$1 == id { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
text_is() { [ "$(text_of "$1")" = "$2" ]; }
handle_of() { probe controls "$PARAMS" | awk -v id="$1" '$1 == id { print $3; exit }'; }
no_control() { [ -z "$(handle_of "$1")" ]; }
has_control() { [ -n "$(handle_of "$1")" ]; }
click_tab() { click_tab_in "$PARAMS" 1002 "$1"; }

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
# The windows float (a docked window is no top-level window of its own),
# side by side: the clicks must reach the parameter window.
# Fractal Size is closed at start (its default placement opens it), so
# that the menu opens it.
for placement in "Parameters 820 40 1" "Size 20 620 0" "Options 420 620 0"; do
    read -r window x y open <<<"$placement"
    for value in "isAttached 0" "X $x" "Y $y" "isOpened $open"; do
        set_placement "$window" ${value% *} ${value#* }
    done
done
import_placements
expect_tables

step "the Startup with the Parameters, Fractal Size and Options windows"
open_startup
activate_frame
# The parameter window opens at start (its placement says it is open).
wait_for 10 opened "Parameters : Startup" || fail "no parameter window: $(probe zorder | head -5 | tr "\n" ";")"
open_from_menu w z "Fractal Size" "Windows > Fractal Size"
open_from_menu o o Options "Options > Options"
PARAMS=$(window_of "Parameters : Startup")
[ -n "$PARAMS" ] || fail "the parameter window went: $(probe zorder | head -5 | tr "\n" ";")"

step "the shown controls are the tables' rows"
check_windows parameters "Parameters : Startup" size "Fractal Size" options Options

step "a click on \"&Formula\" builds that page and deletes the \"&Area\" controls"
has_control 1054 || fail "no \"&X\" field on the \"&Area\" page"
click_tab 2
wait_for 10 no_control 1054 || fail "the \"&Area\" controls are still there"
check_windows formula "Parameters : Startup"

step "a click on \"&Area\" shows its page whole, not control by control"
read -r TX TY TW TH <<<"$(probe tab "$PARAMS" 1002 0)" || fail "no \"&Area\" tab"
within 10 probe at $((TX + TW / 2)) $((TY + TH / 2)) "$PARAMS" >/dev/null || true
# The probe looks every millisecond from about the click until the page
# has stood still for a second; nothing else talks to it meanwhile (the
# click's wait for the double-click time reads it before). The page shown
# before the click is read first: the watch may start after a fast
# machine has switched pages.
[ -n "$DOUBLE_CLICK" ] || DOUBLE_CLICK=$(probe doubleclick) || fail "the probe did not read the double-click time"
FORMULA_PAGE=$(probe page "$PARAMS" 1002) || fail "the \"&Formula\" page is not the one shown"
probe pagebuild "$PARAMS" 1002 "$FORMULA_PAGE" "$(ms 60)" >"$WORK/pagebuild" &
WATCH=$!
xdotool mousemove $((TX + TW / 2)) $((TY + TH / 2)) click 1
wait "$WATCH" || fail "the \"&Area\" page was never seen shown"
read -r -a SHOWN <"$WORK/pagebuild"
[ "${#SHOWN[@]}" = 1 ] || fail "the \"&Area\" page was seen with ${SHOWN[*]} controls as it was built"
step "the \"&Area\" page came with its ${SHOWN[0]} controls at once"
keep_screen area-page
wait_for 10 has_control 1054 || fail "the \"&Area\" page was not built again"

step "500 typed into \"&X\" shows 200"
read -r FX FY FW FH <<<"$(probe origin "$(handle_of 1054)")"
xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1
type_text "$(handle_of 1054)" 500 whole
xdotool key Return
wait_for 10 text_is 1054 200 || fail "\"&X\" shows \"$(text_of 1054)\" after 500"

close_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
