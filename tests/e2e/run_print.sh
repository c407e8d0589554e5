#!/usr/bin/env bash
# `./run --print json` as a script uses it: standard output is the program's JSON alone (the build's
# own lines go to standard error), so a JSON parser reads it, and it equals the program's output.
set -euo pipefail
prog=${1:?program}
build=${2:?build directory}
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

BUILD_DIR=$build "$root/run" --print json --power 20 >"$tmp/out" 2>"$tmp/err" || fail "./run failed: $(cat "$tmp/err")"
python3 -m json.tool <"$tmp/out" >/dev/null || fail "not JSON: $(head -c 300 "$tmp/out")"
"$prog" --print json --power 20 >"$tmp/direct"
cmp -s "$tmp/out" "$tmp/direct" || fail "./run's output differs from the program's"
echo "PASS: ./run --print json | python3 -m json.tool"
# The build still speaks, on standard error.
grep -q -E "ninja|\[[0-9]+/[0-9]+\]|\[ *[0-9]+%\]" "$tmp/err" || fail "no build output on standard error: $(cat "$tmp/err")"
echo "PASS: the build's lines went to standard error"
