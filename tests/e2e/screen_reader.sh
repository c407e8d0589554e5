#!/usr/bin/env bash
# What a blind user hears: the program under the Orca screen reader (scripts/orca-speech.sh), driven
# by real keys and clicks. Every step is spoken with its levels in one utterance, no percentage is
# ever spoken, the power for a level is heard as a typed value is, and the about box is read
# whole, in order.
set -uo pipefail
prog=${1:?program}
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in orca speech-dispatcher espeak-ng dbus-run-session Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: needs $tool (scripts/deps.sh)"; exit 1; }
done
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# Start at 10 W, 90 dB, 2 m, the power slider focused. The distance spinner's up button is at
# (528, 475) in the client area, 19 x 23 pixels; the power slider's thumb sits at x 32, at y 465
# for 0 W and near y 245 for 50 W.
"$root/scripts/orca-speech.sh" "$prog" \
    mark:key Up \
    mark:spinner click:537,486 click:537,486 \
    mark:hold down:537,486 sleep:3 up \
    mark:dialog Return type:10 Return \
    mark:zero shift+Tab shift+Tab Home \
    mark:drag drag:32,465,32,245 \
    mark:refused F2 type:150 Return \
    mark:ctrl ctrl+Up \
    mark:range shift+Tab Down Tab End shift+Tab Up \
    mark:menus F10 mark:menus-edit Right mark:menus-down Down mark:menus-help Right \
    mark:menus-wrap Right mark:menus-esc Escape mark:menus-out Escape \
    mark:copy F10 Right Down Return \
    mark:level ctrl+l type:100 Return \
    mark:level-refused ctrl+l type:130 Return \
    mark:about F10 Left Up Return \
    mark:end >"$out" 2>"$err"
status=0
cat "$out"
# The harness's own complaints (Orca or the window did not start), without the session bus's.
grep -v '^dbus-daemon' "$err" || true

# The utterances between two marks.
between() { sed -n "/^== $1\$/,/^== $2\$/p" "$out"; }
expect() { # section, next section, a line the section must hold (exactly, quotes and all)
    if ! between "$1" "$2" | grep -qxF -- "$3"; then
        echo "FAIL: after '$1' Orca did not say $3"
        status=1
    fi
}
expect key spinner "'15.0 watts: 102 dB SPL at 1 metre, 96 at 2 metres'"
# The first click brings the focus to the distance slider, which is spoken with its new levels;
# the next one is the levels alone.
expect spinner dialog "'3.0 metres: 102 dB SPL at 1 metre, 92 at 3 metres.'"
expect spinner dialog "'4.0 metres: 102 dB SPL at 1 metre, 90 at 4 metres'"
# A 3-second hold on the spinner button: a value at most every 1.5 s, the last one at the
# release, never the 28 steps one by one.
held=$(between hold dialog | grep -E "^'[0-9]+\.[0-9] metres: [0-9]+ dB SPL at 1 metre, [0-9]+ at [0-9]+ metres'$")
if [ "$(grep -c . <<<"$held")" -lt 2 ] || [ "$(grep -c . <<<"$held")" -gt 3 ]; then
    echo "FAIL: a 3-second hold was not heard as 2 or 3 values:"
    echo "$held"
    status=1
elif [ "$(sed -E "s/^'([0-9]+).*/\1/" <<<"$held" | sort -n | tail -1)" != \
    "$(tail -1 <<<"$held" | sed -E "s/^'([0-9]+).*/\1/")" ]; then
    echo "FAIL: a held spinner did not end on the value it settled on"
    status=1
fi
expect dialog zero "'10.0 metres: 102 dB SPL at 1 metre, 82 at 10 metres.'"
# An accepted value is said once, with the slider the focus goes back to.
if [ "$(between dialog zero | grep -c "^'10.0 metres: ")" -ne 1 ]; then
    echo "FAIL: an accepted typed value was not said exactly once"
    status=1
fi
expect zero drag "'0.0 watts: no sound level'"
# The power thumb dragged from 0 W up to about 50 W: each position on the way, with its levels.
if [ "$(between drag refused | grep -cE "^'[0-9]+\.[0-9] watts: [0-9]+ dB SPL at 1 metre, [0-9]+ at 10 metres'$")" -lt 2 ]; then
    echo "FAIL: a drag was not heard with its levels"
    status=1
fi
# A refused value is told why and what is taken; Ctrl+Up steps as the spinner does; a lower range
# that brings the power down is heard with the new power; a copy says so.
expect refused ctrl "'150 is not accepted: the power goes from 0 to 100 W; choose 1 kW for more'"
if ! between ctrl range | grep -qE "^'[0-9]+\.0 watts: [0-9]+ dB SPL at 1 metre, [0-9]+ at 10 metres'$"; then
    echo "FAIL: Ctrl+Up was not heard as a one-watt step"
    status=1
fi
expect range menus "'100.0 watts: 110 dB SPL at 1 metre, 90 at 10 metres'"
# F10 and the arrows through every menu, each step named by the item it highlights; Escape
# comes back to the menu bar, then to the control where the focus was.
expect menus menus-edit "'Exit.'"
expect menus-edit menus-down "'Copy log text (RTF)'"
expect menus-down menus-help "'Copy log text (B/W)'"
expect menus-help menus-wrap "'About...'"
expect menus-wrap menus-esc "'Exit.'"
expect menus-esc menus-out "'File.'"
expect menus-out copy "'Power range 100 W.'"
if ! between copy level | grep -qE "^'Log copied as (rich|plain) text'$"; then
    echo "FAIL: the copy was not heard"
    status=1
fi
# Ctrl+L asks the level at the distance: 100 dB SPL at 10 m takes the power to 1000 W, in the
# 1 kW range, heard with the slider the focus goes to; 130 dB SPL would need 1 MW, and is refused
# with that power.
expect level level-refused "'1000.0 watts: 120 dB SPL at 1 metre, 100 at 10 metres.'"
expect level-refused about "'130 is not accepted: it needs 1000000 W, and the power goes up to 1000 W'"
about="'A propos... dialog Watts To Decibels Indicateur niveau pression acoustique Version : 1.0.0.3"
if ! between about end | grep -qF -- "$about"; then
    echo "FAIL: the about box was not read from its title on"
    status=1
fi
if ! between about end | grep -qE "Copyright : .+ Commentaires : Freeware\.'$"; then
    echo "FAIL: the about box's copyright and comments were not read"
    status=1
fi
expect about end "'OK push button.'"
if grep -qi percent "$out"; then
    echo "FAIL: a percentage was spoken"
    status=1
fi
[ "$status" -eq 0 ] && echo "PASS: every step was heard with its levels, the about box whole"
exit "$status"
