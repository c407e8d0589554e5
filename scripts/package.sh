#!/usr/bin/env bash
# Builds the Debian package: a release build of the program alone in build-deb (or $1), then CPack.
# Prints the path of the .deb on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-deb}
command -v dpkg-shlibdeps >/dev/null || { echo "needs dpkg-shlibdeps (apt-get install dpkg-dev)" >&2; exit 1; }
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWTD_BENCH=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$dir" --target WattsToDecibels --parallel "$(nproc)"
(cd "$dir" && rm -f ./*.deb && cpack -G DEB >&2)
ls "$dir"/*.deb
