"""Deer: a buck with antlers and a doe, one quadruped skeleton, clips idle, graze, walk, run
and death. Facing +Z, hooves on y = 0."""
import shapes
from geom import R, T, mul
from glb import GlbWriter
from mesh import MeshBuilder
from palette import linear
from rig import Skeleton, merge, mirror_pose

DEER_JOINTS = [
    ("Hips", None, (0.0, 0.92, -0.42)),
    ("Spine", "Hips", (0.0, 0.94, -0.05)),
    ("Chest", "Spine", (0.0, 0.96, 0.3)),
    ("Neck", "Chest", (0.0, 1.05, 0.5)),
    ("Head", "Neck", (0.0, 1.42, 0.7)),
    ("Tail", "Hips", (0.0, 1.0, -0.62)),
]
for _side, _x in (("L", 1.0), ("R", -1.0)):
    DEER_JOINTS += [
        ("FrontUpper_" + _side, "Chest", (0.12 * _x, 0.86, 0.4)),
        ("FrontLower_" + _side, "FrontUpper_" + _side, (0.12 * _x, 0.5, 0.42)),
        ("FrontHoof_" + _side, "FrontLower_" + _side, (0.12 * _x, 0.07, 0.42)),
        ("HindUpper_" + _side, "Hips", (0.12 * _x, 0.86, -0.45)),
        ("HindLower_" + _side, "HindUpper_" + _side, (0.12 * _x, 0.5, -0.52)),
        ("HindHoof_" + _side, "HindLower_" + _side, (0.12 * _x, 0.07, -0.48)),
    ]
DEER_JOINT_NAMES = [j[0] for j in DEER_JOINTS]
DEER_CLIPS = ["idle", "graze", "walk", "run", "death"]


def between(weights_a, weights_b, axis, a, b):
    """Blends two weightings linearly between coordinates a and b along an axis."""
    def weights(p):
        t = min(1.0, max(0.0, (p[axis] - a) / (b - a)))
        return [(j, w * (1 - t)) for j, w in weights_a] + [(j, w * t) for j, w in weights_b]
    return weights


def leg(sk, m, side, x, front, coat, dark):
    upper = ("FrontUpper_" if front else "HindUpper_") + side
    lower = ("FrontLower_" if front else "HindLower_") + side
    hoof = ("FrontHoof_" if front else "HindHoof_") + side
    hu, hl, hh = sk.head[upper], sk.head[lower], sk.head[hoof]
    top = 0.12 if front else 0.15
    for (a, b, r0, r1, bone) in ((hu, hl, top, 0.05, upper), (hl, hh, 0.045, 0.03, lower)):
        length = a[1] - b[1]
        faces = shapes.cone(r1, r0 / 1.6, length + 0.06, 5, base=-0.03)
        # tilt the shaft to run from a down to b
        tilt = (b[2] - a[2]) / length * 57.3
        m.add(faces, coat, mul(T(x, b[1], b[2]), R("x", -tilt)),
              sk.limb(bone, 1, -1, length, blend=0.2))
    m.add(shapes.box(0.06, 0.08, 0.08, cx=x, cy=0.04, cz=hh[2] + 0.01), dark,
          weights=sk.rigid(hoof))


def build_deer(buck):
    sk = Skeleton(DEER_JOINTS)
    m = MeshBuilder()
    coat, belly, dark = "Deer_Coat", "Deer_Belly", "Deer_Dark"
    hips, spine, chest = sk.rigid("Hips"), sk.rigid("Spine"), sk.rigid("Chest")
    scale = 1.08 if buck else 1.0
    body = [(0.0, -0.7), (0.15, -0.66), (0.21, -0.5), (0.22, -0.2), (0.21, 0.15),
            (0.23, 0.4), (0.17, 0.55), (0.0, 0.6)]
    faces = shapes.lathe([(r * scale, z) for r, z in body], 7, axis="z", phase=0.5)
    m.add(faces, coat, mul(T(0, 0.95, 0), R("z", 0)),
          lambda p: (between(hips, spine, 2, -0.42, -0.1)(p) if p[2] < -0.05
                     else between(spine, chest, 2, 0.0, 0.3)(p)))
    m.add(shapes.box(0.2, 0.05, 0.6, cy=0.76, cz=-0.05), belly,
          weights=between(hips, chest, 2, -0.4, 0.3))
    # neck from chest to head
    neck = shapes.cone(0.13, 0.075, 0.48, 6, base=-0.02)
    m.add(neck, coat, mul(T(0, 1.0, 0.45), R("x", 28)), sk.limb("Neck", 1, 1, 0.4, blend=0.3))
    head = [(0.0, -0.08), (0.09, -0.05), (0.08, 0.12), (0.045, 0.26), (0.0, 0.28)]
    m.add(shapes.lathe(head, 6, axis="z", phase=0.5), coat, T(0, 1.45, 0.68),
          sk.rigid("Head"))
    m.add(shapes.box(0.05, 0.04, 0.04, cy=1.44, cz=0.96), dark, weights=sk.rigid("Head"))
    for x in (1.0, -1.0):
        ear = shapes.box(0.1, 0.035, 0.05)
        m.add(ear, coat, mul(T(0.1 * x, 1.52, 0.66), R("z", 25 * x)), sk.rigid("Head"))
        if buck:
            m.add(shapes.cone(0.02, 0.012, 0.3, 4), "Antler",
                  mul(T(0.05 * x, 1.5, 0.66), R("z", -30 * x), R("x", -15)), sk.rigid("Head"))
            for h, ang in ((0.16, 40), (0.26, 55)):
                m.add(shapes.cone(0.012, 0.006, 0.14, 4), "Antler",
                      mul(T(0.05 * x, 1.5, 0.66), R("z", -30 * x), R("x", -15), T(0, h, 0),
                          R("x", ang)), sk.rigid("Head"))
    m.add(shapes.cone(0.05, 0.02, 0.14, 5), belly, mul(T(0, 1.0, -0.62), R("x", -120)),
          sk.rigid("Tail"))
    for side, x in (("L", 0.12), ("R", -0.12)):
        leg(sk, m, side, x, True, coat, dark)
        leg(sk, m, side, x, False, coat, dark)
    return sk, m


def deer_clips():
    still = {"Neck": (0, 0, 0), "Tail": (0, 0, 0)}
    look = {"Neck": (-5, 20, 0), "Head": (0, 10, 0), "Tail": (15, 0, 0)}
    graze = {"Neck": (128, 0, 0), "Head": (30, 0, 0),
             "FrontUpper_L": (-14, 0, 0), "FrontUpper_R": (-22, 0, 0),
             "FrontLower_L": (10, 0, 0), "FrontLower_R": (14, 0, 0), "root": (0, -0.03, 0)}
    graze_b = merge(graze, {"Head": (32, 6, 0), "Tail": (10, 0, 0)})

    def gait(swing, knee, bob, pitch, period, pairs):
        a = {"FrontUpper_L": (-swing, 0, 0), "FrontLower_L": (5, 0, 0),
             "HindUpper_R": (-swing, 0, 0), "HindLower_R": (-knee * 0.3, 0, 0),
             "FrontUpper_R": (swing, 0, 0), "FrontLower_R": (knee, 0, 0),
             "HindUpper_L": (swing * 0.8, 0, 0), "HindLower_L": (-knee * 0.5, 0, 0),
             "Neck": (5, 0, 0), "Hips": (pitch, 0, 0), "root": (0, -bob, 0)}
        if pairs:  # bounding: both front legs together, both hind legs together
            a = {"FrontUpper_L": (-swing, 0, 0), "FrontUpper_R": (-swing, 0, 0),
                 "FrontLower_L": (knee * 0.3, 0, 0), "FrontLower_R": (knee * 0.3, 0, 0),
                 "HindUpper_L": (swing, 0, 0), "HindUpper_R": (swing, 0, 0),
                 "HindLower_L": (-knee * 0.2, 0, 0), "HindLower_R": (-knee * 0.2, 0, 0),
                 "Neck": (-10, 0, 0), "Hips": (-pitch, 0, 0), "root": (0, -0.04, 0)}
            b = {"FrontUpper_L": (swing, 0, 0), "FrontUpper_R": (swing, 0, 0),
                 "FrontLower_L": (knee, 0, 0), "FrontLower_R": (knee, 0, 0),
                 "HindUpper_L": (-swing, 0, 0), "HindUpper_R": (-swing, 0, 0),
                 "HindLower_L": (-knee * 0.6, 0, 0), "HindLower_R": (-knee * 0.6, 0, 0),
                 "Neck": (10, 0, 0), "Hips": (pitch, 0, 0), "root": (0, -0.2 - bob, 0)}
        else:
            b = mirror_pose(a)
        return [(0.0, a), (period / 2, b), (period, a)]

    fall = {"Hips": (0, 0, 40), "FrontUpper_L": (-20, 0, 0), "HindUpper_L": (20, 0, 0),
            "FrontLower_L": (40, 0, 0), "Neck": (20, 0, 0), "root": (0, -0.25, 0)}
    down = {"Hips": (0, 0, 88), "FrontUpper_L": (-30, 0, -10), "FrontUpper_R": (-15, 0, 0),
            "FrontLower_L": (50, 0, 0), "FrontLower_R": (20, 0, 0),
            "HindUpper_L": (25, 0, -10), "HindUpper_R": (10, 0, 0),
            "HindLower_L": (-30, 0, 0), "Neck": (-30, 0, -15), "Head": (-10, 0, 0),
            "root": (-0.05, -0.7, 0)}
    return {
        "idle": [(0.0, still), (1.5, look), (3.0, still)],
        "graze": [(0.0, graze), (1.0, graze_b), (2.0, graze)],
        "walk": gait(18, 35, 0.02, 0, 1.1, False),
        "run": gait(40, 70, 0.08, 6, 0.5, True),
        "death": [(0.0, still), (0.35, fall), (0.8, down),
                  (1.0, merge(down, {"root": (-0.05, -0.69, 0)})), (1.2, down)],
    }


def _write(buck):
    name = "deer_buck" if buck else "deer_doe"
    sk, m = build_deer(buck)
    glb = GlbWriter()
    mats = {n: glb.material(n, linear(n)) for n in m.order}
    root = glb.node("Deer_Buck" if buck else "Deer_Doe")
    skin = sk.write(glb, root)
    glb.node("Body", root, mesh=m.write(glb, "Body", mats), skin=skin)
    clips = deer_clips()
    for clip in DEER_CLIPS:
        sk.clip(glb, clip, clips[clip])
    entry = {"name": name, "file": name + ".glb", "max_triangles": 1500,
             "nodes": [glb.gltf["nodes"][root]["name"], "Body"] + DEER_JOINT_NAMES,
             "joints": DEER_JOINT_NAMES, "clips": DEER_CLIPS, "materials": []}
    return glb, m.triangle_count(), entry


def build_deer_buck():
    return _write(True)


def build_deer_doe():
    return _write(False)
