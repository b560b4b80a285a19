#!/usr/bin/env bash
# GUI test of hostile "Startup" entries: for each damaged or hostile form
# of the start-up fractal the program starts, opens its Messages window
# with the lines that name "Startup" and the reason, and ends cleanly on
# WM_CLOSE; none of them stops the program. The forms: an entry without its
# closing brace after another entry (so the file has no Startup the
# program can read), a compressed body that would inflate to gigabytes,
# more layers than a file may hold, an L-system nesting without end, a
# width and a height no window can have in an entry (read at the default
# size) whose transformation names an image that does not exist (the
# calculation says which image of which formula it could not read, and
# why), a layered Startup whose head holds "Height=}" (the rest of the
# entry named) and a Startup compressed whole that lost its "::" (read all
# the same, and said); for the last two File > Save Folder is refused over
# the file. Forms whose
# faults are reported apart share a start, as each start costs seconds
# under an emulator. Every wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The forms, each written by a small Python line into Spiralix.par, and
# the text its Messages line holds. They are made beside the prefix's
# start (the compressed one takes seconds on a loaded machine).
python3 - "$WORK" <<'PY' &
import base64, sys, zlib
work = sys.argv[1]
def compressed(body):
    data = b"\0\0\0\0" + zlib.compress(body, 9)
    text = ""
    for i in range(0, len(data), 3):
        chunk = data[i:i + 3]
        v = int.from_bytes(chunk, "little")
        alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
        text += "".join(alphabet[(v >> (6 * k)) & 63] if k <= len(chunk) else "=" for k in range(4))
    return "\r\n  ".join(text[i:i + 64] for i in range(0, len(text), 64))
forms = {
    "unclosed": "Other {\r\n  Type=Plasma Width=32 Height=32\r\n}\r\nStartup {\r\n  Type=Plasma\r\n",
    "bomb": "Startup {\r\n::" + compressed(b"fractal:\n" + b" " * (9 << 20)) + "\r\n}\r\n",
    "layers": "Startup {\r\n  Type=Layered_Fractal\r\n" + "layer:\r\nlayerfractal:\r\n  Type=Plasma\r\n" * 1001 + "}\r\n",
    "endless": "Startup {\r\n  Type=LSystem Formula=\"Koch1\" MaxIter=2147483647\r\n}\r\n",
    "huge": "Startup {\r\n  Type=Escapetime Width=2147483647 Height=2147483647\r\ntransform:\r\n"
            "  filename=\"Images.str\" entry=\"ImageShift\" enabled=yes p_pic=\"C:\\nowhere\\missing.png\"\r\n"
            "formula:\r\n  filename=\"Spiralix.sfm\" entry=\"Mandelbrot\" maxiter=50\r\n}\r\n",
    "cut": "Startup {\r\n  Type=Layered_Fractal Width=64 Height=}\r\nlayer:\r\n  caption=\"A\" opacity=100\r\n"
           "layerfractal:\r\n  Type=Plasma Width=64 Height=48\r\n}\r\n",
    "unmarked": "Startup {\r\n" + compressed(b" Type=Plasma Width=64 Height=48\r\n") + "\r\n}\r\n",
}
for name, text in forms.items():
    open(f"{work}/{name}.par", "w", newline="").write(text)
PY
FORMS=$!
step "fresh Wine prefix"
fresh_prefix installed
step "first start installs the data folder"
install_fixture Spiralix.par
printf 'ImageShift {\r\n  parameter array pic[2] of double;\r\n  void transform(void)\r\n  {\r\n%s\r\n  }\r\n}\r\n' \
    "    pixel = pixel + pic[0, 0] * 10;" >"$DATA/Formulas/Compiler/Images.str"
wait "$FORMS" || fail "the forms could not be written"

# The Messages window's lines ($MESSAGES) hold each text given.
has_lines() {
    local text
    for text in "$@"; do
        grep -q -F "$text" <<<"$MESSAGES" || return 1
    done
}
# Starts the program on the form's Spiralix.par and waits for its
# Messages lines; check_form then closes it again.
start_form() {
    local form=$1 text
    shift
    step "$form: the Messages window names Startup"
    cp "$WORK/$form.par" "$DATA/Fractals/Spiralix.par"
    start_program
    MESSAGES=""
    for _ in $(seq $((120 * SCALE))); do
        MESSAGES=$(probe list Messages 1000) || MESSAGES=""
        has_lines "$@" && break
        kill -0 "$PID" 2>/dev/null || fail "$form: the program ended"
        # The window is there, not yet all its lines: a pause, so the polls
        # do not take the machine from the program that writes them.
        [ -z "$MESSAGES" ] || sleep 0.2
    done
    for text in "$@"; do
        grep -q -F "$text" <<<"$MESSAGES" || fail "$form: no line \"$text\" in: $MESSAGES"
    done
    keep_screen "$form-messages"
    FRAME=$(probe window vuzaz_defwindow Spiralix 30000) || fail "$form: no visible main window"
}
check_form() {
    start_form "$@"
    close_program
    [ "$RC" = 0 ] || fail "$1: exit code $RC"
}

check_form unclosed "The entry Startup of file" "No fractal \"Startup\""
check_form bomb "The compressed entry Startup inflates to more than 8 MB"
check_form layers "Entry Startup holds more than 1000 layers"
check_form endless "Not enough memory available"
check_form huge "Entry Startup: Width=2147483647 is not an image size of 1 to 16384" \
    "Entry Startup: Height=2147483647 is not an image size of 1 to 16384" \
    'Fractal "Startup" cannot read the image of parameter "pic" of its transformation "ImageShift":' \
    '"C:\nowhere\missing.png": there is no such file. A black pixel stands in for the image.'
# File > Save Folder over the file the folder was read from is refused in
# a box, and the file stays as it was: the form's Startup was read with
# errors, and the folder does not hold what the file does.
save_refused() {
    local form=$1
    step "$form: Save Folder over the file it was read from is refused in a box, the file as it was"
    probe command "$FRAME" 29107 >/dev/null || fail "Save Folder not posted"
    local title="Please specify a name for the parameter file to save the fractals in..."
    local requester
    requester=$(probe window '#32770' "$title" "$(ms 30)") || fail "no Save Folder requester"
    [ "$(probe text "$requester" 1148)" = Spiralix.Par ] || fail "the requester offers \"$(probe text "$requester" 1148)\""
    save_over_partly_read_file_refused "$requester" "$title" "$form-refused"
    cmp -s "$WORK/$form.par" "$DATA/Fractals/Spiralix.par" || fail "Spiralix.par was written over"
    close_program
    [ "$RC" = 0 ] || fail "$form: exit code $RC"
}
# A '}' as a value in a layered Startup's head ends the entry there: the
# text behind it (its layers and its real brace) is named. Once, the save
# cut the file to the entry's head.
start_form cut "holds text after the entry Startup that belongs to no entry (\"layer:\")"
save_refused cut
# A Startup compressed whole whose "::" is lost is read as compressed all
# the same, and said. Once, its sextet lines were passed by without a
# word: a default fractal of 640 x 480 came up, and the save wrote it
# over the only copy of the text.
start_form unmarked "The compressed entry Startup has lost the \"::\" before its text: it is read all the same."
save_refused unmarked
step "passed"
