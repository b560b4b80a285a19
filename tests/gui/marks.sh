#!/usr/bin/env bash
# GUI test of the modified marks in Spiralix.exe, in a fresh Wine prefix
# under a virtual X display, with the small Mandelbrot "Startup"
# (tests/gui/fixtures/Spiralix.par): the toolbar's fractal list shows the
# Startup without a "*" right after the start, with one after a zoom, and
# without one again after File > Save Fractal into a new file through the
# real file requester; File > Load starts in the folder saved into (the bare
# file name finds the file) and opens the loaded Startup in a window of its
# own; File > Load of a small file whose one entry is a layered fractal of
# 1000 layers is refused with one box that says why, and the file stays;
# the folder keeps its change, so File > Exit asks.
# The list's entry is compared by its pixels. Every wait polls with a
# timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FACTOR=${SPIRALIX_TIMEOUT_FACTOR:-1}

# The fractal list of the toolbar (control 204) as drawn, into $1, once it
# holds still.
list_pixels() { probe pixels "$LIST" "$(windows_path "$1")" >/dev/null; }
capture_list() { steady "$1" list_pixels; }
# Waits until the list's entry looks like capture $1 ("same") or unlike it.
list_becomes() {
    for _ in $(seq $((40 * FACTOR))); do
        capture_list "$WORK/list-now.ppm" || return 1
        if cmp -s "$WORK/list-now.ppm" "$1"; then [ "$2" = same ] && return 0; else [ "$2" = other ] && return 0; fi
        sleep 0.5
    done
    return 1
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par

step "the Startup at 100 %"
open_startup
# A frame wide enough for both toolbar lists beside the docked windows.
probe size "$FRAME" 1270 900 >/dev/null
LIST=$(probe controls "$FRAME" | awk '$1 == 204 { print $3 }')
[ -n "$LIST" ] || fail "no fractal list in the toolbar"
capture_list "$WORK/unmarked.ppm" || fail "the fractal list could not be captured"

step "a zoom marks the Startup"
read -r CX CY CW CH <<<"$(probe origin "$CHILD")"
xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2)) click 4
list_becomes "$WORK/unmarked.ppm" other || fail "the fractal list shows no mark after a zoom (or had one at the start)"

step "File > Save Fractal into a new file takes the mark away"
probe command "$FRAME" 29106 >/dev/null || fail "the Save Fractal command could not be posted"
REQUESTER=$(probe window '#32770' "Please select a parameter file to save the fractal in..." $((15000 * FACTOR))) || fail "no Save Fractal requester"
# Keys go to the window under the pointer.
read -r RX RY _ _ <<<"$(probe rect "$REQUESTER")"
xdotool mousemove $((RX + 30)) $((RY + 10))
type_into_requester "$REQUESTER" "$(windows_path "$WORK/saved.par")"
wait_for 30 test -s "$WORK/saved.par" || fail "nothing saved"
grep -q "Startup" "$WORK/saved.par" || fail "the saved file holds no Startup"
list_becomes "$WORK/unmarked.ppm" same || fail "the fractal list still marks the saved Startup"

step "File > Load finds the saved file by its name and opens its Startup"
probe command "$FRAME" 29002 >/dev/null || fail "the Load command could not be posted"
REQUESTER=$(probe window '#32770' "Loading fractal data structures" $((15000 * FACTOR))) || fail "no Load requester"
read -r RX RY _ _ <<<"$(probe rect "$REQUESTER")"
xdotool mousemove $((RX + 30)) $((RY + 10))
type_into_requester "$REQUESTER" "saved.par"
probe gone "$REQUESTER" $((20000 * FACTOR)) >/dev/null || fail "the Load requester did not find saved.par where Save put it"
# The new window lies on top: the first Startup found is no longer the old one.
loaded_window() { [ "$(probe child Startup 100)" != "$CHILD" ]; }
within 30 loaded_window || fail "the loaded Startup opened no window"

step "File > Load of a layered fractal of 1000 layers is refused with one box"
# A small file (compressed bodies) whose one entry would take more memory
# than one opening may: its box gives the estimate, it is the only one,
# the program goes on and the file stays as it was. Natively such a file
# once took 1 GB, then showed one "not enough memory" box after another.
python3 "$ROOT/tools/layered_files.py" par escape 1000 "$WORK/layers.par" --compress
cp "$WORK/layers.par" "$WORK/layers.orig"
probe command "$FRAME" 29002 >/dev/null || fail "the Load command could not be posted"
REQUESTER=$(probe window '#32770' "Loading fractal data structures" $((15000 * FACTOR))) || fail "no Load requester"
read -r RX RY _ _ <<<"$(probe rect "$REQUESTER")"
xdotool mousemove $((RX + 30)) $((RY + 10))
type_into_requester "$REQUESTER" "$(windows_path "$WORK/layers.par")"
BOX=$(probe window '#32770' "Creating subtask" $((60000 * FACTOR))) || fail "no box refused the entry of 1000 layers"
TEXT=$(probe text "$BOX" 65535) || fail "the box has no text"
grep -q -E '^The fractal Layers with its 1000 layers needs about [0-9]+ MB of memory at [0-9]+ x [0-9]+ pixels, more than the [0-9]+ MB one fractal may take: it is not opened.$' <<<"$TEXT" ||
    fail "the box does not say why: $TEXT"
CUT=$(probe cut "$BOX") || fail "the box's texts could not be measured"
[ -z "$CUT" ] || fail "the box's text is cut off: $CUT"
probe screen "$(windows_path "$WORK/refused.ppm")" >/dev/null || true
probe answer "Creating subtask" 1 $((10000 * FACTOR)) >/dev/null || fail "the box could not be answered"
# The program has handled the answer once its frame takes a command
# again: File > Load shows its requester, and no second box came before.
probe command "$FRAME" 29002 >/dev/null || fail "the Load command could not be posted after the box"
REQUESTER=$(probe window '#32770' "Loading fractal data structures" $((30000 * FACTOR))) ||
    fail "the program took no command after the box"
if probe window '#32770' "Creating subtask" 100 >/dev/null; then fail "a second box followed the first"; fi
probe close "$REQUESTER" >/dev/null || fail "the Load requester could not be closed"
probe gone "$REQUESTER" $((20000 * FACTOR)) >/dev/null || fail "the Load requester stayed open"
cmp -s "$WORK/layers.par" "$WORK/layers.orig" || fail "the refused file was changed"

step "the folder keeps its change: File > Exit asks"
probe command "$FRAME" 29012 >/dev/null || fail "the Exit command could not be posted"
probe answer "Unsaved changes" 6 $((30000 * FACTOR)) >/dev/null || fail "File > Exit did not ask about the unsaved folder"
wait_program
step "passed"
