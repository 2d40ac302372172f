#!/usr/bin/env python3
"""Checks the posed-models screenshot (tests/frontend/window/posed_models.json): the soldier
who died lies on the ground where the one in the bind pose stands (so skinning bends the
mesh), and the swapped uniform is the enemy's oxblood while the player's stays olive.
Figures are told from the sand and the sky by a deep colour: sand and sky are pale in every
channel, uniforms, skin and gear have one low channel at least. Usage: check_posed_figures.py PNG"""
import os
import sys

sys.dont_write_bytecode = True  # leave no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_screenshots import pixel, read_png  # noqa: E402

# Boxes as fractions of the picture (left, top, right, bottom), for the scene's fixed camera.
STANDING_CHEST = (0.56, 0.40, 0.59, 0.50)
ABOVE_FALLEN = (0.68, 0.38, 0.80, 0.50)  # where his chest would be, were he standing
FALLEN_BODY = (0.67, 0.53, 0.81, 0.61)
WALKER_HIPS = (0.25, 0.50, 0.30, 0.56)


def figure_pixels(image, box):
    width, height, _, _ = image
    left, top, right, bottom = box
    xs = range(int(left * width), int(right * width))
    ys = range(int(top * height), int(bottom * height))
    every = [pixel(image, x, y) for y in ys for x in xs]
    return [p for p in every if min(p) < 70], len(every)


def share(image, box):
    figure, total = figure_pixels(image, box)
    return len(figure) / total


def main():
    image = read_png(sys.argv[1])
    faults = []
    standing, above, lying = (share(image, b) for b in (STANDING_CHEST, ABOVE_FALLEN, FALLEN_BODY))
    print(f"figure share: standing chest {standing:.2f}, above the fallen {above:.2f}, "
          f"fallen body {lying:.2f}")
    if standing < 0.5:
        faults.append("the soldier in the bind pose is not standing where expected")
    if above > 0.05:
        faults.append("the dead soldier still stands (his chest is at a standing height)")
    if lying < 0.15:
        faults.append("the dead soldier does not lie on the ground")
    for name, box, enemy in (("standing", STANDING_CHEST, True), ("walker", WALKER_HIPS, False)):
        figure, _ = figure_pixels(image, box)
        red = sum(p[0] for p in figure) / max(len(figure), 1)
        green = sum(p[1] for p in figure) / max(len(figure), 1)
        print(f"{name} uniform: red {red:.0f}, green {green:.0f}")
        if not figure or (red > green) != enemy:
            faults.append(f"the {name} soldier's uniform is not "
                          f"{'the enemy oxblood' if enemy else 'the player olive'}")
    for fault in faults:
        print("FAIL: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
