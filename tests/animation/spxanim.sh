#!/usr/bin/env bash
# spxanim as a user of the command line meets it: deep-zoom frames against
# an independent reference in Python decimals, cameras that roll and zoom,
# AVI files read back by ffprobe, picture series, the key checks with their
# messages, and rewritten and converted animations read back.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${SPIRALIX_BUILD:-$ROOT/build}
source "$ROOT/tools/wine-env.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK" "${SERVE_DIR:-}"' EXIT
REF="$ROOT/tests/animation/anim_reference.py"
FAILED=0

fail() { echo "FAIL: $*"; FAILED=1; }
win() { local p=${1//\//\\}; echo "Z:$p"; }
# One spxanim serves every command of the script (wine_serve).
wine_serve "$BUILD/spxanim.exe" || fail "spxanim does not serve its commands"
anim() { wine_ask "$@" </dev/null 2>/dev/null | tr -d '\r'; }
expect() {   # expect NAME EXPECTED ACTUAL
    [ "$2" == "$3" ] || fail "$1: expected [$2], got [$3]"
}

# --- Deep zooms: centres sharing 50 digits, in the three modes.
for mode in 0 1 2; do
    python3 "$REF" write $mode "$WORK/deep$mode.anim"
    for frame in 4 15 21; do
        got=$(anim frame "$(win "$WORK/deep$mode.anim")" --frame $frame --dump | python3 "$REF" check $mode $frame)
        expect "deep zoom mode $mode frame $frame" ok "$got"
    done
done
out=$(anim frame "$(win "$WORK/deep1.anim")" --frame 22); rc=$?
expect "frame past the end" "error=no frame 22" "$out"
expect "exit code past the end" 1 $rc

# --- Cameras: a roll of 90 degrees is 45 degrees mid-way; a distance from
# 2 to 8 grows by the same factor every frame.
camera() {   # camera NAME OBSERVER TOP
    cat >"$WORK/$1.anim" <<EOF
AnimDataSpecification {
  Width=64 Height=48 AnimName=$1 Interpolation=1
}
\$1\$A {
  Type=Quaternion Subtype=0 NumFrames=10
dimensional:
  observer=0/0/-2 topview=0/1/0 viewpoint=0/0/0
}
\$2\$B {
  Type=Quaternion Subtype=0 NumFrames=10
dimensional:
  observer=$2 topview=$3 viewpoint=0/0/0
}
EOF
}
field() { grep "^$1=" | cut -d= -f2; }
camera roll 0/0/-2 1/0/0
dump=$(anim frame "$(win "$WORK/roll.anim")" --frame 6 --dump)
expect "roll mid-way" "0.7071067812 0.7071067812 -2" \
    "$(echo "$dump" | field top_x) $(echo "$dump" | field top_y) $(echo "$dump" | field Obs_z)"
camera zoom 0/0/-8 0/1/0
for frame in 1 2 3 6; do
    z[$frame]=$(anim frame "$(win "$WORK/zoom.anim")" --frame $frame --dump | field Obs_z)
done
python3 - "${z[1]}" "${z[2]}" "${z[3]}" "${z[6]}" <<'EOF' || fail "camera distances ${z[*]}"
import sys
z1, z2, z3, z6 = (-float(v) for v in sys.argv[1:])
step = 4 ** 0.1
assert abs(z2 / z1 - step) < 1e-8 and abs(z3 / z2 - step) < 1e-8 and abs(z6 - 4) < 1e-8
EOF

# --- Runs: frames 3 to 6 into an AVI file, a picture series of a
# 100-frame animation, a cancelled codec.
zoom() {   # zoom NAME STARTFRAME ENDFRAME GAP
    cat >"$WORK/$1.anim" <<EOF
AnimDataSpecification {
  Width=64 Height=48 AnimName=$1 Startframe=$2 Endframe=$3 FPS=12
}
\$1\$Wide {
  Type=Escapetime Subtype=0 NumFrames=10
  Corners=-2.0/2.0/-1.5/1.5
formula:
  filename="Spiralix.sfm" entry="Mandelbrot" maxiter=50
}
\$2\$Near {
  Type=Escapetime Subtype=0 NumFrames=$4
  Corners=-1.0/0.0/-0.375/0.375
formula:
  filename="Spiralix.sfm" entry="Mandelbrot" maxiter=500
}
EOF
}
zoom part 3 6 10
out=$(anim run "$(win "$WORK/part.anim")" --avi "$(win "$WORK/part.avi")" --size 40x30)
expect "AVI run" "frame 3 frame 4 frame 5 frame 6 frames=4 result=0" "$(echo $out)"
probe=$(ffprobe -v error -count_frames -select_streams v:0 \
        -show_entries stream=nb_read_frames,width,height,r_frame_rate -of csv=p=0 "$WORK/part.avi")
expect "AVI read by ffprobe" "40,30,12/1,4" "$probe"
# The main header's time per frame, which players that ignore the stream's
# rate go by: 1,000,000 / 12 microseconds.
usec=$(python3 - "$WORK/part.avi" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.find(b"avih")
print(struct.unpack_from("<I", data, at + 8)[0] if at >= 0 else "none")
EOF
)
expect "AVI time per frame" 83333 "$usec"
zoom long 1 2 99
mkdir "$WORK/series"
out=$(anim run "$(win "$WORK/long.anim")" --png-series "$(win "$WORK/series")" --memory)
expect "picture run" "frame 1 frame 2 frames=2 result=0" "$(echo $(echo "$out" | grep -v '^memory '))"
# --memory measures the run: the address space it took and its working set.
echo "$out" | grep -Eq '^memory address_space_kb=[0-9]+ working_set_kb=[1-9][0-9]*$' ||
    fail "--memory printed no measure: $(echo $out)"
expect "picture names" "long001.png long002.png" "$(ls "$WORK/series" | tr '\n' ' ' | sed 's/ $//')"
# Into a folder that is not there each frame says in its box that it
# could not be written, and the run ends saying how many were lost (it
# used to end "frames=0 result=0" with exit code 0).
out=$(wine_ask run "$(win "$WORK/long.anim")" --png-series "$(win "$WORK/missing")" </dev/null 2>"$WORK/err" | tr -d '\r'); rc=$?
expect "boxes of a picture run into no folder" 2 "$(grep -c '^box "Animation system" "Unable to save animation frame.\\nCould not open file for writing' <<<"$out")"
expect "last line of a picture run into no folder" "frames=0 result=1" "$(tail -1 <<<"$out")"
expect "exit code of a picture run into no folder" 1 $rc
# Each box is its picture's one report: standard error only counts them
# (each picture was once named there again, "Could not save PATH: ...").
expect "frames lost in a picture run into no folder" "spxanim: 2 of 2 frames were not written" "$(tr -d '\r' <"$WORK/err")"
# A picture is saved through a new file beside it ("NAME.~newN", N of at
# most 4 digits): a series whose pictures' paths leave no room for that
# name is refused at its start with one box, before any frame is
# calculated; a path of 250 characters is saved. Such a series once
# calculated every frame and wrote none.
deep() {   # deep LENGTH: a folder whose Windows path has LENGTH characters
    local dir="$WORK/deep$1"
    while [ $((${#dir} + 2 + 101)) -lt "$1" ]; do dir+="/$(head -c 99 /dev/zero | tr '\0' d)"; done
    dir+="/$(head -c $(($1 - ${#dir} - 3)) /dev/zero | tr '\0' e)"
    mkdir -p "$dir" && echo "$dir"
}
for length in 246 238; do
    series=$(deep $length)
    expect "length of the deep folder" $length $((${#series} + 2))
    out=$(wine_ask run "$(win "$WORK/long.anim")" --png-series "$(win "$series")" --size 8x6 </dev/null 2>"$WORK/err" | tr -d '\r'); rc=$?
    if [ $length = 246 ]; then
        picture="$(win "$series")\\long100.png"
        expect "box of a series whose paths are too long" "box \"Starting animation\" \"The animation is not started: the path of its last frame's picture $picture is too long to be saved: it has 258 characters, and a file that is saved may have at most 250 (its save writes a new file beside it first, whose name is 9 characters longer, and Windows allows 259).\" -> ok" "$out"
        expect "exit code of a series whose paths are too long" 1 $rc
        expect "pictures of a series whose paths are too long" "" "$(ls "$series")"
    else
        expect "series of 250 characters" "frame 1 frame 2 frames=2 result=0" "$(echo $out)"
        expect "pictures of 250 characters" "long001.png long002.png" "$(ls "$series" | tr '\n' ' ' | sed 's/ $//')"
    fi
done
out=$(anim run "$(win "$WORK/part.anim")" --avi "$(win "$WORK/cancel.avi")" --codec cancel); rc=$?
expect "cancelled codec" "" "$out"
expect "exit code of a cancelled codec" 1 $rc
# A run whose frame, the key with all its layers, would pass the budget of
# one opening is refused before anything opens, with one box. Natively
# such runs once ended in a chain of "not enough memory" boxes and a crash.
python3 "$ROOT/tools/layered_files.py" anim escape 20 2 "$WORK/layers.anim" --compress
mkdir "$WORK/layers"
out=$(anim run "$(win "$WORK/layers.anim")" --png-series "$(win "$WORK/layers")" --size 4000x4000); rc=$?
grep -Eqx 'box "Starting animation" "A frame of the animation layers with its 20 layers needs about [0-9]+ MB of memory at 4000 x 4000 pixels, more than the 1024 MB one fractal may take: the animation is not started." -> ok' <<<"$out" ||
    fail "run past the budget: $out"
expect "boxes of a run past the budget" 1 "$(grep -c '^box ' <<<"$out")"
expect "exit code of a run past the budget" 1 $rc
expect "pictures of a run past the budget" "" "$(ls "$WORK/layers")"
# Keys whose layers do not pair up are refused before anything opens, the
# box naming the key and why: a key of more layers once ended in "Error
# while creating animation" without a reason, and a layer of another type
# ran with that layer never interpolated.
layered_key() {   # layered_key N TYPE... : key N, one layer of each TYPE
    local n=$1 type
    shift
    printf '$%d$K%d {\n Type=Layered_Fractal Width=64 Height=48 NumFrames=2\n' "$n" "$n"
    for type in "$@"; do printf 'layer:\nlayerfractal:\n Type=%s Width=64 Height=48\n' "$type"; done
    printf '}\n'
}
mkdir "$WORK/unpaired"
while IFS='|' read -r second text; do
    {
        printf 'AnimDataSpecification {\n  Width=64 Height=48 AnimName=unpaired\n}\n'
        layered_key 1 Escapetime Escapetime
        layered_key 2 $second
    } >"$WORK/unpaired.anim"
    out=$(anim run "$(win "$WORK/unpaired.anim")" --png-series "$(win "$WORK/unpaired")"); rc=$?
    expect "keys of other layers ($second)" "box \"Starting animation\" \"$text: every key of the animation unpaired needs the layers of the first.\" -> ok" "$out"
    expect "exit code of keys of other layers ($second)" 1 $rc
done <<'CASES'
Escapetime Escapetime Escapetime|Key 2 (K2) has 3 layers where key 1 (K1) has 2 layers
Escapetime Attractor|Layer 2 of key 2 (K2) is of another type or subtype than layer 2 of key 1 (K1)
CASES
expect "pictures of keys of other layers" "" "$(ls "$WORK/unpaired")"
# ... and so are keys whose layers' own layers do not pair up, the box
# naming the layer by its place; such keys once ran, the inner layers
# never interpolated.
while IFS='|' read -r first second text; do
    python3 "$ROOT/tools/layered_files.py" keys "$WORK/inner.anim" "$first" "$second" --size 16x12
    out=$(anim run "$(win "$WORK/inner.anim")" --png-series "$(win "$WORK/unpaired")"); rc=$?
    expect "keys of other inner layers ($second)" "box \"Starting animation\" \"$text: every key of the animation keys needs the layers of the first.\" -> ok" "$out"
    expect "exit code of keys of other inner layers ($second)" 1 $rc
done <<'CASES'
[[escape]]|[[plasma]]|Layer 1.1 of key 2 (K2) is of another type or subtype than layer 1.1 of key 1 (K1)
[escape,[plasma,[escape]]]|[escape,[plasma,[escape,escape]]]|Layer 2.2 of key 2 (K2) has 2 layers where layer 2.2 of key 1 (K1) has 1 layer
CASES
expect "pictures of keys of other inner layers" "" "$(ls "$WORK/unpaired")"

# --- Nested keys: a layered layer's own layers are built and calculated
# for every frame at every depth. Such runs once never wrote a frame, and
# the abort at the tool's limit then selected a layer being deleted.
python3 "$ROOT/tools/layered_files.py" keys "$WORK/nested.anim" '[[escape]]' '[[escape]]' --size 16x12
out=$(anim run "$(win "$WORK/nested.anim")" --avi "$(win "$WORK/nested.avi")"); rc=$?
expect "nested keys" "frame 1 frame 2 frame 3 frames=3 result=0" "$(echo $out)"
expect "exit code of nested keys" 0 $rc
# The inner layer is the second key's view at the last frame.
sums=$(ffmpeg -v error -i "$WORK/nested.avi" -f framemd5 - 2>/dev/null | grep -v '^#' | awk -F, '{print $NF}')
expect "frames of nested keys" 3 "$(wc -l <<<"$sums")"
[ "$(sed -n 1p <<<"$sums")" != "$(sed -n 3p <<<"$sums")" ] || fail "the inner layer of nested keys was not interpolated"
# Converted too: the last frame's inner layer has the second key's view.
anim convert "$(win "$WORK/nested.anim")" "$(win "$WORK/nested.par")" >/dev/null
got=$(wine "$BUILD/spxpar.exe" dump "$(win "$WORK/nested.par")" --entry "keys- 3[ 3]" --path "$(win "$BUILD/Formulas")" </dev/null 2>/dev/null |
      tr -d '\r' | grep '^layer0.layer0.TopLeftR=')
expect "inner layer of a converted frame" "layer0.layer0.TopLeftR=-2.4" "$got"
python3 "$ROOT/tools/layered_files.py" keys "$WORK/nested.anim" '[plasma,[[quaternion]]]' '[plasma,[[quaternion]]]' --size 16x12
mkdir "$WORK/nested"
out=$(anim run "$(win "$WORK/nested.anim")" --png-series "$(win "$WORK/nested")"); rc=$?
expect "keys nested three deep beside a plain layer" "frame 1 frame 2 frame 3 frames=3 result=0" "$(echo $out)"
expect "exit code of keys nested three deep" 0 $rc
expect "pictures of keys nested three deep" "keys01.png keys02.png keys03.png" "$(ls "$WORK/nested" | tr '\n' ' ' | sed 's/ $//')"
# A frame whose layer, at any depth, cannot be calculated is no frame: the
# run stops there with one box and fails (it once wrote every such frame
# and ended "frames=3 result=0", exit code 0).
mkdir "$WORK/lost"
# The box names the layer and why.
for case in '[escape,lost] 2' '[[lost]] 1.1'; do
    read -r tree place <<<"$case"
    python3 "$ROOT/tools/layered_files.py" keys "$WORK/lost.anim" "$tree" "$tree" --size 16x12
    out=$(wine_ask run "$(win "$WORK/lost.anim")" --png-series "$(win "$WORK/lost")" </dev/null 2>"$WORK/err" | tr -d '\r'); rc=$?
    expect "box of a frame not calculated ($tree)" "box \"Animation system\" \"Frame 1 of the animation keys could not be calculated (layer $place: its formula cannot be found or compiled): the animation is stopped.\" -> ok" "$(grep '^box ' <<<"$out")"
    expect "last line of a frame not calculated ($tree)" "frames=0 result=1" "$(tail -1 <<<"$out")"
    expect "exit code of a frame not calculated ($tree)" 1 $rc
    expect "frames lost to a frame not calculated ($tree)" "spxanim: 3 of 3 frames were not written" "$(tr -d '\r' <"$WORK/err")"
    expect "pictures of a frame not calculated ($tree)" "" "$(ls "$WORK/lost")"
done

# A frame whose attractor finds no point, every orbit escaping, is a
# finished frame: its picture says so, and the run writes it and goes on
# (it once stopped there with a box that sent the user to a Messages
# window holding no line about it).
mkdir -p "$WORK/grow" "$WORK/formulas"
cat >"$WORK/formulas/Grow.sfm" <<'EOF'
grow(ATTRACTOR)
{
	parameter real rate;
	real h, v;
	void loop(void)
	{
		h = random.real() * 2 - 1;
		v = random.real() * 2 - 1;
		z = vector(h, v, 0) * rate * rate;
	}
	void description(void)
	{
		this.title = "Grow";
		rate.caption = "Rate";
		rate.default = 1;
	}
}
EOF
{
    printf 'AnimDataSpecification {\n  Width=32 Height=24 AnimName=grow\n}\n'
    for key in 1:1 2:1e300 3:1; do
        printf '$%s$K {\n Type=Attractor Width=32 Height=24 DisplayDepth=24 NumFrames=1\nformula:\n maxiter=1\n' "${key%:*}"
        printf 'iteration:\n weight=1.00 color=0.00 hide=no\npixeltransformation:\n filename="Grow.sfm" entry="grow" p_rate=%s\n}\n' "${key#*:}"
    done
} >"$WORK/grow.anim"
out=$(anim run "$(win "$WORK/grow.anim")" --png-series "$(win "$WORK/grow")" --path "$(win "$WORK/formulas")"); rc=$?
expect "a frame whose orbits all escape" "frame 1 frame 2 frame 3 frames=3 result=0" "$(echo $out)"
expect "exit code of a frame whose orbits all escape" 0 $rc
expect "pictures of a frame whose orbits all escape" "grow01.png grow02.png grow03.png" "$(ls "$WORK/grow" | tr '\n' ' ' | sed 's/ $//')"

# --- Frames at another size than their keys': every layer at every depth
# takes the frame's scale, so that a frame equals a render job of the
# converted frame at the frame's size, and so does spxcalc render --size.
# The inner layers once kept the keys' size and filled the bottom-left
# corner of the frame, the rest transparent; keys 18 wide, which run 20
# wide, left them 2 columns short. A key's own frame is compared (an
# interpolated one is converted to the digits its entry keeps); a channel
# may differ by one where the job composes from its layers' raw rows.
rgb() { ffmpeg -nostdin -v error -i "$1" -f rawvideo -pix_fmt rgb24 - 2>/dev/null; }
alike() {   # alike A.png B.png: "alike", or where and how they differ
    python3 -c '
import sys
a, b = (open(name, "rb").read() for name in sys.argv[1:])
apart = sorted({i // 3 for i in range(len(b)) if len(a) != len(b) or abs(a[i] - b[i]) > 1})
print("alike" if b and not apart else "%d bytes against %d, pixels %s apart" % (len(a), len(b), apart[:8]))
' <(rgb "$1") <(rgb "$2")
}
unix() { local p=${1#Z:}; echo "${p//\\//}"; }
mkdir "$WORK/scaled" "$WORK/jobs"
while read -r tree keys size frame; do
    python3 "$ROOT/tools/layered_files.py" keys "$WORK/scaled.anim" "$tree" "$tree" --size "$keys"
    rm -rf "$WORK/scaled"/* "$WORK/jobs"/*
    sized=()
    [ "$size" == - ] || sized=(--size "$size")
    what="$tree keys of $keys run at ${size/-/their size}"
    out=$(anim run "$(win "$WORK/scaled.anim")" --png-series "$(win "$WORK/scaled")" "${sized[@]}")
    expect "$what" "frame 1 frame 2 frame 3 frames=3 result=0" "$(echo $out)"
    anim convert "$(win "$WORK/scaled.anim")" "$(win "$WORK/scaled.par")" >/dev/null
    job=$(wine "$BUILD/spxcalc.exe" job "$(win "$WORK/scaled.par")" --entry "keys- 1[ 3]" --size "$frame" \
          --temp "$(win "$WORK/jobs")" --dest "$(win "$WORK/jobs")" --id "J$frame" </dev/null 2>/dev/null | tr -d '\r')
    output=$(unix "$(sed -n 's/^id=.* result=0 output=//p' <<<"$job")")
    expect "$what: its frame against a render job of it" alike "$(alike "$WORK/scaled/keys01.png" "$output")"
done <<'CASES'
[[escape]] 16x12 32x24 32x24
[[[escape]]] 16x12 24x36 24x36
[[escape]] 18x12 - 20x12
CASES
wine "$BUILD/spxcalc.exe" render "$(win "$WORK/scaled.par")" --entry "keys- 1[ 3]" --size 20x12 \
    --png "$(win "$WORK/rendered.png")" </dev/null >/dev/null 2>&1
expect "spxcalc render --size against a render job" alike "$(alike "$WORK/rendered.png" "$output")"

# --- Key checks: every message as the user reads it.
cat >"$WORK/keys.anim" <<'EOF'
AnimDataSpecification {
  Width=64 Height=48 AnimName="Check keys"
}
$1$A {
  Type=Escapetime Subtype=0 NumFrames=0.5
  Corners=-2.0/2.0/-1.5/1.5
formula:
  filename="Spiralix.sfm" entry="Mandelbrot" maxiter=100
}
$2$B {
  Type=Escapetime Subtype=0 NumFrames=10
  Corners=2.0/-2.0/-1.5/1.5
formula:
  filename="Spiralix.sfm" entry="Mandelbrot" maxiter=200
}
$3$C {
  Type=Quaternion NumFrames=10
}
$4$D {
  Type=Escapetime Subtype=0 NumFrames=10
  Corners=-2.0/2.0/-1.5/1.5
formula:
  filename="Other.sfm" entry="Mandelbrot" maxiter=100
}
$5$E {
  Type=Escapetime Subtype=0 NumFrames=5
  Corners=-2.0/2.0/-1.5/1.5
formula:
  filename="Other.sfm" entry="Mandelbrot" maxiter=100
}
EOF
out=$(anim verify "$(win "$WORK/keys.anim")" --answer yes --answer no --answer yes)
expected='message Error: Unable to find formula Mandelbrot (in Other.sfm)
message Fractal "$4$D" cannot be calculated. Using default formula instead
message Error: Unable to find formula Mandelbrot (in Other.sfm)
message Fractal "$5$E" cannot be calculated. Using default formula instead
key 1 A added
box "Checking Animation Keyframe..." "Picture is twisted...\nRight-Left or Top-Bottom is negativ.\nShould I exchange the values?" -> yes
key 2 B added
box "Verifying keyframe" "The keyframe does not fit to the others already in the list.\nThe fractal is of different type or subtype." -> ok
key 3 C refused
box "Checking AnimKey..." "The following parameter does not match:\nFormula Filename\nShould the new picture be adjusted to the old?" -> no
key 4 D refused
box "Checking AnimKey..." "The following parameter does not match:\nFormula Filename\nShould the new picture be adjusted to the old?" -> yes
key 5 E added
keys=3 frames=16 short=1'
expect "key checks" "$expected" "$out"

# --- A file of thousands of short keys (each would be a whole fractal) is
# refused with a word before it takes all memory; so is one of few keys of
# many layers each.
{
    printf 'AnimDataSpecification {\n  Width=64 Height=48\n}\n'
    for i in $(seq 6000); do printf '$%d$K {\n  Type=Plasma\n}\n' "$i"; done
} >"$WORK/many.anim"
out=$(wine_ask verify "$(win "$WORK/many.anim")" </dev/null 2>"$WORK/err" | tr -d '\r')
expect "many keys refused" "message The animation file $(win "$WORK/many.anim") holds more than 2000 fractals (keys and their layers): it is not read." "$out"
expect "many keys named" "spxanim: no animation keys read from $(win "$WORK/many.anim")" "$(tr -d '\r' <"$WORK/err")"
# What the reader warns of comes before the command's own lines.
printf 'AnimDataSpecification {\n  Width=64 Height=48 AnimName=..\\up\n}\n$1$A {\n  Type=Plasma\n}\n' >"$WORK/named.anim"
out=$(anim verify "$(win "$WORK/named.anim")")
expect "reader's warning" 'message The animation name ..\up leads out of its folder: it is read as up
key 1 A added
keys=1 frames=1 short=0' "$out"

# --- Rewritten and converted animations read back equal.
anim rewrite "$(win "$WORK/keys.anim")" "$(win "$WORK/again.anim")" >/dev/null
grep -q 'AnimName="Check keys"' "$WORK/again.anim" || fail "a name with blanks is not quoted"
anim rewrite "$(win "$WORK/part.anim")" "$(win "$WORK/part2.anim")" >/dev/null
for frame in 1 7 11; do
    a=$(anim frame "$(win "$WORK/part.anim")" --frame $frame --dump)
    b=$(anim frame "$(win "$WORK/part2.anim")" --frame $frame --dump)
    [ "$a" == "$b" ] || fail "rewritten animation differs at frame $frame"
done
out=$(anim convert "$(win "$WORK/part.anim")" "$(win "$WORK/part.par")")
expect "conversion" "fractals=4" "$out"
corners='^(TopLeft|BottomRight|TopRight)'
a=$(anim frame "$(win "$WORK/part.anim")" --frame 5 --dump | grep -Ev "^(entry|mask)=|$corners")
b=$(wine "$BUILD/spxpar.exe" dump "$(win "$WORK/part.par")" --entry "part- 5[11]" --path "$(win "$BUILD/Formulas")" </dev/null 2>/dev/null | tr -d '\r' |
    grep -Ev "^entry=|$corners")
[ -n "$b" ] && [ "$a" == "$b" ] || fail "converted frame 5 differs from the built one"

[ $FAILED -eq 0 ] && echo "spxanim: passed"
