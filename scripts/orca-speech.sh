#!/usr/bin/env bash
# Usage: scripts/orca-speech.sh PROGRAM [STEP...]
# Runs PROGRAM with the Orca screen reader and prints what Orca speaks, one utterance a line.
# Everything is private to the run: a session bus with the accessibility bus, an Xvfb screen with
# openbox (Orca follows the window a manager activates), speech-dispatcher with espeak-ng writing
# to a null sound device. Each STEP is one of:
#   an xdotool key name          Up, Tab, F10, shift+Tab ...
#   type:TEXT                    types TEXT
#   click:X,Y                    a left click at X,Y of the main window's client area (below the
#                                menu bar, in layout pixels)
#   menu:X                       a left click at X in the menu bar
#   drag:X1,Y1,X2,Y2             a left-button drag between two points of the client area
#   down:X,Y  up                 presses the left button at X,Y of the client area, and releases it
#                                (a hold: down:X,Y sleep:3 up)
#   keydown:KEY  keyup:KEY       presses and releases a key (held: keydown:Up sleep:3 keyup:Up)
#   mark:TEXT                    prints "== TEXT" among the utterances, to split the transcript
#   sleep:SECONDS
# After each step the script waits until Orca has spoken nothing new for 1.5 s (at most 6 s), but
# after down, keydown and sleep, which go on at once (a hold lasts as long as its sleep).
# Needs: orca, speech-dispatcher, speech-dispatcher-espeak-ng, espeak-ng, at-spi2-core, dbus-x11,
# xvfb, openbox, xdotool (scripts/deps.sh). WTD_ORCA_LOG=FILE keeps Orca's whole debug log there.
set -uo pipefail
if [ -z "${WTD_ORCA_INNER:-}" ]; then
    exec env WTD_ORCA_INNER=1 dbus-run-session -- bash "$0" "$@"
fi
prog=${1:?program}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/xvfb.sh"

work=$(mktemp -d -t wtd-orca.XXXXXX)
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "alsa"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
EOF

pids=()
xvfb_pid=
# speech-dispatcher puts itself in the background: it is found by our folder on its command line.
ours() {
    local d
    for d in /proc/[0-9]*; do
        grep -q -a -F "$work/" "$d/cmdline" 2>/dev/null && echo "${d#/proc/}"
    done
}
cleanup() {
    [ -n "${WTD_ORCA_LOG:-}" ] && [ -f "$log" ] && cp "$log" "$WTD_ORCA_LOG" && cp "$work/program.log" "$WTD_ORCA_LOG.program"
    kill "${pids[@]}" $(ours) 2>/dev/null
    sleep 0.3
    kill -9 $(ours) 2>/dev/null
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# settle QUIET MOST: returns once Orca has spoken nothing new for QUIET tenths of a second (what
# the last step caused has been said), or after MOST tenths.
spoken() { grep -c "SPEECH OUTPUT: " "$log" 2>/dev/null || true; }
settle() {
    local quiet=$1 most=$2 count last ticks=0 still=0
    last=$(spoken)
    while ((still < quiet && ticks < most)); do
        sleep 0.1
        count=$(spoken)
        if [ "$count" = "$last" ]; then
            still=$((still + 1))
        else
            still=0
            last=$count
        fi
        ticks=$((ticks + 1))
    done
}

start_xvfb || exit 1
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
start_openbox "$work" || { echo "orca-speech: openbox did not start" >&2; exit 1; }
pids+=("$wm_pid")

# Orca writes its debug log through a buffer, and gives up on a start slower than its time-out:
# a small wrapper opens the log line-buffered and allows a slow machine.
log=$work/orca.log
cat >"$work/orca.py" <<EOF
import builtins, runpy, sys
_open = builtins.open
def _line_buffered(name, mode='r', *args, **kwargs):
    if name == "$log" and 'w' in mode:
        return _open(name, mode, buffering=1)
    return _open(name, mode, *args, **kwargs)
builtins.open = _line_buffered
sys.path.insert(0, "/usr/lib/python3/dist-packages")
from orca import settings
settings.timeoutTime = 300
sys.argv = ["/usr/bin/orca", "--replace", "--debug-file=$log"]
runpy.run_path("/usr/bin/orca", run_name="__main__")
EOF
python3 "$work/orca.py" >"$work/orca.out" 2>&1 &
pids+=($!)
for _ in $(seq 600); do
    grep -q "SPEECH OUTPUT: 'Screen reader on" "$log" 2>/dev/null && break
    sleep 0.1
done
grep -q "SPEECH OUTPUT: 'Screen reader on" "$log" 2>/dev/null \
    || { echo "orca-speech: Orca did not start" >&2; exit 1; }
settle 20 80 # Orca listens for events a moment after it first speaks

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 env -u QT_QPA_PLATFORM "$prog" >"$work/program.log" 2>&1 &
app=$!
pids+=($app)
wid=$(wait_for_window "$app") || { echo "orca-speech: no window" >&2; cat "$work/program.log" >&2; exit 1; }
xdotool windowactivate --sync "$wid" >/dev/null 2>&1
settle 20 80
eval "$(xdotool getwindowgeometry --shell "$wid")"
menu=$((HEIGHT - 642)) # the main window's client area is 642 pixels high, under the menu bar

# A mark remembers how far the log had got; it is printed there among the utterances.
marks=$work/marks
: >"$marks"
mark() { printf '%s\t%s\n' "$(wc -l <"$log")" "$1" >>"$marks"; }
for step in "$@"; do
    case $step in
    type:*) xdotool type --delay 60 -- "${step#type:}" ;;
    sleep:*) sleep "${step#sleep:}"; continue ;;
    down:*)
        xy=${step#down:}
        xdotool mousemove --window "$wid" "${xy%,*}" $((${xy#*,} + menu)) mousedown 1
        continue
        ;;
    up) xdotool mouseup 1 ;;
    keydown:*) xdotool keydown "${step#keydown:}"; continue ;;
    keyup:*) xdotool keyup "${step#keyup:}" ;;
    mark:*) mark "${step#mark:}"; continue ;;
    click:*)
        xy=${step#click:}
        xdotool mousemove --window "$wid" "${xy%,*}" $((${xy#*,} + menu)) click 1
        ;;
    menu:*) xdotool mousemove --window "$wid" "${step#menu:}" $((menu / 2)) click 1 ;;
    drag:*)
        IFS=, read -r x1 y1 x2 y2 <<<"${step#drag:}"
        xdotool mousemove --window "$wid" "$x1" $((y1 + menu)) mousedown 1
        for i in 1 2 3 4; do
            sleep 0.1
            xdotool mousemove --window "$wid" $((x1 + (x2 - x1) * i / 4)) $((y1 + (y2 - y1) * i / 4 + menu))
        done
        xdotool mouseup 1
        ;;
    *) xdotool key "$step" ;;
    esac
    settle 15 60
done
settle 20 80
awk -F '\t' 'FILENAME == ARGV[1] { n++; at[n] = $1; text[n] = $2; next }
    { while (m < n && at[m + 1] < FNR) { m++; print "SPEECH OUTPUT: == " text[m] } }
    /SPEECH OUTPUT: / { print }
    END { while (m < n) { m++; print "SPEECH OUTPUT: == " text[m] } }' "$marks" "$log" \
    | grep -o "SPEECH OUTPUT: .*" | sed -E "s/^SPEECH OUTPUT: //; s/\{'established'.*$//; s/ +$//" \
    | grep -v -E "^'Screen reader on\.'$"
