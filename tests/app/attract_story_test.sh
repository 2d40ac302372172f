#!/bin/sh
# The headless first run: attract_story_test.sh CANYON DATA WORK
# It tells one line a step, in order, in at most 40 lines with its summary; the game's whole
# debug log goes to the file it names in the game's writable folder, and --print-log prints
# that log as well.
set -u
canyon=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "attract_story: $*" >&2; exit 1; }

XDG_DATA_HOME="$work/xdg" "$canyon" --data "$data" --headless > "$work/out.txt" 2>&1 ||
    { cat "$work/out.txt"; fail "the run failed"; }
cat "$work/out.txt"
lines=$(wc -l < "$work/out.txt")
[ "$lines" -le 40 ] || fail "$lines lines printed, at most 40 wanted"
grep -q "^Mission Successs$" "$work/out.txt" && fail "the debug log was printed"

# Each step in the order a player meets it.
at=0
for step in " start screen$" " consent accepted" " main menu$" " level 0 briefing: ." \
            " play starts$" " kill 1" " objective 1 of [0-9]+ reached: [A-Z]" \
            " result: mission success; Time [0-9]+:[0-5][0-9], Kills [1-9]" \
            "^-- attract run finished"; do
    found=$(grep -nE -- "$step" "$work/out.txt" | head -n 1 | cut -d: -f1)
    [ -n "$found" ] || fail "no line matches: $step"
    [ "$found" -gt "$at" ] || fail "\"$step\" comes before the step ahead of it"
    at=$found
done

log=$(sed -n "s/^   the game's debug log ([0-9]* lines): \(.*\) (--print-log prints it here)$/\1/p" \
      "$work/out.txt")
[ "$log" = "$work/xdg/canyon-strike/attract.log" ] || fail "log path \"$log\" is not in the game's folder"
counted=$(sed -n "s/^   the game's debug log (\([0-9]*\) lines).*/\1/p" "$work/out.txt")
[ "$(wc -l < "$log")" -eq "$counted" ] || fail "$log does not hold the $counted lines told"
grep -q "^Mission Successs$" "$log" || fail "$log lacks the game's own lines"

XDG_DATA_HOME="$work/xdg" "$canyon" --data "$data" --headless --print-log > "$work/printed.txt" 2>&1 ||
    fail "the run with --print-log failed"
grep -q "^Mission Successs$" "$work/printed.txt" || fail "--print-log printed no debug log"
grep -q " result: mission success" "$work/printed.txt" || fail "--print-log lost the story"
printed=$(grep -cxFf "$log" "$work/printed.txt")
[ "$printed" -ge "$counted" ] || fail "--print-log printed $printed of the $counted log lines"
