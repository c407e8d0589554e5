#!/usr/bin/env bash
# What each --print format costs a row, against the floor: the forward table of bench/print-csv.sh
# (40 W, 89 dB at 2.83 V into 4 ohms, 2 speakers, 6 dB of headroom, 1,000,000 distances) as CSV,
# JSON lines, JSON and a text table, and as written by bench_print_floor, a plain std::to_chars
# loop with the unchanging columns written once and none of the program's code. The floor's bytes
# are checked to be the program's CSV first.
# Two figures each, a row's share with the start-up taken off (the run of 1,000,000 rows less the
# run of one row): CPU time (user + sys, medians of the rounds, written to /dev/null; /usr/bin/time
# counts in 10 ms) and instructions (callgrind).
# Goals: CSV at most 1.25 x the floor; JSON lines and JSON at most 2 x CSV; text at most 3 x CSV.
# (CSV against mawk: bench/print-csv.sh, at least 15 x.)
# Usage: bench/print-formats.sh [rounds, default 3] [build directory, default build]
# WTD_BENCH_ROWS sets the rows (default 1000000); WTD_BENCH_NO_CALLGRIND=1 skips the instructions.
set -euo pipefail
rounds=${1:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${2:-$root/build}" && pwd)
rows=${WTD_BENCH_ROWS:-1000000}
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
[ -n "${WTD_BENCH_NO_CALLGRIND:-}" ] || command -v valgrind >/dev/null \
    || { echo "needs valgrind (or WTD_BENCH_NO_CALLGRIND=1)" >&2; exit 1; }
[ -n "${WTD_BENCH_NO_BUILD:-}" ] \
    || cmake --build "$dir" --parallel 2 --target WattsToDecibels bench_print_floor >/dev/null
prog=$dir/WattsToDecibels
floor=$dir/bench/bench_print_floor
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C.UTF-8
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# 0.01 m + k x 0.00009 m, k = 0 ... rows - 1.
distance() { awk -v n="$1" 'BEGIN { printf "0.01:%.5f:0.00009", 0.01 + (n - 1) * 0.00009 }'; }
common=(--power 40 --speakers 2 --headroom 6 --sensitivity-2v83 89 --impedance 4)
run() { # format rows: the command
    if [ "$1" = floor ]; then
        echo "$floor" "$2"
    else
        echo "$prog" "${common[@]}" --distance "$(distance "$2")" --print "$1"
    fi
}

$(run csv "$rows") >"$tmp/ours.csv"
$(run floor "$rows") >"$tmp/floor.csv"
cmp -s "$tmp/ours.csv" "$tmp/floor.csv" || { echo "the floor's table is not the program's CSV" >&2; exit 1; }
echo "floor checked: its $rows rows are the program's CSV, byte for byte"

cpu() { # command...: user + sys seconds
    /usr/bin/time -f "%U %S" -o "$tmp/time" "$@" >/dev/null
    awk '{ printf "%.2f\n", $1 + $2 }' "$tmp/time"
}
median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
instructions() { # command...: instructions callgrind counts
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null \
        | sed -n 's/.*Collected : //p'
}

formats=(floor csv jsonl json text)
for f in "${formats[@]}"; do
    : >"$tmp/t.$f"
    : >"$tmp/s.$f"
done
for _ in $(seq "$rounds"); do
    for f in "${formats[@]}"; do
        cpu $(run "$f" "$rows") >>"$tmp/t.$f"
        cpu $(run "$f" 1) >>"$tmp/s.$f"
    done
done
for f in "${formats[@]}"; do
    # Nanoseconds a row.
    awk -v big="$(median <"$tmp/t.$f")" -v one="$(median <"$tmp/s.$f")" -v n="$rows" \
        'BEGIN { printf "%.0f\n", (big - one) * 1e9 / (n - 1) }' >"$tmp/m.$f"
    if [ -z "${WTD_BENCH_NO_CALLGRIND:-}" ]; then
        big=$(instructions $(run "$f" "$rows"))
        one=$(instructions $(run "$f" 1))
        echo $(((big - one) / (rows - 1))) >"$tmp/i.$f"
    else
        echo 0 >"$tmp/i.$f"
    fi
done

echo "$rows rows   a row: CPU ns, instructions   CPU s of the rounds (of one row)"
for f in "${formats[@]}"; do
    printf "  %-6s %6s ns %8s   %s(%s)\n" "$f" "$(cat "$tmp/m.$f")" "$(cat "$tmp/i.$f")" \
        "$(tr '\n' ' ' <"$tmp/t.$f")" "$(tr '\n' ' ' <"$tmp/s.$f" | sed 's/ $//')"
done
ratio() { # name numerator denominator goal: a line "name: cpu x / instructions x, goal, verdict"
    awk -v name="$1" -v tn="$(cat "$tmp/m.$2")" -v td="$(cat "$tmp/m.$3")" \
        -v in_="$(cat "$tmp/i.$2")" -v id="$(cat "$tmp/i.$3")" -v goal="$4" 'BEGIN {
        t = (td > 0) ? tn / td : 0; i = (id > 0) ? in_ / id : 0
        verdict = (t <= goal && (id == 0 || i <= goal)) ? "met" : "MISSED"
        printf "  %-12s CPU %.2f x, instructions %.2f x   goal <= %s   %s\n", name, t, i, goal, verdict }'
}
ratio "csv / floor" csv floor 1.25
ratio "jsonl / csv" jsonl csv 2
ratio "json / csv" json csv 2
ratio "text / csv" text csv 3
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
