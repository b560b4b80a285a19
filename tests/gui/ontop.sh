#!/usr/bin/env bash
# GUI test of the windows the main frame owns staying in sight, in a fresh
# Wine prefix under a virtual X display, with the escape-time "Startup" of
# tests/gui/fixtures: the Tip of the Day opens at start in front of the
# frame and stays there, on the screen too, after a click on the frame's
# menu bar and a command chosen there; Fractal > Rename, chosen there,
# opens its modal box in front of every window, with the tip and the tool
# windows still shown over the frame; with the Parameters, Fractal Size and Options windows floating
# and the Startup maximised, a click into the fractal window (which Wine
# answers by raising the frame) leaves each of them in front, where a
# click on it reaches it; and Help > Tip of the Day, chosen from the
# keyboard, shows the tip in front again; the help shown from the menu and
# the tip stay in front of a click on the frame's menu bar; F1 in the
# Fractal Formulas window, put in front of the open help, brings the help
# to the front again (on the screen too); the help and
# a file requester open centred over the main window; the tip and a
# message box ("Delete operation", asked when the Startup is closed) have
# no minimise or maximise button, and the box opens centred on the window
# that owns it. spxprobe at names the window a click at a point reaches.
# Every wait polls with a timeout.
# A window manager stacks the windows, as on a user's desktop: without
# one, Wine keeps owned windows above their owner by itself, and the fault
# this test guards against (the frame raised over the windows it owns)
# does not show.
set -euo pipefail
GUI_WINDOW_MANAGER=1
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm"
# The screen shows window $1 in front: its client area on the screen (what
# the window manager stacks in front there) is what the window drew
# itself (its controls, windows of their own, read black through its
# device context and are left out). Wine's own order of its windows, which a click's target
# follows, may say it is in front where the window manager has raised
# the frame over it.
on_screen() {
    local x y w h
    read -r x y w h <<<"$(probe origin "$1")" || return 1
    probe pixels "$1" "$(windows_path "$WORK/own.ppm")" >/dev/null &&
        probe screen "$(windows_path "$WORK/screen.ppm")" >/dev/null || return 1
    python3 "$ROOT/tests/gui/pictures.py" shows "$WORK/own.ppm" "$WORK/screen.ppm" "$x" "$y"
}
# Fails unless every window named (title prefixes) is in front.
all_in_front() {
    local title handle front
    for title in "$@"; do
        handle=$(window_of "$title")
        [ -n "$handle" ] || fail "no window \"$title\" $WHEN"
        # Wine raises the frame first and the frame its windows after it:
        # a moment may pass between the two.
        if ! within 10 in_front "$handle"; then
            front=$(in_front_at_middle "$handle")
            fail "\"$title\" is hidden $WHEN: a click at its middle reaches $front \"$(probe title "$front")\""
        fi
        [ "$title" != "Tip of the Day" ] || within 10 on_screen "$handle" ||
            fail "the screen shows the main window over \"$title\" $WHEN (though a click would reach it)"
    done
}

# Moves the help ($HELP) to $1 $2 on the screen and waits until it is
# there ($3 says where that is). The probe moves it through the system:
# xdotool's move of the X window, beside Wine, was now and then lost for a
# window just shown.
move_help() {
    local goal_x=$1 goal_y=$2
    probe move "$HELP" "$goal_x" "$goal_y" >/dev/null || fail "the help could not be moved"
    near_goal() {
        local left top
        read -r left top _ _ <<<"$(probe rect "$HELP")"
        [ "$left" = "$goal_x" ] && [ "$top" = "$goal_y" ]
    }
    within 10 near_goal || fail "the help did not move $3 (it is at $(probe rect "$HELP"))"
}

step "fresh Wine prefix"
fresh_prefix installed
install_fixture Spiralix.par
# Three tool windows float apart from each other, clear of the middle of
# the screen where the Tip of the Day opens; the tip opens at start.
for placement in "Parameters 900 60" "Size 20 640" "Options 900 600"; do
    read -r window x y <<<"$placement"
    for value in "isAttached 0" "isMinimized 0" "X $x" "Y $y" "isOpened 1"; do
        set_placement "$window" ${value% *} ${value#* }
    done
done
set_placement Tip isOpened 1
import_placements

step "the Startup, with the Tip of the Day in front"
open_startup
within 30 opened "Tip of the Day" || fail "the Tip of the Day did not open at start"
WHEN="at start"
all_in_front "Tip of the Day"
TOOLS=("Parameters" "Fractal Size" "Options")
all_in_front "${TOOLS[@]}"
# A click on the frame's menu bar raises the frame: the tip it opened at
# start stays in front of it, as one opened from the Help menu does.
menu_by_click() {
    read -r FX FY _ _ <<<"$(probe origin "$FRAME")"
    xdotool mousemove $((FX + 15)) $((FY - 10)) click 1
    within 20 eval 'probe window "#32768" - 100 >/dev/null' || fail "a click on the menu bar opened no menu"
}
click_menu_bar() {
    menu_by_click
    xdotool key Escape
}
step "Fractal > Rename, chosen from the menu bar, opens its box in front of every window"
# The click on the menu bar made the window manager raise the frame; the
# box is modal: it shows over the tip and the tool windows, and they stay
# over the frame.
menu_by_click
xdotool key Right Right r
BOX=$(probe window "#32770" "Change name of fractal" "$(ms 20)") || fail "Fractal > Rename opened no box"
WHEN="while the box \"Change name of fractal\" is open"
within 10 in_front "$BOX" || fail "the box is hidden: a click at its middle reaches \"$(probe title "$(in_front_at_middle "$BOX")")\""
within 10 on_screen "$BOX" || fail "the screen shows another window over the box \"Change name of fractal\""
for title in "Tip of the Day" "${TOOLS[@]}"; do
    within 10 on_screen "$(window_of "$title")" || fail "the screen shows the main window over \"$title\" $WHEN"
done
keep_screen rename-box
xdotool key Escape
probe gone "$BOX" "$(ms 20)" >/dev/null || fail "Escape left the box \"Change name of fractal\" open"

# A command chosen there (File > New Folder, the first item) makes the
# window manager raise the frame.
click_menu_bar
menu_by_click
xdotool key Down Return
within 20 eval '! probe window "#32768" - 100 >/dev/null' || fail "the menu stayed open"
WHEN="after a click on the frame's menu at start"
all_in_front "Tip of the Day" "${TOOLS[@]}"

step "the Startup maximised, a click into it"
read -r CX CY CW CH <<<"$(probe origin "$CHILD")"
xdotool mousemove $((CX + CW / 2)) $((CY - 8)) click --repeat 2 --delay 80 1
maximised() { [ "$(probe placement "$CHILD" | cut -d' ' -f1)" = 3 ]; }
within 20 maximised || fail "a double click on the caption did not maximise the Startup"
# A place of the maximised picture that no tool window covers.
read -r CX CY CW CH <<<"$(probe origin "$CHILD")"
xdotool mousemove $((CX + CW / 2)) $((CY + 20)) click 1
WHEN="after a click into the maximised Startup"
all_in_front "Tip of the Day" "${TOOLS[@]}"
probe screen "$(windows_path "$WORK/clicked.ppm")" >/dev/null || true

step "Help > Tip of the Day from the keyboard shows the tip in front"
TIP=$(window_of "Tip of the Day")
probe close "$TIP" >/dev/null
probe gone "$TIP" "$(ms 20)" >/dev/null || fail "the Tip of the Day did not close"
xdotool mousemove $((CX + CW / 2)) $((CY + 20)) click 1
xdotool key alt+h
within 20 eval 'probe window "#32768" - 100 >/dev/null' || fail "Alt+H opened no menu"
xdotool key t
within 30 opened "Tip of the Day" || fail "Help > Tip of the Day showed no tip"
WHEN="after Help > Tip of the Day"
all_in_front "Tip of the Day" "${TOOLS[@]}"
probe screen "$(windows_path "$WORK/tip.ppm")" >/dev/null || true

step "a click on the frame's menu leaves the help and the tip in front"
probe command "$FRAME" 29089 >/dev/null
probe window SpiralixHelp "Spiralix Help - Getting Started" "$(ms 20)" >/dev/null || fail "Help > Contents showed no help"
# It opens centred over the main window, not at the screen's corner.
centred_over_frame() {
    local wl wt wr wb fl ft fr fb
    read -r wl wt wr wb <<<"$(probe rect "$1")"
    read -r fl ft fr fb <<<"$(probe rect "$FRAME")"
    DX=$(((wl + wr) - (fl + fr))) DY=$(((wt + wb) - (ft + fb)))
    [ "${DX#-}" -le 32 ] && [ "${DY#-}" -le 32 ] ||
        fail "$2 ($wl $wt $wr $wb) is not centred over the main window ($fl $ft $fr $fb)"
}
centred_over_frame "$(window_of "Spiralix Help")" "the help"
# The help opens over the menu's items: it is moved below the tip first.
HELP=$(window_of "Spiralix Help")
move_help 300 650 "below the tip"
click_menu_bar
WHEN="after a click on the frame's menu"
all_in_front "Spiralix Help" "Tip of the Day" "${TOOLS[@]}"

step "F1 in the Fractal Formulas window brings the open help to the front again"
# Opened from the Windows menu with the keyboard, as a user opens it: a
# window a posted command opens has no input behind it, and the window
# manager's guard against windows that steal the focus may then map it
# under the frame.
within 20 frame_in_front || fail "the main window is not the foreground window"
xdotool key alt+w f
within 20 window_with 1803 || fail "Windows > Fractal Formulas opened no window"
FORMULAS=$FOUND
within 20 on_screen "$FORMULAS" || fail "the Fractal Formulas window is not on the screen"
# The help over the window's middle and active, as when the user has been
# reading it; then a click on the window's caption beside it makes the
# window active. It must also be in front of the help for the step to mean
# anything: under Wine with a window manager such a click left the window
# below the help now and then (in Wine's order and on the screen), so the
# probe puts it on top, as the click does on Windows.
read -r WL WT WR WB <<<"$(probe rect "$FORMULAS")"
move_help $(((WL + WR) / 2 - 100)) $(((WT + WB) / 2 - 100)) "over the Fractal Formulas window"
xdotool windowactivate "$(xdotool search --onlyvisible --name "^Spiralix Help" | head -1)"
within 10 foreground_is "$HELP" || fail "the help did not become the active window"
xdotool mousemove $((WL + 40)) $((WT + 8)) click 1
within 10 foreground_is "$FORMULAS" || fail "a click on the Fractal Formulas window's caption left it inactive"
probe raise "$FORMULAS" >/dev/null || fail "the Fractal Formulas window could not be raised"
covered() { [ "$(in_front_at_middle "$HELP")" = "$FORMULAS" ]; }
within 10 covered || fail "the Fractal Formulas window is not in front of the help"
keep_screen formulas-over-help
xdotool key F1
WHEN="after F1 in the Fractal Formulas window"
within 10 in_front "$HELP" || fail "the help is hidden $WHEN: a click at its middle reaches \"$(probe title "$(in_front_at_middle "$HELP")")\""
within 10 on_screen "$HELP" || fail "the screen shows another window over the help $WHEN"
keep_screen help-again
probe command "$FRAME" 29192 >/dev/null || fail "the window command could not be posted"
within 20 eval '! window_with 1803' || fail "the Fractal Formulas window did not close"

step "a file requester opens centred over the main window"
probe command "$FRAME" 29002 >/dev/null
REQUESTER=$(probe window "#32770" - "$(ms 20)") || fail "File > Load showed no requester"
centred_over_frame "$REQUESTER" "the file requester"
probe close "$REQUESTER" >/dev/null
probe gone "$REQUESTER" "$(ms 20)" >/dev/null || fail "the file requester did not close"

step "the tip and a message box have no minimise or maximise button; the box opens centred on its owner"
# Neither the caption a window draws itself (the style's minimise and
# maximise boxes, 0x30000) nor one a window manager frames it with (asked
# for by the title bit 0x8 of the decorations, the third number of
# _MOTIF_WM_HINTS: openbox puts both buttons on every title bar it draws).
no_size_buttons() {
    local style decorations
    read -r style _ <<<"$(probe style "$1")"
    [ $((style & 0x30000)) = 0 ] || fail "\"$2\" has a minimise or maximise box (style $style)"
    decorations=$(xprop -id "$(xdotool search --name "^$2\$" | head -1)" _MOTIF_WM_HINTS | awk -F', ' '{ print $3 }')
    [ $((${decorations:-0xff} & 0x8)) = 0 ] ||
        fail "the window manager frames \"$2\" with a title bar and its buttons (decorations $decorations)"
}
no_size_buttons "$(window_of "Tip of the Day")" "Tip of the Day"
# Closing the calculated Startup asks first.
probe close "$CHILD" >/dev/null
BOX=$(probe window "#32770" "Delete operation" "$(ms 20)") || fail "closing the Startup asked nothing"
no_size_buttons "$BOX" "Delete operation"
read -r _ _ OWNER <<<"$(probe style "$BOX")"
[ "$OWNER" != 0x0 ] || fail "the box \"Delete operation\" has no owner"
read -r BL BT BR BB <<<"$(probe rect "$BOX")"
read -r OL OT OR OB <<<"$(probe rect "$OWNER")"
DX=$(((BL + BR) - (OL + OR))) DY=$(((BT + BB) - (OT + OB)))
[ "${DX#-}" -le 4 ] && [ "${DY#-}" -le 4 ] ||
    fail "the box \"Delete operation\" ($BL $BT $BR $BB) is not centred on its owner \"$(probe title "$OWNER")\" ($OL $OT $OR $OB)"
probe answer "Delete operation" 2 "$(ms 10)" >/dev/null || fail "the box could not be cancelled"

close_program
[ "$RC" = 0 ] || fail "exit code $RC"
step "passed"
