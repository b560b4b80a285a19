#!/usr/bin/env bash
# Print test through a real printer: in a fresh Wine prefix under a virtual
# X display, with a cupsd of its own (its socket, spool and queue in the
# work folder) and a cups-pdf queue "PDF" as the default printer, spxcalc
# print runs the program's one-page print job on the default printer; the
# job arrives as a PDF named after the document ("Printing Fractal NAME")
# that holds the fractal's image. cups-pdf writes into the PDF folder of
# the job owner's home; the test removes what it printed.
set -euo pipefail
source "$(dirname "$0")/common.sh"

CUPSD_PID=""
PRINTED=""
print_cleanup() {
    [ -n "$CUPSD_PID" ] && kill "$CUPSD_PID" 2>/dev/null || true
    [ -n "$PRINTED" ] && rm -f "$PRINTED" || true
    gui_cleanup
}
trap print_cleanup EXIT

failure_notes() { [ -f "$WORK/cups/log/error_log" ] && tail -20 "$WORK/cups/log/error_log" >&2; }

step "a cupsd of its own with the PDF queue"
command -v cupsd >/dev/null || PATH="$PATH:/usr/sbin"
command -v cupsd >/dev/null && command -v lpadmin >/dev/null || fail "no cupsd or lpadmin (tools/setup.sh installs them)"
[ -d /usr/lib/cups/backend ] && [ -e /usr/lib/cups/backend/cups-pdf ] || fail "no cups-pdf backend"
C="$WORK/cups"
mkdir -p "$C/spool" "$C/tmp" "$C/cache" "$C/state" "$C/log"
# The filters run as cupsd's unprivileged user: they must reach the spool.
chmod 711 "$WORK" "$C"
cat >"$C/cupsd.conf" <<CONF
Listen $C/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
cat >"$C/cups-files.conf" <<CONF
ServerRoot $C
RequestRoot $C/spool
TempDir $C/tmp
CacheDir $C/cache
StateDir $C/state
ErrorLog $C/log/error_log
AccessLog $C/log/access_log
PageLog $C/log/page_log
SystemGroup root
CONF
cupsd -f -c "$C/cupsd.conf" -s "$C/cups-files.conf" </dev/null >/dev/null 2>&1 &
CUPSD_PID=$!
export CUPS_SERVER="$C/cups.sock"
wait_for 20 test -S "$C/cups.sock" || fail "cupsd did not start"
wait_for 20 lpstat -r >/dev/null 2>&1 || fail "cupsd does not answer"
lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 || fail "no PDF queue"
lpadmin -d PDF || fail "PDF is not the default printer"

step "spxcalc print of a small fractal"
fresh_prefix
NAME="PrintTest$$"
printf '%s\r\n' "$NAME {" " Type=Escapetime Width=80 Height=60" "}" >"$WORK/print.par"
OUTDIR="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
LINE=$(wine "$BUILD/spxcalc.exe" print "$(windows_path "$WORK/print.par")" --entry "$NAME" \
    --margins 1000,1000,1000,1000 </dev/null 2>"$WORK/print.err" | tr -d '\r') ||
    fail "spxcalc print failed: $(grep -v '^[0-9a-f]*:' "$WORK/print.err" | tail -3)"
echo "print: $LINE"
[[ "$LINE" =~ ^paper=210x297\ dpi=([0-9]+),([0-9]+)\ target= ]] || fail "unexpected page line \"$LINE\""

step "the job arrives as a PDF holding the image"
find_pdf() {
    PRINTED=$(find "$OUTDIR" -maxdepth 1 -name "Printing_Fractal_${NAME}*.pdf" 2>/dev/null | head -1)
    [ -n "$PRINTED" ] && [ -s "$PRINTED" ]
}
wait_for 60 find_pdf || fail "no PDF in $OUTDIR"
# cups-pdf finishes the file after it appears: wait until it is complete.
wait_for 20 grep -q '%%EOF' "$PRINTED" || fail "the PDF is not complete"
[ "$(head -c 5 "$PRINTED")" = "%PDF-" ] || fail "$PRINTED is no PDF"
grep -aEq '/Subtype ?/Image' "$PRINTED" || fail "the PDF holds no image"
echo "print: passed"
