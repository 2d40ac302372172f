#!/bin/sh
# Frame times of the level-4 combat scenario in a window under Xvfb with Mesa's software
# renderer: R runs, each run's frame mean and p95 (from `canyon play --stats`), its engine
# step mean, the process's CPU time per frame (all its threads: less sensitive than the
# wall clock to other work on the machine) and its peak memory, then the min and median
# over the runs.
#
# usage: scripts/bench/frame_times.sh              from the checkout, after a build
# env:   R=3            runs
#        QUALITY=high   or low
#        SIZE=1280x720  window size
#        CORES=         e.g. 0,1 or 0-3: pins the run to those CPUs (taskset) and gives llvmpipe
#                       as many threads (LP_NUM_THREADS), a small machine's budget
#        SCENARIO=tests/scenarios/frontend/level4_combat.json
#        BUILD=build    OUT=  a folder to keep each run's output in
set -e
R=${R:-3}
QUALITY=${QUALITY:-high}
SIZE=${SIZE:-1280x720}
SCENARIO=${SCENARIO:-tests/scenarios/frontend/level4_combat.json}
BUILD=${BUILD:-build}
OUT=${OUT:-$(mktemp -d)}
mkdir -p "$OUT"
pin=""
if [ -n "$CORES" ]; then
  pin="taskset -c $CORES"
  LP_NUM_THREADS=$(taskset -c "$CORES" nproc)
  export LP_NUM_THREADS
fi
echo "quality=$QUALITY size=$SIZE cores=${CORES:-all} runs=$R load=$(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq 1 "$R"); do
  home=$(mktemp -d)
  log=$OUT/run$r.log
  HOME=$home LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy $pin \
    xvfb-run -a -s "-screen 0 1280x720x24" \
    /usr/bin/time -v "$BUILD/app/canyon" play --data data --mute --no-links --stats --quality "$QUALITY" \
    --size "$SIZE" --scenario "$SCENARIO" > "$log" 2>&1 || { echo "run $r failed: $log"; exit 1; }
  rm -rf "$home"
  awk -v r="$r" '
    $1 == "frame" { mean = $3; p95 = $9 }
    $1 == "render" { render = $3 }
    $1 == "engine" { step = $4 }
    /^frame stats:/ { frames = $3 }
    /Maximum resident set size/ { rss = $6 }
    /User time \(seconds\)/ { cpu += $4 }
    /System time \(seconds\)/ { cpu += $4 }
    END { printf "run %s frame_mean_ms=%s frame_p95_ms=%s render_mean_ms=%s step_mean_ms=%s cpu_ms_per_frame=%.2f max_rss_mb=%.0f\n",
                 r, mean, p95, render, step, cpu * 1000 / frames, rss / 1024 }' "$log"
done | tee "$OUT/runs.txt"
python3 - "$OUT/runs.txt" <<'PY'
import re, statistics as st, sys
runs = [dict(re.findall(r'(\w+)=(\S+)', line)) for line in open(sys.argv[1]) if line.startswith("run ")]
for key in ("frame_mean_ms", "frame_p95_ms", "step_mean_ms", "cpu_ms_per_frame", "max_rss_mb"):
    values = [float(r[key]) for r in runs]
    print("%-14s min %7.2f  median %7.2f" % (key, min(values), st.median(values)))
PY
