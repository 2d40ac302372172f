#!/usr/bin/env python3
"""The themes gen_audio.py makes loop without a seam: a theme played round twice is the same
as the theme laid out twice over (every note that rings past the end sounds at the start),
and each lasts 20 to 40 seconds."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_audio  # noqa: E402


def check(name):
    once = gen_audio.theme(name)
    twice = gen_audio.theme(name, repeats=2)
    seconds = len(once) / gen_audio.RATE
    if not 20 <= seconds <= 40:
        return f"{name}: {seconds:.1f} s, not 20 to 40"
    if len(twice) != 2 * len(once):
        return f"{name}: twice over is {len(twice)} samples, not {2 * len(once)}"
    worst = max(abs(v - once[i % len(once)]) for i, v in enumerate(twice))
    if worst > 1e-6:
        return f"{name}: played round, the loop differs by up to {worst:.4f} from itself"
    return None


def main():
    failures = [f for f in map(check, ("menu_music", "music")) if f]
    for failure in failures:
        print("test_gen_audio:", failure)
    if failures:
        sys.exit(1)
    print("test_gen_audio: both themes loop without a seam")


if __name__ == "__main__":
    main()
