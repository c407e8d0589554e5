# Sourced by the scripts and end-to-end tests that need an X server. start_xvfb starts Xvfb on a
# display number it picks itself among the free ones (-displayfd), waits until the server says it is
# ready, exports DISPLAY and sets xvfb_pid; the caller stops it with stop_xvfb when done.
# Optional argument: the screen, default 1280x1024x24.
start_xvfb() {
    local dir number=
    dir=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    # Xvfb writes the display number and a line feed once it accepts clients.
    for _ in $(seq 300); do
        if [ "$(wc -l <"$dir/display")" -ge 1 ]; then
            number=$(head -n 1 "$dir/display")
            break
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    rm -rf "$dir"
    if [ -z "$number" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$number"
}

# Stops the server start_xvfb started and waits until it is gone: a server still ending removes its
# socket after a new one may have taken the same display number, which then cannot be opened.
stop_xvfb() {
    [ -n "${xvfb_pid:-}" ] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

# wait_for_window PID [NAME]: prints the id of a visible window of process PID (whose name matches
# the regular expression NAME, if given) once one appears; fails after 20 s or when PID has ended.
wait_for_window() {
    local pid=$1 wid
    local criteria=(--onlyvisible --pid "$pid")
    [ $# -ge 2 ] && criteria=(--all --onlyvisible --pid "$pid" --name "$2")
    for _ in $(seq 200); do
        wid=$(xdotool search "${criteria[@]}" 2>/dev/null | tail -n 1) && [ -n "$wid" ] \
            && { echo "$wid"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# start_openbox DIR: starts openbox as Debian ships it (no user configuration; its files go to
# DIR) on $DISPLAY, sets wm_pid and returns once the manager has announced itself (30 s at most:
# a loaded machine is slow to start it). A manager that ends at once is started once more; when it
# ends again, its log goes to standard error.
start_openbox() {
    local attempt
    for attempt in 1 2; do
        XDG_CONFIG_HOME="$1" HOME="$1" openbox >"$1/openbox.log" 2>&1 &
        wm_pid=$!
        for _ in $(seq 300); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$wm_pid" 2>/dev/null && break # still starting after 30 s: no second try
        [ "$attempt" = 1 ] && sleep 1
    done
    echo "openbox did not start on $DISPLAY; its log:" >&2
    cat "$1/openbox.log" >&2
    kill "$wm_pid" 2>/dev/null || true
    return 1
}

# popup_shown PID: whether process PID shows a popup (an override-redirect window, such as a menu).
popup_shown() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}

# open_menu PID WINDOW X Y: clicks the menu bar title at (X, Y) of WINDOW until process PID shows
# its menu (a click the program has not taken yet, such as one during its window's placement, is
# made again); fails after 20 tries. Keys sent afterwards go to the open menu.
open_menu() {
    for _ in $(seq 20); do
        xdotool mousemove --window "$2" "$3" "$4" click 1
        for _ in $(seq 20); do
            popup_shown "$1" && return 0
            sleep 0.1
        done
    done
    return 1
}

# wait_for_gone PID NAME: waits until process PID shows no visible window whose name matches the
# regular expression NAME; fails after 10 s.
wait_for_gone() {
    for _ in $(seq 100); do
        xdotool search --all --onlyvisible --pid "$1" --name "$2" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
