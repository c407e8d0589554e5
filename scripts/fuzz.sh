#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds (default 30)
# on a copy of its committed seed corpus, under AddressSanitizer and UndefinedBehaviorSanitizer.
# Stops at the first target that finds a fault; the input that caused it is kept in build-fuzz/.
# FUZZ_TARGETS="fuzz_paste ..." runs only those targets.
set -euo pipefail
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
"$root/scripts/deps.sh" fuzz
if [ ! -f "$dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DWTD_FUZZ=ON -DBUILD_TESTING=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
for src in "$root"/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$src" .cpp)")
done
if [ -n "${FUZZ_TARGETS:-}" ]; then
    read -ra targets <<<"$FUZZ_TARGETS"
fi
# Only the fuzz targets: the tests are built and run elsewhere.
cmake --build "$dir" --parallel "$(nproc)" --target "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in "${targets[@]}"; do
    work=$(mktemp -d)
    cp -r "$root/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
    # A slow paste is a fault of its own: the log must answer at once.
    timeout=10
    [ "$name" = fuzz_paste ] && timeout=2
    echo "== $name for ${seconds}s"
    status=0
    "$dir/fuzz/$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=$timeout \
        -print_final_stats=1 -artifact_prefix="$dir/$name-" "$work" >"$dir/$name.log" 2>&1 || status=$?
    rm -rf "$work"
    if ((status)); then
        tail -n 60 "$dir/$name.log"
        echo "== $name FAILED (exit $status); see $dir/$name.log" >&2
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$dir/$name.log" || true
done
