#!/usr/bin/env bash
# spxprobe serve, the one probe a GUI test keeps for its whole run: each
# line of standard input is a command whose arguments are separated by
# 0x1F (an argument may hold spaces; a line break in one comes as 0x1C for
# CR and 0x1D for LF), and each command's output ends with a line of 0x1E
# and its exit code, in order, until the input ends.
source "$(dirname "$0")/common.sh"
WORK=$(mktemp -d "/tmp/probe serve.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

US=$'\x1f'
SHOT="$WORK/a shot.ppm"
# A registry value written and read back (a key with a space, a number and
# a text), and one that is missing; a path put on the clipboard and read
# back, and a text of two lines.
KEY='HKCU\Software\Spiralix\Probe test'
CLIP='C:\a folder\of pictures'
out=$(printf '%s\n' "no-such-command" "display" "screen${US}Z:${SHOT//\//\\}" "gone${US}0${US}0" \
          "setvalue${US}$KEY${US}Width${US}dword${US}355" "value${US}$KEY${US}Width" \
          "setvalue${US}$KEY${US}State${US}sz${US}Successfully terminated" "value${US}$KEY${US}State" \
          "value${US}$KEY${US}Missing" "setclipboard${US}$CLIP" "clipboard" \
          "setclipboard${US}first line"$'\x1c\x1d'"second line" "clipboard" |
      wine "$BUILD/spxprobe.exe" serve 2>/dev/null | tr -d '\r'); rc=$?
[ $rc -eq 0 ] || fail "serve ended with exit code $rc"
expected_codes="2 0 0 0 0 0 0 0 1 0 0 0 0"
codes=$(grep -o $'\x1e[0-9]*' <<<"$out" | tr -d $'\x1e' | tr '\n' ' ' | sed 's/ $//')
[ "$codes" = "$expected_codes" ] || fail "exit codes [$codes], not [$expected_codes]: [$out]"
# display's line stands alone, its end mark on the next line.
grep -q "^bits [0-9]* palette [01] size [0-9]* reserved [0-9]*$" <<<"$out" ||
    fail "display printed no line of its own: [$out]"
grep -qx "355" <<<"$out" || fail "the number written was not read back: [$out]"
grep -qx "Successfully terminated" <<<"$out" || fail "the text written was not read back: [$out]"
grep -qxF "$CLIP"$'\x1e0' <<<"$out" || fail "the text put on the clipboard was not read back: [$out]"
[[ $out == *$'\nfirst line\nsecond line\x1e0'* ]] || fail "the text of two lines was not read back whole: [$out]"
head -c 2 "$SHOT" 2>/dev/null | grep -q P6 || fail "screen wrote no picture at a path with a space"

[ $FAILED -eq 0 ] && echo "probeserve: passed"
exit $FAILED
