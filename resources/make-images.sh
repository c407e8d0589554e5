#!/usr/bin/env bash
# Renders the application icon's PNGs from icons/wattstodecibels.svg and the about box's bullet
# picture from the pixel map below. Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")"

for size in 16 24 32 48 256; do
    rsvg-convert -w "$size" -h "$size" icons/wattstodecibels.svg -o "res/icons/wattstodecibels-$size.png"
done
# The Windows executable's icon, the same images.
python3 tools/make-ico.py windows/WattsToDecibels.ico res/icons/wattstodecibels-{16,24,32,48,256}.png

# 12 x 12 red bevelled square: light pink top and left edges, dark red bottom and right edges.
cat >/tmp/wtd-bullet.xpm <<'XPM'
/* XPM */
static char *bullet[] = {
"12 12 3 1",
"p c #FFC0C0",
"r c #FF0000",
"d c #800000",
"pppppppppppd",
"ppppppppppdd",
"pprrrrrrrrdd",
"pprrrrrrrrdd",
"pprrrrrrrrdd",
"pprrrrrrrrdd",
"pprrrrrrrrdd",
"pprrrrrrrrdd",
"pprrrrrrrrdd",
"pprrrrrrrrdd",
"pddddddddddd",
"dddddddddddd"
};
XPM
convert /tmp/wtd-bullet.xpm -alpha off -strip -define png:color-type=3 res/about/bullet.png
rm -f /tmp/wtd-bullet.xpm
