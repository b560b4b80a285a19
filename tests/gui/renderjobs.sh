#!/usr/bin/env bash
# GUI test of the render jobs in Spiralix.exe, in a fresh Wine prefix under
# a virtual X display with the small Mandelbrot "Startup"
# (tests/gui/fixtures/Spiralix.par): "Add a Render Job" in the Render Jobs
# window opens the Render Job window on the current project; a large size
# and deep anti-aliasing keep the job busy; Add lists the job in the Render
# Jobs window, and "Delete a Render Job" takes it out again. Then a
# parameter file chosen with the "&File" source lists its entries, one of
# them with an indented name line (tests/gui/fixtures/Indented.par), and
# Add makes a job of each. Every wait polls with a timeout
# (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

jobs_window() {
    JOBS=$(probe window - "Render Jobs" 100) || JOBS=$(probe inner "$FRAME" vuzaz_window "Render Jobs" 100)
}
listed() { probe list "Render Jobs" 100 | grep -qx "$1"; }
unlisted() { ! probe list "Render Jobs" 100 | grep -q .; }
# The control with id $2 in window $1 is shown and not greyed (WS_DISABLED).
enabled() {
    local style
    style=$(probe style "$(control "$1" "$2")" | awk '{ print $1 }') && [ -n "$style" ] && (((style & 0x08000000) == 0))
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
open_startup
activate_frame
wait_for 10 jobs_window || fail "no Render Jobs window"
unlisted || fail "a new prefix lists render jobs"

step "Add a Render Job opens the Render Job window on the project"
probe click "$JOBS" 2702 >/dev/null || fail "no \"Add a Render Job\" button"
SETUP=$(probe window - "Render Job" $((10000 * SCALE))) || fail "no Render Job window"
probe controls "$SETUP" | awk '$1 == 2507 && NF >= 4 { found = 1 } END { exit !found }' ||
    fail "the Render Job window names no destination"
probe pick "$SETUP" 2511 6 >/dev/null || fail "no width list"
probe pick "$SETUP" 2512 6 >/dev/null || fail "no height list"
probe pick "$SETUP" 2516 2 >/dev/null || fail "no anti-aliasing list"

step "Add lists the job; Delete takes it out"
probe click "$SETUP" 2520 >/dev/null || fail "no Add button"
wait_for 10 listed Startup || fail "the Render Jobs list does not show Startup"
probe gone "$SETUP" $((10000 * SCALE)) >/dev/null || fail "the Render Job window stayed open"
probe click "$JOBS" 2703 >/dev/null || fail "no \"Delete a Render Job\" button"
wait_for 10 unlisted || fail "the deleted job is still listed"

step "Render File: every entry of the file is listed and gets its job, the indented one too"
cp "$ROOT/tests/gui/fixtures/Indented.par" "$WORK/Indented.par"
probe click "$JOBS" 2702 >/dev/null || fail "no \"Add a Render Job\" button"
SETUP=$(probe window - "Render Job" $((10000 * SCALE))) || fail "no Render Job window"
click_control "$SETUP" 2521
wait_for 10 enabled "$SETUP" 2504 || fail "the \"&File\" source leaves the file's Browse button greyed"
click_control "$SETUP" 2504
REQUESTER=$(probe window '#32770' "Render Jobs - choose a parameter file..." "$(ms 30)") || fail "no file requester"
type_into_requester "$REQUESTER" "$(windows_path "$WORK/Indented.par")"
probe gone "$REQUESTER" "$(ms 20)" >/dev/null || fail "the file requester stayed open"
entries() { probe list "Render Job" 100 | tr '\n' ' '; }
wait_for 10 eval '[ "$(entries)" = "First Indented Second " ]' || fail "the Render Job window lists \"$(entries)\""
probe click "$SETUP" 2520 >/dev/null || fail "no Add button"
jobs() { probe list "Render Jobs" 100 | tr '\n' ' '; }
wait_for 10 eval '[ "$(jobs)" = "First Indented Second " ]' || fail "the Render Jobs window lists \"$(jobs)\""
close_program
step "passed"
