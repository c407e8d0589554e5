#!/usr/bin/env bash
# Start-up to the first idle shown window and peak memory of the program against two reference
# windows built with the same flags: a main window with a menu bar and one label (the goals'
# reference: it pays for the text stack as the program does) and an empty 818 x 642 main window.
# All three run alternately under one Xvfb at scale 1; prints medians, ranges and ratios.
# Usage: bench/startup.sh [rounds, default 15] [build directory, default build]
# The goals: instructions to the first idle window at most 1.6 x the reference's (callgrind, one
# run each: the counts are steady where wall time on a shared machine is not), peak memory
# (/usr/bin/time's %M, median) at most 1.15 x. The wall time runs from just before the process is
# started to the first-idle stamp the probe prints (bench/firstframe.h); it has no goal.
set -euo pipefail
rounds=${1:-15}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${2:-$root/build}" && pwd)
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
cmake --build "$dir" --parallel 2 --target bench_startup_app bench_startup_menu bench_startup_empty \
    >/dev/null

source "$root/scripts/xvfb.sh"
xvfb_pid=
out=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$out"' EXIT
start_xvfb
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$out
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# One start: prints "<microseconds to the first idle window> <peak RSS in KiB>".
measure() {
    local t0 stamp
    t0=$(date +%s%N)
    /usr/bin/time -f %M -o "$out/rss" "$1" >"$out/stdout" 2>"$out/stderr"
    stamp=$(awk '/^first-idle/ {print $2}' "$out/stdout")
    [ -n "$stamp" ] || { echo "no first idle window from $1:" >&2; cat "$out/stderr" >&2; exit 1; }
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
echo "wall time to the first idle window, medians of $rounds alternating runs (ranges in us):"
echo "  program ${t[app]} us (${r[app]}), menu-and-label window ${t[menu]} us (${r[menu]}), empty window ${t[empty]} us (${r[empty]})"
echo "peak RSS, medians: program ${m[app]} KiB, menu-and-label window ${m[menu]} KiB, empty window ${m[empty]} KiB"
awk -v a="${t[app]}" -v w="${t[menu]}" -v e="${t[empty]}" \
    -v am="${m[app]}" -v wm="${m[menu]}" -v em="${m[empty]}" 'BEGIN {
    printf "wall time ratio to the menu-and-label window %.2f   (no goal: noise on a shared machine)\n", a / w
    printf "peak memory ratio to the menu-and-label window %.2f   goal <= 1.15   %s\n", am / wm, (am / wm <= 1.15) ? "met" : "MISSED"
    printf "to the empty window: start-up %.2f, peak memory %.2f\n", a / e, am / em }'

# Instructions to the first idle window: the probe dumps callgrind's counts at that moment
# ("<file>.1"); the tear-down after it lands in the final dump and is left out.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$out/cg.$1" "$dir/bench/bench_startup_$1" \
        >"$out/stdout" 2>"$out/stderr" || { cat "$out/stderr" >&2; exit 1; }
    [ -f "$out/cg.$1.1" ] || { echo "no first-idle dump from $1" >&2; exit 1; }
    awk '/^totals:/ {print $2}' "$out/cg.$1.1"
}
declare -A ir
for n in "${names[@]}"; do ir[$n]=$(instructions "$n"); done
echo "instructions to the first idle window (callgrind): program ${ir[app]}, menu-and-label window ${ir[menu]}, empty window ${ir[empty]}"
awk -v a="${ir[app]}" -v w="${ir[menu]}" -v e="${ir[empty]}" 'BEGIN {
    printf "instructions ratio to the menu-and-label window %.3f   goal <= 1.6   %s\n", a / w, (a / w <= 1.6) ? "met" : "MISSED"
    printf "instructions ratio to the empty window %.3f\n", a / e }'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
