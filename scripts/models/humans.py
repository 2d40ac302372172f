"""The soldier and the runners: one skeleton, one set of clips, a mesh whose first material
is the uniform (the slot the game swaps for skins and sides) and whose second is the head."""
import shapes
from geom import T
from glb import GlbWriter
from mesh import MeshBuilder
from palette import linear
from rig import Skeleton, merge, mirror_pose

HUMAN_JOINTS = [
    ("Hips", None, (0.0, 0.97, 0.0)),
    ("Spine", "Hips", (0.0, 1.08, 0.0)),
    ("Chest", "Spine", (0.0, 1.26, 0.0)),
    ("Neck", "Chest", (0.0, 1.5, 0.0)),
    ("Head", "Neck", (0.0, 1.58, 0.0)),
]
for _side, _x in (("L", 1.0), ("R", -1.0)):
    HUMAN_JOINTS += [
        ("UpperArm_" + _side, "Chest", (0.21 * _x, 1.45, 0.0)),
        ("ForeArm_" + _side, "UpperArm_" + _side, (0.23 * _x, 1.17, 0.0)),
        ("Hand_" + _side, "ForeArm_" + _side, (0.24 * _x, 0.92, 0.0)),
        ("Thigh_" + _side, "Hips", (0.1 * _x, 0.93, 0.0)),
        ("Shin_" + _side, "Thigh_" + _side, (0.1 * _x, 0.51, 0.0)),
        ("Foot_" + _side, "Shin_" + _side, (0.1 * _x, 0.09, 0.0)),
    ]
JOINT_NAMES = [j[0] for j in HUMAN_JOINTS]
CLIPS = ["idle", "walk", "run", "aim", "fire", "hit", "death", "carry", "ride", "carried"]

# Every figure: (uniform material, head material, headgear).
# Every figure: (uniform material, head material, headgear, kit: "full" webbing, vest and
# pack; "vest"; or "belt" only).
FIGURES = {
    "soldier": ("Uniform_Player", "Head_0", "helmet", "full"),
    "prisoner": ("Uniform_Prisoner", "Head_1", "none", "belt"),
    "pilot": ("Uniform_Pilot", "Head_0", "flight_helmet", "vest"),
    "medic": ("Uniform_Medic", "Head_2", "cap", "belt"),
    "civilian": ("Uniform_Civilian", "Head_1", "none", "belt"),
    "officer": ("Uniform_Enemy", "Head_1", "peaked_cap", "belt"),
}
# Extra materials a file carries for the game to swap in (skins and sides).
SOLDIER_VARIANTS = ["Uniform_Enemy", "Skin_0", "Skin_1", "Skin_2", "Head_1", "Head_2"]


def tapered(r_top, r_bottom, top_y, bottom_y, x, z=0.0, segments=6):
    faces = shapes.cone(r_bottom, r_top, top_y - bottom_y, segments, base=bottom_y)
    return faces, T(x, 0.0, z)


def build_body(sk, m, uniform, head, gear, headgear, kit):
    w = sk.limb
    # torso
    m.add(shapes.bevel_box(0.32, 0.2, 0.22, 0.05, cy=0.95), uniform,
          weights=sk.rigid("Hips"))
    m.add(shapes.bevel_box(0.3, 0.2, 0.2, 0.04, cy=1.15), uniform,
          weights=w("Spine", 1, 1, 0.18, blend=0.3))
    m.add(shapes.bevel_box(0.4, 0.28, 0.25, 0.06, cy=1.38), uniform,
          weights=w("Chest", 1, 1, 0.24))
    if kit in ("full", "vest"):
        m.add(shapes.box(0.33, 0.22, 0.05, cy=1.33, cz=0.13), gear, weights=sk.rigid("Chest"))
    if kit == "full":
        m.add(shapes.box(0.27, 0.3, 0.12, cy=1.32, cz=-0.18), gear, weights=sk.rigid("Chest"))
    m.add(shapes.box(0.34, 0.06, 0.24, cy=1.02), gear, weights=w("Spine", 1, 1, 0.18))
    # neck and head
    m.add(shapes.cylinder(0.055, 0.12, 6, base=1.47), head, weights=sk.rigid("Neck"))
    m.add(shapes.bevel_box(0.19, 0.23, 0.21, 0.05, cy=1.69, cz=0.01), head,
          weights=sk.rigid("Head"))
    m.add(shapes.box(0.05, 0.05, 0.04, cy=1.645, cz=0.12), head, weights=sk.rigid("Head"))
    for x in (0.045, -0.045):
        m.add(shapes.box(0.035, 0.022, 0.01, cx=x, cy=1.685, cz=0.118), "Gear",
              weights=sk.rigid("Head"))  # eyes
    if headgear == "helmet":
        dome = [(0.16, 1.71), (0.163, 1.75), (0.14, 1.83), (0.075, 1.87), (0.0, 1.88)]
        m.add(shapes.lathe(dome, 8, phase=0.5), uniform, weights=sk.rigid("Head"))
        m.add(shapes.lathe([(0.18, 1.71), (0.18, 1.73)], 8, phase=0.5), uniform,
              weights=sk.rigid("Head"))
    elif headgear == "flight_helmet":
        dome = [(0.13, 1.6), (0.135, 1.72), (0.125, 1.8), (0.07, 1.85), (0.0, 1.86)]
        m.add(shapes.lathe(dome, 8, phase=0.5), gear, weights=sk.rigid("Head"))
        m.add(shapes.box(0.16, 0.05, 0.04, cy=1.72, cz=0.12), "Glass_Visor",
              weights=sk.rigid("Head"))
    elif headgear == "cap":
        m.add(shapes.cylinder(0.12, 0.06, 8, base=1.78), uniform, weights=sk.rigid("Head"))
        m.add(shapes.box(0.18, 0.015, 0.09, cy=1.785, cz=0.14), uniform,
              weights=sk.rigid("Head"))
        m.add(shapes.box(0.08, 0.08, 0.01, cx=0.0, cy=1.36, cz=0.135), "Medic_Cross",
              weights=sk.rigid("Chest"))
    elif headgear == "peaked_cap":
        m.add(shapes.lathe([(0.12, 1.77), (0.125, 1.8), (0.15, 1.86), (0.15, 1.88)], 8,
                           phase=0.5), uniform, weights=sk.rigid("Head"))
        m.add(shapes.cylinder(0.122, 0.025, 8, base=1.79), "Officer_Red",
              weights=sk.rigid("Head"))  # cap band
        m.add(shapes.box(0.2, 0.015, 0.1, cy=1.775, cz=0.14), "Gear", weights=sk.rigid("Head"))
        for x in (0.2, -0.2):
            m.add(shapes.box(0.1, 0.02, 0.12, cx=x, cy=1.495), "Officer_Red",
                  weights=sk.rigid("Chest"))  # shoulder boards
    else:
        m.add(shapes.bevel_box(0.2, 0.06, 0.22, 0.03, cy=1.8), "Gear",
              weights=sk.rigid("Head"))
    for side, x in (("L", 1.0), ("R", -1.0)):
        m.add(shapes.ball(0.075, 6, 3), uniform, T(0.21 * x, 1.45, 0.0),
              w("UpperArm_" + side, 1, -1, 0.28, blend=1.0))  # shoulder
        faces, at = tapered(0.065, 0.055, 1.47, 1.16, 0.22 * x)
        m.add(faces, uniform, at, w("UpperArm_" + side, 1, -1, 0.28, blend=0.3))
        faces, at = tapered(0.05, 0.042, 1.18, 0.93, 0.235 * x)
        m.add(faces, uniform, at, w("ForeArm_" + side, 1, -1, 0.25))
        m.add(shapes.box(0.06, 0.1, 0.08, cx=0.24 * x, cy=0.86), head,
              weights=sk.rigid("Hand_" + side))
        faces, at = tapered(0.085, 0.07, 0.95, 0.5, 0.1 * x)
        m.add(faces, uniform, at, w("Thigh_" + side, 1, -1, 0.42, blend=0.2))
        faces, at = tapered(0.07, 0.055, 0.52, 0.1, 0.1 * x)
        m.add(faces, uniform, at, w("Shin_" + side, 1, -1, 0.42))
        m.add(shapes.bevel_box(0.11, 0.11, 0.27, 0.03, cx=0.1 * x, cy=0.055, cz=0.04), gear,
              weights=sk.rigid("Foot_" + side))
        if kit == "full":
            m.add(shapes.box(0.1, 0.08, 0.05, cx=0.2 * x, cy=1.02, cz=0.09), gear,
                  weights=sk.rigid("Spine"))  # pouches


# --- clips ----------------------------------------------------------------------------------
HOLD = {"UpperArm_R": (-30, 0, 0), "ForeArm_R": (-60, 0, 0),
        "UpperArm_L": (-50, -25, 0), "ForeArm_L": (-50, 0, 0)}
AIM = {"UpperArm_R": (-85, 0, 0), "ForeArm_R": (-5, 0, 0), "Hand_R": (0, 0, 0),
       "UpperArm_L": (-80, -40, 0), "ForeArm_L": (-15, 0, 0), "Chest": (0, -8, 0),
       "Head": (0, 8, 0), "Spine": (0, -4, 0)}
CARRY_ARMS = {"UpperArm_R": (-150, 0, -10), "ForeArm_R": (-70, 0, 0),
              "UpperArm_L": (-120, -25, 0), "ForeArm_L": (-60, 0, 0), "Chest": (6, 0, 0)}


def stride(thigh, shin_back, bob, lean, period, arms, swing):
    """A loop of four keys: contact, passing, contact (mirrored), passing (mirrored)."""
    contact = {"Thigh_L": (-thigh, 0, 0), "Shin_L": (5, 0, 0), "Foot_L": (thigh * 0.3, 0, 0),
               "Thigh_R": (thigh, 0, 0), "Shin_R": (shin_back * 0.5, 0, 0),
               "Foot_R": (-10, 0, 0), "Spine": (lean, 4, 0), "root": (0, -bob, 0)}
    passing = {"Thigh_L": (0, 0, 0), "Shin_L": (5, 0, 0),
               "Thigh_R": (-thigh * 0.4, 0, 0), "Shin_R": (shin_back, 0, 0),
               "Spine": (lean, 0, 0), "root": (0, bob * 0.3, 0)}
    arm_swing = {"UpperArm_L": (swing, 0, 0), "UpperArm_R": (-swing, 0, 0)} if swing else {}
    arms_a = _add(arms, arm_swing)
    arms_b = _add(arms, mirror_pose(arm_swing) if swing else {})
    k0 = merge(arms_a, contact)
    k1 = merge(arms_a, passing)
    k2 = merge(arms_b, mirror_pose(contact))
    k3 = merge(arms_b, mirror_pose(passing))
    # the mirrored root offset keeps x at 0; spine yaw swaps sides
    return [(0.0, k0), (period / 4, k1), (period / 2, k2), (3 * period / 4, k3), (period, k0)]


def _add(base, extra):
    out = dict(base)
    for k, v in extra.items():
        b = out.get(k, (0.0, 0.0, 0.0))
        out[k] = tuple(x + y for x, y in zip(b, v))
    return out


def human_clips():
    breathe_in = merge(HOLD, {"Chest": (-2, 0, 0), "Head": (2, 3, 0)})
    breathe_out = merge(HOLD, {"Chest": (1, 0, 0), "Head": (0, -3, 0), "root": (0, -0.005, 0)})
    recoil = merge(AIM, {"UpperArm_R": (-72, 10, 0), "UpperArm_L": (-70, -40, 0),
                         "Chest": (-6, -8, 0), "Head": (-4, 8, 0), "root": (0, 0, -0.03)})
    flinch = merge(HOLD, {"Spine": (-14, 10, 0), "Chest": (-16, 0, 0), "Head": (-20, 0, 0),
                          "UpperArm_L": (-20, 0, 30), "root": (0, -0.02, -0.06)})
    buckle = merge(HOLD, {"Thigh_L": (-50, 0, 0), "Thigh_R": (-35, 0, 0), "Shin_L": (80, 0, 0),
                          "Shin_R": (60, 0, 0), "Spine": (-15, 0, 0), "Chest": (-15, 0, 0),
                          "Head": (-20, 0, 0), "root": (0, -0.25, -0.05)})
    falling = {"Hips": (-60, 0, 0), "Thigh_L": (-20, 0, 0), "Thigh_R": (-10, 0, 0),
               "Shin_L": (30, 0, 0), "Shin_R": (20, 0, 0), "Chest": (-10, 0, 0),
               "UpperArm_L": (-40, 0, 40), "UpperArm_R": (-40, 0, -40),
               "root": (0, -0.6, -0.25)}
    lying = {"Hips": (-90, 0, 0), "Thigh_L": (-6, 0, 8), "Thigh_R": (-3, 0, -5),
             "Shin_L": (8, 0, 0), "Shin_R": (4, 0, 0), "Foot_L": (-40, 0, 0),
             "Foot_R": (-40, 0, 0), "Head": (-5, 25, 0),
             "UpperArm_L": (0, 0, 70), "ForeArm_L": (-30, 0, 0),
             "UpperArm_R": (-20, 0, -55), "ForeArm_R": (-20, 0, 0),
             "root": (0, -0.74, -0.3)}
    sit = {"Thigh_L": (-85, 0, 4), "Thigh_R": (-85, 0, -4), "Shin_L": (80, 0, 0),
           "Shin_R": (80, 0, 0), "Foot_L": (5, 0, 0), "Foot_R": (5, 0, 0),
           "UpperArm_L": (-45, 0, 0), "ForeArm_L": (-45, 0, 0),
           "UpperArm_R": (-45, 0, 0), "ForeArm_R": (-45, 0, 0), "root": (0, -0.45, 0)}
    sit_bump = merge(sit, {"root": (0, -0.43, 0), "Chest": (3, 0, 0)})
    # Folded over a shoulder at the hips, the hips at the model's origin: the torso hangs
    # down one side, the legs down the other.
    draped = {"Hips": (160, 0, 0), "Thigh_L": (-140, 0, 0), "Thigh_R": (-145, 0, 0),
              "Shin_L": (25, 0, 0), "Shin_R": (35, 0, 0), "Spine": (5, 0, 0),
              "UpperArm_L": (-165, 0, 8), "UpperArm_R": (-170, 0, -8),
              "ForeArm_L": (-10, 0, 0), "ForeArm_R": (-15, 0, 0), "Head": (-25, 0, 0),
              "root": (0, -0.97, 0)}
    swung = merge(draped, {"UpperArm_L": (-155, 0, 8), "UpperArm_R": (-160, 0, -8),
                           "Shin_L": (35, 0, 0), "Shin_R": (25, 0, 0), "root": (0, -0.95, 0)})
    return {
        "idle": [(0.0, breathe_out), (1.0, breathe_in), (2.0, breathe_out)],
        "walk": stride(25, 40, 0.03, 3, 1.0, HOLD, 0),
        "run": stride(45, 95, 0.06, 12, 0.64, HOLD, 8),
        "aim": [(0.0, AIM), (0.5, merge(AIM, {"Chest": (-1, -8, 0)})), (1.0, AIM)],
        "fire": [(0.0, AIM), (0.05, recoil), (0.25, AIM)],
        "hit": [(0.0, HOLD), (0.1, flinch), (0.45, HOLD)],
        "death": [(0.0, HOLD), (0.3, buckle), (0.75, falling), (1.05, lying),
                  (1.2, merge(lying, {"root": (0, -0.73, -0.3)})), (1.4, lying)],
        "carry": stride(20, 35, 0.03, 5, 1.15, CARRY_ARMS, 0),
        "ride": [(0.0, sit), (1.0, sit_bump), (2.0, sit)],
        "carried": [(0.0, draped), (0.575, swung), (1.15, draped)],
    }


def build_human(figure):
    uniform, head, headgear, kit = FIGURES[figure]
    sk = Skeleton(HUMAN_JOINTS)
    m = MeshBuilder()
    m.add([], uniform)  # slot 0: the uniform, slot 1: the head, whatever is drawn first
    m.add([], head)
    build_body(sk, m, uniform, head, "Gear", headgear, kit)
    glb = GlbWriter()
    mats = {}
    for name in m.order:
        mats[name] = glb.material(name, linear(name if name != "Glass_Visor" else "Glass"))
    extra = SOLDIER_VARIANTS if figure == "soldier" else []
    for name in extra:
        glb.material(name, linear(name))
    root = glb.node(figure.capitalize())
    skin = sk.write(glb, root)
    glb.node("Body", root, mesh=m.write(glb, "Body", mats), skin=skin)
    clips = human_clips()
    for name in CLIPS:
        sk.clip(glb, name, clips[name])
    entry = {"name": figure, "file": figure + ".glb",
             "max_triangles": 3000 if figure == "soldier" else 2500,
             "nodes": [figure.capitalize(), "Body"] + JOINT_NAMES,
             "joints": JOINT_NAMES, "clips": CLIPS,
             "materials": [uniform, head] + extra}
    return glb, m.triangle_count(), entry
