#!/usr/bin/env bash
# Makes the Windows zip (the executable, the README as text, the licence) and the installer (NSIS)
# from scripts/windows/build.sh's executable, building it first when missing:
#   build-windows/WattsToDecibels-VERSION-windows-x64.zip
#   build-windows/WattsToDecibels-VERSION-setup.exe
# Environment: BUILD_DIR (default build-windows).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
dir=$(realpath -m "${BUILD_DIR:-build-windows}")
scripts/deps.sh windows >&2
[ -f "$dir/WattsToDecibels.exe" ] || scripts/windows/build.sh
version=$(sed -n 's/^project(WattsToDecibels VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$dir/package
rm -rf "$stage"
mkdir -p "$stage/WattsToDecibels"
cp "$dir/WattsToDecibels.exe" "$stage/WattsToDecibels/"
# Text files as Windows' editors expect them: CR LF line ends.
sed 's/$/\r/' README.md >"$stage/WattsToDecibels/README.txt"
sed 's/$/\r/' LICENSE >"$stage/WattsToDecibels/LICENSE.txt"
# Fixed times, so that the same build gives the same zip.
touch -d "@$(git log -1 --format=%ct 2>/dev/null || echo 0)" "$stage/WattsToDecibels"/*
zip="$dir/WattsToDecibels-$version-windows-x64.zip"
rm -f "$zip"
(cd "$stage" && zip -q -X -r "$zip" WattsToDecibels)

setup="$dir/WattsToDecibels-$version-setup.exe"
size_kb=$(du -k --apparent-size -c "$stage/WattsToDecibels"/* | tail -n1 | cut -f1)
makensis -V2 -NOCD \
    "-DVERSION=$version" "-DSIZE_KB=$size_kb" \
    "-DEXE=$stage/WattsToDecibels/WattsToDecibels.exe" \
    "-DREADME=$stage/WattsToDecibels/README.txt" \
    "-DLICENSE=$stage/WattsToDecibels/LICENSE.txt" \
    "-DICON=resources/windows/WattsToDecibels.ico" \
    "-DOUTFILE=$setup" \
    resources/windows/installer.nsi >&2
echo "$zip"
echo "$setup"
