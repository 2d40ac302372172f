#!/usr/bin/env bash
# The options screen worked with the window's own input under a virtual X server, then the
# options file read back: what the screen changed is stored.
# Usage: window_options_test.sh CANYON DATA SCENARIO EVENTS
# Exit 77 (skipped) only when no X server can be started here.
set -euo pipefail
canyon=$1 data=$2 scenario=$3 events=$4

source "$(dirname "$0")/xvfb.sh"
log=$(mktemp)
home=$(mktemp -d)
trap 'rm -rf "$log" "$home"' EXIT
require_xvfb "$log"

play_in_xvfb "$canyon" "$data" --home "$home" --no-links --scenario "$scenario" --events "$events"
python3 - "$home/options.json" <<'PY'
import json, sys
options = json.load(open(sys.argv[1]))
checks = {"fieldOfView": 65, "fullscreen": True}
for key, want in checks.items():
    if options.get(key) != want:
        sys.exit(f"{sys.argv[1]}: {key} is {options.get(key)!r}, expected {want!r}")
if options["keys"]["jump"] != "J":
    sys.exit(f"{sys.argv[1]}: the jump key is {options['keys']['jump']!r}, expected 'J'")
# The window's own size and place, as the window reported them after the resize.
window = options["window"]
if (window["width"], window["height"]) != (1600, 900) or "x" not in window or "y" not in window:
    sys.exit(f"{sys.argv[1]}: the window is kept as {window}, expected 1600x900 with a place")
print("options stored:", {k: options[k] for k in checks}, "jump:", options["keys"]["jump"],
      "window:", window)
PY
