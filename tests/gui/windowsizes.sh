#!/usr/bin/env bash
# GUI test of the tool windows' default sizes in Spiralix.exe, in a fresh
# Wine prefix under a virtual X display, with the escape-time "Startup" of
# tests/gui/fixtures: every tool window the menus open, floating at its
# default size, shows every page of its tab controls with no control
# reaching past the window's client area, or on a page that scrolls, past
# what scrolling brings into view (spxprobe outside), and no text, check
# box, button, group frame, drop-down box or row of tabs too narrow for
# its text (spxprobe cut). Faults are collected, and the test fails at the
# end with every window's faults and a picture of each faulty window.
# Every wait polls with a timeout.
# With the argument "types" it checks instead the parameter window of
# every fractal type (a new fractal of each) and the layered fractal's
# Layer Properties, floating; with "docked", the windows that dock,
# docked in a column of its default width (355 pixels), and the
# parameter windows of the types whose pages are wider there than the
# floating window (attractor, dynamic system) and Layer Properties. Each
# is a run apart, as one probe takes seconds under an emulator and all
# together take far longer than any; SPIRALIX_NEW_TYPES narrows any run.
# A window opened docked is scrolled into the dock pane's view by the
# program; a docked parameter window that has nothing to show (a layered
# fractal is current) stays in the stack rolled up and disabled.
set -euo pipefail
source "$(dirname "$0")/common.sh"
RUN=${1:-windows}
[ "$RUN" != windows ] && GUI_NAME=windowsizes_$RUN

FAILURE_FILES="*.ppm faults"
: >"$WORK/faults"
# The windows the menus open: menu command, the placement whose record
# says floating or docked, and the title the window shows (floating) or
# bears in the dock container.
WINDOWS="29251:Options:Options
29141:Size:Fractal Size
29142:Colorcycling:Colorcycling
29052:Comment:Comments
29063:Animation:Animations
29048:Transformation:3D Parameter
29139:Message:Messages
29287:Render Jobs:Render Jobs
29269:FormulaUpdate:Update Formulas
29220:Tip:Tip of the Day
29057:FormulaIFS:Formula Editor IFS
29058:FormulaLSystem:Formula Editor LSystem
29188:FractalTree:Fractal Tree
29129:PaletteEditor:Palette Editor
29243:Alphachannel:Alpha Channel
29192:Fractal Formulas:Fractal Formulas"
# New fractals of every type with parameter pages: their parameter
# windows (SPIRALIX_NEW_TYPES narrows the run to some, e.g.
# "29285:attractor"). The layered fractal, which has none, comes last.
# Docked, the parameter window keeps the column's width where floating it
# grows to its pages: only the types whose pages are wider than the
# column find faults of their own there.
if [ "$RUN" = docked ]; then
    NEW_TYPES=${SPIRALIX_NEW_TYPES:-"29285:attractor 29023:dynamic-system"}
else
    NEW_TYPES=${SPIRALIX_NEW_TYPES:-"29193:escape-time 29219:quaternion 29285:attractor 29020:plasma 29023:dynamic-system 29189:ifs 29190:lsystem"}
fi

# Polls until the command succeeds, at most $1 seconds of the clock
# (scaled): each poll here starts a probe, which takes seconds of its own
# under an emulator.
wait_until() {
    local end=$((SECONDS + $1 * SCALE))
    shift
    while :; do
        "$@" && return 0
        [ $SECONDS -ge $end ] && return 1
        sleep 0.2
    done
}

# The window holding a tool window's controls, whose title starts with
# $1: floating, a top-level window; docked, a tool window inside the frame
# (in FOUND). The probe waits for it at most $2 seconds (scaled; none
# without).
FOUND=""
find_window() {
    if [ "$MODE" = docked ]; then
        FOUND=$(probe inner "$FRAME" vuzaz_window "$1*" "$(ms "${2:-0}")")
    else
        FOUND=$(probe window - "$1*" "$(ms "${2:-0}")")
    fi
}

# Records what reaches past the window $2 or is cut in it ($1 names the
# window and page): a tab control and its page may lie up to five pixels
# past the client area, as the window grids place them to hide a frame
# tab's row of tabs and the borders. With SPIRALIX_SHOTS=DIR every
# window and page checked leaves its picture there, for a look at them all.
check() {
    local name=$1 window=$2 outside cut file cx cy cw ch
    file=${name//[^A-Za-z0-9]/_}.ppm
    if [ -n "${SPIRALIX_SHOTS:-}" ]; then
        mkdir -p "$SPIRALIX_SHOTS"
        probe pixels "$window" "$(windows_path "$SPIRALIX_SHOTS/$file")" >/dev/null || true
    fi
    read -r cx cy cw ch <<<"$(probe origin "$window")"
    outside=$(probe outside "$window")
    # Each program started costs time on a loaded machine: the filter runs
    # only on something to filter.
    [ -z "$outside" ] || outside=$(awk -v cx="$cx" -v cy="$cy" -v cw="$cw" -v ch="$ch" '
        ($2 == "SysTabControl32" || $2 == "vuzaz_scrollpane") && $3 >= cx - 5 && $4 >= cy - 5 &&
            $3 + $5 <= cx + cw + 5 && $4 + $6 <= cy + ch + 5 { next }
        { print }' <<<"$outside")
    cut=$(probe cut "$window")
    [ -z "$outside$cut" ] && return 0
    {
        echo "$name (client area $cx $cy $cw $ch):"
        [ -n "$outside" ] && echo "$outside" | sed 's/^/  outside: /'
        [ -n "$cut" ] && echo "$cut" | sed 's/^/  cut: /'
    } >>"$WORK/faults"
    probe pixels "$window" "$(windows_path "$WORK/$file")" >/dev/null || true
}

# The controls window $1 shows now (in SHOWN) differ from $2.
controls_changed() { SHOWN=$(probe controls "$1") && [ "$SHOWN" != "$2" ]; }
# The controls window $1 shows differ from $2, tab control $3 is shown
# again (it draws nothing while it builds a page) and they stay so: the
# page is whole, not caught half built or laid out.
page_settled() {
    controls_changed "$1" "$2" || return 1
    awk -v id="$3" '$1 == id && $2 == "SysTabControl32" { found = 1 } END { exit !found }' <<<"$SHOWN" || return 1
    local first=$SHOWN
    sleep 0.3
    SHOWN=$(probe controls "$1") && [ "$SHOWN" = "$first" ]
}
# Waits until window $1 shows page $3 of tab control $2 (clicked): the
# controls shown before were those in SHOWN.
page_shown() {
    local before=$SHOWN
    wait_until 10 page_settled "$1" "$before" "$2" || echo "$NAME: tab $2 page $3 shows nothing new" >>"$WORK/faults"
}

# Checks window $2 on every page of each of its tab controls with more
# than one page ($1 names it), the first page last shown again. What the
# wait for one page read is what the next click is measured against.
check_pages() {
    local window=$2 tab page back="" rect x y w h
    NAME=$1
    check "$NAME" "$window"
    SHOWN=$(probe controls "$window")
    for tab in $(awk '$2 == "SysTabControl32" && $1 != 32766 { print $1 }' <<<"$SHOWN"); do
        # The tab control before shows its first page again: a tab control
        # on that page is there once it does.
        [ -z "$back" ] || page_shown "$window" "$back" 0
        back=""
        page=1
        while rect=$(probe tab "$window" "$tab" "$page"); do
            read -r x y w h <<<"$rect"
            click_in "$window" $((x + w / 2)) $((y + h / 2))
            page_shown "$window" "$tab" "$page"
            check "$NAME, tab $tab page $page" "$window"
            page=$((page + 1))
        done
        if [ $page -gt 1 ]; then
            click_tab_in "$window" "$tab" 0
            back=$tab
        fi
    done
}

# Opens every window of the list by its menu command, checks it and closes
# it again.
check_windows() {
    local command placement title window
    while IFS=: read -r command placement title; do
        [ "$MODE" = docked ] && ! dockable "$placement" && continue
        probe command "$FRAME" "$command" >/dev/null || fail "the command $command could not be posted"
        find_window "$title" 20 || { echo "$title ($MODE): not opened by command $command" >>"$WORK/faults"; continue; }
        window=$FOUND
        check_pages "$title ($MODE)" "$window"
        probe command "$FRAME" "$command" >/dev/null || fail "the command $command could not be posted"
        probe hidden "$window" "$(ms 20)" >/dev/null || fail "$title stays open after its command"
    done <<<"$WINDOWS"
}

new_parameters() { find_window Parameter && [ "$(probe title "$FOUND")" != "$1" ]; }
# The shared parameter window shows nothing: floating, it is gone; docked,
# it never leaves the stack but is rolled up and disabled.
parameters_hidden() {
    local style
    if [ "$MODE" = docked ]; then
        find_window Parameter || return 0
        style=$(probe style "$FOUND" | awk '{ print $1 }') || return 1
        [ $((style & 0x08000000)) -ne 0 ]
    else
        ! find_window Parameter
    fi
}
# The parameter window of a new fractal of every type.
check_types() {
    local new command type before=""
    # The Startup's own window is no new fractal's.
    find_window Parameter && before=$(probe title "$FOUND")
    for new in $NEW_TYPES; do
        command=${new%%:*} type=${new#*:}
        probe command "$FRAME" "$command" >/dev/null || fail "the command $command could not be posted"
        # No size here depends on the picture: Calculation > Stop, queued
        # behind the command, ends the new fractal's calculation (640 x 480,
        # minutes for some types under an emulator) as soon as it starts,
        # which leaves the machine to the window and the probe.
        probe command "$FRAME" 29161 >/dev/null || fail "the command 29161 could not be posted"
        # The shared window takes the new fractal's name in its title.
        wait_until 30 new_parameters "$before" || { echo "$type ($MODE): no parameter window" >>"$WORK/faults"; continue; }
        before=$(probe title "$FOUND")
        check_pages "parameters of a new $type fractal ($MODE)" "$FOUND"
    done
    # A new layered fractal has no parameter pages: the shared window
    # hides when it becomes the current one, and its layers' properties
    # are what it shows.
    probe command "$FRAME" 29200 >/dev/null || fail "the command 29200 could not be posted"
    wait_until 30 parameters_hidden || echo "layered ($MODE): the parameter window stays open" >>"$WORK/faults"
    probe command "$FRAME" 29253 >/dev/null || fail "the command 29253 could not be posted"
    if find_window "Layer Properties" 20; then
        check_pages "Layer Properties ($MODE)" "$FOUND"
    else
        echo "Layer Properties ($MODE): not opened" >>"$WORK/faults"
    fi
}

DOCKABLE=""
dockable() { [[ " $DOCKABLE " == *" ${1// /_} "* ]]; }

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
# Every window starts closed; the parameter windows open with their fractal.
PLACEMENTS=$(echo "$WINDOWS" | cut -d: -f2; echo Parameters; echo LayerProps)
while read -r placement; do
    set_placement "$placement" isOpened 0
    set_placement "$placement" isAttached 0
done <<<"$PLACEMENTS"
set_placement Parameters isOpened 1
import_placements

if [ "$RUN" != docked ]; then
    step "floating windows at their default sizes ($RUN)"
    MODE=floating
    open_startup
    activate_frame
    if [ "$RUN" = windows ]; then
        check_windows
    else
        check_types
    fi
    close_program
    [ "$RC" = 0 ] || fail "exit code $RC"
    [ -s "$WORK/faults" ] && fail "controls past their window or cut:
$(cat "$WORK/faults")"
    step "passed"
    exit 0
fi

step "docked windows at their default places"
# The windows that dock are those whose default record docks them, and
# the parameter, Options, Tip and formula editor windows.
DOCKABLE="Parameters Transformation Animation Message Size Colorcycling FormulaUpdate LayerProps Render_Jobs Comment FormulaIFS FormulaLSystem Tip Options"
# Rolled up, a docked window shows only its caption: all are unrolled.
for placement in $DOCKABLE; do
    set_placement "${placement//_/ }" isAttached 1
    set_placement "${placement//_/ }" isMinimized 0
done
import_placements
MODE=docked
open_startup
activate_frame
check_windows
check_types
close_program
[ "$RC" = 0 ] || fail "exit code $RC"

if [ -s "$WORK/faults" ]; then
    fail "controls past their window or cut:
$(cat "$WORK/faults")"
fi
step "passed"
