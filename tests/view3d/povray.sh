#!/usr/bin/env bash
# The POV-Ray scenes spx3d exports render in POV-Ray (Debian's povray,
# installed by tools/setup.sh): a software-view height field and an
# OpenGL-view one with its lights, each with its two images, and the
# default quaternion as a julia_fractal. The height-field scenes
# name their images as Windows paths ("<name>_files\<name>_fld.png"); on
# Linux POV-Ray takes that as one file name, so links of those names point
# into the folders.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${SPIRALIX_BUILD:-$ROOT/build}
source "$ROOT/tools/wine-env.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK" "${SERVE_DIR:-}"' EXIT
fail() { echo "povray: $*"; exit 1; }
command -v povray >/dev/null || fail "povray is missing (tools/setup.sh installs it)"
# One spx3d serves the three exports (wine_serve).
wine_serve "$BUILD/spx3d.exe" || fail "spx3d does not serve its commands"
FORMULAS="Z:$ROOT/tests/data/view3d;Z:$ROOT/Formulas"
for case in view3d/view3d.par:Smooth:soft view3d/view3d.par:Plain:gl ../gui/fixtures/Quaternion.par:Startup:julia; do
    file=${case%%:*}; rest=${case#*:}; entry=${rest%%:*}; name=${rest##*:}
    out=$(wine_ask export "Z:$ROOT/tests/data/$file" --entry "$entry" \
          --path "$FORMULAS" --pov "Z:$WORK/$name.pov" </dev/null 2>&1 | tr -d '\r')
    echo "$out" | grep -qx "error=0" || fail "export of $entry: $out"
    if [ "$name" = julia ]; then
        grep -q "^julia_fractal {" "$WORK/$name.pov" || fail "no julia_fractal in the quaternion's scene"
    else
        for part in fld img; do
            [ -s "$WORK/${name}_files/${name}_$part.png" ] || fail "no ${name}_files/${name}_$part.png"
            ln -s "${name}_files/${name}_$part.png" "$WORK/${name}_files\\${name}_$part.png"
        done
    fi
    log=$(cd "$WORK" && timeout 300 povray "+I$name.pov" "+O$name.out.png" +W80 +H60 -D +A0.3 2>&1)
    rc=$?
    [ $rc -eq 0 ] || fail "povray ended with $rc for $entry: $(echo "$log" | tail -5)"
    echo "$log" | grep -E "Fatal error|^Parse Error|Render failed" && fail "povray reported an error for $entry"
    [ -s "$WORK/$name.out.png" ] || fail "povray wrote no image for $entry"
done
echo "povray: passed"
