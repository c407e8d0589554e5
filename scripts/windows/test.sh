#!/usr/bin/env bash
# The Windows build tested under Wine, on an X server and a Wine prefix of its own:
#   1. the core's tests, cross-built, run by ctest through Wine;
#   2. a table of command-line cases whose output (byte for byte) and status equal the Linux
#      build's, and the output reaching the console a GUI program was started from;
#   3. the window: its client size, a key on the power slider, the RTF copy read back from the
#      Windows clipboard, a paste from an owner that never answers, its screenshot beside Linux's;
#   4. the installer: installs, the installed program starts, the uninstaller leaves nothing.
# Prints how long each part took. Environment: BUILD_DIR (default build-windows), LINUX_BUILD
# (the Linux build to compare with, default build), WTD_WINDOWS_BUDGET_S (seconds this run may
# take, Qt's build included: without a cached Qt that does not fit, the tests are skipped and the
# last line says so), WTD_QT_MINGW (the Qt cache), OUT (where screenshots go, default
# $BUILD_DIR/test-output).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
dir=$(realpath -m "${BUILD_DIR:-build-windows}")
linux=$(realpath -m "${LINUX_BUILD:-build}")
out=$(realpath -m "${OUT:-$dir/test-output}")
qt=${WTD_QT_MINGW:-$HOME/.cache/wattstodecibels/qt-6.4.2-mingw-static}
# Measured here: Qt's build on two busy cores (2,733 s), and the rest of this script.
qt_build_s=2750
tests_s=900

scripts/deps.sh windows >&2
if [ ! -f "$qt/.wtd-complete" ] && [ -n "${WTD_WINDOWS_BUDGET_S:-}" ] &&
    [ "$WTD_WINDOWS_BUDGET_S" -lt $((qt_build_s + tests_s)) ]; then
    echo "scripts/windows/test.sh: the Windows tests did not run: no Qt for MinGW is cached in $qt," \
        "and building it (about $((qt_build_s / 60)) min) does not fit in the $((WTD_WINDOWS_BUDGET_S / 60)) min left"
    exit 0
fi

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
part_started=$(date +%s)
timings=()
part_done() {
    local now
    now=$(date +%s)
    timings+=("$1: $((now - part_started)) s")
    echo "--- $1: $((now - part_started)) s" >&2
    part_started=$now
}

# ---- Builds ----
if [ ! -x "$linux/WattsToDecibels" ]; then
    TARGET=WattsToDecibels scripts/build.sh "$linux" >&2
fi
TESTS=ON CMAKE_ARGS="-DCMAKE_CROSSCOMPILING_EMULATOR=wine ${CMAKE_ARGS:-}" \
    BUILD_DIR="$dir" scripts/windows/build.sh >&2
BUILD_DIR="$dir" scripts/windows/package.sh >/dev/null
version=$(sed -n 's/^project(WattsToDecibels VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
exe=$dir/WattsToDecibels.exe
wintest=$dir/wintest.exe
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -static -s -o "$wintest" tests/windows/wintest.cpp
part_done "builds (Qt for MinGW, the program, its tests, the zip and the installer)"

# The executable's version resource, as Windows' file properties and the about box read it.
expected="Comments=Freeware
FileDescription=SPL indicator
FileVersion=$version
InternalName=WattsToDecibels
LegalCopyright=© 2026 WattsToDecibels authors
OriginalFilename=WattsToDecibels.exe
ProductName=WattsToDecibels
ProductVersion=$version"
resource=$(/usr/bin/python3 - "$exe" <<'PY'
import sys, pefile
pe = pefile.PE(sys.argv[1])
for info in pe.FileInfo[0]:
    if info.Key == b"StringFileInfo":
        for k, v in sorted(info.StringTable[0].entries.items()):
            print(k.decode() + "=" + v.decode())
fixed = pe.VS_FIXEDFILEINFO[0]
print("fixed=%d.%d.%d.%d" % (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                             fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF))
PY
)
if [ "$resource" != "$expected
fixed=$version" ]; then
    fail "the version resource:"
    echo "$resource" >&2
fi
subsystem=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^Subsystem\s*//p')
case $subsystem in *"Windows GUI"*) ;; *) fail "the executable's subsystem is $subsystem" ;; esac

# ---- An X server and a Wine prefix of our own ----
# shellcheck source=../xvfb.sh
source scripts/xvfb.sh
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installer asked for in a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
start_xvfb 1280x1024x24
wineboot -i >/dev/null 2>&1
# Windows has Tahoma; a Wine prefix has it only when given: Debian's Wine 8 does not load the
# faces of fonts-wine (/usr/share/wine/fonts) for Windows programs, and GDI then offers none, so
# Qt draws a substitute. Copied where Windows keeps its fonts, it is loaded as on Windows.
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# A caret that does not blink: a change on screen is then the program's doing.
wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /d -1 /f >/dev/null 2>&1
wineserver -w
part_done "a new Wine prefix"

# ---- 1. The core's tests through Wine ----
if ! ctest --test-dir "$dir" --output-on-failure --timeout 300 >&2; then
    fail "the core's tests under Wine"
fi
part_done "the core's tests under Wine"

# ---- 2. The command line, beside the Linux build's ----
winpath() { winepath -w "$1" 2>/dev/null; }
cases=(
    "C|--version"
    "C|--help"
    "C|--print text"
    "C|--print json --power 50 --distance 4"
    "C|--print rtf --power 25"
    "C|--print csv --power 0:100:25 --distance 1:3:1"
    "C|--print jsonl --distance 1:4:1"
    "C|--print text --power 10:30:10"
    "C|--target-spl 85 --headroom 12 --sensitivity 98 --distance 15 --print json"
    "de_DE.UTF-8|--print text --power 12,5 --distance 2,5"
    "de_DE.UTF-8|--print csv --power 0:2:0,5"
    "C|--print text --power 2000"
    "C|--bogus"
    "C|--print xml"
)
for entry in "${cases[@]}"; do
    locale=${entry%%|*}
    read -r -a args <<<"${entry#*|}"
    set +e
    LC_ALL=$locale "$linux/WattsToDecibels" "${args[@]}" >"$work/linux.out" 2>"$work/linux.err"
    linux_status=$?
    LC_ALL=$locale wine "$exe" "${args[@]}" >"$work/win.out" 2>"$work/win.err"
    win_status=$?
    set -e
    # The same bytes: the program writes its streams in binary mode on Windows too.
    if [ "$linux_status" != "$win_status" ]; then
        fail "$locale ${args[*]}: status $win_status on Windows, $linux_status on Linux"
    elif ! cmp -s "$work/linux.out" "$work/win.out"; then
        fail "$locale ${args[*]}: standard output differs"
        diff "$work/linux.out" "$work/win.out" | head -n 10 >&2 || true
    elif ! cmp -s "$work/linux.err" "$work/win.err"; then
        fail "$locale ${args[*]}: standard error differs"
        diff "$work/linux.err" "$work/win.err" | head -n 10 >&2 || true
    fi
done
# Started from a console with no standard handles of its own, as from cmd.exe: the output
# reaches that console.
wine "$wintest" console-run "$(winpath "$exe")" --version >"$work/console.out" 2>&1 || true
tr -d '\r' <"$work/console.out" >"$work/console.lf"
if ! grep -qx "WattsToDecibels $version" "$work/console.lf" || ! grep -qx "status 0" "$work/console.lf"; then
    fail "--version from a console: the console showed"
    cat "$work/console.lf" >&2
fi
wine "$wintest" console-run "$(winpath "$exe")" --bogus >"$work/console.out" 2>&1 || true
tr -d '\r' <"$work/console.out" >"$work/console.lf"
if ! grep -q -- "--bogus" "$work/console.lf" || ! grep -qx "status 2" "$work/console.lf"; then
    fail "a bad option from a console: the console showed"
    cat "$work/console.lf" >&2
fi
part_done "the command line (${#cases[@]} cases beside Linux, and from a console)"

# ---- 3. The window ----
mkdir -p "$out"
# wait_for_name NAME: the id of a visible window whose name starts with NAME, within 30 s.
wait_for_name() {
    local wid
    for _ in $(seq 300); do
        wid=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n1 || true)
        if [ -n "$wid" ]; then
            echo "$wid"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# wait_for_change WID FILE: waits (5 s at most) until the window's picture differs from FILE.
wait_for_change() {
    for _ in $(seq 50); do
        import -window "$1" "$work/now.png" 2>/dev/null
        if [ "$(compare -metric AE "$2" "$work/now.png" null: 2>&1 || true)" != 0 ]; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}
started=$(date +%s%N)
LC_ALL=C wine "$exe" >"$work/window.log" 2>&1 &
window_pid=$!
if ! wid=$(wait_for_name "WattsToDecibels - "); then
    fail "no window within 30 s"
else
    echo "window shown after $((($(date +%s%N) - started) / 1000000)) ms" >&2
    size=$(wine "$wintest" client-size "WattsToDecibels - " | tr -d '\r')
    echo "client area: $size" >&2
    # 818 x 642 under the menu bar, which Qt draws inside the client area.
    menu_bar=$((${size#* } - 642))
    if [ "${size% *}" != 818 ] || ((menu_bar < 10 || menu_bar > 30)); then
        fail "the client area is $size, not 818 x 642 under a menu bar"
    fi
    import -window "$wid" "$out/windows-start.png"
    # The power slider has the focus at start; a click on the window gives it the keyboard.
    xdotool mousemove --window "$wid" 700 20 click 1
    xdotool key --window "$wid" Up
    if ! wait_for_change "$wid" "$out/windows-start.png"; then
        fail "Up on the power slider changed nothing on screen"
    fi
    import -window "$wid" "$out/windows-after-key.png"
    windows_menu_bar=$menu_bar
    # Edit > Copy log text (RTF), from the keyboard.
    xdotool key --window "$wid" F10 Right Return
    rtf=
    for _ in $(seq 50); do
        if wine "$wintest" formats 2>/dev/null | tr -d '\r' | grep -qx "Rich Text Format"; then
            rtf=$(wine "$wintest" get "Rich Text Format")
            break
        fi
        sleep 0.1
    done
    formats=$(wine "$wintest" formats | tr -d '\r' | paste -sd, -)
    echo "clipboard after the RTF copy: $formats" >&2
    case $rtf in
    "{\\rtf1"*) ;;
    *) fail "no RTF on the Windows clipboard as \"Rich Text Format\" ($formats)" ;;
    esac
    if [ "$formats" != "Rich Text Format" ]; then
        fail "the RTF copy left more than \"Rich Text Format\": $formats"
    fi
    # Edit > Copy log text (B/W): Unicode text and uncoloured RTF (Windows adds the other text
    # forms it derives from Unicode text itself).
    xdotool key --window "$wid" F10 Right Down Return
    for _ in $(seq 50); do
        wine "$wintest" formats 2>/dev/null | tr -d '\r' | grep -qx CF_UNICODETEXT && break
        sleep 0.1
    done
    bw=$(wine "$wintest" formats | tr -d '\r' | grep -vx 'CF_TEXT\|CF_OEMTEXT\|CF_LOCALE' | sort | paste -sd, -)
    echo "clipboard after the B/W copy: $(wine "$wintest" formats | tr -d '\r' | paste -sd, -)" >&2
    [ "$bw" = "CF_UNICODETEXT,Rich Text Format" ] || fail "the B/W copy left $bw"
    wine "$wintest" get text >"$work/bw.txt"
    grep -q "Elec power" "$work/bw.txt" || fail "the B/W copy's text is not the log's"
    # The key moved the power from 10 W to 15 W: the log says so.
    if ! grep -q "15.0 W\|15 W" <<<"$rtf"; then
        fail "the copied log does not show the power the key set"
        head -c 600 <<<"$rtf" >&2
    fi
    # A paste from a program that never renders its text: the window keeps answering. The key
    # typed after Ctrl+V shows at once (the caret does not blink here, so any change is the key's),
    # and the paste, given up after 5 s, inserts nothing.
    wine "$wintest" hang-owner never >"$work/owner.out" 2>&1 &
    owner_pid=$!
    for _ in $(seq 100); do
        grep -q ready "$work/owner.out" 2>/dev/null && break
        sleep 0.1
    done
    xdotool mousemove --window "$wid" 400 600 click 1
    import -window "$wid" "$work/before-paste.png"
    pasted=$(date +%s%N)
    xdotool key --window "$wid" ctrl+v z
    if wait_for_change "$wid" "$work/before-paste.png"; then
        shown_ms=$((($(date +%s%N) - pasted) / 1000000))
        echo "a key typed after a paste from an owner that never answers showed after $shown_ms ms" >&2
        ((shown_ms < 1500)) || fail "the key after the paste took $shown_ms ms to show"
    else
        fail "the key after a paste from an owner that never answers did not show within 5 s"
    fi
    import -window "$wid" "$out/windows-after-paste.png"
    kill "$owner_pid" 2>/dev/null || true
    wait "$owner_pid" 2>/dev/null || true
fi
kill "$window_pid" 2>/dev/null || true
wineserver -k 2>/dev/null || true
wineserver -w

# The Linux build in the same state on the same screen, and the two pictures below their menu bars
# side by side: where they differ, and how much of it is outside text.
LC_ALL=C "$linux/WattsToDecibels" >"$work/linux-window.log" 2>&1 &
linux_pid=$!
if [ -z "${windows_menu_bar:-}" ]; then
    fail "no Windows picture to compare with Linux's"
elif ! linux_wid=$(wait_for_window "$linux_pid" "^WattsToDecibels - "); then
    fail "the Linux build's window for the comparison did not show; it wrote:"
    cat "$work/linux-window.log" >&2
else
    linux_height=$(xwininfo -id "$linux_wid" | sed -n 's/^ *Height: //p')
    linux_menu_bar=$((linux_height - 642))
    import -window "$linux_wid" "$work/linux-start.png"
    xdotool mousemove --window "$linux_wid" 700 20 click 1
    xdotool key --window "$linux_wid" Up
    wait_for_change "$linux_wid" "$work/linux-start.png" || fail "the Linux build did not take the key"
    import -window "$linux_wid" "$out/linux-after-key.png"
    convert "$out/linux-after-key.png" -crop "818x642+0+$linux_menu_bar" +repage "$work/linux-client.png"
    convert "$out/windows-after-key.png" -crop "818x642+0+$windows_menu_bar" +repage "$work/windows-client.png"
    differ=$(compare -metric AE "$work/linux-client.png" "$work/windows-client.png" "$out/difference.png" 2>&1 || true)
    # Beyond 3 % the system's button face (Wine's #F5F5F5 against Qt's #EFEFEF) counts no more:
    # what is left is text, drawn by two font engines, and what the native style draws.
    differ_3=$(compare -fuzz 3% -metric AE "$work/linux-client.png" "$work/windows-client.png" null: 2>&1 || true)
    echo "the window below its menu bar (818 x 642 = 525,156 pixels) beside Linux's:" \
        "$differ pixels differ, $differ_3 by more than 3 %" >&2
    # What our own code paints without text is the same to the pixel: the three meters' bars
    # with their ticks and markers, and the power slider with its thumb (client coordinates).
    for region in 22x375+160+85 20x375+441+85 20x375+721+85 24x420+20+60; do
        convert "$work/linux-client.png" -crop "$region" +repage "$work/l.png"
        convert "$work/windows-client.png" -crop "$region" +repage "$work/w.png"
        n=$(compare -metric AE "$work/l.png" "$work/w.png" null: 2>&1 || true)
        [ "$n" = 0 ] || fail "$n pixels of $region differ from Linux ($out/difference.png)"
    done
fi
kill "$linux_pid" 2>/dev/null || true
wait "$linux_pid" 2>/dev/null || true
part_done "the window"

# ---- 4. The installer ----
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find . -path ./users -prune -o -path ./windows -prune -o -print | sort)
    (cd "$WINEPREFIX/drive_c/users" && find . -path '*/Temp' -prune -o -print | sort)
    grep -h '^\[' "$WINEPREFIX"/*.reg | sed 's/\] [0-9]*$/]/' | sort
}
snapshot >"$work/before"
setup=$dir/WattsToDecibels-$version-setup.exe
wine "$setup" /S
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/WattsToDecibels"
for file in WattsToDecibels.exe README.txt LICENSE.txt Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the installer did not install $file"
done
start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/WattsToDecibels.lnk
[ -f "$start_menu" ] || fail "no Start menu entry"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\WattsToDecibels'
wine reg query "$key" /reg:64 >"$work/reg.out" 2>/dev/null || true
for value in DisplayName DisplayVersion Publisher DisplayIcon UninstallString QuietUninstallString; do
    grep -q "$value" "$work/reg.out" || fail "Apps & features: no $value"
done
grep -q "DisplayVersion.*$version" "$work/reg.out" || fail "Apps & features: not version $version"
if [ "$(wine "$installed/WattsToDecibels.exe" --version | tr -d '\r' | head -n1)" != "WattsToDecibels $version" ]; then
    fail "the installed program does not start"
fi
wine "$installed/Uninstall.exe" /S
wineserver -w
snapshot >"$work/after"
if ! diff "$work/before" "$work/after" >"$work/left" ; then
    fail "the uninstaller left or removed something"
    head -n 20 "$work/left" >&2
fi
part_done "the installer"

echo "Windows tests: ${timings[*]}" | sed 's/ s /&; /g' >&2
for t in "${timings[@]}"; do echo "  $t"; done
exe_size=$(stat -c %s "$exe")
echo "WattsToDecibels.exe: $exe_size bytes"
if ((failures)); then
    echo "scripts/windows/test.sh: $failures check(s) failed"
    exit 1
fi
echo "scripts/windows/test.sh: the Windows tests passed"
