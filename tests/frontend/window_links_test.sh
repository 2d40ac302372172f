#!/usr/bin/env bash
# Links reach the system's opener only from the window: a stand-in xdg-open on PATH records
# each argument list it gets. The headless run and `play --no-links` must start it never;
# `play` must start it once per link with the link as its one argument.
# Usage: window_links_test.sh CANYON DATA SCENARIO
# Exit 77 (skipped) only when no X server can be started here (after the headless check).
set -euo pipefail
canyon=$1 data=$2 scenario=$3

bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
record=$bin/opened
cat > "$bin/xdg-open" <<'OPENER'
#!/bin/sh
# One line per start: the number of arguments, then the first one.
printf '%s %s\n' "$#" "$1" >> "$(dirname "$0")/opened"
OPENER
chmod +x "$bin/xdg-open"
export PATH="$bin:$PATH"

fail() { echo "FAIL: $*"; [ -e "$record" ] && { echo "opened:"; cat "$record"; }; exit 1; }

"$canyon" --data "$data" run-scenario "$scenario"
[ -e "$record" ] && fail "the headless run started the system opener"

source "$(dirname "$0")/xvfb.sh"
require_xvfb "$bin/xvfb.log"
play() { play_in_xvfb "$canyon" "$data" --scenario "$scenario" "$@"; }

play --no-links
[ -e "$record" ] && fail "play --no-links started the system opener"

play
expected=$(printf '%s\n' "1 https://127.0.0.1/more" "1 https://127.0.0.1/privacy" \
  "1 market://details?id=com.example.links")
# The openers run on their own: give them a moment to write.
for _ in $(seq 50); do
  [ -e "$record" ] && [ "$(wc -l < "$record")" -ge 3 ] && break
  sleep 0.1
done
[ -e "$record" ] || fail "play started no system opener"
[ "$(sort "$record")" = "$expected" ] || fail "expected the three links, each as one argument"
echo "the system opener got: $(tr '\n' ';' < "$record")"
