#!/usr/bin/env bash
# The formula editor on Scintilla as a user drives it (spxui editor --show,
# the editor on a page as in the Fractal Formulas window): typed text goes
# in, Ctrl+Z takes it back in one step, a click in the fold margin hides
# the block's lines and a second shows them, Ctrl+F finds typed text (in a
# folded block too) and F3 finds it again, a miss is told in a box, and the
# window closes cleanly. The folds and the selection are read through the
# probe (spxprobe editor). Every wait polls with a timeout.
set -euo pipefail
source "$(dirname "$0")/common.sh"

editor_text() { probe controls "$WINDOW" | grep -c "$1" || true; }
has_text() { [ "$(editor_text "$1")" != 0 ]; }

step "fresh Wine prefix, the editor shown with a block"
fresh_prefix
printf 'f {\r\n\ta = 1;\r\n\tb = 2;\r\n}\r\nz = 3;\r\n' >"$WORK/formula.sfm"
wine "$BUILD/spxui.exe" editor "$(windows_path "$WORK/formula.sfm")" --fold-style 4 --show \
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
type_text "$EDITOR" "qq = 7;"
xdotool key ctrl+z
wait_for 20 eval '! has_text "qq = 7;"' || fail "Ctrl+Z did not take the typing back"
has_text "z = 3;" || fail "Ctrl+Z took more than the typing"

# The editor's selection ("selection START END") and folded lines
# ("hidden L1 L2 ...").
editor_state() { probe editor "$EDITOR"; }
hidden_lines() { [ "$(editor_state | sed -n 's/^hidden//p')" = "$1" ]; }
selected() { editor_state | grep -qx "selection $1"; }

step "a click in the fold margin folds the block, a second unfolds it"
LINE_HEIGHT=12
fold_click() { xdotool mousemove $((EX + 10)) $((EY + LINE_HEIGHT / 2)) click 1; }
hidden_lines "" || fail "lines hidden before any fold: $(editor_state)"
fold_click
wait_for 20 hidden_lines " 1 2 3" || fail "the block did not fold: $(editor_state)"
fold_click
wait_for 20 hidden_lines "" || fail "the block did not unfold: $(editor_state)"
fold_click
wait_for 20 hidden_lines " 1 2 3" || fail "the block did not fold again: $(editor_state)"

step "Ctrl+F finds typed text inside the folded block and unfolds it"
xdotool mousemove $((EX + EW / 2)) $((EY + EH - 20)) click 1
find_typed "B = 2"
wait_for 20 selected "13 18" || fail "the hit is not selected: $(editor_state)"
hidden_lines "" || fail "the block around the hit stayed folded: $(editor_state)"
step "F3 finds the only hit again"
xdotool key End F3
wait_for 20 selected "13 18" || fail "F3 did not find the hit again: $(editor_state)"

step "a miss is told in a box"
find_typed "nowhere"
probe answer Find 1 20000 >/dev/null || fail "no box told the miss"
selected "13 18" || fail "a miss moved the selection: $(editor_state)"
has_text "z = 3;" || fail "the search changed the text"

probe close "$WINDOW" >/dev/null || fail "WM_CLOSE could not be posted"
wait_program
[ "$RC" = 0 ] || fail "exit code $RC"
echo "formulaeditor: passed"
