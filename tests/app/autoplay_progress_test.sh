#!/bin/sh
# `canyon autoplay --all` on a terminal (a pseudo-terminal from script(1)) draws a progress
# line for each level and clears it before the level's result; into a pipe it draws none.
# autoplay_progress_test.sh CANYON DATA
set -u
canyon=$1
data=$2
fail() { echo "autoplay_progress: $*" >&2; exit 1; }

on_terminal=$(script -qec "'$canyon' --data '$data' autoplay --all --mode Easy" /dev/null < /dev/null) ||
    fail "the run on a terminal failed"
printf '%s\n' "$on_terminal" | tr '\r\033' '|~'
for level in 0 5 9; do
    printf '%s' "$on_terminal" | grep -q "autoplay Easy: playing level $level ($level of 10 played" ||
        fail "no progress line for level $level"
done
# Each result line starts on a cleared line.
cleared=$(printf '%s' "$on_terminal" | tr '\r' '\n' | grep -c "^$(printf '\033')\[Klevel [0-9]  won")
[ "$cleared" -eq 10 ] || fail "$cleared of the 10 result lines follow a cleared progress line"
printf '%s' "$on_terminal" | grep -q "10 of 10 won" || fail "the summary is missing"

piped=$("$canyon" --data "$data" autoplay --all --mode Easy) || fail "the piped run failed"
printf '%s' "$piped" | grep -q "playing level" && fail "a progress line went into the pipe"
[ "$(printf '%s\n' "$piped" | wc -l)" -eq 11 ] || fail "the piped run is not 11 lines"
exit 0
