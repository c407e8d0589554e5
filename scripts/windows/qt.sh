#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows (MinGW-w64, posix threads) from Debian's own source of the
# Qt the Linux build uses, into a cache that later runs reuse: Core, Gui, Widgets, Test and the
# Windows platform plugin, nothing else. Nothing prebuilt is downloaded: the source comes from
# Debian's archive, the host's moc, rcc and uic (same version) do the code generation.
# Environment: WTD_QT_MINGW, the cache (default ~/.cache/wattstodecibels/qt-6.4.2-mingw-static).
# Does nothing when the cache holds a finished build. Prints the prefix as its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
version=6.4.2
prefix=${WTD_QT_MINGW:-$HOME/.cache/wattstodecibels/qt-$version-mingw-static}
stamp=$prefix/.wtd-complete
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi
"$root/scripts/deps.sh" windows >&2

work=${prefix}.work
mkdir -p "$work"
started=$(date +%s)

# Debian's source package, patches applied. Its archive entry for sources is added once.
src=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$version*" | head -n1)
if [ -z "$src" ] || [ ! -f "$src/CMakeLists.txt" ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    list=/etc/apt/sources.list.d/wattstodecibels-deb-src.sources
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src ' /etc/apt/sources.list; then
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
            $sudo tee "$list" >/dev/null
        $sudo apt-get update -q >&2
    fi
    # The very source version of the host's Qt, whose tools generate the code.
    srcversion=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
    case $srcversion in "$version"*) ;; *)
        echo "scripts/windows/qt.sh: the host's Qt is $srcversion, not $version" >&2; exit 1 ;;
    esac
    (cd "$work" && apt-get source -q "qt6-base=$srcversion" >&2)
    src=$(find "$work" -maxdepth 1 -type d -name "qt6-base-$version*" | head -n1)
    [ -n "$src" ] || { echo "scripts/windows/qt.sh: apt-get source qt6-base gave no source folder" >&2; exit 1; }
fi

# The toolchain file is kept beside the build: Qt's own toolchain file, which the program's build
# uses, loads it by this path.
mkdir -p "$prefix"
toolchain=$prefix/mingw-toolchain.cmake
cp "$root/scripts/windows/mingw-toolchain.cmake" "$toolchain"
build=$work/build
cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_network=OFF \
    -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_vulkan=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF \
    >&2
cmake --build "$build" --parallel "$(nproc)" >&2
cmake --install "$build" >&2
echo "built in $(($(date +%s) - started)) s" >"$stamp"
echo "scripts/windows/qt.sh: Qt $version for MinGW built in $(($(date +%s) - started)) s" >&2
rm -rf "$work"
echo "$prefix"
