# What the GUI scripts share: the build folder, a work folder, a Wine prefix
# copied from the made one tools/test.sh names (SPIRALIX_WINE_TEMPLATE; run
# by hand, one made once per build folder),
# an X display of their own (several GUI tests run at the same time, and
# windows of another program over ours would spoil every capture and
# click), starting and ending Spiralix.exe, watching it calculate and
# comparing the picture with a windowless render, and fail() and step().
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${SPIRALIX_BUILD:-$ROOT/build}
WORK=$(mktemp -d)
TEMPLATE="${SPIRALIX_WINE_TEMPLATE:-$BUILD/wine-template}"
export SPIRALIX_WINEPREFIX="$TEMPLATE"
source "$ROOT/tools/wine-env.sh"

XVFB_PID=""
WM_PID=""
PID=""
gui_cleanup() {
    [ -n "$PID" ] && kill "$PID" 2>/dev/null || true
    # A script that fails before the probe's helpers are defined has no
    # probe to stop.
    ! declare -F stop_probe >/dev/null || stop_probe
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    wine_finish_later "$WORK"
}
trap gui_cleanup EXIT
# A command that fails outside a check ends the script (set -e): it says
# which, instead of leaving the test without a word.
trap 'echo "$(basename "$0" .sh): FAIL: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR
# A script may set, before it sources this file, GUI_SCREEN (the screen as
# WIDTHxHEIGHTxDEPTH; depth 8 makes a palette screen) and GUI_FRAMEBUFFER=1
# (Xvfb keeps the screen in $WORK/Xvfb_screen0, an XWD file with the
# colormap it has installed: the colours shown, which a program reading its
# own screen back through Wine does not see on a palette screen).
XVFB_OPTIONS=(-screen 0 "${GUI_SCREEN:-1280x1024x24}")
[ "${GUI_FRAMEBUFFER:-0}" = 1 ] && XVFB_OPTIONS+=(-fbdir "$WORK")
source "$ROOT/tools/xdisplay.sh"
start_display "${XVFB_OPTIONS[@]}" ||
    { echo "$(basename "$0" .sh): FAIL: the virtual display did not start" >&2; exit 1; }
# A script may also set GUI_WINDOW_MANAGER=1: a window manager (openbox)
# then runs on the display, as on a user's desktop, where it and not Wine
# stacks and raises the program's top-level windows.
if [ "${GUI_WINDOW_MANAGER:-0}" = 1 ]; then
    start_window_manager "$WORK/openbox.log" ||
        { echo "$(basename "$0" .sh): FAIL: the window manager did not start" >&2; exit 1; }
fi

# The script's name: its lines begin with it, and a failure leaves what it
# keeps in $BUILD/gui-NAME-failure.
GUI_NAME=$(basename "$0" .sh)
# Each step line carries the seconds since the script started: where a
# test spends its time shows in its output.
step() { echo "$GUI_NAME: $* [${SECONDS} s]"; }
# A failed check ends the test: the line says what failed; a script's own
# failure_notes (when it defines one) is handed the failure folder first
# for what only it knows; then a picture of the screen (once the prefix
# of the test is ready) and the files of $WORK matching FAILURE_FILES
# (patterns: the script's captures) are kept there.
FAILURE_FILES=""
fail() {
    echo "$GUI_NAME: FAIL: $*" >&2
    local keep="$BUILD/gui-$GUI_NAME-failure" pattern patterns
    mkdir -p "$keep"
    if declare -F failure_notes >/dev/null; then
        failure_notes "$keep" || true
    fi
    if [ "${WINEPREFIX:-}" != "$TEMPLATE" ] && [ -f "${WINEPREFIX:-}/.spiralix-ready" ]; then
        probe screen "$(windows_path "$keep/screen.ppm")" >/dev/null 2>&1 || true
        # CI keeps only the output: the shown windows, and the program's
        # log where the script turned it on, go there.
        echo "$GUI_NAME: the shown windows, topmost first:" >&2
        probe zorder 2>/dev/null | sed "s/^/$GUI_NAME:   /" >&2 || true
        # What a message box shown then says (its text control is 65535).
        local box
        for box in $(probe zorder 2>/dev/null | awk '{ print $1 }'); do
            probe controls "$box" 2>/dev/null | awk '($1 == 65535 || $1 == -1) && $2 == "Static"' |
                sed "s/^[^\"]*/$GUI_NAME:   $box says: /" >&2 || true
        done
        find "$WINEPREFIX/drive_c/users" -maxdepth 5 -name spiralix.log -exec tail -n 40 {} \; 2>/dev/null |
            sed "s/^/$GUI_NAME: log: /" >&2 || true
    fi
    if [ -s "$WORK/program-stderr.txt" ]; then
        tail -n 40 "$WORK/program-stderr.txt" | sed "s/^/$GUI_NAME: stderr: /" >&2 || true
    fi
    read -ra patterns <<<"$FAILURE_FILES"
    for pattern in "${patterns[@]}"; do
        cp "$WORK"/$pattern "$keep/" 2>/dev/null || true
    done
    exit 1
}

# The scripts that run spxui read its lines from $WORK/out.txt.
SCALE=${SPIRALIX_TIMEOUT_FACTOR:-1}

# The program's lines so far (it writes CR LF).
output() { tr -d '\r' <"$WORK/out.txt"; }
# Waits (at most $2 tenths of a second, scaled) until the output has a line
# matching $1.
wait_line() {
    local tries=$(($2 * SCALE))
    for _ in $(seq "$tries"); do
        output | grep -q -E "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Tenths of a second to wait for n seconds' worth of work on this machine.
tenths() { echo $(($1 * 10 * ${SPIRALIX_TIMEOUT_FACTOR:-1})); }
# Polls until the command succeeds, at most $1 seconds (scaled) by the
# clock (within, below): a check that takes a picture and compares it
# costs seconds under an emulator, and counting tries made a 30 s wait last
# twenty minutes.
wait_for() { within "$@"; }

# Milliseconds for n seconds' worth of waiting on this machine (the
# probe's timeouts take milliseconds).
ms() { echo $(($1 * 1000 * ${SPIRALIX_TIMEOUT_FACTOR:-1})); }
# Polls until the command succeeds, for at most $1 seconds (scaled) by the
# clock: each probe takes seconds under an emulator, so counting tries
# would wait far longer than meant.
# By the microsecond clock, as wait_read does: SECONDS counts whole
# seconds, and a wait begun just before its tick would be a second short.
within() {
    local end=$((${EPOCHREALTIME/./} + $1 * ${SPIRALIX_TIMEOUT_FACTOR:-1} * 1000000))
    shift
    until "$@"; do
        [ "${EPOCHREALTIME/./}" -lt "$end" ] || return 1
        sleep 0.2
    done
}
# wait_read: a read after an input waits for what it should give
# (reads.sh).
source "$ROOT/tests/gui/reads.sh"
# The text of the tooltip shown now (none: fails).
shown_tip() {
    local tip
    tip=$(probe window tooltips_class32 - 100) && probe said "$tip"
}

# spxprobe's commands go to one probe that runs for the whole test (spxprobe
# serve, started by fresh_prefix in the test's prefix): each start of a
# Windows program costs about a second under an emulator. Its requests and
# answers pass through two pipes on descriptors 8 and 9, which subshells
# share: probes never run side by side. Without a live probe for the
# current prefix, a command runs in a probe of its own.
PROBE_PID=""
PROBE_PREFIX=""
start_probe() {
    stop_probe
    rm -f "$WORK/probe.in" "$WORK/probe.out"
    mkfifo "$WORK/probe.in" "$WORK/probe.out"
    wine "$BUILD/spxprobe.exe" serve <"$WORK/probe.in" >"$WORK/probe.out" 2>/dev/null &
    PROBE_PID=$!
    exec 8>"$WORK/probe.in" 9<"$WORK/probe.out"
    PROBE_PREFIX=$WINEPREFIX
}
# Closing its pipes ends the probe (or wine_finish does, with the prefix).
stop_probe() {
    [ -n "$PROBE_PID" ] || return 0
    exec 8>&- 9<&-
    PROBE_PID=""
}
probe() {
    if [ -n "$PROBE_PID" ] && [ "$PROBE_PREFIX" = "${WINEPREFIX:-}" ] && kill -0 "$PROBE_PID" 2>/dev/null; then
        local IFS=$'\x1f' line answer="" word words=()
        # One request is one line: a line break inside an argument (a
        # clipboard text of several lines) travels as 0x1C (CR) or 0x1D
        # (LF), which the probe turns back. An argument that holds one of
        # the protocol's own marks would be read as another request or
        # argument: it is refused.
        for word in "$@"; do
            if [[ $word == *[$'\x1c\x1d\x1e\x1f']* ]]; then
                echo "$GUI_NAME: probe $1: an argument holds a character 0x1C to 0x1F, which the probe's requests keep for themselves" >&2
                return 2
            fi
            word=${word//$'\r'/$'\x1c'}
            words+=("${word//$'\n'/$'\x1d'}")
        done
        printf '%s\n' "${words[*]}" >&8
        # The whole answer is read before any of it is written: a reader
        # that stops early (awk's exit, head) must not leave the rest in
        # the pipe for the next command. A command's last line may lack its
        # line break: the end mark then follows its text on the same line.
        while IFS= read -r -t "$PROBE_LIMIT" line <&9 || { probe_lost "$1"; return 1; }; do
            line=${line%$'\r'}
            if [[ $line == *$'\x1e'* ]]; then
                [ -z "${line%%$'\x1e'*}" ] || answer+="${line%%$'\x1e'*}"$'\n'
                printf '%s' "$answer"
                return "${line##*$'\x1e'}"
            fi
            answer+="$line"$'\n'
        done
    fi
    wine "$BUILD/spxprobe.exe" "$@" </dev/null 2>/dev/null | tr -d '\r'
}
# No command waits longer than its own timeout, the longest two minutes
# (scaled): a probe silent for PROBE_LIMIT seconds hangs, is ended, and
# the commands after it run in probes of their own.
PROBE_LIMIT=600
probe_lost() {
    echo "$GUI_NAME: the probe gave no answer to \"$1\" (it ended, or was silent for $PROBE_LIMIT s)" >&2
    kill "$PROBE_PID" 2>/dev/null || true
}
# The Windows name of the path $1 (drive Z: is the root): winepath would
# start a Windows program for it.
windows_path() {
    local path
    path=$(realpath -m -- "$1")
    printf 'Z:%s\n' "${path//\//\\}"
}
# A person presses a mouse button twice at one point only past the
# system's double-click time, or the second press is a double click (which
# starts no box, folds no margin twice...). Where i386 programs run
# natively a script's steps are quick enough to press again within that
# time, so every xdotool command of a script comes here: before its first
# press (click, mousedown) within the double-click rectangle around the
# script's last press, it waits out what is left of the double-click time,
# as the probe reads both from the system. A double click meant as one is
# one command (click --repeat 2). The press time noted is the end of its
# command: a later time only waits longer.
DOUBLE_CLICK=""
LAST_PRESS=""
xdotool() {
    local args=("$@") i press=-1
    for i in "${!args[@]}"; do
        case ${args[$i]} in
            # Text typed may hold any word: no press follows it here.
            type) break ;;
            click | mousedown) press=$i; break ;;
        esac
    done
    if [ "$press" -lt 0 ]; then
        command xdotool "$@"
        return
    fi
    [ "$press" -eq 0 ] || command xdotool "${args[@]:0:press}" || return
    local x y
    read -r x y <<<"$(command xdotool getmouselocation | sed -n 's/^x:\([0-9-]*\) y:\([0-9-]*\) .*/\1 \2/p')"
    past_double_click "$x" "$y"
    local rc=0
    command xdotool "${args[@]:press}" || rc=$?
    LAST_PRESS="$x $y $(date +%s%3N)"
    return $rc
}
# Sleeps out the double-click time of the last press when ($1, $2) lies
# within its rectangle.
past_double_click() {
    [ -n "$LAST_PRESS" ] || return 0
    if [ -z "$DOUBLE_CLICK" ]; then
        DOUBLE_CLICK=$(probe doubleclick) && [ -n "$DOUBLE_CLICK" ] ||
            fail "the probe did not read the double-click time"
    fi
    local ms width height x0 y0 t0 left
    read -r ms width height <<<"$DOUBLE_CLICK"
    read -r x0 y0 t0 <<<"$LAST_PRESS"
    [ $((2 * $1 - 2 * x0)) -le "$width" ] && [ $((2 * x0 - 2 * $1)) -le "$width" ] &&
        [ $((2 * $2 - 2 * y0)) -le "$height" ] && [ $((2 * y0 - 2 * $2)) -le "$height" ] || return 0
    # A margin for the message times Windows compares, taken from the
    # X server's events.
    left=$((t0 + ms + 100 - $(date +%s%3N)))
    [ "$left" -le 0 ] || sleep "$(awk -v l="$left" 'BEGIN { printf "%.3f", l / 1000 }')"
}

# The main frame $FRAME answers a sent message within a few seconds; a busy
# machine gets three tries, a hung frame answers none of them.
answers() { probe answers "$FRAME" "$(ms 5)" >/dev/null 2>&1; }
responsive() { answers || answers || answers || fail "the main window stopped answering $1"; }
registry() { wine reg "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# Settings go in and stored values come out through the test's probe
# (KEY as reg names it, HKCU\...): every "wine reg" is a program start,
# a second under an emulator. set_value KEY NAME dword|sz VALUE;
# stored_value KEY NAME prints a number in decimal, fails when missing.
set_value() { probe setvalue "$@" >/dev/null || fail "$1 $2 could not be set to $4"; }
stored_value() { probe value "$1" "$2"; }
# Placement values ($1 window, $2 value name, $3 number) are gathered and
# written at once by import_placements.
set_placement() {
    printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$WORK/placements"
}
import_placements() {
    local window name number
    while IFS=$'\t' read -r window name number; do
        set_value "HKCU\\Software\\Spiralix\\4.0\\Windows\\$window" "$name" dword "$number"
    done <"$WORK/placements"
    rm -f "$WORK/placements"
}
# The handle of the control with id $2 shown in window $1 (empty: none).
control() { probe controls "$1" | awk -v id="$2" '$1 == id { print $3; exit }'; }
control_shown() { [ -n "$(control "$1" "$2")" ]; }
no_control() { ! control_shown "$1" "$2"; }
# Clicks screen point ($2, $3) once a click there reaches window $1 (or a
# window inside it): a window just raised over it, or one still being
# placed, would take the click. After 10 s (scaled) it clicks anyway, and
# what the click should have done tells.
click_in() {
    within 10 probe at "$2" "$3" "$1" >/dev/null || true
    xdotool mousemove "$2" "$3" click 1
}
# Clicks the control with id $2 in window $1, $3 pixels from its left edge
# (default: its middle).
click_control() {
    local x y w h
    read -r x y w h <<<"$(probe origin "$(control "$1" "$2")")" || fail "no control $2"
    click_in "$1" $((x + ${3:-w / 2})) $((y + h / 2))
}
# Whether windows $1 and $2 show the same picture in their client areas.
same_picture() {
    probe pixels "$1" "$(windows_path "$WORK/source.ppm")" >/dev/null &&
        probe pixels "$2" "$(windows_path "$WORK/copy.ppm")" >/dev/null &&
        cmp -s "$WORK/source.ppm" "$WORK/copy.ppm"
}
# The handle of the shown top-level window whose title starts with $1.
window_of() { probe zorder | awk -v t="$1" 'index(substr($0, index($0, " ") + 1), t) == 1 { print $1; exit }'; }
opened() { [ -n "$(window_of "$1")" ]; }
# The shown top-level window holding a control with id $1 (in FOUND).
window_with() {
    local handle
    for handle in $(probe zorder | awk '{ print $1 }'); do
        control_shown "$handle" "$1" && { FOUND=$handle; return 0; }
    done
    return 1
}
# The top-level window a click at the middle of window $1 would reach.
in_front_at_middle() {
    local x y w h
    read -r x y w h <<<"$(probe origin "$1")" || return 1
    probe at $((x + w / 2)) $((y + h / 2)) | cut -d' ' -f1
}
in_front() { [ "$(in_front_at_middle "$1")" = "$1" ]; }

# Clicks tab $3 of the tab control with id $2 inside window $1.
click_tab_in() {
    local x y w h
    read -r x y w h <<<"$(probe tab "$1" "$2" "$3")" || fail "no tab $3 of $2"
    click_in "$1" $((x + w / 2)) $((y + h / 2))
}
# With SPIRALIX_SHOTS=DIR the whole screen is kept as DIR/$1.ppm, for a
# person to look at (no check reads it).
keep_screen() {
    [ -n "${SPIRALIX_SHOTS:-}" ] || return 0
    mkdir -p "$SPIRALIX_SHOTS"
    probe screen "$(windows_path "$SPIRALIX_SHOTS/$1.ppm")" >/dev/null || true
}
# OK in the save requester $1 (titled $2) for a file the program read with
# errors: Yes to the requester's question whether to replace the file,
# then the error box that refuses to write over it (kept as screenshot
# $3; its text holds $4, by default "so the file is not written over"),
# answered.
save_over_partly_read_file_refused() {
    local box text words=${4:-so the file is not written over}
    SAVE_REQUESTER=$1 SAVE_TITLE=$2
    probe click "$1" 1 >/dev/null || fail "no OK button"
    within 20 replace_asked || fail "replacing the file was not asked about"
    probe click "$CONFIRM" 6 >/dev/null || fail "no Yes button"
    box=$(probe window '#32770' Error "$(ms 20)") || fail "no box refused the save"
    keep_screen "$3"
    text=$(probe text "$box" 65535) || text=""
    grep -q -F "$words" <<<"$text" || fail "the box says: $text"
    probe answer Error 1 "$(ms 20)" >/dev/null || fail "the box could not be answered"
}
# The save requester $SAVE_REQUESTER asks whether to replace the file, in
# a box of its title $SAVE_TITLE whose Yes is shown (its handle in
# CONFIRM).
replace_asked() {
    CONFIRM=$(probe zorder | awk -v r="$SAVE_REQUESTER" -v t="$SAVE_TITLE" \
        '$1 != r && substr($0, index($0, " ") + 1) == t { print $1; exit }')
    [ -n "$CONFIRM" ] && control_shown "$CONFIRM" 6
}
# Types the path $2 into the file requester $1 once its file name field
# (1148) has the focus, and presses Enter.
type_into_requester() {
    wait_read "the focused control of the file requester" 1148 probe focus "$1"
    type_text "$(control "$1" 1148)" "$2" whole
    xdotool key Return
}

# Typing. On a loaded machine the X server now and then doubles or drops
# a key of "xdotool type" ("Bbb_Addded" for "Bbb_Added"): every script
# types text through type_text, which reads what arrived and types it
# again until it is right.
#
# type_text CONTROL TEXT [whole] types TEXT into the control with the
# handle CONTROL, which has the keyboard focus. With "whole" the field's
# line is selected first (End, Shift+Home) and must then read TEXT;
# otherwise TEXT goes in at the caret and the control must read as
# before with TEXT put in at one place. What arrived wrong is taken back
# once it holds still (the line selected again, or one BackSpace per
# character that came) and typed again, each time said in the output;
# after three tries the test fails with what the control reads.
type_text() {
    local control=$1 text=$2 mode=${3:-insert} before="" now="" added try
    [ -n "$control" ] || fail "no control to type \"$text\" into"
    if [ "$mode" != whole ]; then
        read_text "$control" || fail "the text of control $control could not be read"
        before=$TEXT
    fi
    for try in 1 2 3; do
        [ "$mode" != whole ] || xdotool key End shift+Home
        xdotool type --delay 30 "$text"
        within 10 typed_in "$control" "$text" "$mode" "$before" && return 0
        text_at_rest "$control"
        now=$TEXT
        arrived_as "$now" "$text" "$mode" "$before" && return 0
        step "typed \"$text\" (try $try), \"$(changed_part "$before" "$now")\" arrived: taken back and typed again"
        if [ "$mode" != whole ]; then
            added=$((${#now} - ${#before}))
            [ "$added" -le 0 ] || xdotool key --repeat "$added" BackSpace
            within 10 reads "$control" "$before" ||
                fail "the wrong \"$text\" could not be taken back: \"$(changed_part "$before" "$TEXT")\" is left"
        fi
    done
    fail "\"$text\" typed three times never arrived whole: \"$(changed_part "$before" "$now")\" came"
}
# The text of control $1 into TEXT, line breaks at its end kept (a
# command substitution drops them).
read_text() {
    local text
    text=$(probe said "$1" && echo .) || return 1
    text=${text%.}
    TEXT=${text%$'\n'}
}
reads() { read_text "$1" && [ "$TEXT" = "$2" ]; }
# Whether control $1 reads what type_text's $2 $3 $4 should give.
typed_in() { read_text "$1" && arrived_as "$TEXT" "$2" "$3" "$4"; }
# Whether the text $1 is $2 (mode $3 whole) or the text $4 with $2 put in
# at one place.
arrived_as() {
    local now=$1 text=$2 before=$4 i
    if [ "$3" = whole ]; then
        [ "$now" = "$text" ]
        return
    fi
    [ $((${#now} - ${#before})) -eq ${#text} ] || return 1
    for ((i = 0; i <= ${#before}; i++)); do
        [ "${now:i:${#text}}" = "$text" ] && [ "${now:i+${#text}}" = "${before:i}" ] && return 0
        [ "${now:i:1}" = "${before:i:1}" ] || return 1
    done
    return 1
}
# What the text $2 holds in place of the text $1: $2 without the start and
# end the two share.
changed_part() {
    local before=$1 now=$2 start=0 end=0
    while [ "$start" -lt "${#before}" ] && [ "$start" -lt "${#now}" ] &&
        [ "${before:start:1}" = "${now:start:1}" ]; do
        start=$((start + 1))
    done
    while [ $((end + start)) -lt "${#before}" ] && [ $((end + start)) -lt "${#now}" ] &&
        [ "${before:${#before}-end-1:1}" = "${now:${#now}-end-1:1}" ]; do
        end=$((end + 1))
    done
    printf '%s' "${now:start:${#now}-start-end}"
}
# The text of control $1 into TEXT once two reads half a second apart
# agree: keys still on their way would land after what takes it back.
text_at_rest() {
    local last
    read_text "$1"
    last=$TEXT
    for _ in $(seq $((20 * SCALE))); do
        sleep 0.5
        read_text "$1"
        [ "$TEXT" = "$last" ] && return 0
        last=$TEXT
    done
}
# type_in_tree WINDOW ID TEXT ITEM types TEXT into the tree view ID of
# WINDOW (it has the focus), whose search by typed letters must then have
# selected the item ITEM. A tree starts a new search after a pause in
# typing (Wine's: 450 ms): before a second try a second passes.
type_in_tree() {
    local try selected
    for try in 1 2 3; do
        xdotool type --delay 50 "$3"
        within 10 tree_selected_is "$1" "$2" "$4" && return 0
        selected=$(tree_selected "$1" "$2")
        step "typed \"$3\" (try $try), the tree selected \"$selected\", not \"$4\": typed again"
        sleep 1
    done
    fail "\"$3\" typed three times never selected \"$4\" in tree $2 (it selected \"$selected\")"
}
tree_selected() { probe tree "$1" "$2" | awk -F '\t' '$4 == "selected" { print $2; exit }'; }
tree_selected_is() { [ "$(tree_selected "$1" "$2")" = "$3" ]; }
# Runs "$@ $out" until two of its captures in a row agree (at most 10 s,
# scaled); the last one is left in $out (the first argument).
steady() {
    local out=$1
    shift
    rm -f "$out.previous"
    for _ in $(seq $((20 * ${SPIRALIX_TIMEOUT_FACTOR:-1}))); do
        if "$@" "$out"; then
            [ -f "$out.previous" ] && cmp -s "$out" "$out.previous" && return 0
            cp "$out" "$out.previous"
        fi
        sleep 0.5
    done
    return 1
}

# A fresh copy of the made prefix (made first when there is none; wineboot
# takes a minute under the emulator) becomes WINEPREFIX. "fresh_prefix
# installed" copies instead the prefix after the program's first start
# (installed_template), for a test whose install_fixture would start it
# for nothing else.
fresh_prefix() {
    ready_template
    local source=$TEMPLATE
    if [ "${1:-}" = installed ]; then
        installed_template
        source=$INSTALLED
    fi
    wine_copy "$source" "$WORK/prefix"
    export WINEPREFIX="$WORK/prefix"
    start_session
}

# The test's windows mode: under a window manager the program's windows are
# handed to it, as on a user's desktop (the tests keep them unmanaged
# otherwise: tools/wine-env.sh). GUI_MANAGED=1 hands them over with no
# manager running: Wine then follows moves of their X windows made by
# another client (xdotool), and undoes a maximise that no manager
# confirms, at the price of a wait of up to two seconds each time a window
# is hidden.
windows_mode() {
    if [ "${GUI_WINDOW_MANAGER:-0}" = 1 ] || [ "${GUI_MANAGED:-0}" = 1 ]; then
        echo managed
    else
        echo unmanaged
    fi
}

# Starts the session of WINEPREFIX for the test and its probe.
start_session() {
    wine_prepare "$(windows_mode)"
    start_probe
    # The Tip of the Day window opens centred at start and would take the
    # clicks meant for the frame; a test that wants it opens it. (A prefix
    # after a first start has it so already.)
    if [ ! -f "$WINEPREFIX/.spiralix-installed" ]; then
        set_value "HKCU\\Software\\Spiralix\\4.0\\Windows\\Tip" isOpened dword 0
    fi
}

# The made prefix, made here when no run of tools/test.sh made it.
ready_template() {
    if [ ! -f "$TEMPLATE/.spiralix-ready" ]; then
        wine_prepare unmanaged
        wine_finish
    fi
}

# INSTALLED: the made prefix after the program's first start and its close
# (the data folder installed, the first settings written), as each test's
# install_fixture made it for itself. It is made once per template, windows
# mode, window manager and screen, by the first test that asks while the
# others wait for it.
installed_template() {
    INSTALLED="$TEMPLATE-installed-$(windows_mode)-${GUI_WINDOW_MANAGER:-0}-${GUI_SCREEN:-default}"
    local lock
    exec {lock}>"$INSTALLED.lock"
    flock "$lock"
    if [ ! -f "$INSTALLED/.spiralix-installed" ]; then
        (
            wine_copy "$TEMPLATE" "$INSTALLED.new"
            export WINEPREFIX="$INSTALLED.new"
            start_session
            first_start
            stop_probe
            wine_finish
            wineserver -w 2>/dev/null || true
        ) || fail "the prefix after a first start could not be made"
        touch "$INSTALLED.new/.spiralix-installed"
        rm -rf "$INSTALLED"
        mv "$INSTALLED.new" "$INSTALLED"
    fi
    flock -u "$lock"
    exec {lock}>&-
}

# The program's first start: it installs the data folder; then it is closed.
first_start() {
    start_program
    FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 60)") || fail "no main window"
    close_program
}

start_program() {
    # What Wine says of the program (an unhandled fault's backtrace) goes
    # to the failure's output.
    wine "$BUILD/Spiralix.exe" </dev/null >/dev/null 2>>"$WORK/program-stderr.txt" &
    PID=$!
}
# Starts the program (unless a script started it already) and waits for
# its main window FRAME and the fractal window CHILD of the fixture's
# "Startup" calculated to 100 %.
open_startup() {
    [ -n "$PID" ] || start_program
    FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 60)") || fail "no main window"
    CHILD=$(probe child Startup 60000) || fail "no fractal window \"Startup\""
    wait_for 60 startup_done || fail "no calculated Startup (title \"$(probe title "$CHILD")\")"
    frame_placed
}
startup_done() { [ "$(probe title "$CHILD")" = "Startup (100%)" ]; }
# Wine learns where the X server put a window (a window manager, or with
# the windows handed to none the size the X window kept when the frame was
# maximised) only when the program's thread next reads its X events. The
# start-up keeps that thread busy for seconds after the frame shows (a
# hidden window makes it wait two for a window manager), and the Startup
# can be calculated before: until then the frame's and the MDI area's
# rectangles are not what the screen shows, and a point taken from them
# can lie outside the program's X window, where a click and the keys
# typed under the pointer reach nothing. The frame then lays out its
# contents at the new size, the docked windows first and the MDI area
# after them: it is placed once its MDI area lies within the X window
# that shows it.
mdi_in_x_window() {
    local id x y w h mx my mw mh
    id=$(probe xwindow "$FRAME") || return 1
    read -r x y w h <<<"$(xwininfo -id "$id" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } /Map State: IsViewable/ { viewable = 1 }
        END { if (viewable) print x, y, w, h }')"
    read -r mx my mw mh <<<"$(probe origin "$(probe mdiclient "$FRAME")")"
    [ -n "$h" ] && [ -n "$mh" ] && [ "$mx" -ge "$x" ] && [ "$my" -ge "$y" ] &&
        [ $((mx + mw)) -le $((x + w)) ] && [ $((my + mh)) -le $((y + h)) ]
}
frame_placed() {
    within 30 mdi_in_x_window ||
        fail "the MDI area ($(probe origin "$(probe mdiclient "$FRAME")")) does not lie within the main window's X window"
}
# Keys go to the window under the pointer: a click on an empty place near
# the bottom right of the MDI area (MX MY MW MH) makes the frame the active
# window there.
activate_frame() {
    frame_placed
    MDI=$(probe mdiclient "$FRAME") || fail "no MDI area"
    read -r MX MY MW MH <<<"$(probe origin "$MDI")"
    xdotool mousemove $((MX + MW - 60)) $((MY + MH - 60)) click 1
    # Keys typed before the click has made the frame the foreground window
    # go nowhere.
    within 20 frame_in_front || fail "a click into the MDI area did not bring the main window to the front"
}
foreground_is() { [ "$(probe foreground)" = "$1" ]; }
frame_in_front() { foreground_is "$FRAME"; }
# Waits (at most 90 s, times SPIRALIX_TIMEOUT_FACTOR under the emulator)
# for the program to end; its exit code goes to RC.
# A caller that waited already hands its deadline ($SECONDS) in $1.
wait_program() {
    local end=${1:-$((SECONDS + 90 * ${SPIRALIX_TIMEOUT_FACTOR:-1}))}
    while kill -0 "$PID" 2>/dev/null; do
        # fail() shows the windows first; the clean-up ends the program.
        [ $SECONDS -ge $end ] && fail "the program did not end"
        sleep 0.1
    done
    RC=0; wait "$PID" || RC=$?
    PID=""
}
# Posts WM_CLOSE to the main frame $FRAME, answers "Unsaved changes" with
# Yes when it is asked, and waits for the end of the program's process (a
# "start /wait" may come back before it). RC is what the program returned,
# as Windows reports it: on a loaded machine the Unix process that carried
# a program which had already returned was seen killed (status 137).
close_program() {
    local end=$((SECONDS + 90 * ${SPIRALIX_TIMEOUT_FACTOR:-1})) program code
    program=$(probe process "$FRAME") || fail "no process behind the main window"
    probe close "$FRAME" >/dev/null || fail "WM_CLOSE could not be posted"
    # The question comes, if at all, before the program ends: it is looked
    # for only while the program runs, for as long as the program is given
    # to end (a busy machine may delay it).
    while kill -0 "$PID" 2>/dev/null && [ $SECONDS -lt $end ]; do
        probe answer "Unsaved changes" 6 500 >/dev/null && break
    done
    wait_program "$end"
    code=$(probe ended "$program" "$(ms 60)") || fail "the program did not end"
    [ -n "$code" ] && RC=$code
    return 0
}

# The first start installs the data folder (already done in a prefix that
# fresh_prefix installed copied); then the fixture parameter file $1
# (tests/gui/fixtures) replaces the shipped one, so its "Startup" opens at
# the next start. DATA is the data folder.
install_fixture() {
    [ -f "$WINEPREFIX/.spiralix-installed" ] || first_start
    DATA=$(find "$WINEPREFIX/drive_c/users" -maxdepth 4 -type d -name "Spiralix 4.0" | head -1)
    [ -n "$DATA" ] || fail "no data folder"
    cp "$ROOT/tests/gui/fixtures/$1" "$DATA/Fractals/Spiralix.par"
}

# The calculation time the status bar shows for the current fractal.
elapsed() { probe status "$FRAME" | sed -n 's/^1: Elapsed: //p'; }
# The Parameters window of fractal $1 (default: the Startup) in PARM: it
# floats or is docked in the main frame, its caption naming the current
# fractal.
parameters() {
    local title="Parameters : ${1:-Startup}"
    PARM=$(probe window - "$title" 100) || PARM=$(probe inner "$FRAME" vuzaz_window "$title" 100)
}

# The Edit menu opened from the keyboard: its popup's capture in $1.ppm,
# its width in pixels in MENU_WIDTH; Escape closes it again. Wine keeps a
# menu's texts in the program's process: an undo step's label shows as
# the menu growing by its text.
edit_menu() {
    activate_frame
    xdotool key alt+e
    local popup
    popup=$(probe window "#32768" - "$(ms 10)") || fail "the Edit menu did not open"
    probe pixels "$popup" "$(windows_path "$WORK/$1.ppm")" >/dev/null || fail "no capture of the Edit menu"
    read -r _ _ MENU_WIDTH _ <<<"$(probe origin "$popup")"
    xdotool key Escape
    probe gone "$popup" "$(ms 10)" >/dev/null || fail "the Edit menu stayed open"
}

# Ctrl+F in the formula editor that has the focus; the Find question's
# field (9997) gets $1 typed over the text it offers, and Enter.
find_typed() {
    local question
    xdotool key ctrl+f
    wait_for 20 opened Find || fail "Ctrl+F asked nothing"
    question=$(window_of Find)
    wait_for 20 eval '[ "$(probe focus "$question")" = 9997 ]' || fail "the Find field has no focus"
    type_text "$(control "$question" 9997)" "$1" whole
    xdotool key Return
    probe gone "$question" 20000 >/dev/null || fail "the Find question stayed open"
}

# Starts the program on the installed fixture and watches its "Startup"
# window CHILD calculate, capturing it every quarter second (at most $1
# captures, times SPIRALIX_TIMEOUT_FACTOR, in $WORK/shot0.ppm and
# shot1.ppm). While the script's final_title TITLE says no, each capture
# goes to its seen_calculating TITLE SHOT; once it says yes, the first
# capture of a steady picture is FINAL. Without one the test fails; TITLE
# is the last title read. With "render" as $2 the windowless render starts
# once the main window is there (start_windowless_render): beside the
# calculation, not beside the program's start, which it would slow.
watch_startup() {
    local i shot previous="" since=$SECONDS
    start_program
    FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 60)") || fail "no main window"
    [ "${2:-}" != render ] || start_windowless_render
    CHILD=$(probe child Startup 60000) || fail "no fractal window \"Startup\""
    FINAL=""
    for i in $(seq $(($1 * SCALE))); do
        TITLE=$(probe title "$CHILD") || fail "the Startup window is gone"
        shot="$WORK/shot$((i % 2)).ppm"
        probe pixels "$CHILD" "$(windows_path "$shot")" >/dev/null || { sleep 0.25; continue; }
        if ! final_title "$TITLE"; then
            seen_calculating "$TITLE" "$shot"
            since=$SECONDS
        elif [ -n "$previous" ] && cmp -s "$shot" "$previous"; then
            if steady_since "$since"; then
                FINAL=$shot
                return 0
            fi
        else
            since=$SECONDS
        fi
        previous=$shot
        sleep 0.25
    done
    fail "no steady picture with the title at 100 % (title \"$TITLE\")"
}

# The fixture's background as "R G B": pictures.py facts counts a pixel
# as drawn when it stands out from it.
FIXTURE_BACKGROUND="0 0 0"
# Facts of capture $1 on that background (tests/gui/pictures.py facts:
# corner colour, share drawn, number of colours).
facts() { python3 "$ROOT/tests/gui/pictures.py" facts "$1" $FIXTURE_BACKGROUND; }
# Renders the installed fixture's Startup without a window (spxcalc) into
# $WORK/render.bgr, with the formulas of the data folder as the program
# finds them.
windowless_render() {
    wine "$BUILD/spxcalc.exe" render "$(windows_path "$DATA/Fractals/Spiralix.par")" --entry Startup \
        --path "$(windows_path "$DATA/Formulas/Compiler")" \
        --dump-bgr "$(windows_path "$WORK/render.bgr")" </dev/null >/dev/null 2>&1
}
# The windowless render costs as much as the window's own calculation: a
# script may start it beside the program's (start_windowless_render, once
# the fixture is installed) and expect_windowless_render waits for it. (It
# runs without fail, which would talk to the probe the script talks to.)
RENDER_PID=""
start_windowless_render() {
    windowless_render &
    RENDER_PID=$!
}
# Fails unless at least the share $2 of the pixels of capture $1 lie
# within $3 of that render on every channel.
expect_windowless_render() {
    local alike
    if [ -n "$RENDER_PID" ]; then
        wait "$RENDER_PID" || fail "spxcalc render failed"
        RENDER_PID=""
    else
        windowless_render || fail "spxcalc render failed"
    fi
    alike=$(python3 "$ROOT/tests/gui/pictures.py" facts "$1" $FIXTURE_BACKGROUND "$WORK/render.bgr" "$3" |
        sed -n 's/.* alike //p')
    awk -v s="$alike" -v least="$2" 'BEGIN { exit !(s >= least) }' ||
        fail "only $alike of the pixels match the windowless render"
}

# A picture is steady once its captures have stayed equal for
# STEADY_SECONDS since $1 (the time of its last change, in SECONDS): a
# calculation can pause for longer than the moment between two captures,
# the longer the slower the machine.
STEADY_SECONDS=$((2 * SCALE))
steady_since() { [ $((SECONDS - $1)) -ge "$STEADY_SECONDS" ]; }

# Polls (at most $2 half-seconds) until the title of the fractal window
# $CHILD is "$1 (100%)" and its client area shows a steady picture that
# differs from the capture $3 (none: any); the capture is left in $4.
wait_picture() {
    local title=$1 tries=$2 other=$3 out=$4 previous="$WORK/previous.ppm" since=$SECONDS
    rm -f "$previous"
    for _ in $(seq "$tries"); do
        if [ "$(probe title "$CHILD")" = "$title (100%)" ] && probe pixels "$CHILD" "$(windows_path "$out")" >/dev/null; then
            if [ -f "$previous" ] && cmp -s "$out" "$previous" && { [ -z "$other" ] || ! cmp -s "$out" "$other"; }; then
                steady_since "$since" && return 0
            else
                since=$SECONDS
            fi
            cp "$out" "$previous"
        else
            since=$SECONDS
        fi
        sleep 0.5
    done
    return 1
}
