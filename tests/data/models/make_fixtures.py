#!/usr/bin/env python3
"""Writes figure.glb, the test models' fixture: a box figure 1.8 m tall facing +z (glTF's
front), two materials ("Uniform", "Skin"), a skin on joints Hips > Spine > Head, a "Hand_R"
node and a one-second clip "Idle" that turns the spine. Run from anywhere; the output is
byte-for-byte the same each run."""

import json
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def box(lo, hi):
    """Positions, normals and indices of an axis-aligned box, faces wound counter-clockwise."""
    (x0, y0, z0), (x1, y1, z1) = lo, hi
    faces = [
        ((1, 0, 0), [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)]),
        ((-1, 0, 0), [(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)]),
        ((0, 1, 0), [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)]),
        ((0, -1, 0), [(x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1)]),
        ((0, 0, 1), [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]),
        ((0, 0, -1), [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)]),
    ]
    positions, normals, indices = [], [], []
    for normal, corners in faces:
        base = len(positions)
        positions += corners
        normals += [normal] * 4
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, normals, indices


class Glb:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def accessor(self, fmt, values, component, kind, count, extra=None):
        while len(self.data) % 4:
            self.data.append(0)
        offset = len(self.data)
        self.data += struct.pack("<%d%s" % (len(values), fmt), *values)
        self.views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(self.data) - offset})
        accessor = {"bufferView": len(self.views) - 1, "componentType": component,
                    "type": kind, "count": count}
        accessor.update(extra or {})
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def vec3(self, vectors):
        flat = [c for v in vectors for c in v]
        lo = [min(v[i] for v in vectors) for i in range(3)]
        hi = [max(v[i] for v in vectors) for i in range(3)]
        return self.accessor("f", flat, 5126, "VEC3", len(vectors), {"min": lo, "max": hi})


def part(glb, boxes, material):
    """One primitive of boxes, each given as (lo, hi, joint)."""
    positions, normals, indices, joints, weights = [], [], [], [], []
    for lo, hi, joint in boxes:
        p, n, i = box(lo, hi)
        indices += [len(positions) + k for k in i]
        positions += p
        normals += n
        joints += [joint, 0, 0, 0] * len(p)
        weights += [1.0, 0.0, 0.0, 0.0] * len(p)
    return {
        "attributes": {
            "POSITION": glb.vec3(positions),
            "NORMAL": glb.vec3(normals),
            "JOINTS_0": glb.accessor("B", joints, 5121, "VEC4", len(positions)),
            "WEIGHTS_0": glb.accessor("f", weights, 5126, "VEC4", len(positions)),
        },
        "indices": glb.accessor("H", indices, 5123, "SCALAR", len(indices)),
        "material": material,
    }


def main():
    glb = Glb()
    uniform = [  # legs, torso, arms on the hips (0) and spine (1)
        ((-0.22, 0.0, -0.1), (-0.04, 0.9, 0.1), 0),
        ((0.04, 0.0, -0.1), (0.22, 0.9, 0.1), 0),
        ((-0.25, 0.9, -0.13), (0.25, 1.5, 0.13), 1),
        ((-0.38, 0.85, -0.07), (-0.26, 1.45, 0.07), 1),
        ((0.26, 0.85, -0.07), (0.38, 1.45, 0.07), 1),
    ]
    skin = [  # the head (2) and a nose that shows which way it faces
        ((-0.12, 1.52, -0.12), (0.12, 1.8, 0.12), 2),
        ((-0.03, 1.6, 0.12), (0.03, 1.66, 0.18), 2),
    ]
    mesh = {"name": "figure", "primitives": [part(glb, uniform, 0), part(glb, skin, 1)]}
    inverse_binds = []
    for height in (0.9, 1.2, 1.5):
        inverse_binds += [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -height, 0, 1]
    ibm = glb.accessor("f", inverse_binds, 5126, "MAT4", 3)
    times = glb.accessor("f", [0.0, 0.5, 1.0], 5126, "SCALAR", 3, {"min": [0.0], "max": [1.0]})
    turn = glb.accessor("f", [0, 0, 0, 1, 0, 0.0998, 0, 0.995, 0, 0, 0, 1], 5126, "VEC4", 3)
    doc = {
        "asset": {"version": "2.0", "generator": "canyon tests/data/models/make_fixtures.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [
            {"name": "Figure", "children": [1, 4]},
            {"name": "Hips", "translation": [0, 0.9, 0], "children": [2]},
            {"name": "Spine", "translation": [0, 0.3, 0], "children": [3, 5]},
            {"name": "Head", "translation": [0, 0.3, 0]},
            {"name": "Body", "mesh": 0, "skin": 0},
            {"name": "Hand_R", "translation": [0.32, -0.45, 0]},
        ],
        "meshes": [mesh],
        "materials": [
            {"name": "Uniform", "pbrMetallicRoughness": {"baseColorFactor": [0.33, 0.4, 0.22, 1]}},
            {"name": "Skin", "pbrMetallicRoughness": {"baseColorFactor": [0.85, 0.66, 0.5, 1]}},
        ],
        "skins": [{"name": "Rig", "joints": [1, 2, 3], "inverseBindMatrices": ibm}],
        "animations": [{
            "name": "Idle",
            "samplers": [{"input": times, "output": turn, "interpolation": "LINEAR"}],
            "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}],
        }],
        "accessors": glb.accessors,
        "bufferViews": glb.views,
        "buffers": [{"byteLength": len(glb.data)}],
    }
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    binary = bytes(glb.data) + b"\0" * (-len(glb.data) % 4)
    out = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(binary))
    out += struct.pack("<I4s", len(text), b"JSON") + text
    out += struct.pack("<I4s", len(binary), b"BIN\0") + binary
    with open(os.path.join(HERE, "figure.glb"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
