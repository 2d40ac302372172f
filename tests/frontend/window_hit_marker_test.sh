#!/usr/bin/env bash
# Plays level 4 in the window under a virtual X server until the autopilot's first hit and
# kill, and checks that the hit and kill markers are drawn round the crosshair.
# Usage: window_hit_marker_test.sh CANYON DATA SCENARIO OUTDIR
# Exit 77 (skipped) only when no X server can be started here.
set -euo pipefail
canyon=$1 data=$2 scenario=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
mkdir -p "$out"
rm -f "$out"/{aim,hit,kill}.png

require_xvfb "$out/xvfb.log"

play_in_xvfb "$canyon" "$data" --no-links --scenario "$scenario" \
  --shot-at-mark "aim=$out/aim.png" --shot-at-mark "hit=$out/hit.png" \
  --shot-at-mark "kill=$out/kill.png"

python3 "$here/check_hit_marker.py" "$out/aim.png" "$out/hit.png" "$out/kill.png"
