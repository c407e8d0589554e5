#!/usr/bin/env bash
# The about box on a desktop with a window manager (openbox): its outer frame, title bar included,
# is centred on the screen, and the box asks the manager for no close, minimise or maximise button.
set -euo pipefail
prog=${1:?program}
for tool in Xvfb openbox xdotool xprop xwininfo; do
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
wid=$(wait_for_window "$app") || { echo "FAIL: no main window"; cat "$tmp/app.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
menu=$((HEIGHT - 642))
# "Help > About...": open File, move right twice to Help, take its last entry.
open_menu "$app" "$wid" 16 $((menu / 2)) || { echo "FAIL: the File menu did not open"; exit 1; }
xdotool key Right Right Up Return

box=$(wait_for_window "$app" '^A propos') \
    || { echo "FAIL: the about box did not open"; cat "$tmp/app.log"; exit 1; }

# The frame: the client's place on the root window grown by the manager's frame extents.
frame_of() {
    local info ext l r t b x y w h
    info=$(xwininfo -id "$box")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    ext=$(xprop -id "$box" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$ext" ] || return 1
    IFS=, read -r l r t b <<<"$ext"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) $t"
}
centred=
for _ in $(seq 50); do
    if frame=$(frame_of); then
        read -r fx fy fw fh title <<<"$frame"
        dx=$((2 * fx + fw - 1280)); dy=$((2 * fy + fh - 1024))
        if [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]; then centred=1; break; fi
    fi
    sleep 0.1
done
[ -n "$centred" ] || { echo "FAIL: about box frame ${frame:-unknown} (x y width height title) is not centred on 1280x1024"; exit 1; }
[ "$title" -gt 0 ] || { echo "FAIL: no title bar (frame extents top $title)"; exit 1; }
echo "PASS: frame ${fw}x${fh} at $fx,$fy (title bar $title px) is centred on 1280x1024"

# The box asks for a title bar and no buttons: Motif function hints holding neither close (0x20),
# minimise (0x08) nor maximise (0x10), nor "all" (0x01). openbox keeps its close and minimise
# buttons whatever these say (it ignores those two hints by design) but drops maximise, which the
# fixed size forbids as well.
read -r mwm_flags mwm_functions _ < <(xprop -id "$box" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ',')
[ -n "${mwm_flags:-}" ] && (( mwm_flags & 1 )) && (( (mwm_functions & 0x39) == 0 )) \
    || { echo "FAIL: Motif hints $(xprop -id "$box" _MOTIF_WM_HINTS)"; exit 1; }
echo "PASS: the box asks for no close, minimise or maximise (Motif functions $mwm_functions)"
actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
grep -q _NET_WM_ACTION_MOVE <<<"$actions" || { echo "FAIL: no allowed actions read: $actions"; exit 1; }
if grep -q "_NET_WM_ACTION_MAXIMIZE" <<<"$actions"; then
    echo "FAIL: the manager offers to maximise: $actions"; exit 1
fi
echo "PASS: openbox offers no maximise"

# OK closes the box; the main window stays.
xdotool key Return
wait_for_gone "$app" '^A propos' || { echo "FAIL: still open after Return"; exit 1; }
kill -0 "$app" || { echo "FAIL: the program ended"; exit 1; }
echo "PASS: Return closed the box"
