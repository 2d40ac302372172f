#!/usr/bin/env python3
"""Renders several models side by side into one PNG, a contact sheet to look over.

Usage: sheet.py OUT.png CELL_PIXELS MODEL.glb[:clip[:time[:view]]] ..."""
import os
import sys

sys.dont_write_bytecode = True  # leave no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from preview import render, triangles, write_png  # noqa: E402
from validate import parse  # noqa: E402


def main(argv):
    out, cell, views = argv[0], int(argv[1]), argv[2:]
    cols = min(6, len(views))
    rows = (len(views) + cols - 1) // cols
    sheet = [[(1.0, 1.0, 1.0)] * (cols * cell) for _ in range(rows * cell)]
    for n, wanted in enumerate(views):
        parts = wanted.split(":") + [None, "0", "three"][len(wanted.split(":")) - 1:]
        path, clip, time, view = parts[:4]
        with open(path, "rb") as f:
            gltf, blob = parse(f.read())
        img = render(triangles(gltf, blob, clip or None, float(time)), cell - 4, view)
        r, c = divmod(n, cols)
        for y, row in enumerate(img):
            sheet[r * cell + 2 + y][c * cell + 2:c * cell + 2 + len(row)] = row
    write_png(out, sheet)


if __name__ == "__main__":
    main(sys.argv[1:])
