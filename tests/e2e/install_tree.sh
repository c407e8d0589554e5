#!/usr/bin/env bash
# `cmake --install` of the build into a scratch prefix: the program, a desktop entry and metainfo that
# pass their validators, every icon size in the hicolor theme under the entry's Icon name, and the
# program carrying the entry's id as its desktop file name (the Wayland app id; a UTF-16 literal).
set -euo pipefail
build=${2:?build directory}
id=org.wattstodecibels.WattsToDecibels
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "needs $tool (desktop-file-utils, appstream)"; exit 1; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
bin=$prefix/bin/WattsToDecibels
entry=$prefix/share/applications/$id.desktop
meta=$prefix/share/metainfo/$id.metainfo.xml
[ -x "$bin" ] || fail "no program in bin/"
[ -f "$entry" ] || fail "no desktop entry"
[ -f "$meta" ] || fail "no metainfo"

desktop-file-validate "$entry" || fail "desktop-file-validate"
echo "PASS: desktop-file-validate"
appstreamcli validate --no-net "$meta" || fail "appstreamcli validate"
echo "PASS: appstreamcli validate"

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = WattsToDecibels ] || fail "Exec is '$(value Exec)'"
[ "$(value Icon)" = "$id" ] || fail "Icon is '$(value Icon)'"
value Categories | grep -q '^Utility;Calculator;$' || fail "Categories are '$(value Categories)'"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" \
    || fail "metainfo does not launch $id.desktop"
grep -q "<id>$id</id>" "$meta" || fail "metainfo id"
echo "PASS: entry and metainfo agree on $id"

for size in 16 24 32 48 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not $size x $size"
done
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
[ -f "$svg" ] && grep -q "<svg" "$svg" || fail "no scalable icon"
echo "PASS: icons 16, 24, 32, 48, 256 and scalable"

man=$prefix/share/man/man1/WattsToDecibels.1.gz
gzip -t "$man" 2>/dev/null && zcat "$man" | grep -q '^\.TH WATTSTODECIBELS 1 ' || fail "no manual page"
for f in copyright changelog.gz; do
    [ -f "$prefix/share/doc/wattstodecibels/$f" ] || fail "no share/doc/wattstodecibels/$f"
done
echo "PASS: manual page, copyright and changelog"

grep -qx "$id" <<<"$(strings -el "$bin")" || fail "the program does not carry $id"
echo "PASS: the program names $id as its desktop file"
