#!/usr/bin/env bash
# Remakes the README's screenshot (docs/screenshot.png): the program on a private Xvfb screen at scale
# 1 in an English point locale, started with a few values from its command line, its window captured
# with ImageMagick's import (no window manager, so the window without a frame). With a scale factor
# as third argument it shows the window at that QT_SCALE_FACTOR instead (docs/screenshot-scale2.png
# is made with 2).
# Usage: scripts/screenshot-docs.sh [program [output.png [scale]]]
# Needs xvfb, xdotool and imagemagick (apt-get install xvfb xdotool imagemagick).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prog=${1:-$root/build/WattsToDecibels}
out=${2:-$root/docs/screenshot.png}
scale=${3:-1}
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb xdotool imagemagick)" >&2; exit 1; }
done
[ -x "$prog" ] || { echo "no program at $prog: build it first (./run or scripts/build.sh build)" >&2; exit 1; }

source "$root/scripts/xvfb.sh"
xvfb_pid=
app=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; true' EXIT
start_xvfb 2560x1800x24 # room for the window at scale 2 and a little more

env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY QT_SCALE_FACTOR="$scale" LC_ALL=C.UTF-8 \
    "$prog" --power 40 --sensitivity 92 --distance 3 >/dev/null 2>&1 &
app=$!
wid=$(wait_for_window "$app") || { echo "no window appeared" >&2; exit 1; }
sleep 1 # the first frames painted
mkdir -p "$(dirname "$out")"
import -window "$wid" -strip -define png:exclude-chunks=date,time "$out"
echo "saved $out"
