#!/usr/bin/env bash
# GUI test of the attractor in a fractal window: in a fresh Wine prefix
# under a virtual X display Spiralix.exe opens a small attractor as
# "Startup" (tests/gui/fixtures/Attractor.par: a solid cube on a red
# background). While it calculates the window shows a picture over the
# background (the OpenGL preview, then the first compositions); at the end
# the title reads 100 %, the picture is steady, the background is red (not
# blue: red and blue are not swapped anywhere on the way) and the picture
# matches a windowless render of the same entry. Every wait polls with a
# timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

step "fresh Wine prefix"
fresh_prefix installed

# Pixels that stand out from the fixture's background are drawn.
FIXTURE_BACKGROUND="255 0 0"

step "first start installs the data folder"
install_fixture Attractor.par

step "the attractor Startup: a picture while it calculates, then the attractor"
DRAWN_WHILE_CALCULATING=0
final_title() { [ "$1" = "Startup (100%)" ]; }
seen_calculating() {
    [[ "$1" =~ ^Startup\ \([0-9]%\)$|^Startup\ \([1-9][0-9]%\)$ ]] || return 0
    read -r _ R G B _ DRAWN _ _ <<<"$(facts "$2")"
    awk -v d="$DRAWN" 'BEGIN { exit !(d > 0.05) }' && [ "$R" -gt 200 ] && DRAWN_WHILE_CALCULATING=1
    return 0
}
watch_startup 240
read -r _ R G B _ DRAWN _ _ <<<"$(facts "$FINAL")"
[ "$R" -gt 200 ] && [ "$B" -lt 60 ] || fail "the background is $R $G $B, not red: red and blue swapped?"
awk -v d="$DRAWN" 'BEGIN { exit !(d > 0.3) }' || fail "the attractor covers only $DRAWN of the picture"
[ "$DRAWN_WHILE_CALCULATING" = 1 ] || fail "nothing was drawn while the attractor calculated"

step "the window's picture against a windowless render"
expect_windowless_render "$FINAL" 0.85 48
close_program
step "passed"
