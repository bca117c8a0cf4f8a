#!/usr/bin/env bash
# Runs a program on a fresh X server without a screen, under a window manager, with xdotool at
# hand. Exits 77 (skipped) when one of them is not installed.
set -euo pipefail
for tool in Xvfb openbox xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed (scripts/deps.sh installs it)"
        exit 77
    fi
done
work="$(mktemp -d)"
server=""
manager=""
finish() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
mkfifo "$work/display"
# The server picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$work/display" &
server=$!
read -r number <"$work/display"
export DISPLAY=":$number"
openbox --sm-disable &
manager=$!
# The window manager has taken the screen once it names itself on the root window.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
# The X platform's session bus library keeps a buffer to the end; the test's own leaks still count.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp"
QT_QPA_PLATFORM=xcb "$@"
