#!/usr/bin/env bash
# GUI test of Spiralix.exe on an 8-bit (256-colour) screen: Xvfb at depth 8
# is a PseudoColor screen, which Wine's X driver offers as a palette device
# (RC_PALETTE, 256 entries, 20 kept by the system); with the driver's
# private colormap every entry of the program's palette can be realised.
# The program starts and ends cleanly there, calculates the fixture's
# "Startup" and draws it and its frame, and its display palette is
# realised: the colormap of its windows (installed as a window manager
# would, read from Xvfb's screen file) holds the palette's colours, those
# of the fractal (a windowless render of the same entry) or the colour
# cube that 24-bit pictures are dithered into. Unrealised, it holds Wine's
# own default colours. Wine draws into its windows through a copy of the
# screen that knows only the 20 static colours, so the picture's pixels
# themselves are compared with nothing finer. Every wait polls with a
# timeout (tools/spxprobe.exe).
set -euo pipefail
GUI_SCREEN=1024x768x8
GUI_FRAMEBUFFER=1
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm Xvfb_screen0"

step "fresh Wine prefix with the X driver's private colormap"
fresh_prefix
registry add 'HKCU\Software\Wine\X11 Driver' /v PrivateColorMap /t REG_SZ /d Y /f >/dev/null
read -r _ BITS _ PALETTE _ SIZE _ <<<"$(probe display)"
[ "$BITS" = 8 ] && [ "$PALETTE" = 1 ] && [ "$SIZE" = 256 ] ||
    fail "not a 256-colour palette screen: bits $BITS, palette $PALETTE, size $SIZE"

# The shown pixels of the client area of window $1 as the PPM $2.
shown() {
    local x y w h
    read -r x y w h <<<"$(probe origin "$1")" || return 1
    python3 "$ROOT/tests/gui/pictures.py" framebuffer "$WORK/Xvfb_screen0" "$x" "$y" "$w" "$h" "$2" >/dev/null
}
# A window manager installs the colormap of the window with the focus;
# this display has none, so the test does that for the main frame.
install_colormap() {
    local window
    for window in $(xdotool search --onlyvisible --name '^Spiralix' 2>/dev/null); do
        [ "$(python3 "$ROOT/tests/gui/xcolormap.py" "$window" 2>/dev/null)" = installed ] && return 0
    done
    return 1
}

step "first start at 8 bits installs the data folder and ends cleanly"
install_fixture Spiralix.par
[ "$RC" = 0 ] || fail "exit code $RC"

step "the Startup calculated and drawn"
open_startup
install_colormap || fail "the main frame has no colormap of its own to install"
steady "$WORK/startup.ppm" shown "$CHILD" || fail "the shown picture does not settle"
read -r _ _ _ _ _ DRAWN _ _ <<<"$(facts "$WORK/startup.ppm")"
awk -v d="$DRAWN" 'BEGIN { exit !(d > 0.5) }' || fail "the picture covers only $DRAWN of the window"

step "the display palette is realised: the colormap holds its colours"
windowless_render || fail "spxcalc render failed"
HOLDS=""
holds_palette() {
    local fractal wanted cube
    HOLDS=$(python3 "$ROOT/tests/gui/pictures.py" colormap "$WORK/Xvfb_screen0" "$WORK/render.bgr")
    read -r _ fractal _ wanted _ cube <<<"$HOLDS"
    [ "$fractal" -ge $((wanted * 9 / 10)) ] || [ "$cube" -ge 200 ]
}
within 20 holds_palette || fail "the colormap does not hold the display palette ($HOLDS)"
step "colormap: $HOLDS"

step "the frame is drawn"
steady "$WORK/frame.ppm" shown "$FRAME" || fail "the frame's picture does not settle"
read -r _ _ _ _ _ _ _ FRAME_COLOURS <<<"$(facts "$WORK/frame.ppm")"
[ "$FRAME_COLOURS" -ge 6 ] || fail "the frame shows only $FRAME_COLOURS colours"

close_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
