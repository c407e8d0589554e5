#!/usr/bin/env bash
# Builds the Debian package, runs lintian on it (no error, no warning) and checks the program's
# hardening, then tries it on this machine: installs it with dpkg, checks the installed desktop
# entry, metainfo, icons, manual page, copyright and changelog, runs the command line without a
# display, starts the program from its menu entry (gio launch) on a private Xvfb screen, then removes
# the package and checks that nothing is left behind.
# Needs root (or sudo), dpkg-dev, lintian, desktop-file-utils, appstream, xvfb, xdotool, x11-utils,
# gio, binutils.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
id=org.wattstodecibels.WattsToDecibels
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
fail() { echo "FAIL: $*"; exit 1; }

deb=$("$root/scripts/package.sh" "${1:-$root/build-deb}" | tail -n 1)
echo "package: $deb"
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ */  depends: /'
for need in qt6-qpa-plugins fonts-wine fonts-liberation2 libqt6widgets6; do
    dpkg-deb -f "$deb" Depends | grep -q "$need" || fail "Depends lacks $need"
done

lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian"
echo "PASS: lintian (no error, no warning)"

# Hardening of the packaged program: PIE, RELRO with BIND_NOW, stack protector, fortified calls.
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
exe=$unpacked/usr/bin/WattsToDecibels
# (Outputs read whole first: grep -q closing a pipe early would fail it under pipefail.)
header=$(readelf -h "$exe"); segments=$(readelf -lW "$exe"); dynamic=$(readelf -dW "$exe")
symbols=$(readelf -W --dyn-syms "$exe")
grep -q 'Type:.*DYN' <<<"$header" || fail "not a position-independent executable"
grep -q GNU_RELRO <<<"$segments" || fail "no RELRO"
grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "no BIND_NOW"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
grep -Eq '__[a-z]+_chk@' <<<"$symbols" || fail "no fortified functions"
rm -rf "$unpacked"
echo "PASS: PIE, RELRO, BIND_NOW, stack protector, fortify"

$sudo dpkg -i "$deb"
files=(/usr/bin/WattsToDecibels /usr/share/applications/$id.desktop
    /usr/share/metainfo/$id.metainfo.xml /usr/share/icons/hicolor/scalable/apps/$id.svg
    /usr/share/man/man1/WattsToDecibels.1.gz /usr/share/doc/wattstodecibels/copyright
    /usr/share/doc/wattstodecibels/changelog.gz)
for size in 16 24 32 48 256; do files+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${files[@]}"; do [ -f "$f" ] || fail "missing $f"; done
echo "PASS: installed ${#files[@]} files"
desktop-file-validate /usr/share/applications/$id.desktop && echo "PASS: desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml >/dev/null \
    && echo "PASS: appstreamcli validate"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=no-such-platform WattsToDecibels --version)
[ "$version" = "WattsToDecibels $(dpkg-deb -f "$deb" Version)" ] || fail "--version gave '$version'"
env -u DISPLAY -u WAYLAND_DISPLAY WattsToDecibels --print text | grep -q 'Speaker Sensitivity = ' \
    || fail "--print text without a display"
echo "PASS: $version; --print without a display"

source "$root/scripts/xvfb.sh"
tmp=$(mktemp -d)
xvfb_pid=
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    stop_xvfb
    rm -rf "$tmp"
}
trap cleanup EXIT
start_xvfb
# As a menu starts it: by the desktop entry, the program found on PATH.
env -u QT_QPA_PLATFORM gio launch /usr/share/applications/$id.desktop >"$tmp/launch.log" 2>&1 &
wid=
for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --name '^WattsToDecibels - ' 2>/dev/null | tail -n 1) \
        && [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || { cat "$tmp/launch.log"; fail "no window from the installed program"; }
echo "PASS: window '$(xdotool getwindowname "$wid")'"
xprop -id "$wid" WM_CLASS
icon=$(xprop -id "$wid" _NET_WM_ICON)
case "$icon" in "_NET_WM_ICON(CARDINAL) = "*) echo "PASS: window icon set" ;; *) fail "no window icon" ;; esac
pid=$(xdotool getwindowpid "$wid")
[ "$(readlink -f /proc/"$pid"/exe)" = /usr/bin/WattsToDecibels ] || fail "window is not the installed program"
kill "$pid"
pid=

$sudo dpkg --purge wattstodecibels
for f in "${files[@]}"; do [ ! -e "$f" ] || fail "left behind: $f"; done
dpkg-query -W wattstodecibels >/dev/null 2>&1 && fail "package still known to dpkg"
echo "PASS: removed cleanly"
