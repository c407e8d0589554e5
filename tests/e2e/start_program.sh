#!/usr/bin/env bash
# The program as a user starts it: on a real X server its window appears with the right title and
# size, takes keys, and "File > Exit" ends the process at once with status 0.
set -euo pipefail
prog=${1:?program}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb and xdotool"; exit 1; }
source "$(dirname "$0")/../../scripts/xvfb.sh"
tmp=$(mktemp -d)
xvfb_pid=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    stop_xvfb
    rm -rf "$tmp"
}
trap cleanup EXIT
start_xvfb
env -u QT_QPA_PLATFORM "$prog" >"$tmp/program.log" 2>&1 &
app=$!
wid=$(wait_for_window "$app") || { echo "FAIL: no window"; cat "$tmp/program.log"; exit 1; }
name=$(xdotool getwindowname "$wid")
case "$name" in
    "WattsToDecibels - "*) echo "PASS: title '$name'" ;;
    *) echo "FAIL: title '$name'"; exit 1 ;;
esac
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 818 ] && [ "$HEIGHT" -gt 642 ] && [ "$HEIGHT" -lt 700 ] \
    || { echo "FAIL: window is ${WIDTH}x${HEIGHT}"; exit 1; }
echo "PASS: window ${WIDTH}x${HEIGHT} (818 wide, 642 under the menu bar)"
menu=$((HEIGHT - 642))
# Open "File" and choose its last entry, "Exit".
open_menu "$app" "$wid" 16 $((menu / 2)) || { echo "FAIL: the File menu did not open"; exit 1; }
xdotool key Up Return
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "FAIL: still running after Exit"; exit 1; fi
status=0; wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
echo "PASS: File > Exit ended the program"
