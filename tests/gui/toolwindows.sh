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

FAILURE_FILES="expected-* shown-*"
# The handle of the shown top-level window whose title starts with $1.
# What the tables give for a window (spxui layout's arguments) and what the
# running window shows; $1 names the pair of files.
tables() { wine "$BUILD/spxui.exe" layout "${@:2}" </dev/null 2>/dev/null | tr -d '\r' >"$WORK/expected-$1"; }
shown() { probe controls "$2" >"$WORK/shown-$1"; }
matches() { shown "$1" "$2" && python3 "$ROOT/tests/gui/controls_match.py" "$WORK/expected-$1" "$WORK/shown-$1" >"$WORK/faults-$1"; }
# The tables' layouts are asked for at once, before the program starts:
# one spxui start each, side by side, and none of their windows beside
# the program's.
expect_tables() {
    local pids=()
    tables parameters Parameters & pids+=($!)
    tables size "Fractal Size" & pids+=($!)
    tables options Options & pids+=($!)
    tables formula Parameters --page 2 & pids+=($!)
    wait "${pids[@]}"
}
check_window() {
    local name=$1 handle=$2
    shift 2
    grep -q '^min ' "$WORK/expected-$name" || fail "spxui layout $* printed no layout"
    wait_for 10 matches "$name" "$handle" ||
        fail "$name: $([ -f "$WORK/faults-$name" ] && head -5 "$WORK/faults-$name" | tr '\n' ';' ||
            echo "the probe read no window $handle")"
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
xdotool mousemove $((MX + MW - 60)) $((MY + MH - 60)) click 1
xdotool key alt+w
sleep 0.5
xdotool key z
wait_for 10 opened "Fractal Size" || fail "Windows > Fractal Size opened nothing"
xdotool mousemove $((MX + MW - 60)) $((MY + MH - 60)) click 1
xdotool key alt+o
sleep 0.5
xdotool key o
wait_for 10 opened "Options" || fail "Options > Options opened nothing"
PARAMS=$(window_of "Parameters : Startup")
[ -n "$PARAMS" ] || fail "the parameter window went: $(probe zorder | head -5 | tr "\n" ";")"

step "the shown controls are the tables' rows"
check_window parameters "$PARAMS" Parameters
check_window size "$(window_of "Fractal Size")" "Fractal Size"
check_window options "$(window_of "Options")" Options

step "a click on \"&Formula\" builds that page and deletes the \"&Area\" controls"
has_control 1054 || fail "no \"&X\" field on the \"&Area\" page"
click_tab 2
wait_for 10 no_control 1054 || fail "the \"&Area\" controls are still there"
check_window formula "$PARAMS" Parameters --page 2

step "500 typed into \"&X\" shows 200"
click_tab 0
wait_for 10 has_control 1054 || fail "the \"&Area\" page was not built again"
read -r FX FY FW FH <<<"$(probe origin "$(handle_of 1054)")"
xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1 key End shift+Home type 500
xdotool key Return
wait_for 10 text_is 1054 200 || fail "\"&X\" shows \"$(text_of 1054)\" after 500"

close_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
