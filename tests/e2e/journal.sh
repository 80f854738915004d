#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Nothing lost when the program ends without saving. For each ending (kill -9, SIGTERM, Ctrl+Q)
# the program, in a real X server and driven only by xdotool keys, stores two groups, names one in
# the data summary, runs the t-test, saves the results, types one more value, and is ended; it
# must end within 2 s. Started again, it asks to restore, the answer is Restore, and the results
# saved again must be the bytes saved before; the value being typed comes back as the next group.
# Saved with nothing typed since, the next start asks nothing. Then Undo after Delete in the data
# summary and after New Session (Alt+U on the notice), each followed by kill -9: restored, the
# session saves the bytes saved before the removal.
# Usage: journal.sh PATH/TO/varimox
program=$(readlink -f "$1")
name="e2e journal"
source "$(dirname "$(readlink -f "$0")")/session.sh"

pid=
launch() {
    "$program" >>"$work/varimox.log" 2>&1 &
    pid=$!
    pids+=("$pid")
}

# Saves the results through the real save dialog.
save() {
    keys ctrl+s
    sleep 0.5
    keys ctrl+a
    text "$1"
    keys Return
    waitFile "$1"
}

# The program must be gone within 2 s; its exit status must be the expected one.
ended() {
    for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && fail "$2: the program still runs 2 s later"
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    [ "$status" -eq "$1" ] || fail "$2: exit status $status instead of $1"
}

for ending in kill-9 sigterm ctrl-q; do
    export XDG_STATE_HOME="$work/state-$ending"
    launch
    focus "Varimo"
    for value in 1 5 5 5 "" 4 8 8 8 ""; do
        [ -n "$value" ] && text "$value"
        keys Return
    done
    # The name: the first row's Name cell, edited with F2.
    focus "Data summary"
    keys ctrl+Home Right F2
    text "control"
    keys Return
    focus "Varimo"
    keys Tab Tab Tab space # the t-test button
    focus "t-test"
    keys Return
    sleep 0.3
    save "$work/$ending-before.txt"
    focus "t-test"
    keys Tab Tab Tab space # More data: back to the value field
    focus "Varimo"
    text "3"
    keys Return
    sleep 0.5
    case $ending in
    kill-9) kill -KILL "$pid"; ended 137 "$ending" ;;
    sigterm) kill -TERM "$pid"; ended 0 "$ending" ;;
    ctrl-q) focus "Varimo"; keys ctrl+q; ended 0 "$ending" ;;
    esac

    launch
    focus "VarimoX" # the question; Restore is its default button
    keys Return
    focus "Varimo"
    save "$work/$ending-after.txt"
    cmp "$work/$ending-before.txt" "$work/$ending-after.txt" ||
        fail "$ending: the results saved after restoring differ from those saved before"
    grep -qx "group 1 control" "$XDG_STATE_HOME"/varimox/session-*.journal ||
        fail "$ending: the group's name did not come back"
    # The value being typed came back: stored, it is group 3.
    focus "Varimo"
    keys Return
    save "$work/$ending-stored.txt"
    grep -A 1 -x "Group number 3" "$work/$ending-stored.txt" | tail -n 1 | grep -qx "Data values" &&
        grep -A 2 -x "Group number 3" "$work/$ending-stored.txt" | tail -n 1 | grep -qx "3" ||
        fail "$ending: the value being typed did not come back"
    focus "Varimo" # without a window manager, a closed dialog leaves no window focused
    keys ctrl+q
    ended 0 "$ending, after restoring"

    # Saved, nothing typed since: nothing is asked.
    launch
    focus "Varimo"
    sleep 1
    xdotool search --onlyvisible --name "^VarimoX\$" >/dev/null 2>&1 &&
        fail "$ending: a saved session was offered again"
    keys ctrl+q
    ended 0 "$ending, the start after saving"
done
# Undo is kept in the journal: a removal undone and then a kill -9 restore the session as it was.
for removal in delete new-session; do
    export XDG_STATE_HOME="$work/state-undo-$removal"
    launch
    focus "Varimo"
    for value in 1 5 5 5 "" 4 8 8 8 ""; do
        [ -n "$value" ] && text "$value"
        keys Return
    done
    save "$work/undo-$removal-before.txt"
    if [ "$removal" = delete ]; then
        focus "Data summary"
        keys ctrl+Home ctrl+space Delete # the first group, selected
    else
        focus "Varimo"
        keys ctrl+n
    fi
    focus "VarimoX" # the question: Return keeps the data, so Tab to the removing answer
    keys Tab space
    sleep 0.3
    grep -q "^values 1 5 5 5\$" "$XDG_STATE_HOME"/varimox/session-*.journal &&
        fail "undo after $removal: the removal did not reach the journal"
    focus "Varimo"
    keys alt+u
    sleep 0.5
    kill -KILL "$pid"
    ended 137 "undo after $removal"
    launch
    focus "VarimoX"
    keys Return
    focus "Varimo"
    save "$work/undo-$removal-after.txt"
    cmp "$work/undo-$removal-before.txt" "$work/undo-$removal-after.txt" ||
        fail "undo after $removal: the session restored after a kill is not the one undone"
    focus "Varimo"
    keys ctrl+q
    ended 0 "undo after $removal, restored"
done
echo "e2e journal: kill -9, SIGTERM and Ctrl+Q each lost nothing; restored sessions saved the same bytes; Undo after Delete and New Session was kept"
