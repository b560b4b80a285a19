#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine:
# the i686 mingw-w64 cross compiler, Wine (32-bit), Xvfb with the window
# manager openbox (a GUI test stacks windows as on a desktop), the i386 Mesa
# libraries, ffmpeg (whose ffprobe reads the animation tests' AVI files),
# chmcmd of fp-utils (it compiles the help file Spiralix.chm; installed
# without the Free Pascal compiler it recommends), GoogleTest's source, NSIS
# (tools/package.sh makes the installer with it), static cross builds of
# ccache (tools/build.sh compiles through it), and the static dependencies
# built from Debian's source packages by tools/deps.sh.
# Safe to run again: every step is skipped when its result is already there.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive

PKGS="g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev
      cmake make ccache googletest dpkg-dev xvfb xauth xdotool x11-utils openbox file libx11-6 python3 ffmpeg nsis zip unzip
      wine wine32:i386 wine64 fonts-wine
      libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 libosmesa6:i386
      povray povray-includes cups-daemon cups-client printer-driver-cups-pdf libcups2:i386
      fp-utils"

missing() {
    local p out=""
    for p in $PKGS; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || out="$out $p"
    done
    echo "$out"
}

# --- packages -------------------------------------------------------------
if [ -n "$(missing)" ]; then
    echo "setup: installing packages:$(missing)"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $SUDO dpkg --add-architecture i386
    fi
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends $(missing)
fi

# --- 32-bit programs ------------------------------------------------------
# Wine's 32-bit loader is an i386 program. Where the kernel cannot start
# i386 programs itself (some sandboxed machines), QEMU's user-mode emulator
# runs them through binfmt_misc. That emulator is built here from Debian's
# qemu source (bookworm-backports) with the patches in tools/qemu/, for the
# i386 user-mode target alone, and installed to $QEMU_DIR; the build is
# skipped while the installed one carries the current patches (its stamp
# holds their hash). Should the build fail (say a newer source the patches
# no longer fit), Debian's packaged emulator is registered instead and
# tools/test.sh leaves out the tests that need the patches.
# Debian registers no i386 handler on amd64 (it expects the kernel to run
# them), so the handler is registered here, with the emulator opened at
# registration ("F") so that it also works inside other mount namespaces.
QEMU_DIR=${SPIRALIX_QEMU_DIR:-/opt/spiralix-qemu}
BINFMT=/proc/sys/fs/binfmt_misc
QEMU_CONFIGURE="--target-list=i386-linux-user --static --without-default-features
    --disable-system --disable-tools --disable-docs --disable-plugins
    --disable-install-blobs --disable-download --disable-werror"
QEMU_BUILD_PKGS="gcc libc6-dev make patch xz-utils dpkg-dev ninja-build pkg-config
    libglib2.0-dev zlib1g-dev python3-venv python3-pip"
# QEMU 10 wants meson 1.5 or later and pycotap, which bookworm has only in
# its backports.
QEMU_BACKPORT_PKGS="meson python3-pycotap"

# The backports suite from the same Debian archive as the machine's own
# package sources (deb822 .sources files or one-line .list files).
debian_archive() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk '/^URIs:/ { uri = $2 } /^Suites:/ { main = / bookworm( |$)/ }
             /^$/ { if (main && uri) { print uri; exit } uri = ""; main = 0 }
             END { if (main && uri) print uri }' "$f"
    done
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed 's/\[[^]]*\] *//' | awk '$1 == "deb" && $3 == "bookworm" { print $2 }'
}

use_backports() {
    local list=/etc/apt/sources.list.d/bookworm-backports.list archive want
    archive=$(debian_archive | head -1)
    [ -n "$archive" ] || { echo "setup: no Debian bookworm archive among the package sources" >&2; return 1; }
    want="deb $archive bookworm-backports main
deb-src $archive bookworm-backports main"
    if [ "$(cat "$list" 2>/dev/null)" != "$want" ]; then
        echo "$want" | $SUDO tee "$list" >/dev/null
        $SUDO apt-get update -q
    fi
}

qemu_stamp() {
    { cat "$ROOT"/tools/qemu/*.patch; echo $QEMU_CONFIGURE; } | sha256sum | cut -d' ' -f1
}

# Builds the patched emulator into $QEMU_DIR in a scratch folder; returns
# non-zero on failure. Every step is checked on its own: "set -e" does not
# reach into a function whose status its caller tests.
build_qemu() {
    local work rc=0
    use_backports || return 1
    local need="" p
    # Only what is missing: naming an installed package would upgrade it.
    local PKGS=$QEMU_BUILD_PKGS
    [ -z "$(missing)" ] || $SUDO apt-get install -y -q --no-install-recommends $(missing) || return 1
    for p in $QEMU_BACKPORT_PKGS; do
        dpkg-query -W -f='${Version}' "$p" 2>/dev/null | grep -q bpo || need="$need $p"
    done
    [ -z "$need" ] || $SUDO apt-get install -y -q --no-install-recommends -t bookworm-backports $need || return 1
    work=$(mktemp -d "${TMPDIR:-/tmp}/spiralix-qemu.XXXXXX")
    ( build_qemu_in "$work" ) || rc=1
    rm -rf "$work"
    return $rc
}

build_qemu_in() {
    local work=$1 p
    cd "$work" || return 1
    # The Debian revision's own files may be missing from a mirror while the
    # upstream tarball is there: then that tarball is built as it is.
    apt-get source -q --download-only qemu/bookworm-backports >/dev/null 2>&1 || true
    if ls qemu_*.dsc >/dev/null 2>&1; then
        dpkg-source -x qemu_*.dsc src >/dev/null || return 1
    else
        ls qemu_*.orig.tar.* >/dev/null 2>&1 || { echo "setup: qemu's source could not be fetched" >&2; return 1; }
        mkdir src && tar -xf qemu_*.orig.tar.* -C src --strip-components=1 --no-same-owner || return 1
    fi
    for p in "$ROOT"/tools/qemu/*.patch; do
        patch -d src -p1 --forward --quiet <"$p" || { echo "setup: $(basename "$p") does not fit qemu's source" >&2; return 1; }
    done
    mkdir build && cd build || return 1
    # Debian's python3, not another one first on PATH: meson and pycotap are
    # installed for it, and configure must not fetch them itself.
    ../src/configure --python=/usr/bin/python3 --prefix="$QEMU_DIR" \
        --with-pkgversion="spiralix $(qemu_stamp | cut -c1-12)" $QEMU_CONFIGURE >configure.log 2>&1 \
        || { tail -30 configure.log >&2; return 1; }
    make -j"$(nproc)" qemu-i386 >make.log 2>&1 || { tail -30 make.log >&2; return 1; }
    $SUDO mkdir -p "$QEMU_DIR" &&
        $SUDO install -m 755 -s qemu-i386 "$QEMU_DIR/qemu-i386.new" &&
        $SUDO mv -f "$QEMU_DIR/qemu-i386.new" "$QEMU_DIR/qemu-i386" &&
        qemu_stamp | $SUDO tee "$QEMU_DIR/stamp" >/dev/null
}

if [ -e $BINFMT/qemu-i386 ] || ! /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
    [ -e $BINFMT/register ] || $SUDO mount -t binfmt_misc binfmt_misc $BINFMT
    emulator="$QEMU_DIR/qemu-i386"
    built=0
    if [ ! -x "$emulator" ] || [ "$(cat "$QEMU_DIR/stamp" 2>/dev/null)" != "$(qemu_stamp)" ]; then
        echo "setup: this kernel does not run i386 programs; building QEMU's user-mode emulator with our patches"
        if build_qemu; then
            built=1
        else
            echo "setup: WARNING: the patched emulator did not build; using Debian's, under which threads fail" >&2
            emulator=/usr/bin/qemu-i386-static
            if [ ! -x $emulator ]; then
                use_backports
                $SUDO apt-get install -y -q --no-install-recommends -t bookworm-backports qemu-user-static
            fi
        fi
    fi
    # An opened ("F") registration keeps the file it opened: a handler that
    # names another emulator, or the one just replaced, is registered anew.
    if [ -e $BINFMT/qemu-i386 ]; then
        if [ $built = 1 ] || ! grep -qx "interpreter $emulator" $BINFMT/qemu-i386; then
            echo -1 | $SUDO tee $BINFMT/qemu-i386 >/dev/null
        fi
    fi
    if [ ! -e $BINFMT/qemu-i386 ]; then
        printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$emulator"':F' \
            | $SUDO tee $BINFMT/register >/dev/null
    fi
    /lib/ld-linux.so.2 --help >/dev/null 2>&1 || { echo "setup: i386 programs still do not start" >&2; exit 1; }
fi

# --- static dependencies ---------------------------------------------------
# (tools/test.sh runs this step on its own, to time it apart.)
[ "${1:-}" = --no-deps ] || bash "$ROOT/tools/deps.sh"
echo "setup: done"
