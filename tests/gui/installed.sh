#!/usr/bin/env bash
# Makes, side by side and before the GUI scripts start, the prefixes after
# the program's first start that they copy (installed_template in
# common.sh): one for each windows mode, window manager and screen the
# scripts ask for. Made by the first script that wants one, the others of
# its kind waited for it, each holding its share of the machine. A script
# that asks for a kind not listed here still makes its own.
set -euo pipefail
source "$(dirname "$0")/common.sh"
KINDS=("" "GUI_SCREEN=640x480x24" "GUI_WINDOW_MANAGER=1" "GUI_MANAGED=1")

step "the made prefix"
ready_template
step "a first start of the program for each kind of script, side by side"
pids=()
for kind in "${KINDS[@]}"; do
    # Each in a shell of its own with its kind's display.
    env $kind bash -c 'source "$1/common.sh"; installed_template' installed "$(dirname "$0")" &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
[ $failed = 0 ] || fail "a first start failed"
step "passed"
