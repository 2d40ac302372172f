#!/usr/bin/env python3
"""Renders several models placed together on a patch of sand, to judge the palette and the
scale side by side.

Usage: diorama.py OUT.png PIXELS MODEL.glb@X,Z,YAW[@CLIP,TIME][@FROM=TO] ...
Example: diorama.py /tmp/d.png 600 data/models/mesa.glb@0,-40,0 \\
             data/models/soldier.glb@0,0,30@aim,0 data/models/soldier.glb@3,8,200@@Uniform_Player=Uniform_Enemy"""
import os
import sys

sys.dont_write_bytecode = True  # leave no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from geom import R, T, apply, mul  # noqa: E402
from preview import ground_under, render, triangles, write_png  # noqa: E402
from validate import parse  # noqa: E402


def placed(placement):
    parts = placement.split("@")
    path = parts[0]
    x, z, yaw = (float(v) for v in parts[1].split(","))
    clip, time = None, 0.0
    if len(parts) > 2 and parts[2]:
        clip, time = parts[2].split(",")[0], float(parts[2].split(",")[1])
    swap = dict(p.split("=") for p in parts[3:])
    with open(path, "rb") as f:
        gltf, blob = parse(f.read())
    m = mul(T(x, 0.0, z), R("y", yaw))
    return [([apply(m, p) for p in pts], col) for pts, col in
            triangles(gltf, blob, clip, time, swap)]


def main(argv):
    out, size = argv[0], int(argv[1])
    tris = []
    for placement in argv[2:]:
        tris += placed(placement)
    tris += ground_under(tris)
    write_png(out, render(tris, size, "three"))


if __name__ == "__main__":
    main(sys.argv[1:])
