#!/usr/bin/env bash
# Fails when a C++ source or header differs from what the committed .clang-format makes of it.
# With --fix, rewrites those files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo;
    $sudo apt-get update -q; DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q clang-format; }
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run --Werror "${files[@]}"
    echo "format: ${#files[@]} files match .clang-format"
fi
