#!/usr/bin/env bash
# One input change as the user pays for it: the program itself on an X server (Xvfb), real X input
# (xdotool through XTEST: keys to the focused slider, clicks on a spinner button), every paint and
# transfer to the server included, until the program is idle again.
#  1. Instructions per event, under callgrind: instrumentation starts once the window is up; the
#     counters are zeroed before each event and dumped every 0.3 s after it until a dump finds the
#     program idle (no instruction run); the event's cost is the sum of its dumps. Instructions do
#     not depend on the machine's load, so these are the figures the goals are set in.
#  2. For information, without valgrind: the program's CPU time and the wall time until idle per
#     event, from /proc/<pid>/stat (10 ms clock ticks, so taken over bursts of events).
# Usage: bench/step.sh [events per kind, default 10] [build directory, default build]
# Environment: WTD_STEP_SCALE (QT_SCALE_FACTOR for the run, default 1); WTD_STEP_KEEP, a folder
# that receives callgrind's dumps (out.<pid>.<n>) for callgrind_annotate.
set -euo pipefail
events=${1:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${2:-$root/build}" && pwd)
prog=$dir/WattsToDecibels
for tool in Xvfb xdotool valgrind callgrind_control; do
    command -v $tool >/dev/null || { echo "needs $tool (scripts/deps.sh installs it)" >&2; exit 1; }
done
[ -x "$prog" ] || { echo "no program at $prog: build it first" >&2; exit 1; }
source "$root/scripts/xvfb.sh"

tmp=$(mktemp -d)
app=
xvfb_pid=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "${WTD_STEP_KEEP:-}" ] && [ -d "$tmp/cg" ] && mkdir -p "$WTD_STEP_KEEP" && cp "$tmp"/cg/* "$WTD_STEP_KEEP/"
    rm -rf "$tmp"
}
trap cleanup EXIT
start_xvfb "${WTD_STEP_SCREEN:-2560x1800x24}"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$tmp QT_SCALE_FACTOR=${WTD_STEP_SCALE:-1}
unset WAYLAND_DISPLAY
echo "scale $QT_SCALE_FACTOR; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

wid=
menu=
# Starts the program (under the given command prefix) and focuses its window.
start() {
    "$@" "$prog" >"$tmp/app.log" 2>&1 &
    app=$!
    for _ in $(seq 1200); do
        wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tail -n 1) && [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || { echo "no window:" >&2; cat "$tmp/app.log" >&2; exit 1; }
    xdotool windowfocus --sync "$wid"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # The client area is 642 layout pixels high, under the menu bar.
    menu=$(awk -v h="$HEIGHT" -v s="$QT_SCALE_FACTOR" 'BEGIN { printf "%d", h / s - 642 }')
}

# The events. The power slider has the focus at start; Tab twice reaches the distance slider. The
# power spinner's buttons are the upper and lower halves of (16, 475, 19 x 47) in the client area.
event() { # kind, index
    local flip=$(($2 % 2))
    case $1 in
    power | distance) if ((flip)); then xdotool key Down; else xdotool key Up; fi ;;
    spinner)
        local y=$((flip ? 510 : 486))
        xdotool mousemove --window "$wid" \
            "$(awk -v s="$QT_SCALE_FACTOR" 'BEGIN { printf "%d", 25 * s }')" \
            "$(awk -v s="$QT_SCALE_FACTOR" -v y=$((y + menu)) 'BEGIN { printf "%d", y * s }')" click 1
        ;;
    esac
}
prepare() { # kind: what comes before its events, not measured
    case $1 in
    distance) xdotool key Tab Tab ;;
    spinner) xdotool key shift+Tab shift+Tab ;;
    esac
}

# --- 1. Instructions, under callgrind ---
cg=$tmp/cg
mkdir -p "$cg"
start valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$cg/out.%p"
callgrind_control -i on "$app" >/dev/null 2>&1
dumped=0
collected=0
# Dumps until the program is idle; sets `collected` to the instructions since the last zeroing.
# Idle is a dump with no instruction after one with some (or 5 s of nothing: an event that does
# nothing). Runs in this shell, which counts the dumps' numbers.
collect() {
    local ir f waited=0
    collected=0
    while :; do
        sleep 0.3
        callgrind_control -d "$app" >/dev/null 2>&1
        dumped=$((dumped + 1))
        f="$cg/out.$app.$dumped"
        for _ in $(seq 100); do [ -s "$f" ] && grep -q '^summary:' "$f" && break; sleep 0.05; done
        ir=$(sed -n 's/^summary: *//p' "$f")
        collected=$((collected + ${ir:-0}))
        waited=$((waited + 1))
        [ "${ir:-0}" -eq 0 ] && { [ "$collected" -gt 0 ] || [ "$waited" -ge 17 ]; } && break
    done
}
collect # start-up finishing
declare -A median goal
# The budget: at scale 1 each kind; at scale 2 the power key (the others have none there).
if [ "$QT_SCALE_FACTOR" = 2 ]; then
    goal=([power]=5400000 [distance]=0 [spinner]=0)
else
    goal=([power]=3300000 [distance]=2000000 [spinner]=3300000)
fi
for kind in power distance spinner; do
    prepare "$kind"
    collect
    figures=()
    for ((i = -2; i < events; i++)); do # two events to warm up
        callgrind_control -z "$app" >/dev/null 2>&1
        event "$kind" $((i + 2))
        collect
        ((i >= 0)) && figures+=("$collected")
    done
    sorted=$(printf '%s\n' "${figures[@]}" | sort -n)
    median[$kind]=$(sed -n "$(((events + 1) / 2))p" <<<"$sorted")
    verdict="no goal at this scale"
    if [ "${goal[$kind]}" -gt 0 ]; then
        verdict="goal <= $(awk -v x="${goal[$kind]}" 'BEGIN { print x / 1e6 }') M   $([ "${median[$kind]}" -le "${goal[$kind]}" ] && echo met || echo MISSED)"
    fi
    printf "%-8s instructions per event: median %.2f M (min %.2f M, max %.2f M, %d events)   %s\n" \
        "$kind" "$(awk -v x="${median[$kind]}" 'BEGIN { print x / 1e6 }')" \
        "$(awk -v x="$(head -n 1 <<<"$sorted")" 'BEGIN { print x / 1e6 }')" \
        "$(awk -v x="$(tail -n 1 <<<"$sorted")" 'BEGIN { print x / 1e6 }')" "$events" "$verdict"
done
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null || true
app=

# --- 2. CPU and wall time, for information ---
tick=$(getconf CLK_TCK)
cpu_ms() { awk -v t="$tick" '{ sub(/^.*\) /, ""); print int(($12 + $13) * 1000 / t) }' "/proc/$1/stat"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Waits until the program has used no CPU for 0.2 s; prints when it last did.
wait_idle() {
    local last busy_at quiet=0 c
    busy_at=$(now_ms)
    last=$(cpu_ms "$app")
    while ((quiet < 4)); do
        sleep 0.05
        c=$(cpu_ms "$app")
        if [ "$c" != "$last" ]; then quiet=0; last=$c; busy_at=$(now_ms); else quiet=$((quiet + 1)); fi
    done
    echo "$busy_at"
}
start env
wait_idle >/dev/null
burst=40
for kind in power distance spinner; do
    prepare "$kind"
    wait_idle >/dev/null
    for round in 1 2 3; do
        c0=$(cpu_ms "$app")
        t0=$(now_ms)
        for ((i = 0; i < burst; i++)); do event "$kind" "$i"; done
        done_at=$(wait_idle)
        awk -v c=$(($(cpu_ms "$app") - c0)) -v w=$((done_at - t0)) -v n=$burst \
            'BEGIN { printf "%.2f %.2f\n", c / n, w / n }'
    done >"$tmp/$kind"
    sort -n -k1 "$tmp/$kind" | sed -n 2p | awk -v k="$kind" -v n=$burst \
        '{ printf "%-8s CPU per event %.2f ms, wall per event %.2f ms (median of 3 bursts of %d; the wall time includes xdotool starting for each event)\n", k, $1, $2, n }'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
