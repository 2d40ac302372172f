#!/usr/bin/env bash
# The game's own window run (not a scenario) under a virtual X server opens where the options
# say it was left, at their size unless --size says otherwise, and quits on SIGTERM without
# storing a place that did not change.
# Usage: window_place_test.sh CANYON DATA
# Exit 77 (skipped) only when no X server can be started here or xwininfo is missing.
set -euo pipefail
canyon=$1 data=$2

source "$(dirname "$0")/xvfb.sh"
log=$(mktemp)
home=$(mktemp -d)
trap 'rm -rf "$log" "$home"' EXIT
require_xvfb "$log"
if ! command -v xwininfo > /dev/null; then
  echo "SKIP: xwininfo not installed (x11-utils; scripts/install-deps.sh installs it)"
  exit 77
fi

stored='{"window": {"width": 900, "height": 500, "x": 50, "y": 60}}'
printf '%s' "$stored" > "$home/options.json"

# Prints the game window's geometry (WxH+X+Y) once it shows, then ends the game.
geometry_of() {
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
    bash -c '
      "$@" & pid=$!
      for _ in $(seq 100); do
        line=$(xwininfo -root -tree | grep "\"Canyon Strike\"" || true)
        [ -n "$line" ] && break
        sleep 0.1
      done
      sleep 1
      kill -TERM $pid
      wait $pid
      echo "$line" | grep -o "[0-9]*x[0-9]*+[0-9]*+[0-9]*" | head -1
    ' _ "$canyon" play --data "$data" --mute --no-links --home "$home" "$@"
}

check() {
  local what=$1 want=$2 seen=$3
  if [ "$seen" != "$want" ]; then
    echo "FAIL: $what: the window is $seen, expected $want"
    exit 1
  fi
  echo "ok: $what: $seen"
}

check "as the options left it" "900x500+50+60" "$(geometry_of)"
check "--size wins over the stored size" "700x400+50+60" "$(geometry_of --size 700x400)"
if [ "$(cat "$home/options.json")" != "$stored" ]; then
  echo "FAIL: the options were written though nothing changed:"; cat "$home/options.json"
  exit 1
fi
