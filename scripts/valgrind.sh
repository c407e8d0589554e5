#!/usr/bin/env bash
# Starts WattsToDecibels under valgrind memcheck on a private Xvfb, drives it with xdotool (spinner,
# track click, keys, a value dialog, range switch, both copies, about box), closes it via File > Exit
# and reports the memcheck errors and definite leaks whose stacks pass through our own code.
# Usage: scripts/valgrind.sh [build directory, default build]. Exit status 1 when any is found.
# Noise from Qt, fontconfig and X that never touches our code is filtered out; the known part of it
# is suppressed by scripts/valgrind.supp to keep the log short.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build}" && pwd)
prog=$dir/WattsToDecibels
command -v valgrind >/dev/null || { sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo;
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q valgrind; }
# The report keeps the stacks through our sources, found by the file names of the debug information
# that ./run's own build leaves out.
if grep -qs '^WTD_DEBUG_INFO:BOOL=OFF' "$dir/CMakeCache.txt"; then
    cmake "$dir" -DWTD_DEBUG_INFO=ON >/dev/null
fi
cmake --build "$dir" --target WattsToDecibels >/dev/null
log=$dir/valgrind.log

source "$root/scripts/xvfb.sh"
xvfb_pid=
app=
cleanup() { [ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; true; }
trap cleanup EXIT
start_xvfb
export QT_QPA_PLATFORM=xcb

valgrind --tool=memcheck --num-callers=50 --fullpath-after= --track-origins=yes --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --child-silent-after-fork=yes --suppressions="$root/scripts/valgrind.supp" --log-file="$log" "$prog" &
app=$!

# Waits (valgrind is slow) for a visible window whose name matches, and prints its id.
window() {
    local wid
    for _ in $(seq 600); do
        wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1) && [ -n "$wid" ] \
            && { echo "$wid"; return; }
        kill -0 "$app" 2>/dev/null || { echo "program ended early" >&2; exit 1; }
        sleep 0.2
    done
    echo "no window \"$1\"" >&2
    exit 1
}
gone() { for _ in $(seq 300); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0; sleep 0.2; done; }
settle() { sleep "${1:-2}"; }

wid=$(window '^WattsToDecibels - ')
settle 5
eval "$(xdotool getwindowgeometry --shell "$wid")"
menu=$((HEIGHT - 642)) # the client area's 642 rows lie under the menu bar
at() { xdotool mousemove --window "$wid" "$1" $(($2 + menu)) "${@:3}"; }

echo "spinner clicks, a click on the power track, keys"
at 25 486 click 1; settle; at 25 510 click 1; settle
at 60 150 click 1; settle
xdotool key Up Up Page_Up Tab Down End; settle 3
echo "value dialog"
at 170 500 click --repeat 2 --delay 80 1
dlg=$(window '^Puissance$'); settle 3
xdotool key --window "$dlg" ctrl+a; xdotool type --window "$dlg" "12,5"; xdotool key --window "$dlg" Return
gone '^Puissance$'; settle 3
echo "range switch to 1 kW and back"
at 54 506 click 1; settle 3; at 54 489 click 1; settle 3
echo "Edit > Copy log text (RTF), Edit > Copy log text (B/W)"
xdotool mousemove --window "$wid" 48 $((menu / 2)) click 1; settle 3; xdotool key Down Return; settle 3
xdotool mousemove --window "$wid" 48 $((menu / 2)) click 1; settle 3; xdotool key Down Down Return; settle 3
echo "Help > About..., closed with Escape"
xdotool mousemove --window "$wid" 85 $((menu / 2)) click 1; settle 3; xdotool key Up Return
about=$(window '^A propos'); settle 5
xdotool key --window "$about" Escape; gone '^A propos'; settle 3
echo "File > Exit"
xdotool mousemove --window "$wid" 16 $((menu / 2)) click 1; settle 3; xdotool key Up Return
for _ in $(seq 600); do kill -0 "$app" 2>/dev/null || break; sleep 0.5; done
kill -0 "$app" 2>/dev/null && { echo "still running after File > Exit" >&2; exit 1; }
status=0; wait "$app" || status=$?
app=
echo "exit status $status; memcheck: $(grep -E 'ERROR SUMMARY' "$log" | sed 's/^==[0-9]*== //')"

# Error blocks run from a line naming the error to the next blank line; ours have a frame in our
# sources other than main() itself, which every stack passes through.
ours=$(awk -v src="$root/" '
    /^==[0-9]+== $/ { if (block != "" && mine) print block; block = ""; mine = 0; next }
    /^==[0-9]+== / {
        line = $0; sub(/^==[0-9]+== /, "", line); block = block line "\n"
        if (index(line, " main (" src "app/main.cpp:")) next
        if (index(line, "(" src "app/") || index(line, "(" src "meter/") || index(line, "(" src "widgets/"))
            mine = 1
    }
    END { if (block != "" && mine) print block }' "$log")
if [ -n "$ours" ]; then
    echo "$ours"
    echo "FAIL: memcheck errors in our code (full log: $log)"
    exit 1
fi
echo "PASS: no memcheck error or definite leak touches our code (full log: $log)"
