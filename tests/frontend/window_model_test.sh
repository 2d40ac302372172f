#!/usr/bin/env bash
# A model in the window: on a copy of the data folder with the fixture model in models/, the
# scenario shows the player in his soldier model (a capsule where models do not draw), then
# dressed in the fixture model (the region round the player must change), while a look naming a missing model file keeps its capsule and is
# reported once, by name. The same scenario passes headless, where no model is read.
# Usage: window_model_test.sh CANYON DATA SCENARIO MODEL OUTDIR
# Exit 77 (skipped) only when no X server can be started here (after the headless run).
set -euo pipefail
canyon=$1 data=$2 scenario=$3 model=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/data"
mkdir -p "$work/data/models" "$out"
cp "$model" "$work/data/models/"
rm -f "$out/capsule.png" "$out/model.png"

"$canyon" --data "$work/data" run-scenario "$scenario"

source "$here/xvfb.sh"
require_xvfb "$work/xvfb.log"
play_in_xvfb "$canyon" "$work/data" --no-links --scenario "$scenario" \
  --shot-at-mark "capsule=$out/capsule.png" --shot-at-mark "model=$out/model.png" \
  2> "$work/stderr"
cat "$work/stderr"

reports=$(grep -c 'canyon: model missing.glb not drawn: .*missing.glb: no such file' "$work/stderr" || true)
[ "$reports" -eq 1 ] || { echo "FAIL: the missing model was reported $reports times, not once"; exit 1; }
if grep -q 'figure.glb not drawn' "$work/stderr"; then
  echo "FAIL: the fixture model did not draw"; exit 1
fi
# The player stands in the middle of the lower half.
python3 "$here/compare_screenshots.py" "$out/capsule.png" "$out/model.png" \
  --region 0.44 0.55 0.56 0.92
