#!/bin/sh
# The data folder's look-up from a program with no data beside it, started in /:
# data_lookup_test.sh CANYON DATA WORK
# Without --data and CANYON_DATA it stops with one message naming where it looked (exit 2);
# CANYON_DATA alone then lets it play.
set -u
canyon=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work/lonely/bin" "$work/xdg"
cp "$canyon" "$work/lonely/bin/canyon" || exit 1
program="$work/lonely/bin/canyon"

output=$(cd / && env -u CANYON_DATA XDG_DATA_HOME="$work/xdg" "$program" --headless 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 2 ]; then
    echo "data_lookup: exit status $status without data, expected 2" >&2
    exit 1
fi
if [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ]; then
    echo "data_lookup: expected one line without data" >&2
    exit 1
fi
for place in "$work/lonely/share/canyon-strike" "$work/data"; do
    if ! printf '%s\n' "$output" | grep -Fq "\"$place\""; then
        echo "data_lookup: the message does not name $place" >&2
        exit 1
    fi
done

output=$(cd / && CANYON_DATA="$data" XDG_DATA_HOME="$work/xdg" "$program" --headless 2>&1)
status=$?
printf '%s\n' "$output" | tail -n 5
if [ "$status" -ne 0 ] || ! printf '%s\n' "$output" | grep -q "attract run finished"; then
    echo "data_lookup: CANYON_DATA=$data did not play the attract run (exit $status)" >&2
    exit 1
fi
