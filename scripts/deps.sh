#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
set -euo pipefail
packages=(build-essential cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-liberation2 fonts-wine fonts-dejavu-core xvfb xauth x11-utils xclip xdotool
    desktop-file-utils appstream file dpkg-dev lintian dbus-daemon at-spi2-core
    python3-pyatspi openbox pkg-config libxcb1-dev imagemagick)
packages+=(locales) # the tests also run under comma locales of the C library
packages+=(time valgrind) # bench/startup.sh: peak memory and instruction counts
# The screen reader test hears the program through Orca, speaking with espeak-ng.
packages+=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng dbus-x11)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Locales of the C library that the tests run under, generated when missing.
locales=(de_DE.UTF-8 fr_FR.UTF-8)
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
