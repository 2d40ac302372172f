#!/usr/bin/env bash
# Plays a scenario to the success dialog in the window under a virtual X server and checks
# the screenshots: the last frame is not blank, and the dialog's region changed from the
# frame taken just before the dialog opened.
# Usage: window_screenshot_test.sh CANYON DATA SCENARIO OUTDIR [PLAY OPTION...]
# Exit 77 (skipped) only when no X server can be started here.
set -euo pipefail
canyon=$1 data=$2 scenario=$3 out=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
mkdir -p "$out"
rm -f "$out/before_dialog.png" "$out/success_dialog.png"

require_xvfb "$out/xvfb.log"

play_in_xvfb "$canyon" "$data" --no-links --scenario "$scenario" "$@" \
  --shot-at-mark "before_dialog=$out/before_dialog.png" --screenshot "$out/success_dialog.png"

# The success dialog's title and first buttons: centre (640, 260), 600x280 of 1280x720.
python3 "$here/compare_screenshots.py" "$out/before_dialog.png" "$out/success_dialog.png" \
  --region 0.266 0.166 0.734 0.555
