#!/usr/bin/env bash
# Starts the program on a private Xvfb screen and a private session bus with the accessibility bus,
# then reads it over AT-SPI (scripts/atspi-read.py) as a screen reader would. Argument: the program
# (default build/WattsToDecibels); further arguments are xdotool key names to press.
# Needs xvfb, xdotool, x11-utils, dbus-daemon, at-spi2-core, python3-pyatspi (scripts/deps.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prog=$(readlink -f "${1:-$root/build/WattsToDecibels}")
shift || true
if [ -z "${WTD_ATSPI_SESSION:-}" ]; then
    exec env WTD_ATSPI_SESSION=1 dbus-run-session -- "$0" "$prog" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
source "$root/scripts/xvfb.sh"
tmp=$(mktemp -d)
xvfb_pid=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    kill $xvfb_pid "$launcher" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
start_xvfb
env -u QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$prog" >"$tmp/program.log" 2>&1 &
app=$!
for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tail -n 1) && [ -n "$wid" ] && break
    sleep 0.1
done
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
/usr/bin/python3 "$root/scripts/atspi-read.py" "$@"
