#!/usr/bin/env python3
"""Checks the window's hit and kill markers in three screenshots (the crosshair alone, a hit,
a kill): along the diagonals round the picture's centre, where the markers' ticks lie, the
hit frame has clearly more white than the crosshair alone, and the kill frame clearly more
red. Usage: check_hit_marker.py AIM.png HIT.png KILL.png"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from compare_screenshots import pixel, read_png  # noqa: E402

# Far enough for the ticks at any spread, short of the soldiers around the aim point.
REACH = 0.2  # of the picture's height
ENOUGH = 12


def diagonal_pixels(image):
    width, height = image[0], image[1]
    cx, cy = width // 2, height // 2
    for r in range(3, int(REACH * height)):
        for sx, sy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
            yield pixel(image, cx + sx * r, cy + sy * r)


def count(image, test):
    return sum(1 for p in diagonal_pixels(image) if test(p))


def white(p):
    return min(p) > 225


def red(p):
    return p[0] > 180 and p[1] < 90 and p[2] < 90


def main():
    aim, hit, kill = (read_png(path) for path in sys.argv[1:4])
    failures = []
    base_white, hit_white = count(aim, white), count(hit, white)
    if hit_white < base_white + ENOUGH:
        failures.append(f"no hit marker: {hit_white} white pixels on the diagonals, "
                        f"{base_white} with the crosshair alone")
    base_red, kill_red = count(aim, red), count(kill, red)
    if kill_red < base_red + ENOUGH:
        failures.append(f"no kill marker: {kill_red} red pixels on the diagonals, "
                        f"{base_red} with the crosshair alone")
    if failures:
        sys.exit("\n".join(failures))
    print(f"hit marker: {hit_white} white (alone {base_white}); "
          f"kill marker: {kill_red} red (alone {base_red})")


if __name__ == "__main__":
    main()
