#!/usr/bin/env bash
# Makes docs/screenshot-main.png, the picture of Spiralix.exe the README
# shows: the program as it starts in a fresh Wine prefix on a 1280x1024
# virtual display, the shipped "Startup" calculated, the toolbar and the
# docked tool windows it opens with. The screen is taken with spxprobe,
# cut to the main frame and written as a PNG of indexed colours (small
# enough for the repository) by tools/screenshot.py.
#   tools/screenshot.sh [OUT.png]     (default docs/screenshot-main.png)
# Needs a built tree (SPIRALIX_BUILD, default build/) and its GUI-test
# prefix; runs like a GUI test, so under QEMU it takes a few minutes.
set -euo pipefail
OUT=$(realpath -m "${1:-$(dirname "$0")/../docs/screenshot-main.png}")
source "$(dirname "$0")/../tests/gui/common.sh"

step "fresh Wine prefix; the first start installs the data folder"
fresh_prefix
# Without a window manager Wine leaves the frame's caption undrawn unless
# it manages the windows' decoration itself.
registry add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
start_program
FRAME=$(probe window vuzaz_defwindow Spiralix 90000) || fail "no main window"
close_program
# Maximised without a window manager the frame keeps 800 x 600 and draws
# no caption: the settings file gives it the whole screen instead.
SETTINGS=$(find "$WINEPREFIX/drive_c/users" -name Spiralix.cfg | head -1)
[ -n "$SETTINGS" ] || fail "no settings file after the first start"
sed -i 's/^Spiralix .*/Spiralix 0 0 1280 1024 1\r/' "$SETTINGS"

step "the program with the shipped Startup calculated"
start_program
FRAME=$(probe window vuzaz_defwindow Spiralix 90000) || fail "no main window"
CHILD=$(probe child Startup 60000) || fail "no fractal window \"Startup\""
wait_for 120 startup_done || fail "the Startup fractal was not calculated"

step "the screen, once it stays the same"
capture() { probe screen "$(winepath -w "$1")" >/dev/null; }
steady "$WORK/screen.ppm" capture || fail "the screen did not settle"
# The frame's outer rectangle: left, top, right, bottom.
read -r LEFT TOP RIGHT BOTTOM <<<"$(probe rect "$FRAME")"
python3 "$ROOT/tools/screenshot.py" "$WORK/screen.ppm" "$OUT" "$LEFT" "$TOP" "$RIGHT" "$BOTTOM"
close_program
step "wrote $OUT ($(stat -c %s "$OUT") bytes)"
