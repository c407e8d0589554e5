#!/usr/bin/env bash
# Installs the Debian packages of the given sets, when any is missing (apt-get update first).
# Usage: scripts/deps.sh SET...
#   run     building and running the program (./run)
#   test    run's, and the tests' and benchmarks' tools, and the comma locales they run under (./test)
#   format  clang-format 14, which scripts/format-check.sh needs
#   fuzz    run's, and clang with its libFuzzer runtime (scripts/fuzz.sh)
#   windows the MinGW-w64 cross compiler, Wine, NSIS and what the Windows scripts and tests use
set -euo pipefail
(($#)) || { echo "usage: scripts/deps.sh run|test|format|fuzz|windows..." >&2; exit 2; }
run=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    fonts-liberation2 fonts-wine)
packages=()
locales=()
for set in "$@"; do
    case $set in
    run) packages+=("${run[@]}") ;;
    test)
        packages+=("${run[@]}" fonts-dejavu-core xvfb xauth x11-utils xclip xdotool openbox imagemagick
            desktop-file-utils appstream file dpkg-dev lintian dbus-daemon at-spi2-core python3-pyatspi)
        packages+=(locales) # the tests also run under comma locales of the C library
        locales+=(de_DE.UTF-8 fr_FR.UTF-8)
        packages+=(time valgrind) # bench/startup.sh: peak memory and instruction counts
        # The screen reader test hears the program through Orca, speaking with espeak-ng.
        packages+=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng dbus-x11)
        ;;
    format) packages+=(clang-format-14) ;;
    fuzz) packages+=("${run[@]}" clang libclang-rt-dev) ;;
    windows)
        # Qt's source for Windows comes through apt-get source (dpkg-dev); the host's Qt tools
        # (moc, rcc, uic) generate its code.
        packages+=(cmake ninja-build perl python3 dpkg-dev qt6-base-dev qt6-base-dev-tools
            g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
            wine wine64 fonts-wine nsis python3-pefile zip unzip xvfb xauth x11-utils xdotool
            imagemagick)
        ;;
    *) echo "scripts/deps.sh: unknown set '$set' (run, test, format, fuzz, windows)" >&2; exit 2 ;;
    esac
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Locales of the C library, generated when missing.
ungenerated=()
for l in "${locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "${l%.UTF-8}.utf8" || ungenerated+=("$l")
done
if ((${#ungenerated[@]})); then
    echo "Generating locales: ${ungenerated[*]}"
    for l in "${ungenerated[@]}"; do
        if grep -q "^# *$l UTF-8" /etc/locale.gen; then
            $sudo sed -i "s/^# *$l UTF-8/$l UTF-8/" /etc/locale.gen
        elif ! grep -q "^$l UTF-8" /etc/locale.gen; then
            echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
        fi
    done
    $sudo locale-gen
fi
