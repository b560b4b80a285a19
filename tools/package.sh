#!/usr/bin/env bash
# Builds the release of Spiralix a Windows user installs: an optimised,
# stripped Spiralix.exe (a Release build of the program alone, in its own
# build folder, build-release/) with SciLexer.DLL and its Formulas,
# Fractals, Palettes, Help and UserInterface folders, packed
#   - as a zip, Spiralix-VERSION.zip, holding the folder "Spiralix", and
#   - as an installer, Spiralix-VERSION-setup.exe, made with NSIS (makensis;
#     tools/package/Spiralix.nsi), which installs into Program Files, adds a
#     Start-menu entry and uninstalls cleanly (also silently: /S).
# Both land in build-release/package/. Run tools/setup.sh first.
# SPIRALIX_RELEASE_BUILD names another build folder.
# With SPIRALIX_PACKAGE_PROGRAM=FOLDER the program and library of that
# build folder are packed (stripped) instead, and no Release build is
# made: the package test uses the build under test, as a second build of
# the whole program would double the compile time of a test run.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${SPIRALIX_RELEASE_BUILD:-$ROOT/build-release}"
OUT="$BUILD/package"
STAGE="$OUT/Spiralix"

version_part() { sed -n "s/^ *SPIRALIX_VERSION_$1 = \([0-9]*\),.*/\1/p" "$ROOT/app/Application.h"; }
VERSION="$(version_part MAJOR).$(version_part MINOR)"

PROGRAM="${SPIRALIX_PACKAGE_PROGRAM:-}"
if [ -z "$PROGRAM" ]; then
    LAUNCHER=()
    command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
          -DSPIRALIX_TESTS=OFF "${LAUNCHER[@]}" >/dev/null
    # Only the program: the tools and the tests are not shipped.
    cmake --build "$BUILD" -j"$(nproc)" --target Spiralix
    PROGRAM=$BUILD
fi

rm -rf "$OUT"
mkdir -p "$STAGE"
i686-w64-mingw32-strip -o "$STAGE/Spiralix.exe" "$PROGRAM/Spiralix.exe"
cp "$PROGRAM/SciLexer.DLL" "$STAGE/"
for dir in Formulas Fractals Palettes Help UserInterface; do
    cp -r "$ROOT/$dir" "$STAGE/"
done

(cd "$OUT" && zip -qr9 "Spiralix-$VERSION.zip" Spiralix)
makensis -V2 -DSTAGE="$STAGE" -DVERSION="$VERSION" -DOUTFILE="$OUT/Spiralix-$VERSION-setup.exe" \
    "$ROOT/tools/package/Spiralix.nsi"
echo "package: $OUT/Spiralix-$VERSION.zip"
echo "package: $OUT/Spiralix-$VERSION-setup.exe"
