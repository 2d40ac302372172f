#!/usr/bin/env bash
# Plays a scenario to the success dialog in the window under a virtual X server and checks
# the screenshots: the last frame is not blank, and the dialog's region changed from the
# frame taken just before the dialog opened.
# Usage: window_screenshot_test.sh CANYON DATA SCENARIO OUTDIR
# Exit 77 (skipped) only when no X server can be started here.
set -euo pipefail
canyon=$1 data=$2 scenario=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
rm -f "$out/before_dialog.png" "$out/success_dialog.png"

if ! command -v xvfb-run > /dev/null || ! command -v Xvfb > /dev/null; then
  echo "SKIP: xvfb-run / Xvfb not installed (scripts/install-deps.sh installs them)"
  exit 77
fi
if ! xvfb-run -a -s "-screen 0 640x360x24" true 2> "$out/xvfb.log"; then
  echo "SKIP: no X server could be started:"; cat "$out/xvfb.log"
  exit 77
fi

LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 640x360x24" \
  "$canyon" play --data "$data" --mute --no-links --size 640x360 --scenario "$scenario" \
  --shot-at-mark "before_dialog=$out/before_dialog.png" --screenshot "$out/success_dialog.png"

# The success dialog's title and first buttons: centre (640, 260), 600x280 of 1280x720.
python3 "$here/compare_screenshots.py" "$out/before_dialog.png" "$out/success_dialog.png" \
  --region 0.266 0.166 0.734 0.555
