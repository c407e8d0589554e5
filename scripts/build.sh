#!/usr/bin/env bash
# Configures (once) and builds incrementally into the given directory. Extra arguments go to CMake.
# Environment: TARGET (default: everything), the one target to build.
set -euo pipefail
dir=${1:?build directory}; shift
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "$@"
elif (($#)); then
    cmake "$dir" "$@" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" ${TARGET:+--target "$TARGET"}
