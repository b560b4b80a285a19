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
# The project's objects go through ccache (installed by setup.sh), its
# cache outside the checkout beside the dependencies' (tools/deps.sh):
# paths under the checkout are taken relative to it, and the objects hold
# none of its absolute paths (CMakeLists.txt maps them), so a clone in
# another folder finds the objects of the working tree's build, and a
# cached object is the object a cold build makes.
LAUNCHER=()
if command -v ccache >/dev/null; then
    export CCACHE_DIR=${CCACHE_DIR:-${SPIRALIX_CACHE:-${XDG_CACHE_HOME:-~/.cache}/spiralix}/ccache}
    export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
    LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/mingw-i686.cmake" "${LAUNCHER[@]}" \
      -DSPIRALIX_TEST_TIMEOUT="${SPIRALIX_TEST_TIMEOUT:-$TIMEOUT}" \
      -DSPIRALIX_GUI_TEST_TIMEOUT="${SPIRALIX_GUI_TEST_TIMEOUT:-$GUI_TIMEOUT}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" "$@"
