#!/usr/bin/env bash
# Configures (once) and builds incrementally into the given directory. Extra arguments go to CMake.
# A new directory is configured for Ninja; one configured before keeps its generator.
# Environment: TARGET (default: everything), the one target to build.
set -euo pipefail
dir=${1:?build directory}; shift
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "$@"
elif (($#)); then
    cmake "$dir" "$@" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" ${TARGET:+--target "$TARGET"}
