#!/usr/bin/env bash
# Plays a scenario in the window under a virtual X server with the window's own input: the
# events file's SDL events are pushed at the scenario's marks and taken as a player's.
# Usage: window_input_test.sh CANYON DATA SCENARIO EVENTS [PLAY OPTIONS...]
# Exit 77 (skipped) only when no X server can be started here.
set -euo pipefail
canyon=$1 data=$2 scenario=$3 events=$4
shift 4

source "$(dirname "$0")/xvfb.sh"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
require_xvfb "$log"

play_in_xvfb "$canyon" "$data" --no-links --scenario "$scenario" --events "$events" "$@"
