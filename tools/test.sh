#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the tests through Wine,
# each test with a Wine prefix and a virtual X display of its own (copies
# of one made prefix, tools/isolated.sh; the GUI tests make theirs in
# tests/gui/common.sh). At the end it prints what the run cost: its phases
# and the costliest tests (tools/test_report.py).
# Extra arguments go to ctest (e.g. -R list).
# SPIRALIX_CHECKS=1 (as .ci/run sets it) also runs the layer, seam, kind and link
# checks.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${SPIRALIX_BUILD:-$ROOT/build}"
PHASES=$(mktemp)
trap 'rm -f "$PHASES"' EXIT
# phase NAME COMMAND...: runs COMMAND and notes its time.
phase() {
    local name=$1 start=$SECONDS rc=0
    shift
    "$@" || rc=$?
    echo "$name $((SECONDS - start))" >>"$PHASES"
    return $rc
}

phase setup bash "$ROOT/tools/setup.sh" --no-deps
phase dependencies bash "$ROOT/tools/deps.sh"
source "$ROOT/tools/wine-env.sh"

# The made prefix every test copies: booted once per build folder, its
# windows unmanaged (no window manager waits them; the GUI tests that want
# one say so). Booting it needs Wine only, none of the build's programs:
# it runs beside the build, and its phase is what is left of it after.
export SPIRALIX_WINE_TEMPLATE="$BUILD/wine-template"
make_template() {
    # The prefixes after a first start hold what this build's program
    # installed then: the GUI tests make them again (tests/gui/installed.sh).
    rm -rf "$SPIRALIX_WINE_TEMPLATE"-installed-*
    wineserver -k 2>/dev/null || true
    wine_boot
    wine_windows unmanaged
    wineserver -w 2>/dev/null || true
}
mkdir -p "$BUILD"
WINEPREFIX="$SPIRALIX_WINE_TEMPLATE"
make_template </dev/null &
TEMPLATE_PID=$!
# (Under set -e a failing command in the trap would end the script with 1
# whatever the tests returned.)
trap '[ -z "$TEMPLATE_PID" ] || kill "$TEMPLATE_PID" 2>/dev/null || true; rm -f "$PHASES"' EXIT
phase build bash "$ROOT/tools/build.sh"
# After the build: the link check reads the objects it made.
if [ "${SPIRALIX_CHECKS:-0}" = 1 ]; then
    phase checks bash -c "python3 '$ROOT/tools/check_layers.py' && python3 '$ROOT/tools/check_seams.py' &&
        python3 '$ROOT/tools/check_kinds.py' --self-test && python3 '$ROOT/tools/check_kinds.py' && python3 '$ROOT/tools/check_links.py' '$BUILD'"
fi
phase prefix wait "$TEMPLATE_PID" || { echo "test: the Wine prefix the tests copy could not be made" >&2; exit 1; }
TEMPLATE_PID=""
# The download tests talk to a server on loopback, never through a proxy.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY
cd "$BUILD"
rm -rf starts && mkdir starts
rm -f ctest-results.xml
CTEST=(ctest --output-on-failure -j"$(nproc)" --output-junit "$BUILD/ctest-results.xml")
status=0
if grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null && [ -z "${SPIRALIX_ALL_TESTS:-}" ]; then
    # Under QEMU's user-mode emulator (see setup.sh) programs run several
    # times slower: the tests' waits for child processes grow by this factor.
    export SPIRALIX_TIMEOUT_FACTOR=${SPIRALIX_TIMEOUT_FACTOR:-4}
    # The emulator computes the x87's transcendental instructions in double
    # precision and raises no x87 stack faults: the tests labelled "x87" run
    # only where the kernel runs i386 programs itself, or with
    # SPIRALIX_ALL_TESTS=1. Debian's own emulator, which setup.sh falls back
    # to when the patched one does not build, also hands Wine signal frames
    # without their trap number, so that Wine reports an access violation as
    # an illegal instruction and the guard tests fail: then the tests
    # labelled "threads", the guard's among them, are left out too.
    skip='x87'
    if ! grep -qx "interpreter ${SPIRALIX_QEMU_DIR:-/opt/spiralix-qemu}/qemu-i386" /proc/sys/fs/binfmt_misc/qemu-i386; then
        skip='threads|x87'
    fi
    echo "test: i386 programs run under QEMU here; skipping the tests labelled '$skip':"
    ctest -N -L "$skip" | sed -n 's/^ *Test *#[0-9]*: /  /p'
    # CTest keeps one -LE: the caller's joins ours.
    args=()
    while [ $# -gt 0 ]; do
        if [ "$1" = -LE ] && [ $# -ge 2 ]; then
            skip="$skip|$2"
            shift 2
        else
            args+=("$1")
            shift
        fi
    done
    phase tests "${CTEST[@]}" -LE "$skip" ${args[@]+"${args[@]}"} || status=$?
else
    phase tests "${CTEST[@]}" "$@" || status=$?
fi
cp "$PHASES" "$BUILD/test-phases.txt"
python3 "$ROOT/tools/test_report.py" "$BUILD" || true
exit $status
