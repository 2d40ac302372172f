#!/usr/bin/env bash
# Posed models in the window: soldiers walking, aiming with a rifle in the hand, standing in
# the bind pose and lying dead, an enemy-uniform swap, a helicopter with spinning rotors.
# The scenario passes headless first, where no model is read. Under Xvfb the dead soldier
# must lie where the bind-pose one stands and the swapped uniform must be the enemy's.
# Usage: window_posed_test.sh CANYON DATA SCENARIO OUTDIR [PLAY OPTIONS...]
# Exit 77 (skipped) only when no X server can be started here (after the headless run).
set -euo pipefail
canyon=$1 data=$2 scenario=$3 out=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rm -f "$out/start.png" "$out/posed.png"

"$canyon" --data "$data" run-scenario "$scenario"

source "$here/xvfb.sh"
require_xvfb "$work/xvfb.log"
play_in_xvfb "$canyon" "$data" --no-links "$@" --scenario "$scenario" \
  --shot-at-mark "start=$out/start.png" --shot-at-mark "posed=$out/posed.png" \
  2> "$work/stderr"
cat "$work/stderr"
if grep -q 'not drawn' "$work/stderr"; then
  echo "FAIL: a model was not drawn"; exit 1
fi
python3 "$here/check_posed_figures.py" "$out/posed.png"
# The dying soldier fell between the two marks.
python3 "$here/compare_screenshots.py" "$out/start.png" "$out/posed.png" --region 0.6 0.3 0.85 0.65
