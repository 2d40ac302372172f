#!/usr/bin/env bash
# Plays a scenario in the window under a virtual X server with the window's own input: the
# events file's SDL events are pushed at the scenario's marks and taken as a player's.
# Usage: window_input_test.sh CANYON DATA SCENARIO EVENTS
# Exit 77 (skipped) only when no X server can be started here.
set -euo pipefail
canyon=$1 data=$2 scenario=$3 events=$4

if ! command -v xvfb-run > /dev/null || ! command -v Xvfb > /dev/null; then
  echo "SKIP: xvfb-run / Xvfb not installed (scripts/install-deps.sh installs them)"
  exit 77
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! xvfb-run -a -s "-screen 0 640x360x24" true 2> "$log"; then
  echo "SKIP: no X server could be started:"; cat "$log"
  exit 77
fi

LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 640x360x24" \
  "$canyon" play --data "$data" --mute --no-links --size 640x360 --scenario "$scenario" \
  --events "$events"
