# SPDX-License-Identifier: GPL-3.0-or-later
# What both end-to-end tests share, sourced by them: a folder of the test's own, a real X server
# that picks a free display, an environment that keeps the user's home, journals and settings out
# of it, and the few ways a user acts (focus a window, press keys, type text, wait for a file).
# The script that sources it sets `name` (for messages) first.
set -euo pipefail
work=$(mktemp -d)
pids=()

cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "$name: $*" >&2
    [ -n "${DISPLAY:-}" ] &&
        import -display "$DISPLAY" -window root "$work/../$name-failure.png" 2>/dev/null || true
    tail -n 20 "$work/varimox.log" >&2 2>/dev/null || true
    exit 1
}

# The server picks a free display itself and names it once it listens: other test runs on the
# machine may be taking display numbers at the same time.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

# Nothing of the user's own: the journal, the dialogs' settings and the runtime folder go to the
# test's folders.
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= XDG_RUNTIME_DIR="$work/runtime" \
    HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$work/runtime" "$work/home"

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
