#!/usr/bin/env bash
# The release as a Windows user meets it (tools/package.sh): the zip holds
# the stripped program with its library and folders; the installer, run
# silently (/S) in a fresh Wine prefix, puts them into Program Files with a
# Start-menu entry and an uninstall entry; the program started from that
# Start-menu entry opens and calculates the shipped "Startup" without a
# message and ends cleanly; the silent uninstall then leaves nothing of it
# in Program Files, the Start menu or the uninstall list. The packages
# hold the program of the build under test (SPIRALIX_BUILD), stripped:
# making the Release build as well would compile the program twice.
set -euo pipefail
source "$(dirname "$0")/common.sh"

step "packages"
RELEASE="${SPIRALIX_RELEASE_BUILD:-$ROOT/build-release}"
SPIRALIX_RELEASE_BUILD="$RELEASE" SPIRALIX_PACKAGE_PROGRAM="$BUILD" bash "$ROOT/tools/package.sh" >"$WORK/package.log" 2>&1 ||
    { tail -30 "$WORK/package.log" >&2; fail "tools/package.sh failed"; }
ZIP=$(ls "$RELEASE"/package/Spiralix-*.zip) || fail "no zip"
SETUP=$(ls "$RELEASE"/package/Spiralix-*-setup.exe) || fail "no installer"

# What a release holds, in the zip and (below) in Program Files.
SHIPPED=(Spiralix.exe SciLexer.DLL Formulas/Spiralix.sfm Fractals/Spiralix.par Palettes/Embers.map Help/Menu.txt UserInterface)
LISTING=$(unzip -Z1 "$ZIP")
for item in "${SHIPPED[@]}"; do
    grep -q "^Spiralix/$item" <<<"$LISTING" || fail "the zip has no $item"
done
unzip -q "$ZIP" Spiralix/Spiralix.exe -d "$WORK/zip"
if i686-w64-mingw32-objdump -h "$WORK/zip/Spiralix/Spiralix.exe" | grep -q '\.debug_'; then
    fail "the released Spiralix.exe keeps debug sections"
fi

step "silent install into a fresh prefix"
fresh_prefix
wine "$SETUP" /S </dev/null >/dev/null 2>&1 || fail "the installer failed"
C="$WINEPREFIX/drive_c"
INSTALLED="$C/Program Files/Spiralix"
MENU="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Spiralix"
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Spiralix'
for item in "${SHIPPED[@]}" Uninstall.exe; do
    [ -e "$INSTALLED/$item" ] || fail "Program Files has no Spiralix/$item"
done
[ -f "$MENU/Spiralix.lnk" ] || fail "no Start-menu entry"
registry query "$UNINSTALL_KEY" /v UninstallString | grep -q 'Uninstall.exe' || fail "no uninstall entry"

step "the installed program from its Start-menu entry: the shipped Startup"
wine start /wait "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Spiralix\\Spiralix.lnk" \
    </dev/null >/dev/null 2>&1 &
PID=$!
FRAME=$(probe window vuzaz_defwindow Spiralix "$(ms 60)") || fail "no main window"
CHILD=$(probe child Startup 60000) || fail "no fractal window \"Startup\""
COLOURS=0
for _ in $(seq "$(tenths 20)"); do
    COLOURS=$(probe colours "$CHILD") || COLOURS=0
    startup_done && [ "${COLOURS:-0}" -gt 8 ] && break
    sleep 0.1
done
startup_done && [ "${COLOURS:-0}" -gt 8 ] ||
    fail "the Startup window shows $COLOURS colours (title \"$(probe title "$CHILD")\")"
MESSAGES=$(probe list Messages 3000) || MESSAGES=""
[ -z "$MESSAGES" ] || fail "messages at start: $MESSAGES"
# "start /wait" of a shortcut may come back before the program ends:
# close_program waits for the program's process, so the uninstaller below
# does not meet a program that still holds its files.
close_program
[ "$RC" = 0 ] || fail "exit code $RC"

step "silent uninstall"
# The uninstaller runs on from a copy in the temporary folder, so that it
# can remove itself: its end shows as the folder gone.
wine "C:\\Program Files\\Spiralix\\Uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the uninstaller failed"
gone() { [ ! -e "$INSTALLED" ] && [ ! -e "$MENU" ]; }
wait_for 60 gone || fail "left behind: $(cd "$C" && find "Program Files/Spiralix" "${MENU#"$C/"}" 2>/dev/null | head -5)"
LEFT=$(cd "$C" && find "Program Files" "ProgramData/Microsoft/Windows/Start Menu" -iname '*spiralix*')
[ -z "$LEFT" ] || fail "left behind: $LEFT"
! registry query "$UNINSTALL_KEY" >/dev/null 2>&1 || fail "the uninstall entry is still there"
echo "package: passed"
