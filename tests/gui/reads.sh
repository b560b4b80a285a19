# What the GUI scripts share for reading what the program shows after an
# input, kept apart from common.sh (which starts a display and a Wine
# session when sourced) so that tests/tools/guireads.sh can try it alone.
# It needs fail() (which ends the test) and SPIRALIX_TIMEOUT_FACTOR.

# wait_read [-not | -match] [-t SECONDS] WHAT TEXT COMMAND...
# Runs COMMAND, a read of what the program shows (a tooltip, a status-bar
# part, a title, a field's text, the focus), until what it prints is TEXT;
# with -not until it is anything but TEXT (the value read before the
# input); with -match until it has a line matching the extended regular
# expression TEXT. After an input the program may still show what it
# showed before (natively the old tooltip was read, replaced a moment
# later): a read never takes the first answer. It waits at most SECONDS
# (default 10, scaled) by the clock; the last value read is left in READ,
# and without the value the test fails saying what WHAT read last.
wait_read() {
    local mode=is seconds=10
    while :; do
        case $1 in
            -not | -match) mode=${1#-}; shift ;;
            -t) seconds=$2; shift 2 ;;
            *) break ;;
        esac
    done
    local what=$1 text=$2 end
    shift 2
    # By the microsecond clock: SECONDS counts whole seconds, and a wait of
    # one begun just before its tick would end at once.
    end=$((${EPOCHREALTIME/./} + seconds * ${SPIRALIX_TIMEOUT_FACTOR:-1} * 1000000))
    while :; do
        READ=$("$@" 2>/dev/null) || true
        case $mode in
            is) [ "$READ" = "$text" ] && return 0 ;;
            not) [ "$READ" != "$text" ] && return 0 ;;
            match) grep -q -E -- "$text" <<<"$READ" && return 0 ;;
        esac
        [ "${EPOCHREALTIME/./}" -lt "$end" ] || break
        sleep 0.2
    done
    case $mode in
        is) fail "$what reads \"$READ\", not \"$text\"" ;;
        not) fail "$what still reads \"$READ\"" ;;
        match) fail "$what reads \"$READ\", not one matching \"$text\"" ;;
    esac
}
