#!/usr/bin/env bash
# Both windows under a window manager (openbox as Debian ships it): the hints each asks for, as
# read back from the X server, and what the manager then offers. The main window: title bar with
# window menu, minimise and close, and never resize or maximise. The about box: a bare title bar,
# no resize, maximise or minimise asked for; openbox keeps its close and minimise whatever a window
# asks (it ignores those Motif bits by design), so only maximise and resize are checked there.
set -euo pipefail
prog=${1:?program}
for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "needs $tool (scripts/deps.sh)"; exit 1; }
done
source "$(dirname "$0")/../../scripts/xvfb.sh"
tmp=$(mktemp -d)
xvfb_pid= wm= app=
cleanup() {
    for p in $app $wm $xvfb_pid; do kill "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
start_xvfb || { echo "FAIL: Xvfb did not start"; exit 1; }
start_openbox "$tmp" || { echo "FAIL: openbox did not start"; exit 1; }
wm=$wm_pid

env -u QT_QPA_PLATFORM "$prog" >"$tmp/app.log" 2>&1 &
app=$!
main=$(wait_for_window "$app") || { echo "FAIL: no main window"; cat "$tmp/app.log"; exit 1; }

# _MOTIF_WM_HINTS as "flags functions decorations". Functions: resize 0x2, move 0x4, minimise 0x8,
# maximise 0x10, close 0x20; decorations: border 0x2, resize handles 0x4, title 0x8, menu 0x10,
# minimise 0x20, maximise 0x40.
motif() { xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ',' | cut -d' ' -f1-3; }
# The manager's allowed actions, once it has managed the window.
actions() {
    local a
    for _ in $(seq 50); do
        a=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
        grep -q _NET_WM_ACTION_MOVE <<<"$a" && { echo "$a"; return 0; }
        sleep 0.1
    done
    echo "$a"
    return 1
}
check() { # name expected-motif window
    local got
    got=$(motif "$3")
    [ "$got" = "$2" ] || { echo "FAIL: $1 asks for Motif hints '$got', expected '$2'"; exit 1; }
    echo "PASS: $1 Motif hints $got"
}
lacks() { # name window action...
    local name=$1 window=$2 a
    shift 2
    a=$(actions "$window") || { echo "FAIL: $name: no allowed actions read: $a"; exit 1; }
    for action in "$@"; do
        if grep -q "_NET_WM_ACTION_$action" <<<"$a"; then
            echo "FAIL: openbox offers $action for the $name: $a"; exit 1
        fi
    done
    echo "PASS: openbox offers no $* for the $name"
}
has() { # name window action...
    local name=$1 window=$2 a
    shift 2
    a=$(actions "$window")
    for action in "$@"; do
        grep -q "_NET_WM_ACTION_$action\b" <<<"$a" || { echo "FAIL: no $action for the $name: $a"; exit 1; }
    done
    echo "PASS: openbox offers $* for the $name"
}

# Main window: functions move, minimise, close (0x2c); decorations border, title, menu, minimise
# (0x3a).
check "main window" "0x3 0x2c 0x3a" "$main"
lacks "main window" "$main" MAXIMIZE RESIZE
has "main window" "$main" MINIMIZE CLOSE MOVE

# "Help > About...": open File, move right twice to Help, take its last entry.
eval "$(xdotool getwindowgeometry --shell "$main")"
open_menu "$app" "$main" 16 $(((HEIGHT - 642) / 2)) || { echo "FAIL: the File menu did not open"; exit 1; }
xdotool key Right Right Up Return
box=$(wait_for_window "$app" '^A propos') \
    || { echo "FAIL: the about box did not open"; cat "$tmp/app.log"; exit 1; }

# About box: functions move only (0x4); decorations border and title (0xa).
check "about box" "0x3 0x4 0xa" "$box"
lacks "about box" "$box" MAXIMIZE RESIZE
xdotool key Return
