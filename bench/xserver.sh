#!/usr/bin/env bash
# Input changes on a real X server (Xvfb), where every meter repaint is pushed to the server:
#  1. bench_input_change on the xcb platform: one power step, one distance step, one change that
#     changes nothing (medians);
#  2. a burst of slider keys sent with xdotool to the program itself: CPU time of the program and of
#     the X server per key (from /proc/<pid>/stat), and how long the program keeps working after the
#     last key was sent. A burst of keys the slider ignores gives the cost of the key delivery alone.
# Usage: bench/xserver.sh [keys per burst, default 200] [build directory, default build]
set -euo pipefail
keys=${1:-200}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${2:-$root/build}" && pwd)
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "needs $tool (scripts/deps.sh installs it)" >&2; exit 1; }
done
cmake --build "$dir" --parallel 2 --target WattsToDecibels bench_input_change >/dev/null

source "$root/scripts/xvfb.sh"
tmp=$(mktemp -d)
pids=()
xvfb_pid=
cleanup() {
    for p in "${pids[@]}" $xvfb_pid; do kill "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
start_xvfb
xvfb=$xvfb_pid
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$tmp
unset WAYLAND_DISPLAY
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

"$dir/bench/bench_input_change"

# CPU time of a process in milliseconds: user + system clock ticks of /proc/<pid>/stat.
tick=$(getconf CLK_TCK)
cpu_ms() { awk -v t="$tick" '{ sub(/^.*\) /, ""); print ($12 + $13) * 1000 / t }' "/proc/$1/stat"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Waits until the process has used no CPU for 0.3 s; prints the time it last used some.
wait_idle() {
    local last busy_at=$(now_ms) quiet=0 c
    last=$(cpu_ms "$1")
    while ((quiet < 6)); do
        sleep 0.05
        c=$(cpu_ms "$1")
        if [ "$c" != "$last" ]; then quiet=0; last=$c; busy_at=$(now_ms); else quiet=$((quiet + 1)); fi
    done
    echo "$busy_at"
}

"$dir/WattsToDecibels" >"$tmp/app.log" 2>&1 &
app=$!
pids+=("$app")
window=$(xdotool search --sync --pid "$app" --onlyvisible --name WattsToDecibels | head -n 1)
xdotool windowfocus "$window"
wait_idle "$app" >/dev/null

# One burst: prints the program's and the X server's CPU per key (ms) and the time the program
# worked on after the last key was sent (ms).
burst() {
    local seq=() a0 x0 sent done_at
    for ((i = 0; i < keys / 2; i++)); do seq+=("$1" "$2"); done
    a0=$(cpu_ms "$app"); x0=$(cpu_ms "$xvfb")
    xdotool key --window "$window" --delay 0 "${seq[@]}"
    sent=$(now_ms)
    done_at=$(wait_idle "$app")
    awk -v a="$(($(cpu_ms "$app" | cut -d. -f1) - ${a0%.*}))" \
        -v x="$(($(cpu_ms "$xvfb" | cut -d. -f1) - ${x0%.*}))" -v n="$keys" \
        -v after="$((done_at > sent ? done_at - sent : 0))" \
        'BEGIN { printf "%.2f %.2f %d\n", a / n, x / n, after }'
}
for round in 1 2 3; do
    read -r app_ms x_ms after < <(burst Up Down)
    read -r app_idle x_idle _ < <(burst a b)
    printf "burst %d: %d Up/Down keys on the power slider: program %.2f ms/key, X server %.2f ms/key, busy %d ms after the last key\n" \
        "$round" "$keys" "$app_ms" "$x_ms" "$after"
    printf "         %d keys the slider ignores:        program %.2f ms/key, X server %.2f ms/key\n" \
        "$keys" "$app_idle" "$x_idle"
done
awk -v a="$app_ms" 'BEGIN { printf "program CPU per key (last burst) %.2f ms   goal <= 1.5 ms   %s\n", a, (a <= 1.5) ? "met" : "MISSED" }'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
