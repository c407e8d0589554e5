#!/usr/bin/env bash
# Start-up to the first shown frame and peak memory of the program against an empty 818 x 642 main
# window built with the same flags, both under one Xvfb, run alternately; prints medians and ratios.
# Usage: bench/startup.sh [rounds, default 15] [build directory, default build]
# The time runs from just before the process is started to the first-frame stamp the program prints
# once its first paint has been flushed (bench/firstframe.h); peak memory is /usr/bin/time's %M.
set -euo pipefail
rounds=${1:-15}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${2:-$root/build}" && pwd)
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
cmake --build "$dir" --parallel 2 --target bench_startup_app bench_startup_empty >/dev/null

source "$root/scripts/xvfb.sh"
xvfb_pid=
out=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$out"' EXIT
start_xvfb
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# One start: prints "<milliseconds to the first frame> <peak RSS in KiB>".
measure() {
    local t0 stamp
    t0=$(date +%s%N)
    /usr/bin/time -f %M -o "$out/rss" "$1" >"$out/stdout" 2>"$out/stderr"
    stamp=$(awk '/^first-frame/ {print $2}' "$out/stdout")
    [ -n "$stamp" ] || { echo "no first frame from $1:" >&2; cat "$out/stderr" >&2; exit 1; }
    echo "$(((stamp - t0) / 1000)) $(tail -n 1 "$out/rss")"
}
app=$dir/bench/bench_startup_app
empty=$dir/bench/bench_startup_empty
measure "$app" >/dev/null # warm the caches
measure "$empty" >/dev/null
: >"$out/app" && : >"$out/empty"
for _ in $(seq "$rounds"); do
    measure "$app" >>"$out/app"
    measure "$empty" >>"$out/empty"
done
median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
range() { sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {print lo "-" hi}'; }
app_t=$(cut -d' ' -f1 "$out/app" | median); empty_t=$(cut -d' ' -f1 "$out/empty" | median)
app_m=$(cut -d' ' -f2 "$out/app" | median); empty_m=$(cut -d' ' -f2 "$out/empty" | median)
awk -v a="$app_t" -v e="$empty_t" -v ar="$(cut -d' ' -f1 "$out/app" | range)" \
    -v er="$(cut -d' ' -f1 "$out/empty" | range)" -v n="$rounds" 'BEGIN {
    printf "start-up to first frame, median of %d: program %.1f ms (%s us), empty window %.1f ms (%s us)\n", n, a / 1000, ar, e / 1000, er
    printf "start-up ratio %.2f   goal <= 1.25   %s\n", a / e, (a / e <= 1.25) ? "met" : "MISSED" }'
awk -v a="$app_m" -v e="$empty_m" 'BEGIN {
    printf "peak RSS, median: program %d KiB, empty window %d KiB\n", a, e
    printf "peak memory ratio %.2f   goal <= 1.25   %s\n", a / e, (a / e <= 1.25) ? "met" : "MISSED" }'
