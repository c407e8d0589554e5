#!/usr/bin/env bash
# Start-up to the first shown frame and peak memory of the program against two reference windows
# built with the same flags: a main window with a menu bar and one label (the goal's reference: it
# pays for the text stack as the program does) and an empty 818 x 642 main window. All three run
# alternately under one Xvfb; prints medians, ranges and ratios.
# Usage: bench/startup.sh [rounds, default 15] [build directory, default build]
# The time runs from just before the process is started to the first-frame stamp the program prints
# once its first paint has been flushed (bench/firstframe.h); peak memory is /usr/bin/time's %M.
set -euo pipefail
rounds=${1:-15}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${2:-$root/build}" && pwd)
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
cmake --build "$dir" --parallel 2 --target bench_startup_app bench_startup_menu bench_startup_empty \
    >/dev/null

source "$root/scripts/xvfb.sh"
xvfb_pid=
out=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$out"' EXIT
start_xvfb
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$out
unset WAYLAND_DISPLAY
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# One start: prints "<microseconds to the first frame> <peak RSS in KiB>".
measure() {
    local t0 stamp
    t0=$(date +%s%N)
    /usr/bin/time -f %M -o "$out/rss" "$1" >"$out/stdout" 2>"$out/stderr"
    stamp=$(awk '/^first-frame/ {print $2}' "$out/stdout")
    [ -n "$stamp" ] || { echo "no first frame from $1:" >&2; cat "$out/stderr" >&2; exit 1; }
    echo "$(((stamp - t0) / 1000)) $(tail -n 1 "$out/rss")"
}
names=(app menu empty)
for n in "${names[@]}"; do
    measure "$dir/bench/bench_startup_$n" >/dev/null # warm the caches
    : >"$out/$n"
done
for _ in $(seq "$rounds"); do
    for n in "${names[@]}"; do measure "$dir/bench/bench_startup_$n" >>"$out/$n"; done
done
median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
range() { sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {print lo "-" hi}'; }
declare -A t m r
for n in "${names[@]}"; do
    t[$n]=$(cut -d' ' -f1 "$out/$n" | median)
    m[$n]=$(cut -d' ' -f2 "$out/$n" | median)
    r[$n]=$(cut -d' ' -f1 "$out/$n" | range)
done
echo "start-up to first frame, medians of $rounds alternating runs (ranges in us):"
echo "  program ${t[app]} us (${r[app]}), menu-and-label window ${t[menu]} us (${r[menu]}), empty window ${t[empty]} us (${r[empty]})"
echo "peak RSS, medians: program ${m[app]} KiB, menu-and-label window ${m[menu]} KiB, empty window ${m[empty]} KiB"
awk -v a="${t[app]}" -v w="${t[menu]}" -v e="${t[empty]}" \
    -v am="${m[app]}" -v wm="${m[menu]}" -v em="${m[empty]}" 'BEGIN {
    printf "start-up ratio to the menu-and-label window %.2f   goal <= 1.10   %s\n", a / w, (a / w <= 1.10) ? "met" : "MISSED"
    printf "peak memory ratio to the menu-and-label window %.2f   goal <= 1.05   %s\n", am / wm, (am / wm <= 1.05) ? "met" : "MISSED"
    printf "to the empty window: start-up %.2f, peak memory %.2f\n", a / e, am / em }'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
