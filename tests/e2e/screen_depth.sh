#!/usr/bin/env bash
# The window on X screens of each color depth. On an 8-bit screen Qt paints nothing (the window
# stayed black and F2's dialog crashed the program): the program refuses it at start with one line
# and status 1, and what needs no window still runs there. On 16-, 24- and 30-bit screens the
# window paints, and the value dialog opens and closes, at scale 1 and at 24 bits at 1.5 and 2.
set -euo pipefail
prog=${1:?program}
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "needs $tool (scripts/deps.sh)"; exit 1; }
done
source "$(dirname "$0")/../../scripts/xvfb.sh"
tmp=$(mktemp -d)
xvfb_pid= app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    stop_xvfb
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -s "$tmp/err" ] && { echo "its standard error:"; head -n 20 "$tmp/err"; }
    exit 1
}
# A window that opens would never end by itself: 124 then says so.
run() { env -u QT_QPA_PLATFORM -u WTD_START_COMMAND timeout 20 "$prog" "$@" >"$tmp/out" 2>"$tmp/err"; }

start_xvfb 1280x1024x8 || fail "Xvfb did not start at 8 bits"
status=0
run --power 20 || status=$?
[ "$status" = 1 ] || fail "8 bits: status $status (139 a crash, 124 a window shown)"
[ ! -s "$tmp/out" ] || fail "8 bits: standard output: $(head -c 300 "$tmp/out")"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "8 bits: not one line on standard error"
grep -qF "WattsToDecibels: cannot paint on the 8-bit screen of display \"$DISPLAY\"" "$tmp/err" \
    || fail "8 bits: $(cat "$tmp/err")"
grep -qF -- "--print" "$tmp/err" || fail "8 bits: no --print hint: $(cat "$tmp/err")"
echo "PASS: 8 bits refused, status 1: $(cat "$tmp/err")"
# Started by a script, the hint is the script's whole command, as for a missing display.
status=0
env -u QT_QPA_PLATFORM WTD_START_COMMAND=./run timeout 20 "$prog" >"$tmp/out" 2>"$tmp/err" || status=$?
[ "$status" = 1 ] && grep -qF "(xvfb-run -a ./run)" "$tmp/err" \
    || fail "8 bits from ./run: status $status: $(cat "$tmp/err")"
echo "PASS: 8 bits from ./run names xvfb-run -a ./run"
run --print text --power 20 || fail "8 bits: --print text failed"
grep -q "20" "$tmp/out" || fail "8 bits: --print printed $(head -c 300 "$tmp/out")"
run --help || fail "8 bits: --help failed"
grep -q '^Usage: WattsToDecibels' "$tmp/out" || fail "8 bits: --help printed $(head -c 300 "$tmp/out")"
echo "PASS: 8 bits: --print and --help run"
stop_xvfb

# Each depth at scale 1, and 24 bits at the desktop scales users set (a check made at scale 1 only
# once refused every screen at 1.5).
for run in 16:1 24:1 30:1 24:1.5 24:2; do
    depth=${run%:*} scale=${run#*:}
    start_xvfb 1280x1024x$depth || fail "Xvfb did not start at $depth bits"
    env -u QT_QPA_PLATFORM QT_SCALE_FACTOR="$scale" "$prog" >"$tmp/out" 2>"$tmp/err" &
    app=$!
    wid=$(wait_for_window "$app" '^WattsToDecibels - ') || fail "$depth bits at scale $scale: no window"
    # Painted: the menu bar's light gray at its left end, and the window in many colors (a black
    # window has one). Taken once the first paint has reached the screen.
    painted=
    for _ in $(seq 50); do
        import -window "$wid" "$tmp/shot.png" 2>/dev/null || true
        if [ -s "$tmp/shot.png" ]; then
            colors=$(convert "$tmp/shot.png" -format %k info:)
            menu=$(convert "$tmp/shot.png" -crop 1x1+2+2 -format '%[fx:int(255*luminance)]' info:)
            if [ "$colors" -gt 50 ] && [ "$menu" -gt 150 ]; then
                painted=1
                break
            fi
        fi
        sleep 0.2
    done
    [ -n "$painted" ] || fail "$depth bits at scale $scale: not painted ($colors colors, menu bar luminance $menu)"
    # F2 on the focused power slider opens the value dialog, whose line edit paints its cursor.
    xdotool windowfocus --sync "$wid" key F2
    wait_for_window "$app" '^Puissance$' >/dev/null || fail "$depth bits at scale $scale: no value dialog"
    xdotool key Escape
    wait_for_gone "$app" '^Puissance$' || fail "$depth bits at scale $scale: the dialog stayed"
    kill -0 "$app" 2>/dev/null || fail "$depth bits at scale $scale: the program ended"
    echo "PASS: $depth bits at scale $scale: painted ($colors colors), F2's dialog opened and closed"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
    stop_xvfb
done
