#!/usr/bin/env bash
# GUI test of the 3D views in Spiralix.exe, in a fresh Wine prefix under a
# virtual X display: an escape-time "Startup" (tests/gui/fixtures/View3D.par)
# started flat turns its 3D view on with Calculation > 3D Transform and
# shows the software height field and then, on the same entry with
# 3DMode 1 loaded by File > Load, the OpenGL view, each like the windowless
# spx3d render of the same entry and unlike the flat image, which the
# command brings back; the OpenGL view's window resized to 240 x 180
# shows the windowless view at that size and that size in the status bar
# and the Fractal Size window; File > Export 3D Object writes the POV-Ray scene
# with its folder; the position view (opened as the 3D window's
# "Graphical Positioning" button does) shows four panes with different
# pictures; on the default quaternion, loaded too, a Control+click shows
# the camera widget, a drag of its camera handle and a double click move
# the camera, and the recalculated picture changes; the 3D window shrunk
# and grown again on the Angles page keeps each slider's scale labels under
# its bar, in its row and over no field. One program start
# serves all three. Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FAILURE_FILES="*.ppm *.bgr"
# Under the emulator everything is slower: the polls wait longer.
FACTOR=${SPIRALIX_TIMEOUT_FACTOR:-1}
pictures() { python3 "$ROOT/tests/gui/pictures.py" "$@"; }
share_at_least() { awk -v s="$1" -v m="$2" 'BEGIN { exit !(s >= m) }'; }

# Waits for the window $1 of a fractal called $2 to show a steady picture
# (steady_since) with the title at 100 %; the capture goes to $3.
steady_picture() {
    local previous="" shot since=$SECONDS
    for i in $(seq $((240 * FACTOR))); do
        shot="$WORK/steady$((i % 2)).ppm"
        TITLE=$(probe title "$1") || fail "the $2 window is gone"
        if [ "$TITLE" = "$2 (100%)" ] || [ "$TITLE" = "$2" ]; then
            probe pixels "$1" "$(windows_path "$shot")" >/dev/null || { sleep 0.25; continue; }
            if [ -n "$previous" ] && cmp -s "$shot" "$previous"; then
                if steady_since "$since"; then
                    cp "$shot" "$3"
                    return 0
                fi
            else
                since=$SECONDS
            fi
            previous="$shot"
        else
            since=$SECONDS
        fi
        sleep 0.25
    done
    fail "no steady picture of $2 (title \"$TITLE\")"
}

# Where a windowless render says what the picture must be, that is the
# state waited for: the title of the Startup window CHILD at 100 % (the 3D
# views show the bare name) and a capture ($1) of which at least the share
# $3 lies within 24 of the render $2 (its share in ALIKE), at most 60 s
# (scaled) of polling.
like_render() {
    TITLE=$(probe title "$CHILD") || fail "the Startup window is gone"
    { [ "$TITLE" = "Startup (100%)" ] || [ "$TITLE" = Startup ]; } &&
        probe pixels "$CHILD" "$(windows_path "$1")" >/dev/null &&
        ALIKE=$(pictures facts "$1" 0 0 0 "$2" 24 | sed -n 's/.* alike //p') &&
        share_at_least "$ALIKE" "$3"
}
picture_like() { ALIKE=0; within 60 like_render "$@"; }

# Opens the parameter file $1 through File > Load: its Startup opens in a
# window of its own over the ones before, the new CHILD.
load_startup() {
    local before=$CHILD
    probe command "$FRAME" 29002 >/dev/null || fail "the Load command could not be posted"
    REQUESTER=$(probe window '#32770' "Loading fractal data structures" $((15000 * FACTOR))) || fail "no Load requester"
    # Keys go to the window under the pointer.
    read -r RX RY _ _ <<<"$(probe rect "$REQUESTER")"
    xdotool mousemove $((RX + 30)) $((RY + 10))
    type_into_requester "$REQUESTER" "$(windows_path "$1")"
    probe gone "$REQUESTER" $((20000 * FACTOR)) >/dev/null || fail "the Load requester did not take $1"
    loaded() { CHILD=$(probe child Startup 100) && [ "$CHILD" != "$before" ]; }
    within 30 loaded || fail "the Startup of $1 opened no window"
}

# Each slider's three scale labels of the window $1 lie in the slider's row,
# under its bar (the middle one under the bar's middle, the right one at its
# right end) and over no field; BAD names the first that does not.
scale_labels_in_place() {
    BAD=$(probe controls "$1" | while read -r _ class handle _; do
        echo "$class $(probe origin "$handle")"
    done | awk '
        $1 == "Edit" { ex[++edits] = $2; ey[edits] = $3; ew[edits] = $4; eh[edits] = $5 }
        { cls[NR] = $1; x[NR] = $2; y[NR] = $3; w[NR] = $4; h[NR] = $5 }
        END {
            for (i = 1; i <= NR; i++) {
                if (cls[i] != "msctls_trackbar32" || cls[i + 3] != "Static")
                    continue
                scales++
                bottom = y[i] + h[i]
                for (k = 1; k <= 3; k++) {
                    j = i + k
                    if (y[j] != bottom || x[j] < x[i] || x[j] + w[j] > x[i] + w[i])
                        { print "label " k " of the bar at " x[i] "," y[i] " lies at " x[j] "," y[j]; exit }
                    for (e = 1; e <= edits; e++)
                        if (x[j] < ex[e] + ew[e] && ex[e] < x[j] + w[j] && y[j] < ey[e] + eh[e] && ey[e] < y[j] + h[j])
                            { print "label " k " of the bar at " x[i] "," y[i] " covers the field at " ex[e] "," ey[e]; exit }
                }
                middle = 2 * x[i + 2] + w[i + 2] - 2 * x[i] - w[i]
                if (middle < -6 || middle > 6)
                    { print "the middle label of the bar at " x[i] "," y[i] " is off its middle"; exit }
                if (x[i] + w[i] - x[i + 3] - w[i + 3] > 8)
                    { print "the right label of the bar at " x[i] "," y[i] " stops short of its end"; exit }
            }
            if (!scales)
                print "no slider with a scale shown"
        }')
    [ -z "$BAD" ]
}

ENTRIES=$(windows_path "$ROOT/tests/gui/fixtures/View3D.par")
FORMULAS="$(windows_path "$ROOT/tests/data/view3d");$(windows_path "$ROOT/Formulas")"
# The windowless renders (the flat image and the two 3D views) run beside
# the program: each costs a calculation of its own. One spx3d serves both
# views (wine_serve, its pipes in $WORK); it ends with this subshell. Each
# render, once written, is marked NAME.done: a check that needs it waits
# for it, and the program's steps before it go on beside the renders.
windowless_renders() {
    wine "$BUILD/spxcalc.exe" render "$ENTRIES" --entry Startup --path "$FORMULAS" \
        --dump-bgr "$(windows_path "$WORK/flat.bgr")" </dev/null >/dev/null 2>&1 || return 1
    touch "$WORK/flat.done"
    TMPDIR=$WORK wine_serve "$BUILD/spx3d.exe" || return 1
    for renderer in soft gl; do
        wine_ask render "$ENTRIES" --entry Startup --path "$FORMULAS" --renderer "$renderer" \
            --dump-bgr "$(windows_path "$WORK/$renderer.bgr")" >/dev/null 2>&1 || return 1
        touch "$WORK/$renderer.done"
    done
    # The OpenGL view in a window of 240 x 180.
    wine_ask render "$ENTRIES" --entry Startup --path "$FORMULAS" --renderer gl --size 240x180 \
        --dump-bgr "$(windows_path "$WORK/gl240.bgr")" >/dev/null 2>&1 || return 1
    touch "$WORK/gl240.done"
}
# Waits for the windowless render $1 (flat, soft or gl); fails once the
# renders ended without it.
rendered() {
    until [ -f "$WORK/$1.done" ]; do
        kill -0 "$RENDERS" 2>/dev/null || [ -f "$WORK/$1.done" ] || fail "the windowless $1 render failed"
        sleep 0.2
    done
}

step "fresh Wine prefix"
fresh_prefix installed
step "first start installs the data folder"
install_fixture View3D.par
cp "$ROOT/tests/data/view3d/Heights.scl" "$DATA/Formulas/Compiler/"
# The 3D window floats, closed until the menu opens it: its camera
# fields are typed into.
for value in "isAttached 0" "X 600" "Y 300" "isOpened 0"; do
    set_placement Transformation ${value% *} ${value#* }
done
# The Fractal Size window floats too, away from the fractal window.
for value in "isAttached 0" "X 600" "Y 600" "isOpened 0"; do
    set_placement Size ${value% *} ${value#* }
done
import_placements

# The program starts on the software view's Startup, flat; the OpenGL
# view's and the quaternion are loaded into the same program.
sed -i 's/Dims=1/Dims=0/' "$DATA/Fractals/Spiralix.par"
sed 's/3DMode=0/3DMode=1/' "$DATA/Fractals/Spiralix.par" >"$WORK/OpenGL.par"
cp "$ROOT/tests/gui/fixtures/Quaternion.par" "$WORK/Quaternion.par"
# The renders are the longest way to the first check: they start before
# the program, whose start they slow less than they would wait for it.
windowless_renders &
RENDERS=$!
start_program
FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 60)") || fail "no main window"
CHILD=$(probe child Startup 60000) || fail "no fractal window \"Startup\""
for renderer in soft gl; do
    step "$renderer: 3D Transform turns the flat picture into the height field"
    [ "$renderer" = soft ] || load_startup "$WORK/OpenGL.par"
    rendered flat
    picture_like "$WORK/before.ppm" "$WORK/flat.bgr" 0.9 || fail "$renderer: the flat picture is only $ALIKE like the flat render"
    probe command "$FRAME" 29223 >/dev/null || fail "the 3D Transform command could not be posted"
    for i in $(seq $((40 * FACTOR))); do
        probe pixels "$CHILD" "$(windows_path "$WORK/turning.ppm")" >/dev/null && \
            share_at_least "$(pictures differ "$WORK/before.ppm" "$WORK/turning.ppm")" 0.2 && break
        sleep 0.25
    done
    rendered "$renderer"
    picture_like "$WORK/$renderer.ppm" "$WORK/$renderer.bgr" 0.9 ||
        fail "$renderer: only $ALIKE of the picture is like the windowless 3D render"
    FLAT=$(pictures facts "$WORK/$renderer.ppm" 0 0 0 "$WORK/flat.bgr" 24 | sed -n 's/.* alike //p')
    step "$renderer: $ALIKE like the windowless 3D render, $FLAT like the flat image"
    share_at_least 0.5 "$FLAT" || fail "$renderer: $FLAT of the picture is still the flat image"
    if [ "$renderer" = soft ]; then
        step "soft: File > Export 3D Object writes the POV-Ray scene and its pictures"
        probe command "$FRAME" 29252 >/dev/null || fail "the Export 3D Object command could not be posted"
        REQUESTER=$(probe window '#32770' "Exporting fractal object..." $((15000 * FACTOR))) || fail "no export requester"
        type_into_requester "$REQUESTER" "$(windows_path "$WORK/scene.pov")"
        for i in $(seq $((40 * FACTOR))); do
            [ -s "$WORK/scene_files/scene_fld.png" ] && [ -s "$WORK/scene_files/scene_img.png" ] && \
                grep -q "scene_files" "$WORK/scene.pov" 2>/dev/null && break
            sleep 0.25
        done
        grep -q "scene_files" "$WORK/scene.pov" 2>/dev/null || fail "no POV-Ray scene written"
        [ -s "$WORK/scene_files/scene_fld.png" ] || fail "no height picture written"
        step "soft: 3D Transform again brings the flat picture back"
        probe command "$FRAME" 29223 >/dev/null || fail "the 3D Transform command could not be posted"
        for i in $(seq $((40 * FACTOR))); do
            probe pixels "$CHILD" "$(windows_path "$WORK/off.ppm")" >/dev/null && \
                LEFT=$(pictures differ "$WORK/before.ppm" "$WORK/off.ppm") && \
                share_at_least 0.001 "$LEFT" && break
            sleep 0.25
        done
        share_at_least 0.001 "${LEFT:-1}" || fail "soft: $LEFT of the picture still differs from the flat one"
    fi
    if [ "$renderer" = gl ]; then
        # A resize renders the view again at the window's size (it showed
        # noise or black), and the status bar and the Fractal Size window
        # show that size, the picture's.
        step "gl: the window resized to 240 x 180 shows the view at that size"
        probe command "$FRAME" 29141 >/dev/null || fail "the Fractal Size command could not be posted"
        within 30 window_with 693 || fail "no Fractal Size window"
        SIZES=$FOUND
        read -r L T R B <<<"$(probe rect "$CHILD")"
        read -r _ _ CW CH <<<"$(probe origin "$CHILD")"
        probe size "$CHILD" $((R - L - CW + 240)) $((B - T - CH + 180)) >/dev/null || fail "the window could not be resized"
        rendered gl240
        picture_like "$WORK/gl240.ppm" "$WORK/gl240.bgr" 0.9 ||
            fail "gl: only $ALIKE of the resized window is like the windowless view at 240 x 180"
        sizes_shown() {
            SHOWN="$(probe status "$FRAME" | sed -n 's/^4: //p') $(probe controls "$SIZES" |
                awk '$1 == 693 || $1 == 694 { sub(/^[^"]*"/, ""); sub(/"$/, ""); printf "%s ", $0 }')"
            [ "$SHOWN" = "240x180 240 180 " ]
        }
        within 30 sizes_shown || fail "gl: the status bar and the Fractal Size window show \"$SHOWN\", not 240 x 180"
        keep_screen gl-resized
        step "gl: $ALIKE like the windowless view at 240 x 180; sizes shown: $SHOWN"

        step "gl: the position view's four panes"
        probe command "$FRAME" 1488 >/dev/null || fail "the Graphical Positioning command could not be posted"
        VIEW=$(probe window vuzaz_openglpos "Observer and Light Position" $((30000 * FACTOR))) || fail "no position view"
        for i in $(seq $((40 * FACTOR))); do
            probe pixels "$VIEW" "$(windows_path "$WORK/panes.ppm")" >/dev/null && \
                read -r A B C D <<<"$(pictures panes "$WORK/panes.ppm" 15)" && \
                [ "$A" -ge 8 ] && [ "$B" -ge 8 ] && [ "$C" -ge 8 ] && [ "$D" -ge 8 ] && break
            sleep 0.25
        done
        step "gl: pane colours $A $B $C $D"
        for n in $A $B $C $D; do [ "$n" -ge 8 ] || fail "a pane of the position view is plain ($A $B $C $D)"; done
        probe close "$VIEW" >/dev/null || true

        # The camera fields move the camera by what is typed and are then
        # ready for the next move (0 degrees, 100 per cent).
        step "gl: -30 typed into the OpenGL view's \"vertical\" field turns the view"
        probe command "$FRAME" 29048 >/dev/null || fail "the 3D Parameters command could not be posted"
        within 30 window_with 1465 || fail "the 3D Parameters window shows no \"vertical\" field"
        DIMS=$FOUND
        steady_picture "$CHILD" Startup "$WORK/level.ppm"
        read -r FX FY FW FH <<<"$(probe origin "$(control "$DIMS" 1465)")"
        xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1 key End shift+Home minus 3 0 Return
        turned() {
            probe pixels "$CHILD" "$(windows_path "$WORK/turned.ppm")" >/dev/null &&
                TURNED=$(pictures differ "$WORK/level.ppm" "$WORK/turned.ppm") && share_at_least "$TURNED" 0.05
        }
        TURNED=0
        within 60 turned || fail "gl: the view did not turn (only $TURNED of the picture changed)"
        keep_screen gl-turned
        # The field shows 0 again once the move is made. The turned picture
        # was read from the screen, not in step with the program's messages:
        # it does not say that the field has been set back yet.
        vertical() { probe controls "$DIMS" | awk '$1 == 1465 { sub(/^[^"]*"/, ""); sub(/"$/, ""); print; exit }'; }
        wait_read "gl: after the move \"vertical\"" 0.00 vertical
        step "gl: $TURNED of the picture changed; \"vertical\" shows $READ"
        step "gl: the field's tooltip says it moves from where the view is; a triple click takes its text"
        # The field was pressed, so its tip waits until the pointer has
        # left it: the pointer goes onto "horizontal" until that field's own
        # tip shows (the program has seen it there), then back.
        read -r HX HY HW HH <<<"$(probe origin "$(control "$DIMS" 1463)")"
        xdotool mousemove $((HX + HW / 2)) $((HY + HH / 2))
        wait_read -match "gl: \"horizontal\"'s tooltip" "horizontally" shown_tip
        xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2))
        wait_read -match "gl: \"vertical\"'s tooltip" "vertically" shown_tip
        [[ "$READ" == *"from where it is now"* ]] || fail "gl: \"vertical\"'s tooltip reads \"$READ\""
        # The typed digit replaces the whole text only when the triple
        # click selected it; 0 committed after it moves nothing.
        xdotool click --repeat 3 --delay 80 1 type 5
        wait_read "gl: after a triple click and 5 \"vertical\"" 5 vertical
        xdotool key End shift+Home 0 Return

        # The software renderer's Angles page: shrunk, the page scrolls and
        # its bars narrow; grown again, they widen back. The light's scale
        # labels follow their bars both ways.
        step "gl: the 3D window shrunk and grown again keeps each slider's scale under its bar"
        click_control "$DIMS" 1460
        within 30 control_shown "$DIMS" 406 || fail "the Standard renderer shows no light sliders"
        read -r L T R B <<<"$(probe rect "$DIMS")"
        probe size "$DIMS" $((R - L)) 260 >/dev/null || fail "the 3D window could not be shrunk"
        tall() { read -r _ T2 _ B2 <<<"$(probe rect "$DIMS")" && [ $((B2 - T2)) = "$1" ]; }
        within 30 tall 260 || fail "the 3D window did not shrink"
        probe size "$DIMS" $((R - L)) $((B - T)) >/dev/null || fail "the 3D window could not be grown"
        within 30 tall $((B - T)) || fail "the 3D window did not grow again"
        within 30 scale_labels_in_place "$DIMS" || fail "gl: $BAD"
        keep_screen gl-scales
    fi
done

step "quaternion: the camera widget moves the camera"
load_startup "$WORK/Quaternion.par"
steady_picture "$CHILD" Startup "$WORK/quaternion.ppm"
read -r X0 Y0 W0 H0 <<<"$(probe origin "$CHILD")"
# The middle of the picture lies on the object.
CX=$((X0 + W0 / 2)); CY=$((Y0 + H0 / 2))
xdotool mousemove "$CX" "$CY" keydown ctrl click 1 keyup ctrl
for i in $(seq $((40 * FACTOR))); do
    probe pixels "$CHILD" "$(windows_path "$WORK/widget.ppm")" >/dev/null && \
        SHOWN=$(pictures differ "$WORK/quaternion.ppm" "$WORK/widget.ppm") && \
        share_at_least "$SHOWN" 0.01 && break
    sleep 0.25
done
share_at_least "${SHOWN:-0}" 0.01 || fail "Control+click showed no camera widget"
step "quaternion: the widget covers $SHOWN of the picture"
xdotool mousemove "$CX" "$CY" mousedown 1 mousemove $((CX + 20)) $((CY - 20)) mousemove $((CX + 40)) $((CY - 30)) mouseup 1
# The double click applies the camera: the new calculation takes the
# title off 100 %, which the probe watches for from before the click.
probe retitled "$CHILD" "Startup (100%)" "$(ms 30)" >/dev/null &
RETITLED=$!
xdotool mousemove $((CX + 40)) $((CY - 30)) click --repeat 2 --delay 80 1
wait "$RETITLED" || fail "the double click on the widget started no calculation"
steady_picture "$CHILD" Startup "$WORK/moved.ppm"
MOVED=$(pictures differ "$WORK/quaternion.ppm" "$WORK/moved.ppm")
step "quaternion: $MOVED of the picture changed with the new camera"
share_at_least "$MOVED" 0.05 || fail "the camera did not move (only $MOVED of the picture changed)"
close_program
step "passed"
