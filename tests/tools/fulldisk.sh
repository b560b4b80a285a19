#!/usr/bin/env bash
# spxfc index on a full disk: the out-of-date index goes with the failed
# write, and the words say so; spxanim rewrite there gives the reason of
# its failed save. The disk is a small file system the test
# mounts and fills where it may mount one (as root); elsewhere the
# program's hook of a disk that refuses the data stands in for it.
source "$(dirname "$0")/common.sh"
PLACE=$(mktemp -d "${TMPDIR:-/tmp}/spiralix-fulldisk.XXXXXX")
MOUNTED=0
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=512k spiralix-fulldisk "$PLACE" 2>/dev/null; then
    MOUNTED=1
fi
SOURCE=$(mktemp -d "${TMPDIR:-/tmp}/spiralix-fulldisk-source.XXXXXX")
trap '[ $MOUNTED = 1 ] && umount -l "$PLACE"; rm -rf "$PLACE" "$SOURCE"' EXIT
win() { local p=${1//\//\\}; echo "Z:$p"; }

cp "$ROOT/tests/data/formulas/mathlib.lib" "$PLACE/"
printf 'I:old\r\nE:\r\n' >"$PLACE/mathlib.slb"
touch -d '2001-01-01' "$PLACE/mathlib.slb"
if [ $MOUNTED = 1 ]; then
    dd if=/dev/zero of="$PLACE/fill" bs=4k 2>/dev/null
    echo "fulldisk: a full tmpfs of 512 kB"
else
    export SPIRALIX_REFUSED_SAVE_BUFFER=0
    echo "fulldisk: no file system could be mounted; the refused-save hook stands in"
fi
index=$(win "$PLACE/mathlib.slb")
out=$(wine "$BUILD/spxfc.exe" index "$(win "$PLACE/mathlib.lib")" </dev/null 2>&1 | tr -d '\r'); rc=$?
[ $rc -eq 1 ] || fail "exit code $rc, not 1: [$out]"
grep -qF "Could not save $index: " <<<"$out" || fail "the failed save is not named: [$out]"
grep -qF "; the old index was removed, since it no longer matches the library" <<<"$out" ||
    fail "the removal of the old index is not said: [$out]"
grep -qF "unchanged" <<<"$out" && fail "a removed index is called unchanged: [$out]"
grep -qxF "index failed (1): $index" <<<"$out" || fail "no failure line: [$out]"
[ -e "$PLACE/mathlib.slb" ] && fail "the old index is still there"
compgen -G "$PLACE/mathlib.slb.~new*" >/dev/null && fail "the new index was left beside it"

# What the index took is free again: the disk is filled once more.
[ $MOUNTED = 1 ] && dd if=/dev/zero of="$PLACE/fill.more" bs=1k 2>/dev/null
printf 'AnimDataSpecification {\r\n  Width=8 Height=8 AnimName=full\r\n}\r\n$1$A {\r\n  Type=Quaternion Subtype=0 NumFrames=2\r\n}\r\n' \
    >"$SOURCE/keys.anim"
again=$(win "$PLACE/again.anim")
out=$(wine "$BUILD/spxanim.exe" rewrite "$(win "$SOURCE/keys.anim")" "$again" </dev/null 2>&1 | tr -d '\r'); rc=$?
[ $rc -eq 0 ] && fail "spxanim rewrite on a full disk exits 0: [$out]"
said=$(grep -F "spxanim: Could not save $again: " <<<"$out")
reason=${said#*"$again: "}
[ -n "$said" ] && [ -n "${reason%%;*}" ] || fail "spxanim rewrite gives no reason: [$out]"
grep -qxF "spxanim: cannot write $again" <<<"$out" || fail "spxanim rewrite names no failure: [$out]"
[ -e "$PLACE/again.anim" ] && fail "spxanim rewrite left a file on the full disk"

[ $FAILED -eq 0 ] && echo "fulldisk: passed"
exit $FAILED
