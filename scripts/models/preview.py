#!/usr/bin/env python3
"""Renders a .glb to PNG for a look by eye: orthographic, flat-shaded, z-buffered, with
skinning and node animation applied at a chosen clip and time.

Usage: preview.py MODEL.glb OUT.png [--clip NAME --time SECONDS] [--view front|side|three]
       [--size PIXELS] [--ground]
       [--hold=WEAPON.glb] [MATERIAL=OTHER ...]  (draw with OTHER where the file uses MATERIAL)"""
import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # leave no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import linear  # noqa: E402
from geom import T, mul, quat_matrix, S, R, apply, normalize, cross, sub, dot  # noqa: E402
from validate import parse, read_accessor  # noqa: E402


def local_matrix(node, override):
    t = override.get("translation", node.get("translation", [0, 0, 0]))
    r = override.get("rotation", node.get("rotation", [0, 0, 0, 1]))
    s = node.get("scale", [1, 1, 1])
    return mul(T(*t), quat_matrix(r), S(*s))


def sample(times, values, t):
    if t <= times[0]:
        return values[0]
    for i in range(1, len(times)):
        if t <= times[i]:
            f = (t - times[i - 1]) / (times[i] - times[i - 1])
            a, b = values[i - 1], values[i]
            v = [x + (y - x) * f for x, y in zip(a, b)]
            if len(v) == 4:
                n = math.sqrt(sum(c * c for c in v))
                v = [c / n for c in v]
            return v
    return values[-1]


def world_matrices(gltf, blob, clip, time):
    overrides = {}
    for anim in gltf.get("animations", []):
        if anim["name"] != clip:
            continue
        for ch in anim["channels"]:
            s = anim["samplers"][ch["sampler"]]
            times = [v[0] for v in read_accessor(gltf, blob, s["input"])]
            values = read_accessor(gltf, blob, s["output"])
            overrides.setdefault(ch["target"]["node"], {})[ch["target"]["path"]] = \
                sample(times, values, time)
    world = {}

    def walk(i, parent):
        world[i] = mul(parent, local_matrix(gltf["nodes"][i], overrides.get(i, {})))
        for c in gltf["nodes"][i].get("children", []):
            walk(c, world[i])
    for root in gltf["scenes"][0]["nodes"]:
        walk(root, [[1.0 if a == b else 0.0 for b in range(4)] for a in range(4)])
    return world


def rigid_inverse(m):
    rt = [[m[j][i] for j in range(3)] for i in range(3)]
    t = [-sum(rt[i][k] * m[k][3] for k in range(3)) for i in range(3)]
    return [rt[0] + [t[0]], rt[1] + [t[1]], rt[2] + [t[2]], [0.0, 0.0, 0.0, 1.0]]


def node_world(gltf, blob, name, clip=None, time=0.0):
    world = world_matrices(gltf, blob, clip, time)
    for i, node in enumerate(gltf["nodes"]):
        if node.get("name") == name:
            return world[i]
    raise KeyError(name)


def attached(gltf, blob, clip, time, weapon_path, joint="Hand_R"):
    """The triangles of a weapon held by `joint`: the weapon's Grip node put on the joint."""
    with open(weapon_path, "rb") as f:
        wg, wb = parse(f.read())
    hand = node_world(gltf, blob, joint, clip, time)
    place = mul(hand, rigid_inverse(node_world(wg, wb, "Grip")))
    return [([apply(place, p) for p in pts], col) for pts, col in triangles(wg, wb, None, 0)]


def ground_under(tris):
    """Two sand triangles at y = 0 reaching a little past `tris` on every side."""
    xs = [p[0] for pts, _ in tris for p in pts]
    zs = [p[2] for pts, _ in tris for p in pts]
    e = max(max(xs) - min(xs), max(zs) - min(zs)) * 0.6
    mx, mz = (max(xs) + min(xs)) / 2, (max(zs) + min(zs)) / 2
    a, b, c, d = [(mx - e, 0, mz - e), (mx - e, 0, mz + e), (mx + e, 0, mz + e),
                  (mx + e, 0, mz - e)]
    sand = linear("Sand")[:3]
    return [([a, b, c], sand), ([a, c, d], sand)]


def triangles(gltf, blob, clip, time, swap=None):
    """swap: material name -> material name, as the game swaps a uniform."""
    names = {m["name"]: i for i, m in enumerate(gltf.get("materials", []))}
    world = world_matrices(gltf, blob, clip, time)
    out = []
    for i, node in enumerate(gltf["nodes"]):
        if "mesh" not in node:
            continue
        joint_mats = None
        if "skin" in node:
            skin = gltf["skins"][node["skin"]]
            ibm = read_accessor(gltf, blob, skin["inverseBindMatrices"])
            joint_mats = []
            for j, m in zip(skin["joints"], ibm):
                inv = [[m[c * 4 + r] for c in range(4)] for r in range(4)]
                joint_mats.append(mul(world[j], inv))
        for prim in gltf["meshes"][node["mesh"]]["primitives"]:
            pos = read_accessor(gltf, blob, prim["attributes"]["POSITION"])
            if joint_mats:
                js = read_accessor(gltf, blob, prim["attributes"]["JOINTS_0"])
                ws = read_accessor(gltf, blob, prim["attributes"]["WEIGHTS_0"])
                pts = []
                for p, j, w in zip(pos, js, ws):
                    acc = [0.0, 0.0, 0.0]
                    for jj, ww in zip(j, w):
                        if ww:
                            q = apply(joint_mats[jj], p)
                            acc = [a + ww * b for a, b in zip(acc, q)]
                    pts.append(tuple(acc))
            else:
                pts = [apply(world[i], p) for p in pos]
            material = gltf["materials"][prim["material"]]
            if swap and material["name"] in swap:
                material = gltf["materials"][names[swap[material["name"]]]]
            mat = material["pbrMetallicRoughness"]["baseColorFactor"]
            idx = [v[0] for v in read_accessor(gltf, blob, prim["indices"])]
            for k in range(0, len(idx), 3):
                out.append(([pts[idx[k]], pts[idx[k + 1]], pts[idx[k + 2]]], mat[:3]))
    return out


def to_srgb(c):
    c = max(0.0, min(1.0, c))
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def render(tris, size, view):
    yaw = {"front": 0, "side": 90, "three": 35, "back": 180, "top": 0}[view]
    pitch = -90 if view == "top" else (-20 if view == "three" else 0)
    rot = mul(R("x", -pitch), R("y", -yaw))
    cam = [([apply(rot, p) for p in pts], col) for pts, col in tris]
    xs = [p[0] for pts, _ in cam for p in pts]
    ys = [p[1] for pts, _ in cam for p in pts]
    span = max(max(xs) - min(xs), max(ys) - min(ys)) * 1.1 or 1.0
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    k = size / span
    img = [[(0.62, 0.72, 0.8)] * size for _ in range(size)]
    zbuf = [[-1e9] * size for _ in range(size)]
    light = normalize((0.4, 0.8, 0.5))
    for pts, col in cam:
        n = cross(sub(pts[1], pts[0]), sub(pts[2], pts[0]))
        if dot(n, n) < 1e-16:
            continue
        n = normalize(n)
        shade = 0.35 + 0.65 * max(0.0, dot(n, light))
        c = tuple(to_srgb(x * shade) for x in col)
        s = [((p[0] - cx) * k + size / 2, size / 2 - (p[1] - cy) * k, p[2]) for p in pts]
        x0, x1 = max(0, int(min(p[0] for p in s))), min(size - 1, int(max(p[0] for p in s)) + 1)
        y0, y1 = max(0, int(min(p[1] for p in s))), min(size - 1, int(max(p[1] for p in s)) + 1)
        (ax, ay, az), (bx, by, bz), (qx, qy, qz) = s
        area = (bx - ax) * (qy - ay) - (by - ay) * (qx - ax)
        if abs(area) < 1e-9:
            continue
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px, py = x + 0.5, y + 0.5
                w0 = ((bx - px) * (qy - py) - (by - py) * (qx - px)) / area
                w1 = ((qx - px) * (ay - py) - (qy - py) * (ax - px)) / area
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * az + w1 * bz + w2 * qz
                if z > zbuf[y][x]:
                    zbuf[y][x] = z
                    img[y][x] = c
    return img


def write_png(path, img):
    h, w = len(img), len(img[0])
    raw = b"".join(b"\x00" + bytes(int(c * 255 + 0.5) for px in row for c in px) for row in img)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + \
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(argv):
    src, dst = argv[0], argv[1]
    opt = {"--clip": None, "--time": "0", "--view": "three", "--size": "400"}
    for i, a in enumerate(argv):
        if a in opt:
            opt[a] = argv[i + 1]
    with open(src, "rb") as f:
        gltf, blob = parse(f.read())
    swap = dict(a.split("=") for a in argv if "=" in a and not a.startswith("-"))
    tris = triangles(gltf, blob, opt["--clip"], float(opt["--time"]), swap)
    for a in argv:
        if a.startswith("--hold="):
            tris += attached(gltf, blob, opt["--clip"], float(opt["--time"]), a[len("--hold="):])
    ys = [p[1] for pts, _ in tris for p in pts]
    print("%d triangles, lowest point y=%.3f, highest y=%.3f" % (len(tris), min(ys), max(ys)))
    if "--ground" in argv:
        tris += ground_under(tris)
    write_png(dst, render(tris, int(opt["--size"]), opt["--view"]))


if __name__ == "__main__":
    main(sys.argv[1:])
