#!/usr/bin/env bash
# Builds the Debian package: a release build of the program alone in build-deb (or $1), with
# Debian's hardening flags, then CPack. Prints the path of the .deb on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-deb}
command -v dpkg-shlibdeps >/dev/null || { echo "needs dpkg-shlibdeps (apt-get install dpkg-dev)" >&2; exit 1; }
# The flags a Debian package build gets: -fstack-protector-strong, -D_FORTIFY_SOURCE=2, RELRO and
# BIND_NOW (hardening=+all); Debian's compiler makes position-independent executables by default,
# and -pie is said explicitly all the same.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cd "$root"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -fPIE"
ldflags="$(dpkg-buildflags --get LDFLAGS) -pie"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$dir" --target WattsToDecibels wtd_docs --parallel "$(nproc)"
(cd "$dir" && rm -f ./*.deb && cpack -G DEB >&2)
ls "$dir"/*.deb
