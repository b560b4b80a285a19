# Sourced by the build and test scripts: a private Wine prefix for this
# checkout, made once, with crash dialogs off and the Marlett font that
# Wine's caption buttons need.
ROOT=${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX="${SPIRALIX_WINEPREFIX:-$ROOT/.wineprefix}"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Where QEMU's user-mode emulator runs the i386 programs (see setup.sh), it
# gives them 2 GB of address space, as Windows gives a 32-bit program. With
# the whole 4 GB, QEMU takes Wine's "map exactly here or fail" requests as
# hints, and Wine's reservation of the upper half of the address space then
# splits into some 130,000 mappings: about 50 s of every program start.
export QEMU_RESERVED_VA=0x7fff0000

# Every Windows program a test script starts is noted where the test
# runner asks for it (SPIRALIX_STARTS), for tools/test_report.py.
wine() {
    [ -z "${SPIRALIX_STARTS:-}" ] || echo "${1##*[\\/]}" >>"$SPIRALIX_STARTS"
    command wine "$@"
}

# wine_serve PROGRAM: starts "PROGRAM --serve" (tools/common/ToolServe.h)
# for the script, which then runs its commands with wine_ask: one program
# start for them all. Its requests and answers pass through two pipes on
# descriptors the script keeps (subshells share them, so the commands may
# run in $(...)). False when the program does not serve.
wine_serve() {
    SERVE_PROGRAM=$1
    SERVE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/spiralix-serve.XXXXXX")
    mkfifo "$SERVE_DIR/in" "$SERVE_DIR/out"
    wine "$1" --serve <"$SERVE_DIR/in" >"$SERVE_DIR/out" 2>/dev/null &
    SERVE_PID=$!
    exec {SERVE_IN}>"$SERVE_DIR/in" {SERVE_OUT}<"$SERVE_DIR/out"
    local hello
    IFS= read -r -t 600 hello <&"$SERVE_OUT" && [ "$hello" = serving ]
}

# wine_ask ARG...: runs the command ARG... in the served program as
# "wine PROGRAM ARG..." would: its standard output and error as the program
# wrote them, its exit code as the status. A command the program runs only
# in a process of its own ("fresh"), and any after the served program
# ended, are run so; a command that ended it has status 125.
wine_ask() {
    local out="$SERVE_DIR/out.txt" err="$SERVE_DIR/err.txt" line="" arg folder answer length
    for arg in "$@"; do
        line+="${line:+ }\"${arg//\"/\\\"}\""
    done
    folder="Z:${PWD//\//\\}"
    length=$(LC_ALL=C; o="Z:${out//\//\\}" e="Z:${err//\//\\}"; echo $((${#o} + ${#e} + ${#folder} + ${#line} + 3)))
    if ! kill -0 "$SERVE_PID" 2>/dev/null ||
        ! printf '%d\n%s\0%s\0%s\0%s' "$length" "Z:${out//\//\\}" "Z:${err//\//\\}" "$folder" "$line" >&"$SERVE_IN"; then
        wine "$SERVE_PROGRAM" "$@"
        return
    fi
    if ! IFS= read -r -t 600 answer <&"$SERVE_OUT"; then
        cat "$out" "$err" 2>/dev/null
        echo "wine_ask: $SERVE_PROGRAM ended with the command $line" >&2
        return 125
    fi
    if [ "$answer" = fresh ]; then
        wine "$SERVE_PROGRAM" "$@"
        return
    fi
    cat "$out"
    cat "$err" >&2
    return "$answer"
}

# wine_boot: the prefix WINEPREFIX made once, with crash dialogs off and the
# Marlett font. The event log and Plug and Play services, and the network
# drivers (NDIS, nsiproxy: adapter lists and statistics, which nothing of
# ours asks for; sockets work without them), start when a program asks for
# them, not with every session of the prefix: each session start of a
# test's own prefix then starts three programs fewer.
wine_boot() {
    [ -f "$WINEPREFIX/.spiralix-ready" ] && return 0
    rm -rf "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1 || true
    wineserver -w 2>/dev/null || true
    # The settings go in with one program start, and what it says on
    # failure is shown.
    local settings="$WINEPREFIX/drive_c/spiralix-settings.reg" service said
    {
        printf 'REGEDIT4\r\n\r\n'
        for service in Eventlog PlugPlay NDIS nsiproxy; do
            printf '[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\%s]\r\n"Start"=dword:00000003\r\n\r\n' \
                "$service"
        done
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n'
    } >"$settings"
    said=$(command wine reg import 'C:\spiralix-settings.reg' </dev/null 2>&1 >/dev/null) ||
        { echo "wine_boot: $WINEPREFIX: the services and crash dialogs could not be set: $said" >&2; return 1; }
    rm -f "$settings"
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    touch "$WINEPREFIX/.spiralix-ready"
}

# wine_copy TEMPLATE DIR: a copy of a made prefix. The system folder, most
# of a prefix's size, is hard-linked, its .ini files excepted; all else is
# copied (the registry files, a program's data and settings), so nothing a
# test's programs write reaches the template.
wine_copy() {
    rm -rf "$2"
    mkdir -p "$2/drive_c"
    cp -al "$1/drive_c/windows" "$2/drive_c/windows" 2>/dev/null || cp -a "$1/drive_c/windows" "$2/drive_c/windows"
    local item
    for item in "$2"/drive_c/windows/*.ini; do
        [ -f "$item" ] || continue
        rm -f "$item"
        cp -a "$1/drive_c/windows/${item##*/}" "$item"
    done
    for item in "$1"/drive_c/* "$1"/drive_c/.[!.]* "$1"/* "$1"/.[!.]*; do
        [ -e "$item" ] || [ -L "$item" ] || continue
        case "${item#$1/}" in
        drive_c | drive_c/windows | .keeper | .desktop-ready) continue ;;
        esac
        cp -a "$item" "$2/${item#$1/}"
    done
    [ -z "${SPIRALIX_STARTS:-}" ] || echo "prefix $2" >>"$SPIRALIX_STARTS"
}

# wine_desktop FOLDER: starts the session's desktop process and waits until
# its desktop window is made, before any program of the session asks for
# one. Wine starts that process (explorer.exe /desktop) with the first
# program that needs a window and waits ten seconds for it; on a loaded
# machine, above all under the emulator, it may take longer, and Wine then
# gives up on the display driver: every window of that program fails (no
# size, not visible, no text), and so does every window of the session.
# The desktop process runs the command line it is given once its window is
# made: a mark in FOLDER. It is waited for as long as the tests wait for a
# child process (SPIRALIX_TIMEOUT_FACTOR minutes).
wine_desktop() {
    local mark="$1/.desktop-ready" end=$((SECONDS + 60 * ${SPIRALIX_TIMEOUT_FACTOR:-1}))
    rm -f "$mark"
    wine explorer.exe /desktop cmd.exe /c "type nul >Z:${mark//\//\\}" </dev/null >/dev/null 2>&1 &
    while [ ! -e "$mark" ]; do
        if [ $SECONDS -ge $end ]; then
            echo "wine_desktop: Wine's desktop process did not come up" >&2
            return 1
        fi
        sleep 0.1
    done
}

# wine_prepare [unmanaged]: the prefix made once, its server started. The
# tests ask for unmanaged windows (wine_windows); the program run for a
# user hands its windows to the desktop's window manager.
wine_prepare() {
    # A server left running by an interrupted run would make us wait for
    # ever: the prefix is private to this checkout, so end it.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wine_boot
    wine_windows "${1:-managed}"
    # A persistent server whose streams lead nowhere: Wine's background
    # processes otherwise hold the streams of whatever started them.
    wineserver -p </dev/null >/dev/null 2>&1
    wine_desktop "$WINEPREFIX"
    # One process that lives for the whole run: Wine ends its service
    # processes when the last program ends and starts them again with the
    # next one, which costs seconds where Wine runs under an emulator. Its
    # start brings the services up; the next program's start waits for
    # them, so no program of its own is started to wait here.
    # Its input is a pipe this shell holds open (descriptor 7), so it ends
    # at the latest when the shell does.
    local fifo="$WINEPREFIX/.keeper"
    rm -f "$fifo"; mkfifo "$fifo"
    wine cmd /k <"$fifo" >/dev/null 2>&1 &
    exec 7>"$fifo"
}

# Wine hands its top-level windows to a window manager ("managed") and,
# where none runs (a bare virtual display), still waits up to two seconds
# for one every time it hides or destroys such a window: most of the time
# of a test that opens and closes tool windows. Unmanaged, Wine places and
# stacks them itself and waits for nobody. The prefix remembers which it
# was given last, so the registry is written only on a change.
wine_windows() {
    local mark="$WINEPREFIX/.spiralix-windows" value=Y
    [ "$(cat "$mark" 2>/dev/null)" = "$1" ] && return 0
    [ "$1" = unmanaged ] && value=N
    command wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d $value /f </dev/null >/dev/null 2>&1 ||
        { echo "wine_windows: $WINEPREFIX: the windows could not be made $1" >&2; return 1; }
    wineserver -w 2>/dev/null || true
    rm -f "$mark"
    echo "$1" >"$mark"
}

wine_finish() {
    exec 7>&- 2>/dev/null || true
    wineserver -k 2>/dev/null || true
}

# wine_finish_later FOLDER: a test's last word. The server saves the
# registry as it ends and waits seconds for its processes to be gone (more
# where ended processes are reaped late), so it ends in the background and
# FOLDER, the test's own (its prefix inside), goes after it; nothing there
# holds the test's streams, and the test's time ends with its work.
wine_finish_later() {
    exec 7>&- 2>/dev/null || true
    local prefix=""
    [[ ${WINEPREFIX:-} == "$1"/* ]] && prefix=$WINEPREFIX
    # Each step runs whatever the one before returned (a script's set -e
    # would otherwise leave the folder behind).
    (
        set +e
        wineserver -k
        [ -z "$prefix" ] || wine_reap "$prefix"
        rm -rf "$1"
    ) </dev/null >/dev/null 2>&1 &
}

# wine_reap PREFIX: ends every process still running with PREFIX as its
# WINEPREFIX. A Windows program that was still starting when the server
# ended (a start takes seconds under an emulator) brings up a server and
# service programs of its own afterwards, which would outlive the test and
# its prefix. It runs without WINEPREFIX itself, so that neither it nor
# the programs it starts are among them.
wine_reap() (
    unset WINEPREFIX
    local pids
    for _ in 1 2 3 4 5; do
        pids=$(grep -lsxzF "WINEPREFIX=$1" /proc/[0-9]*/environ | sed -n 's#^/proc/\([0-9]*\)/environ$#\1#p') || true
        [ -n "$pids" ] || return 0
        kill -9 $pids 2>/dev/null
        sleep 1
    done
)
