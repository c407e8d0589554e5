#!/usr/bin/env bash
# Runs a command on a private Xvfb screen started by scripts/xvfb.sh (a free display chosen by
# Xvfb -displayfd), then stops the server. The command's exit status is this script's.
# Usage: scripts/with-xvfb.sh [SCREEN] -- COMMAND [ARGUMENT...]   (SCREEN default 1280x1024x24)
set -euo pipefail
screen=()
if [ "${1:-}" != -- ]; then
    screen=("${1:?usage: with-xvfb.sh [SCREEN] -- COMMAND...}")
    shift
fi
[ "${1:-}" = -- ] && [ $# -ge 2 ] || { echo "usage: with-xvfb.sh [SCREEN] -- COMMAND..." >&2; exit 2; }
shift
source "$(dirname "$0")/xvfb.sh"
xvfb_pid=
child=
cleanup() {
    [ -n "$child" ] && kill "$child" 2>/dev/null
    stop_xvfb
    true
}
trap cleanup EXIT
# A time-out (ctest's) ends the command and the server with this script.
trap 'exit 143' TERM
trap 'exit 130' INT
start_xvfb "${screen[@]}"
# In the background, so that a signal to this script is handled at once rather than after it.
"$@" &
child=$!
status=0
wait "$child" || status=$?
child=
exit "$status"
