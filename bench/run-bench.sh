#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints VarimoX's start-up time and memory against a minimal Qt Widgets window (median of 15
# launches each, interleaved, under Xvfb), the import and save times of the largest file, the
# session journal's text and write on the fullest store, and the
# time and peak memory of importing a 1 GiB file of small groups and a 100 MB single line, of the
# preview of a spreadsheet of 100 columns x 10,000 rows and the refusal of a 1 GiB zip bomb, and
# the worst time of the test details computation and the time of comparing 10 and 100 groups.
# Usage: bench/run-bench.sh BUILD_FOLDER
set -euo pipefail
build=$(readlink -f "$1")
runs=15
display=95
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
# Each launch keeps its session journal there, not among the user's.
export XDG_STATE_HOME="$XDG_RUNTIME_DIR/state"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$XDG_RUNTIME_DIR/varimox" ; : >"$XDG_RUNTIME_DIR/minimal" ; : >"$XDG_RUNTIME_DIR/label"
"$build/bench/startup_probe" "$build/bench/minimal_window" >/dev/null # warm the caches
"$build/bench/startup_probe" "$build/app/varimox" >/dev/null
for _ in $(seq $runs); do
    "$build/bench/startup_probe" "$build/app/varimox" >>"$XDG_RUNTIME_DIR/varimox"
    "$build/bench/startup_probe" "$build/bench/minimal_window" >>"$XDG_RUNTIME_DIR/minimal"
    "$build/bench/startup_probe" "$build/bench/minimal_window" --label >>"$XDG_RUNTIME_DIR/label"
done
vt=$(cut -d' ' -f1 "$XDG_RUNTIME_DIR/varimox" | median)
mt=$(cut -d' ' -f1 "$XDG_RUNTIME_DIR/minimal" | median)
vm=$(cut -d' ' -f2 "$XDG_RUNTIME_DIR/varimox" | median)
mm=$(cut -d' ' -f2 "$XDG_RUNTIME_DIR/minimal" | median)
lt=$(cut -d' ' -f1 "$XDG_RUNTIME_DIR/label" | median)
lm=$(cut -d' ' -f2 "$XDG_RUNTIME_DIR/label" | median)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
read -r import save importPeak < <("$build/bench/bench_files")
read -r journalText journalWritten journalSynced journalBytes < <("$build/bench/bench_journal")
# The big files are made in a folder of their own and deleted by bench_files right after use.
files=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR" "$files"' EXIT
read -r groupsTime groupsPeak < <("$build/bench/bench_files" "$files" groups)
read -r labelsTime labelsPeak < <("$build/bench/bench_files" "$files" labels)
read -r lineTime linePeak < <("$build/bench/bench_files" "$files" line)
read -r sheetTime sheetPeak sheetCpu < <("$build/bench/bench_files" "$files" sheet)
read -r bombTime bombPeak bombCpu < <("$build/bench/bench_files" "$files" bomb)
rm -rf "$files"

printf 'start-up until painted, median of %d launches (target ratio <= 1.2):\n' "$runs"
printf '  varimox %s ms; empty Qt window %s ms (ratio %s); Qt window with one label %s ms (ratio %s)\n' \
    "$vt" "$mt" "$(ratio "$vt" "$mt")" "$lt" "$(ratio "$vt" "$lt")"
printf 'resident memory after start-up (target ratio <= 1.3):\n'
printf '  varimox %s KiB; empty Qt window %s KiB (ratio %s); Qt window with one label %s KiB (ratio %s)\n' \
    "$vm" "$mm" "$(ratio "$vm" "$mm")" "$lm" "$(ratio "$vm" "$lm")"
printf 'import of 100 groups x 100 values: %s ms (target < 500), peak memory +%s KiB; save of its results: %s ms (median of 15)\n' \
    "$import" "$importPeak" "$save"
printf 'session journal of 100 groups x 100 values and 100 results (%s bytes): text and write %s ms (text %s ms; target < 2), with the sync to disk %s ms (median of 15)\n' \
    "$journalBytes" "$journalWritten" "$journalText" "$journalSynced"
printf 'import of a 1 GiB file of small groups: %s ms (target < 2000), peak memory +%s KiB (target < 51200)\n' \
    "$groupsTime" "$groupsPeak"
printf 'import of a 1 GiB file of label lines, read to its end: %s ms, peak memory +%s KiB\n' \
    "$labelsTime" "$labelsPeak"
printf 'import of a 100 MB single line: %s ms, peak memory +%s KiB (target < 51200)\n' \
    "$lineTime" "$linePeak"
printf 'preview of an .xlsx sheet of 100 columns x 10,000 rows: %s ms (target < 1000; processor %s ms), peak memory +%s KiB (target < 51200)\n' \
    "$sheetTime" "$sheetCpu" "$sheetPeak"
printf 'refusal of an .xlsx zip bomb unpacking to 1 GiB: %s ms (target < 1000; processor %s ms), peak memory +%s KiB\n' \
    "$bombTime" "$bombCpu" "$bombPeak"
"$build/bench/bench_details"
"$build/bench/bench_groups"
