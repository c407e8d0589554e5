#!/usr/bin/env bash
# Instructions of one power step at device pixel ratio 1 and 2, counted by callgrind in one run of
# bench_step_ratio (a child process per ratio), and their quotient.
# Usage: bench/step-ratio.sh [steps per ratio, default 20] [build directory, default build]
# QT_QPA_PLATFORM=xcb with a DISPLAY counts on an X server instead of offscreen.
set -euo pipefail
runs=${1:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${2:-$root/build}" && pwd)
command -v valgrind >/dev/null || { echo "needs valgrind (scripts/deps.sh installs it)" >&2; exit 1; }
cmake --build "$dir" --parallel 2 --target bench_step_ratio >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
WTD_BENCH_RUNS=$runs valgrind --tool=callgrind --collect-atstart=no \
    --toggle-collect='*powerStep*' --callgrind-out-file="$tmp/cg.%p" \
    "$dir/bench/bench_step_ratio" 2>"$tmp/valgrind.log" | tee "$tmp/out"
declare -A per
for ratio in 1 2; do
    line=$(grep "^ratio $ratio " "$tmp/out")
    pid=$(sed -E 's/.*pid ([0-9]+).*/\1/' <<<"$line")
    steps=$(sed -E 's/.* ([0-9]+) steps.*/\1/' <<<"$line")
    total=$(awk '/^totals:|^summary:/ { print $2; exit }' "$tmp/cg.$pid")
    per[$ratio]=$((total / steps))
    printf "ratio %s: %d instructions per power step (%d steps)\n" "$ratio" "${per[$ratio]}" "$steps"
done
awk -v a="${per[1]}" -v b="${per[2]}" \
    'BEGIN { q = b / a; printf "ratio 2 / ratio 1: %.2f   goal <= 1.30   %s\n", q, (q <= 1.3) ? "met" : "MISSED" }'
