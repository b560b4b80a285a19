# Sourced by the scripts that run the program or its tests without a
# screen of their own: a virtual X display (Xvfb), and on it, for a test
# that asks for one, a window manager (openbox), as a user's desktop has.

# Polls every tenth of a second, for at most a minute by the clock (a
# loaded machine makes each poll slower), until the command succeeds; its
# status is the command's last one.
within_a_minute() {
    local end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ]; do "$@" && return 0; sleep 0.1; done
    "$@"
}

# Starts Xvfb with the given options (default: one 1280x1024 screen at
# 24 bits) and exports DISPLAY; XVFB_PID is the server. A loaded machine
# can take its time to start the server: it is waited for up to a minute.
start_display() {
    local file
    file=$(mktemp)
    [ $# -gt 0 ] || set -- -screen 0 1280x1024x24
    Xvfb -displayfd 5 "$@" -nolisten tcp 5>"$file" >/dev/null 2>&1 &
    XVFB_PID=$!
    within_a_minute test -s "$file" || { rm -f "$file"; return 1; }
    export DISPLAY=":$(cat "$file")"
    rm -f "$file"
}

# Starts openbox on DISPLAY and waits until it has announced itself on the
# root window; WM_PID is the manager. What it prints goes to the file $1
# (default: nowhere); when it does not come up, that and whether it still
# runs go to standard error.
start_window_manager() {
    local log=${1:-/dev/null}
    openbox --sm-disable >"$log" 2>&1 &
    WM_PID=$!
    within_a_minute window_manager_announced && return 0
    if kill -0 "$WM_PID" 2>/dev/null; then
        echo "openbox runs but has not announced itself on $DISPLAY" >&2
    else
        wait "$WM_PID" 2>/dev/null
        echo "openbox ended with status $? before announcing itself on $DISPLAY" >&2
    fi
    [ "$log" = /dev/null ] || tail -n 20 "$log" >&2
    return 1
}
window_manager_announced() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
