#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keys typed with no delay right after the first Store stay in the value field: the data summary
# that opens then never takes the keyboard. The program runs in a real X server with a window
# manager (openbox, which gives the keyboard to windows as they open unless asked not to), and
# xdotool types values, the storing Return and the next value at once; the journal must then hold
# the stored group and the value typed next, whole. Ten launches, each with its own first Store.
# Exits 77 (skipped) where openbox is not installed.
# Usage: typeahead.sh PATH/TO/varimox
program=$(readlink -f "$1")
name="e2e typeahead"
command -v openbox >/dev/null || { echo "$name: openbox is not installed; not run"; exit 77; }
source "$(dirname "$(readlink -f "$0")")/session.sh"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

for run in $(seq 10); do
    export XDG_STATE_HOME="$work/state-$run"
    "$program" >>"$work/varimox.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    focus "Varimo"
    # One xdotool run: no delay between the keys, the storing Return included.
    xdotool key --delay 0 8 period 2 5 6 Return 1 Return Return 2 3 9 3 1 Return
    sleep 1
    journal=$(ls "$XDG_STATE_HOME"/varimox/session-*.journal 2>/dev/null | head -n 1 || true)
    [ -n "$journal" ] || fail "run $run: no journal"
    grep -qx "values 8.256 1" "$journal" || fail "run $run: the first group is not 8.256, 1"
    grep -A 1 -x "typing" "$journal" | tail -n 1 | grep -qx "values 23931" ||
        fail "run $run: the value typed after the store is not 23931: $(grep -A 1 -x typing "$journal" | tail -n 1)"
    [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "Varimo" ] ||
        fail "run $run: the data entry window lost the keyboard to \"$(xdotool getwindowfocus getwindowname)\""
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
done
echo "$name: in 10 launches every key typed right after the first Store stayed in the value field"
