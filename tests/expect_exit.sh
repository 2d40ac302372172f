#!/bin/sh
# Runs a command and checks its exit status and that its output (standard output and error
# together) matches a pattern: expect_exit.sh STATUS PATTERN COMMAND [ARG...]
expected=$1
pattern=$2
shift 2
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne "$expected" ]; then
    echo "expect_exit: exit status $status, expected $expected" >&2
    exit 1
fi
if ! printf '%s\n' "$output" | grep -Eq -- "$pattern"; then
    echo "expect_exit: no output line matches: $pattern" >&2
    exit 1
fi
