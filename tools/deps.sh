#!/usr/bin/env bash
# Cross-builds the static dependencies from Debian's source packages:
# libpng, libjpeg-turbo, zlib's minizip, and the formula editor's component
# SciLexer.DLL from the Scintilla and Lexilla sources in Debian's scite
# package. Called by tools/setup.sh once the cross compiler is installed.
#
# They are built once per machine into a cache outside the checkout
# ($SPIRALIX_CACHE, default ~/.cache/spiralix), in a folder named by a key:
# the hash of this recipe, the toolchain file, the cross compiler's version
# and the versions of the four source packages. A checkout's .deps is a link
# to the folder of the current key, so a fresh clone on the same machine
# builds none of them again; a changed recipe or source gets a folder of
# its own, built from source as on a new machine.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CACHE=${SPIRALIX_CACHE:-${XDG_CACHE_HOME:-~/.cache}/spiralix}
SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
SOURCES_PKGS="libpng1.6 libjpeg-turbo zlib scite"
TOOLCHAIN="$ROOT/tools/mingw-i686.cmake"
JOBS=$(nproc)

# The source packages come from the machine's own Debian sources, with
# their deb-src lines switched on.
enable_source_lists() {
    local sources=/etc/apt/sources.list.d/debian.sources
    if [ -f "$sources" ] && ! grep -q '^Types:.*deb-src' "$sources"; then
        $SUDO sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
        $SUDO apt-get update -q
    fi
}

# The .dsc file names (so the versions) that "apt-get source" would fetch.
source_versions() {
    local p
    for p in $SOURCES_PKGS; do
        apt-get source -q --print-uris "$p/bookworm" 2>/dev/null | grep -o "[^/']*\.dsc" | head -1 || echo "$p:unknown"
    done
}

deps_key() {
    { cat "$ROOT/tools/deps.sh" "$TOOLCHAIN"; i686-w64-mingw32-g++-posix --version | head -1; source_versions; } |
        sha256sum | cut -c1-16
}

build_cmake_dep() { # name srcdir extra-args...
    local name=$1 src=$2; shift 2
    local bdir="$WORK/build/$name"
    mkdir -p "$bdir"
    cmake -S "$src" -B "$bdir" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" >/dev/null
    cmake --build "$bdir" -j"$JOBS" >/dev/null
    cmake --install "$bdir" >/dev/null
}

# Builds all four into $PREFIX from sources unpacked in $WORK.
build_all() {
    local src="$WORK/src" p dsc
    mkdir -p "$src"
    cd "$src"
    for p in $SOURCES_PKGS; do
        apt-get source -q --download-only "$p/bookworm" >/dev/null 2>&1 || apt-get source -q --download-only "$p/bookworm"
        for dsc in "$p"_*.dsc; do dpkg-source -x --skip-patches "$dsc" >/dev/null 2>&1 || true; done
    done

    echo "deps: building libpng"
    build_cmake_dep libpng "$(ls -d "$src"/libpng1.6-*/ | head -1)" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
    echo "deps: building libjpeg-turbo"
    build_cmake_dep libjpeg "$(ls -d "$src"/libjpeg-turbo-*/ | head -1)" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF

    echo "deps: building minizip"
    local mz b f
    mz="$(ls -d "$src"/zlib-*/ | head -1)contrib/minizip"
    b="$WORK/build/minizip"
    mkdir -p "$b" "$PREFIX/include/minizip" "$PREFIX/lib"
    for f in unzip ioapi iowin32 zip; do
        i686-w64-mingw32-gcc-posix -O2 -c "$mz/$f.c" -o "$b/$f.o" -I"$mz"
    done
    i686-w64-mingw32-ar rcs "$PREFIX/lib/libminizip.a" "$b"/*.o
    cp "$mz"/unzip.h "$mz"/zip.h "$mz"/ioapi.h "$mz"/iowin32.h "$PREFIX/include/minizip/"

    # SciLexer.DLL: Scintilla's Windows edit control with the Lexilla lexers
    # in one library, as the program loads it (LoadLibrary, then the window
    # class "Scintilla" and Lexilla's CreateLexer from the same module). Both
    # come from their own makefiles as static archives; the library is
    # linked from them with Scintilla's DLL entry, which registers the
    # window class.
    echo "deps: building Scintilla and Lexilla"
    local scite cross
    scite="$(ls -d "$src"/scite-*/ | head -1)"
    b="$WORK/build/scintilla"
    mkdir -p "$b" "$PREFIX/bin" "$PREFIX/include/scintilla"
    cp -r "$scite/scintilla" "$scite/lexilla" "$b/"
    cross="CXX=i686-w64-mingw32-g++-posix AR=i686-w64-mingw32-ar RANLIB=i686-w64-mingw32-ranlib
           WINDRES=i686-w64-mingw32-windres"
    make -C "$b/scintilla/win32" -j"$JOBS" $cross ../bin/libscintilla.a ScintillaDLL.o ScintRes.o >/dev/null
    make -C "$b/lexilla/src" -j"$JOBS" $cross windir=1 ../bin/liblexilla.a >/dev/null
    i686-w64-mingw32-g++-posix -shared -static -mwindows -s -Wl,--kill-at -o "$PREFIX/bin/SciLexer.DLL" \
        "$b/scintilla/win32/ScintillaDLL.o" "$b/scintilla/win32/ScintRes.o" \
        -Wl,--whole-archive "$b/lexilla/bin/liblexilla.a" -Wl,--no-whole-archive \
        "$b/scintilla/bin/libscintilla.a" \
        -lgdi32 -luser32 -limm32 -lole32 -luuid -loleaut32 -lmsimg32
    cp "$b/scintilla/include/Scintilla.h" "$b/scintilla/include/Sci_Position.h" "$b/scintilla/include/ILexer.h" \
       "$b/lexilla/include/SciLexer.h" "$b/lexilla/include/Lexilla.h" "$PREFIX/include/scintilla/"
}

enable_source_lists
KEY=$(deps_key)
TARGET="$CACHE/deps/$KEY"
mkdir -p "$CACHE/deps"
# One build of a key at a time (two clones set up at once): the second
# waits for the first and then finds the key complete. A build that was
# stopped half-way has no mark and is done again.
exec 6>"$CACHE/deps/.lock"
flock 6
if [ ! -f "$TARGET/.complete" ]; then
    echo "deps: building the static dependencies into $TARGET"
    rm -rf "$TARGET"
    WORK=$(mktemp -d "$CACHE/deps/.work.XXXXXX")
    PREFIX="$TARGET/i686"
    ( build_all )
    rm -rf "$WORK"
    touch "$TARGET/.complete"
fi
flock -u 6
# An older checkout kept its dependencies in a folder .deps of its own.
if [ -d "$ROOT/.deps" ] && [ ! -L "$ROOT/.deps" ]; then
    rm -rf "$ROOT/.deps"
fi
ln -sfn "$TARGET" "$ROOT/.deps"
