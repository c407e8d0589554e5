#!/usr/bin/env bash
# Tables as another program reads them: the CSV through Python's csv module, the JSON array and
# the JSON lines through its json module, under a point and a comma locale. The CSV's numbers are
# the JSON's, double for double; every combination of the ranges is there, in order.
set -euo pipefail
prog=${1:?program}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for locale in C.UTF-8 de_DE.UTF-8; do
    sep=.
    [ "$locale" = de_DE.UTF-8 ] && sep=,
    # 3 targets x 4 distances x 2 speaker counts, with a headroom and the 2.83 V rating.
    args=(--target-spl "90:100:5" --distance "1:2:0${sep}25" --speakers 1:3:2 --headroom "3${sep}5"
          --sensitivity-2v83 "87${sep}5" --impedance 4)
    for format in csv json jsonl; do
        LC_ALL=$locale "$prog" "${args[@]}" --print "$format" >"$tmp/out.$format" 2>"$tmp/err" \
            || fail "$locale --print $format: $(cat "$tmp/err")"
    done
    LC_ALL=$locale python3 - "$tmp" <<'PY' || fail "$locale: the tables as Python reads them"
import csv, json, math, sys
tmp = sys.argv[1]
with open(tmp + "/out.csv", newline="") as f:
    raw = f.read()
assert raw.endswith("\r\n") and "\n" not in raw.replace("\r\n", ""), "CSV lines end in CRLF"
rows = list(csv.DictReader(raw.splitlines(keepends=True)))
array = json.load(open(tmp + "/out.json"))
lines = [json.loads(l) for l in open(tmp + "/out.jsonl")]
assert len(rows) == len(array) == len(lines) == 3 * 5 * 2, (len(rows), len(array), len(lines))
assert array == lines
order = [(r["target_spl_db"], r["distance_m"], r["speakers"]) for r in rows]
want = [(str(t), str(d), str(n)) for t in (90, 95, 100) for d in (1, 1.25, 1.5, 1.75, 2)
        for n in (1, 3)]
assert order == want, order[:4]
for r, j in zip(rows, array):
    for key, text in r.items():
        if key.startswith("vrms_"):
            value = j["vrms"][key.split("_")[1]]
        else:
            value = j[key]
        if text == "":
            assert value is None, key
        else:
            assert float(text) == value, (key, text, value)  # the same double
    # The power found gives the target plus the headroom, the average power the target.
    assert abs(j["spl_distance_db"] - j["headroom_db"] - j["target_spl_db"]) < 1e-9
    assert abs(j["sensitivity_db"] - (87.5 - 10 * math.log10(2.83 ** 2 / 4))) < 1e-12
print("ok")
PY
    echo "PASS: $locale: CSV, JSON and JSON lines read back by Python, $(($(wc -l <"$tmp/out.csv") - 1)) rows each"
done

# A table is written as it is computed: standard output closed early stops the program quickly.
start=$(date +%s%N)
status=0
"$prog" --distance 0.01:100:0.00001 --print csv 2>"$tmp/err" | head -c 100000 >/dev/null || status=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
[ "$elapsed" -lt 5000 ] || fail "a closed pipe took $elapsed ms"
echo "PASS: a closed standard output ends the table ($elapsed ms)"
