#!/usr/bin/env bash
# CPU time of 1,000,000 rows of --print csv against the same table written by an awk one-liner
# (mawk, every number with %.17g), and the program's peak memory for 10,000 and for 1,000,000
# rows. Two tables, each over a distance range of 1,000,000 values and with every column its rows
# have: the forward question (--power, the goal's table: the power's columns stay the same from
# row to row) and the reverse one (--target-spl: every figure changes from row to row).
# Usage: bench/print-csv.sh [rounds, default 3] [build directory, default build], or
# cmake --build build --target bench_print_csv.
# Both write to /dev/null while timed; the tables are compared once, written to files, beforehand.
# The goal: the program at least 15 x faster than awk in CPU time (user + sys, medians), and its
# peak memory the same for 1,000,000 rows as for 10,000 (rows are written as they are computed).
set -euo pipefail
rounds=${1:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${2:-$root/build}" && pwd)
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
command -v mawk >/dev/null || { echo "needs mawk" >&2; exit 1; }
# Built first, unless the build itself runs this (the target bench_print_csv).
[ -n "${WTD_BENCH_NO_BUILD:-}" ] || cmake --build "$dir" --parallel 2 --target WattsToDecibels >/dev/null
prog=$dir/WattsToDecibels
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C.UTF-8
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# 0.01 m + k x 0.00009 m, k = 0 ... 999 999, each the decimal as the program takes a range typed
# so: (1000 + 9 k) / 100000.
rows=1000000
distance="0.01:90.00991:0.00009"
common=(--speakers 2 --headroom 6 --sensitivity-2v83 89 --impedance 4)
header="power_w,sensitivity_db,distance_m,spl_1m_db,spl_distance_db,attenuation_db,vrms_2_ohm,vrms_4_ohm,vrms_8_ohm,vrms_16_ohm,speakers,headroom_db,average_power_w,power_range_w"
# The same table by awk: forward with the power P, or reverse (P found for the target T); every
# figure computed in each row as the program does, each number written with %.17g.
cat >"$tmp/table.awk" <<'AWK'
BEGIN {
    l10 = log(10); s = 89 - 10 * log(2.83 * 2.83 / 4) / l10
    print header (mode == "reverse" ? ",target_spl_db" : "") ",sensitivity_2v83_db,impedance_ohm\r"
    for (k = 0; k < n; k++) {
        d = (1000 + k * 9) / 100000; a = 20 * log(d) / l10; sp = 10 * log(2) / l10
        p = (mode == "reverse") ? exp(l10 * (100 - s + a - sp + 6) / 10) : 40
        g = 10 * log(p) / l10
        r = (p <= 100) ? 100 : ((p <= 1000) ? 1000 : "")
        line = sprintf("%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%s",
            p, s, d, s + g, s + g - a + sp, a, sqrt(p * 2), sqrt(p * 4), sqrt(p * 8), sqrt(p * 16),
            2, 6, p / exp(l10 * 0.6), r)
        if (mode == "reverse") line = line sprintf(",%.17g", 100)
        printf "%s,%.17g,%.17g\r\n", line, 89, 4
    }
}
AWK
awk_table() { # forward|reverse rows: the command
    echo mawk -v mode="$1" -v n="$2" -v header="$header" -f "$tmp/table.awk"
}
ours() { # forward|reverse distance-range: the command
    if [ "$1" = reverse ]; then
        echo "$prog" --target-spl 100 --distance "$2" "${common[@]}" --print csv
    else
        echo "$prog" --power 40 --distance "$2" "${common[@]}" --print csv
    fi
}

# The two tables agree: as many lines, the same header, every number within 1e-12 relative.
for mode in forward reverse; do
    $(ours "$mode" "$distance") >"$tmp/ours.csv"
    $(awk_table "$mode" "$rows") >"$tmp/awk.csv"
    [ "$(wc -l <"$tmp/ours.csv")" = $((rows + 1)) ] || { echo "$mode: $(wc -l <"$tmp/ours.csv") lines, not $((rows + 1))" >&2; exit 1; }
    [ "$(head -n 1 "$tmp/ours.csv")" = "$(head -n 1 "$tmp/awk.csv")" ] || { echo "$mode: headers differ" >&2; exit 1; }
    paste -d, "$tmp/ours.csv" "$tmp/awk.csv" | mawk -F, 'NR > 1 {
        n = NF / 2
        for (i = 1; i <= n; i++) {
            a = $i + 0; b = $(i + n) + 0
            e = (a == b) ? 0 : ((a - b) / (b < 0 ? -b : b)); if (e < 0) e = -e
            if (e > worst) worst = e
            if (($i == "") != ($(i + n) == "")) { print "row " NR ": empty in one table only"; exit 1 }
        } } END { if (worst > 1e-12) { print "largest relative difference " worst; exit 1 } }' \
        || { echo "$mode: the tables differ" >&2; exit 1; }
done
echo "tables checked: $rows rows each, the same header, numbers within 1e-12 relative"

cpu() { # command... : prints "user+sys seconds" and keeps the peak RSS in $tmp/rss
    /usr/bin/time -f "%U %S %M" -o "$tmp/time" "$@" >/dev/null
    read -r user sys rss <"$tmp/time"
    echo "$rss" >"$tmp/rss"
    awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f\n", u + s }'
}
median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
for mode in forward reverse; do
    : >"$tmp/t.ours"
    : >"$tmp/t.awk"
    for _ in $(seq "$rounds"); do
        cpu $(ours "$mode" "$distance") >>"$tmp/t.ours"
        cpu $(awk_table "$mode" "$rows") >>"$tmp/t.awk"
    done
    t_ours=$(median <"$tmp/t.ours")
    t_awk=$(median <"$tmp/t.awk")
    cpu $(ours "$mode" "$distance") >/dev/null
    rss_big=$(cat "$tmp/rss")
    cpu $(ours "$mode" "0.01:0.90001:0.00009") >/dev/null # 10,000 rows
    rss_small=$(cat "$tmp/rss")
    echo "$mode, $rows rows: program $t_ours s CPU ($(tr '\n' ' ' <"$tmp/t.ours")), awk $t_awk s ($(tr '\n' ' ' <"$tmp/t.awk"))"
    awk -v o="$t_ours" -v a="$t_awk" -v big="$rss_big" -v small="$rss_small" -v mode="$mode" 'BEGIN {
        q = a / o
        if (mode == "forward")
            printf "  awk / program: %.1f x   goal >= 15   %s\n", q, (q >= 15) ? "met" : "MISSED"
        else
            printf "  awk / program: %.1f x   (no goal: every figure changes from row to row)\n", q
        printf "  peak RSS: %d KiB for 1,000,000 rows, %d KiB for 10,000   %s\n", big, small,
            (big <= small * 1.05) ? "flat" : "GROWS" }'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
