#!/usr/bin/env bash
# Fails when a C++ source or header differs from what the committed .clang-format makes of it.
# With --fix, rewrites those files instead.
# Needs clang-format 14 (Debian bookworm's; scripts/deps.sh format installs it): other versions
# place some constructs differently, so their verdicts would not match CI's.
set -euo pipefail
cd "$(dirname "$0")/.."
version=14
format=
for candidate in clang-format-$version clang-format; do
    if command -v "$candidate" >/dev/null \
        && [[ "$("$candidate" --version)" =~ version\ $version\. ]]; then
        format=$candidate
        break
    fi
done
if [ -z "$format" ]; then
    echo "format-check: needs clang-format $version (Debian bookworm: apt-get install clang-format-$version," >&2
    echo "or scripts/deps.sh format); found: $(clang-format --version 2>/dev/null || echo none)" >&2
    exit 1
fi
# Tracked files and new ones, but not what a build directory holds (one made where .gitignore does
# not expect it, such as `cmake -B b`).
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | sort -u | while read -r f; do
    [ -f "$f" ] && [ ! -f "${f%%/*}/CMakeCache.txt" ] && echo "$f"
done)
if [ "${1:-}" = --fix ]; then
    "$format" -i "${files[@]}"
else
    "$format" --dry-run --Werror "${files[@]}"
    echo "format: ${#files[@]} files match .clang-format ($format $version)"
fi
