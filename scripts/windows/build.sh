#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows: build-windows/WattsToDecibels.exe, one static
# executable of the GUI subsystem with its icon and version resource, needing no DLL beyond
# Windows' own. Builds the static Qt first when it is not cached (scripts/windows/qt.sh).
# Environment: BUILD_DIR (default build-windows), TESTS=ON to build the core's tests too,
# WTD_QT_MINGW (the Qt cache), CMAKE_ARGS (extra CMake arguments, e.g. -DWTD_WERROR=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
dir=$(realpath -m "${BUILD_DIR:-build-windows}")
qt=$(scripts/windows/qt.sh | tail -n1)

# The build-time tool that packs the icon's pixels runs here, so it is built for this machine.
host=$dir/host
TARGET=wtd_iconpack scripts/build.sh "$host" -DBUILD_TESTING=OFF -DWTD_DEBUG_INFO=OFF >/dev/null

# shellcheck disable=SC2086
scripts/build.sh "$dir" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DWTD_HOST_ICONPACK="$host/wtd_iconpack" \
    -DBUILD_TESTING="${TESTS:-OFF}" -DWTD_BENCH=OFF -DWTD_UNITY=ON -DWTD_DEBUG_INFO=OFF \
    ${CMAKE_ARGS:-}
exe=$dir/WattsToDecibels.exe
# Nothing but Windows' own libraries.
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | sort -u)
for dll in $dlls; do
    case ${dll,,} in
    qt6* | libstdc++* | libgcc* | libwinpthread*)
        echo "scripts/windows/build.sh: $exe needs $dll" >&2
        exit 1
        ;;
    esac
done
echo "$exe: $(stat -c %s "$exe") bytes; needs $(echo $dlls)" >&2
