#!/bin/bash
# Drives the built program in a real X server as a user would (keys only, through xdotool):
# types two groups, runs the t-test, saves through the real save dialog, imports through the
# real open dialog, saves again, and compares both files with the expected bytes.
# Usage: e2e.sh PATH/TO/varimox
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d)
pids=()

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "e2e: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -display "$DISPLAY" -window root "$work/../varimox-e2e-failure.png" 2>/dev/null || true
    exit 1
}

# A free display number.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done 2>/dev/null || true

# The session journal goes to the test's folder, never to the user's, whose journals would be
# offered at start.
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= XDG_RUNTIME_DIR="$work/runtime" \
    XDG_STATE_HOME="$work/state"
mkdir -m 700 "$work/runtime"
"$program" >"$work/varimox.log" 2>&1 &
pids+=($!)

# Waits until a window with exactly this title is shown, and gives it the focus.
focus() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1) && [ -n "$id" ] && break
        sleep 0.05
    done
    [ -n "${id:-}" ] || fail "no window \"$1\""
    xdotool windowfocus --sync "$id"
    sleep 0.2
}

keys() { xdotool key --delay 40 "$@"; }
text() { xdotool type --delay 30 "$1"; }

# Waits until a file exists and no longer changes.
waitFile() {
    for _ in $(seq 200); do [ -s "$1" ] && break; sleep 0.05; done
    [ -s "$1" ] || fail "$1 was not written"
    sleep 0.2
}

# Answers the file dialog now open by typing the path into its file name field.
answerDialog() {
    sleep 0.5
    keys ctrl+a
    text "$1"
    keys Return
}

focus "Varimo"
for value in 1 5 5 5 "" 4 8 8 8 ""; do
    [ -n "$value" ] && text "$value"
    keys Return
done
keys Tab Tab Tab space   # the t-test button, after Store and Quit in the tab order
focus "t-test"
keys Return              # Calculate on groups 1 and 2
sleep 0.3
# Each title bar reads exactly the window's own title, with nothing appended.
for title in "Varimo" "Data summary" "t-test"; do
    id=$(xdotool search --onlyvisible --name "^$title" | tail -n 1)
    shown=$(xprop -id "$id" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
    [ "$shown" = "$title" ] || fail "the title bar reads \"$shown\" instead of \"$title\""
done
keys ctrl+s
answerDialog "$work/typed.txt"
waitFile "$work/typed.txt"
cmp "$work/typed.txt" "$here/typed.expected" || fail "typed.txt differs from typed.expected"

printf 'data one\n3,4,5\ndata two\n4,5,6\n' >"$work/groups.txt"
focus "Varimo"
keys ctrl+i
answerDialog "$work/groups.txt"
sleep 0.5
focus "Varimo"
keys ctrl+s
answerDialog "$work/imported.txt"
waitFile "$work/imported.txt"
cmp "$work/imported.txt" "$here/imported.expected" || fail "imported.txt differs from imported.expected"
echo "e2e: typed, tested, saved, imported and saved again through the real dialogs"
