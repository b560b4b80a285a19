#!/usr/bin/env bash
# Configures and builds the program, its tools and its tests into build/.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${SPIRALIX_BUILD:-$ROOT/build}"
# Where i386 programs run through QEMU's user-mode emulator (see setup.sh),
# the tests run several times slower: they get more time.
TIMEOUT=120
GUI_TIMEOUT=300
if grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null; then
    TIMEOUT=400
    GUI_TIMEOUT=1200
fi
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/mingw-i686.cmake" \
      -DSPIRALIX_TEST_TIMEOUT="${SPIRALIX_TEST_TIMEOUT:-$TIMEOUT}" \
      -DSPIRALIX_GUI_TEST_TIMEOUT="${SPIRALIX_GUI_TEST_TIMEOUT:-$GUI_TIMEOUT}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" "$@"
