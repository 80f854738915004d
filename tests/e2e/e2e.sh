#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the built program in a real X server as a user would (keys only, through xdotool):
# types two groups, runs the t-test, saves through the real save dialog, imports through the
# real open dialog, saves again, and compares both files with the expected bytes.
# Usage: e2e.sh PATH/TO/varimox
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
name=e2e
source "$here/session.sh"

"$program" >"$work/varimox.log" 2>&1 &
pids+=($!)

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
