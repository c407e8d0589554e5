#!/usr/bin/env bash
# The program as a French user runs it (LC_ALL=fr_FR.UTF-8, so the C library's locale has a comma):
# by keyboard alone (Tab, Return or F2 on a slider) each of the three value dialogs opens and takes a
# decimal typed with xdotool, once with a point and once with a comma; the power dialog is also
# opened by a double-click on its label. Each result is read back from the log through
# "Edit > Copy log text (B/W)" and xclip. WTD_E2E_LOCALE runs it under another comma locale.
set -euo pipefail
prog=${1:?program}
loc=${WTD_E2E_LOCALE:-fr_FR.UTF-8}
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "needs $tool (xvfb, xdotool, xclip)"; exit 1; }
done
locale -a 2>/dev/null | grep -qix "${loc%.UTF-8}.utf8" || { echo "needs the $loc locale (scripts/deps.sh)"; exit 1; }
source "$(dirname "$0")/../../scripts/xvfb.sh"
tmp=$(mktemp -d)
xvfb_pid=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    stop_xvfb
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$tmp/program.log"; exit 1; }
start_xvfb
env -u QT_QPA_PLATFORM -u LANGUAGE LC_ALL="$loc" "$prog" >"$tmp/program.log" 2>&1 &
app=$!

# Waits for a visible window of the program whose name matches; prints its id.
window() {
    wait_for_window "$app" "$1"
}
gone() {
    wait_for_gone "$app" "$1"
}

wid=$(window '^WattsToDecibels - ') || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$wid")"
menu=$((HEIGHT - 642)) # the client area lies under the menu bar
xdotool mousemove --window "$wid" 400 $((menu + 300))
xdotool windowfocus --sync "$wid"

# The log's plain text as another program pastes it. The clipboard first holds a mark of our own,
# so that what is read is the program's new copy, not an earlier one.
log_text() {
    local mark="no copy yet $RANDOM" text
    printf '%s' "$mark" | xclip -selection clipboard -i >/dev/null 2>&1
    open_menu "$app" "$wid" 48 $((menu / 2)) || fail "the Edit menu did not open"
    xdotool key Down Down Return # Copy log text (B/W)
    xdotool mousemove --window "$wid" 400 $((menu + 300))
    for _ in $(seq 100); do
        text=$(xclip -selection clipboard -o 2>/dev/null | tr -d '\r')
        [ -n "$text" ] && [ "$text" != "$mark" ] && break
        sleep 0.1
    done
    printf '%s\n' "$text"
}

# Opens a dialog with the keys given (or "dblclick" on the power label), replaces its text by the
# typed one, confirms with Return and checks that the log then holds the expected text.
enter() {
    local open=$1 title=$2 typed=$3 expected=$4 dlg text
    if [ "$open" = dblclick ]; then
        xdotool mousemove --window "$wid" 170 $((menu + 500)) click --repeat 2 --delay 80 1
        xdotool mousemove --window "$wid" 400 $((menu + 300))
    else
        # shellcheck disable=SC2086
        xdotool key $open
    fi
    dlg=$(window "$title") || fail "'$open' opened no dialog $title"
    xdotool windowfocus --sync "$dlg" 2>/dev/null || true
    xdotool key ctrl+a BackSpace
    xdotool type --delay 30 "$typed"
    xdotool key Return
    gone "$title" || fail "dialog $title stayed open"
    text=$(log_text)
    grep -qF -- "$expected" <<<"$text" || { echo "$text"; fail "typed '$typed' in $title: no '$expected' in the log"; }
    echo "PASS: '$typed' in $title ($open) gives '$expected'"
}

# The power slider has the focus first; Tab goes on to the sensitivity and the distance sliders.
enter Return '^Puissance$' '12.5' 'Elec power (applied to speaker) = 12,5 W'
enter dblclick '^Puissance$' ' 7,5 ' 'Elec power (applied to speaker) = 7,5 W'
enter Return '^Puissance$' '12,5' 'Elec power (applied to speaker) = 12,5 W'
enter 'Tab F2' '^Sensibilit' '95.5' 'Speaker Sensitivity = 95,5 dB SPL / 1 W / 1 m'
enter F2 '^Sensibilit' '2,5e1' 'Speaker Sensitivity = 95,5 dB SPL' # 25 dB: refused, nothing changes
enter Return '^Sensibilit' '95,25' 'Speaker Sensitivity = 95,3 dB SPL / 1 W / 1 m'
enter Return '^Sensibilit' '95,5' 'Speaker Sensitivity = 95,5 dB SPL / 1 W / 1 m'
enter 'Tab Return' '^Distance$' '2,5e1' 'Sound Pressure Level at 25,00 m'
enter F2 '^Distance$' '3.0' 'Sound Pressure Level at 3,00 m'
# 12.5 W on a 95.5 dB speaker: 106.5 dB SPL at 1 m, 96.9 dB SPL at 3 m.
text=$(log_text)
grep -qF 'Sound Pressure Level at 1,00 m = 106,5 dB SPL' <<<"$text" || { echo "$text"; fail "level at 1 m"; }
grep -qF 'Sound Pressure Level at 3,00 m =  96,9 dB SPL' <<<"$text" \
    || grep -qF 'Sound Pressure Level at 3,00 m = 96,9 dB SPL' <<<"$text" || { echo "$text"; fail "level at 3 m"; }
echo "PASS: 12,5 W, 95,5 dB and 3,00 m give 106,5 and 96,9 dB SPL"
