# Sourced by the window tests: a virtual X server and the window run in it.

# Exits 77 (skipped) when no X server can be started here; $1 is a scratch file.
require_xvfb() {
  if ! command -v xvfb-run > /dev/null || ! command -v Xvfb > /dev/null; then
    echo "SKIP: xvfb-run / Xvfb not installed (scripts/install-deps.sh installs them)"
    exit 77
  fi
  if ! xvfb-run -a -s "-screen 0 640x360x24" true 2> "$1"; then
    echo "SKIP: no X server could be started:"; cat "$1"
    exit 77
  fi
}

# `canyon play` at 640x360 with software GL and no sound: CANYON DATA, then its options.
play_in_xvfb() {
  local canyon=$1 data=$2
  shift 2
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 640x360x24" \
    "$canyon" play --data "$data" --mute --size 640x360 "$@"
}
