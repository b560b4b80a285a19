#!/usr/bin/env bash
# The formula editor on Scintilla as a user drives it (spxui editor --show,
# the editor on a page as in the Fractal Formulas window): typed text goes
# in, Ctrl+Z takes it back in one step, and the window closes cleanly.
# Every wait polls with a timeout.
set -euo pipefail
source "$(dirname "$0")/common.sh"

fail() {
    echo "formulaeditor: FAIL: $*" >&2
    exit 1
}
step() { echo "formulaeditor: $*"; }
editor_text() { probe controls "$WINDOW" | grep -c "$1" || true; }
has_text() { [ "$(editor_text "$1")" != 0 ]; }

step "fresh Wine prefix, the editor shown with a block"
fresh_prefix
printf 'f {\r\n\ta = 1;\r\n\tb = 2;\r\n}\r\nz = 3;\r\n' >"$WORK/formula.sfm"
wine "$BUILD/spxui.exe" editor "$(winepath -w "$WORK/formula.sfm")" --fold-style 4 --show \
    >"$WORK/out.txt" 2>"$WORK/err.txt" </dev/null &
PID=$!
wait_for 60 eval '[ -n "$(window_of editor)" ]' || fail "no editor window"
WINDOW=$(window_of editor)
EDITOR=$(control "$WINDOW" 1804)
[ -n "$EDITOR" ] || fail "no editor control"
read -r EX EY EW EH <<<"$(probe origin "$EDITOR")"
wait_for 20 has_text "z = 3;" || fail "the editor does not hold the text"

step "typing at the end of the text, undone with Ctrl+Z"
xdotool mousemove $((EX + EW / 2)) $((EY + EH - 20)) click 1
xdotool key ctrl+End
xdotool type --delay 50 "qq = 7;"
wait_for 20 has_text "qq = 7;" || fail "the typed text did not arrive"
xdotool key ctrl+z
wait_for 20 eval '! has_text "qq = 7;"' || fail "Ctrl+Z did not take the typing back"
has_text "z = 3;" || fail "Ctrl+Z took more than the typing"

probe close "$WINDOW" >/dev/null || fail "WM_CLOSE could not be posted"
wait_program
[ "$RC" = 0 ] || fail "exit code $RC"
echo "formulaeditor: passed"
