#!/usr/bin/env bash
# `./run --print json` as a script uses it: standard output is the program's JSON alone (the build's
# own lines go to standard error), so a JSON parser reads it, and it equals the program's output.
# Without a display ./run still prints, and for the window it names the xvfb-run command to use.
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

# No display: what needs none still runs; the window's start names the command that would work.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE BUILD_DIR=$build)
"${nodisplay[@]}" "$root/run" --help >"$tmp/help" 2>"$tmp/err" || fail "./run --help without a display: $(cat "$tmp/err")"
grep -q '^Usage: WattsToDecibels' "$tmp/help" || fail "./run --help printed: $(head -c 300 "$tmp/help")"
status=0
"${nodisplay[@]}" "$root/run" --power 20 >"$tmp/out" 2>"$tmp/err" || status=$?
[ "$status" = 1 ] || fail "./run --power 20 without a display ended with status $status"
[ ! -s "$tmp/out" ] || fail "./run wrote to standard output: $(cat "$tmp/out")"
tail -n 1 "$tmp/err" | grep -qF "DISPLAY is not set" || fail "no reason named: $(tail -n 1 "$tmp/err")"
tail -n 1 "$tmp/err" | grep -qF "(xvfb-run -a $root/run)" || fail "no xvfb-run command: $(tail -n 1 "$tmp/err")"
echo "PASS: without a display ./run --help runs and the window names xvfb-run -a $root/run"
