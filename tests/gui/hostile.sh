#!/usr/bin/env bash
# GUI test of hostile "Startup" entries: for each damaged or hostile form
# of the start-up fractal the program starts, opens its Messages window
# with a line that names "Startup" and the reason, and ends cleanly on
# WM_CLOSE; none of them stops the program. The forms: an entry without its
# closing brace, a compressed body that would inflate to gigabytes, more
# layers than a file may hold, an L-system nesting without end, a width or
# height no window can have, and a file with no Startup at all. Every
# wait polls with a timeout (tools/spxprobe.exe).
set -euo pipefail
source "$(dirname "$0")/common.sh"

step "fresh Wine prefix"
fresh_prefix installed
step "first start installs the data folder"
install_fixture Spiralix.par

# The forms, each written by a small Python line into Spiralix.par, and
# the text its Messages line holds.
python3 - "$WORK" <<'PY'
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
    "unclosed": "Startup {\r\n  Type=Plasma\r\n",
    "bomb": "Startup {\r\n::" + compressed(b"fractal:\n" + b" " * (9 << 20)) + "\r\n}\r\n",
    "layers": "Startup {\r\n  Type=Layered_Fractal\r\n" + "layer:\r\nlayerfractal:\r\n  Type=Plasma\r\n" * 1001 + "}\r\n",
    "endless": "Startup {\r\n  Type=LSystem Formula=\"Koch1\" MaxIter=1000000000000\r\n}\r\n",
    "wide": "Startup {\r\n  Type=Plasma Width=2147483647\r\n}\r\n",
    "tall": "Startup {\r\n  Type=Plasma Height=2147483647\r\n}\r\n",
    "missing": "Other {\r\n  Type=Plasma\r\n}\r\n",
}
for name, text in forms.items():
    open(f"{work}/{name}.par", "w", newline="").write(text)
PY

check_form() {
    local form=$1 expected=$2
    step "$form: the Messages window names Startup"
    cp "$WORK/$form.par" "$DATA/Fractals/Spiralix.par"
    start_program
    MESSAGES=""
    for _ in $(seq $((120 * SCALE))); do
        MESSAGES=$(probe list Messages 1000) || MESSAGES=""
        grep -q -F "$expected" <<<"$MESSAGES" && break
        kill -0 "$PID" 2>/dev/null || fail "$form: the program ended"
    done
    grep -q -F "$expected" <<<"$MESSAGES" || fail "$form: no line \"$expected\" in: $MESSAGES"
    FRAME=$(probe window vuzaz_defwindow Spiralix 30000) || fail "$form: no visible main window"
    close_program
    [ "$RC" = 0 ] || fail "$form: exit code $RC"
}

check_form unclosed "The entry Startup of file"
check_form bomb "The compressed entry Startup inflates to more than 8 MB"
check_form layers "Entry Startup holds more than 1000 layers"
check_form endless "Not enough memory available"
check_form wide "Entry Startup: Width=2147483647 is not an image size of 1 to 16384"
check_form tall "Entry Startup: Height=2147483647 is not an image size of 1 to 16384"
check_form missing "No fractal \"Startup\""
step "passed"
