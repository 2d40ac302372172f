#!/usr/bin/env python3
"""How hard the game plays, measured with the autopilot: in Hard it still wins every level
but keeps less health than in Easy, at most MAX_HARD_HEALTH % on average, and needs at most
MAX_CLOCK % of any level's clock; a player who stands idle in Hard is killed before the clock
runs out in every level that opens with a fight.

Usage: autoplay_targets.py CANYON DATA [--seed N]"""
import re
import subprocess
import sys

MAX_HARD_HEALTH = 70
MAX_CLOCK = 40

LEVEL = re.compile(r"^level (\d+)\s+(\w+)\s.*health\s+(\d+) %.*clock\s+([\d.]+) of\s+(\d+) s"
                   r" \(\s*(\d+) %\)(.*)$")


def play(canyon, data, mode, seed, idle=False):
    args = [canyon, "--data", data, "autoplay", "--all", "--mode", mode, "--seed", str(seed)]
    if idle:
        args.append("--idle")
    out = subprocess.run(args, capture_output=True, text=True, timeout=600).stdout
    levels = []
    for line in out.splitlines():
        m = LEVEL.match(line)
        if m:
            levels.append(dict(level=int(m[1]), won=m[2] == "won", health=int(m[3]),
                               clock=float(m[4]), allowance=int(m[5]), share=int(m[6]),
                               fight="opens with a fight" in m[7], killed="killed" in m[7]))
    if len(levels) != 10:
        sys.exit(f"autoplay {mode}{' idle' if idle else ''} printed {len(levels)} level lines, "
                 f"not 10:\n{out}")
    return levels, out


def mean_health(levels):
    return sum(lv["health"] for lv in levels) / len(levels)


def main():
    canyon, data = sys.argv[1], sys.argv[2]
    seed = int(sys.argv[sys.argv.index("--seed") + 1]) if "--seed" in sys.argv else 1
    easy, _ = play(canyon, data, "Easy", seed)
    hard, hard_out = play(canyon, data, "Hard", seed)
    idle, idle_out = play(canyon, data, "Hard", seed, idle=True)
    faults = []
    lost = [lv["level"] for lv in hard if not lv["won"]]
    if lost:
        faults.append(f"Hard: the autopilot lost levels {lost}")
    if mean_health(hard) >= mean_health(easy):
        faults.append(f"Hard leaves {mean_health(hard):.0f} % health on average, Easy "
                      f"{mean_health(easy):.0f} %: Hard must leave less")
    if mean_health(hard) > MAX_HARD_HEALTH:
        faults.append(f"Hard leaves {mean_health(hard):.0f} % health on average, above "
                      f"{MAX_HARD_HEALTH} %")
    for lv in hard:
        if lv["clock"] > MAX_CLOCK / 100 * lv["allowance"]:
            faults.append(f"Hard level {lv['level']}: {lv['clock']:.1f} s of its {lv['allowance']} s "
                          f"clock, above {MAX_CLOCK} %")
    fights = [lv for lv in idle if lv["fight"]]
    if not fights:
        faults.append("no level opens with a fight")
    for lv in fights:
        if not lv["killed"]:
            faults.append(f"idle in Hard, level {lv['level']} opens with a fight but the player "
                          f"was not killed")
    print(hard_out)
    print(idle_out)
    print(f"Easy mean health {mean_health(easy):.0f} %, Hard {mean_health(hard):.0f} %, "
          f"idle killed in {sum(lv['killed'] for lv in fights)} of {len(fights)} fights")
    if faults:
        sys.exit("\n".join(faults))


if __name__ == "__main__":
    main()
