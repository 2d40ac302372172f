"""Weapons, props, structures and terrain pieces. Every model stands on y = 0 and faces +Z;
weapons instead have their origin at the grip, barrel along +Z."""
import math

import shapes
from assembly import Assembly, at
from geom import R, quat_axis

# The hand's fingers run along its -Y; turned by -90 degrees about X that is the barrel's +Z.
GRIP_ROTATION = quat_axis("x", -90)


def rifle_parts(b, length, scope, wood):
    b.add(shapes.box(0.06, 0.1, 0.36, cy=0.03, cz=0.02), "Gun_Metal")  # receiver
    b.add(shapes.cylinder(0.016, length, 6, axis="z", base=0.2), "Gun_Metal")
    b.add(shapes.box(0.065, 0.07, 0.24, cy=0.02, cz=0.3), wood)  # handguard
    b.add(shapes.prism_x([(-0.16, 0.05), (-0.16, -0.02), (-0.38, -0.08), (-0.4, 0.06)],
                         -0.025, 0.025), wood)  # stock
    b.add(shapes.box(0.04, 0.11, 0.05, cy=-0.06, cz=-0.02), wood, R("x", -15))  # pistol grip
    if scope:
        b.add(shapes.cylinder(0.025, 0.32, 6, axis="z", base=-0.1), "Gun_Metal",
              at(0.0, 0.12, 0.0))
        b.add(shapes.box(0.02, 0.04, 0.1, cy=0.09), "Gun_Metal")
    else:
        b.add(shapes.box(0.03, 0.12, 0.06, cy=-0.07, cz=0.12), "Gun_Metal",
              R("x", 10))  # magazine
        b.add(shapes.box(0.02, 0.05, 0.02, cy=0.1, cz=0.1), "Gun_Metal")  # sight


def build_weapon(model, root, length, scope=False):
    asm = Assembly(root)
    _, b = asm.part("Weapon")
    rifle_parts(b, length, scope, "Gun_Wood")
    asm.marker("Grip", None, (0.0, -0.06, -0.01), GRIP_ROTATION)
    asm.marker("Muzzle", None, (0.0, 0.0, 0.2 + length))
    return asm.finish(model, 400)


def build_rifle():
    return build_weapon("rifle", "Rifle", 0.42)


def build_sniper():
    return build_weapon("sniper", "Sniper", 0.68, scope=True)


def build_rocket_launcher():
    asm = Assembly("RocketLauncher")
    _, b = asm.part("Weapon")
    b.add(shapes.cylinder(0.05, 1.1, 8, axis="z", base=-0.5), "Launcher_Olive",
          at(0.0, 0.1, 0.0))
    b.add(shapes.cone(0.05, 0.08, 0.12, 8, axis="z", base=-0.62), "Launcher_Olive",
          at(0.0, 0.1, 0.0))
    b.add(shapes.cone(0.075, 0.0, 0.22, 8, axis="z", base=0.6), "Launcher_Olive",
          at(0.0, 0.1, 0.0))  # warhead
    b.add(shapes.box(0.04, 0.1, 0.05, cy=-0.0, cz=0.0), "Gun_Metal")
    b.add(shapes.box(0.04, 0.1, 0.05, cy=-0.0, cz=0.3), "Gun_Metal")
    b.add(shapes.box(0.03, 0.08, 0.06, cx=-0.07, cy=0.15, cz=0.15), "Gun_Metal")  # sight
    asm.marker("Grip", None, (0.0, -0.03, 0.0), GRIP_ROTATION)
    asm.marker("Muzzle", None, (0.0, 0.1, 0.82))
    return asm.finish("rocket_launcher", 400)


def barrel(model, root, paint, bands):
    asm = Assembly(root)
    _, b = asm.part("Barrel")
    b.add(shapes.lathe([(0.28, 0.0), (0.29, 0.03), (0.29, 0.85), (0.28, 0.88)], 10), paint)
    for y, mat in bands:
        b.add(shapes.cylinder(0.297, 0.06, 10, base=y), mat)
    b.add(shapes.cylinder(0.04, 0.02, 6, base=0.88), "Steel", at(0.12, 0.0, 0.05))
    return asm.finish(model, 400)


def build_fuel_barrel():
    return barrel("fuel_barrel", "FuelBarrel", "Barrel_Fuel", [(0.28, "Steel"),
                                                               (0.58, "Steel")])


def build_explosive_barrel():
    return barrel("explosive_barrel", "ExplosiveBarrel", "Barrel_Explosive",
                  [(0.25, "Hazard_Yellow"), (0.4, "Hazard_Yellow"), (0.62, "Hazard_Yellow")])


def build_crate():
    asm = Assembly("Crate")
    _, b = asm.part("Body")
    b.add(shapes.box(0.96, 0.96, 0.96, cy=0.5), "Crate_Wood")
    for x in (-0.46, 0.46):
        for z in (-0.46, 0.46):
            b.add(shapes.box(0.1, 1.0, 0.1, cx=x, cy=0.5, cz=z), "Crate_Dark")
    for y in (0.05, 0.95):
        b.add(shapes.box(1.0, 0.1, 0.1, cy=y, cz=0.46), "Crate_Dark")
        b.add(shapes.box(1.0, 0.1, 0.1, cy=y, cz=-0.46), "Crate_Dark")
    b.add(shapes.box(0.08, 1.2, 0.04, cy=0.5, cz=0.49), "Crate_Dark", at(0, 0.5, 0, R("z", 45),
                                                                        at(0, -0.5, 0)))
    return asm.finish("crate", 400)


def build_sandbags():
    asm = Assembly("Sandbags")
    _, b = asm.part("Wall")
    for row in range(3):
        count = 4 if row % 2 == 0 else 3
        for k in range(count):
            x = (k - (count - 1) / 2) * 0.5
            b.add(shapes.bevel_box(0.48, 0.26, 0.5 - row * 0.05, 0.08, cx=x, cy=0.13 + row * 0.26),
                  "Sandbag")
    return asm.finish("sandbags", 400)


def corrugated(width, depth, ridges):
    """A thin zig-zag sheet across x, extruded along z."""
    pts_top, pts_bottom = [], []
    for i in range(ridges * 2 + 1):
        x = -width / 2 + width * i / (ridges * 2)
        y = 0.04 if i % 2 else 0.0
        pts_top.append((x, y + 0.02))
        pts_bottom.append((x, y))
    outline = pts_bottom + list(reversed(pts_top))
    return shapes.prism(outline, -depth / 2, depth / 2)


def build_hut():
    asm = Assembly("Hut")
    _, b = asm.part("Walls")
    w, d, h = 4.0, 3.0, 2.4
    for x in (-w / 2, w / 2):
        b.add(shapes.box(0.1, h, d, cx=x, cy=h / 2), "Corrugated_Metal")
    b.add(shapes.box(w, h, 0.1, cy=h / 2, cz=-d / 2), "Corrugated_Metal")
    b.add(shapes.box(1.4, h, 0.1, cx=-1.3, cy=h / 2, cz=d / 2), "Corrugated_Metal")
    b.add(shapes.box(1.4, h, 0.1, cx=1.3, cy=h / 2, cz=d / 2), "Corrugated_Metal")
    b.add(shapes.box(1.2, 0.4, 0.1, cy=h - 0.2, cz=d / 2), "Corrugated_Metal")
    b.add(shapes.box(0.8, 0.5, 0.12, cx=1.3, cy=1.5, cz=d / 2), "Glass")
    b.add(corrugated(w + 0.4, d + 0.6, 9), "Rust", at(0.0, h + 0.2, 0.0, R("x", 6)))
    _, door = asm.part("Door", pivot=(-0.6, 0.0, d / 2 + 0.02))
    door.add(shapes.box(1.15, 1.95, 0.05, cx=0.58, cy=0.98), "Timber")
    return asm.finish("hut", 800)


def build_watchtower():
    asm = Assembly("Watchtower")
    _, b = asm.part("Tower")
    top = 4.0
    for x in (-1.1, 1.1):
        for z in (-1.1, 1.1):
            b.add(shapes.box(0.16, top + 2.4, 0.16, cx=x, cy=(top + 2.4) / 2, cz=z), "Timber")
    b.add(shapes.box(2.6, 0.12, 2.6, cy=top), "Timber")  # floor
    for side in range(4):
        b.add(shapes.box(2.5, 1.0, 0.06, cy=top + 0.55, cz=1.22), "Timber",
              R("y", 90 * side))  # parapet
    for k in range(3):
        y = 0.6 + k * 1.2
        b.add(shapes.box(2.2, 0.1, 0.1, cy=y, cz=1.1), "Timber", R("y", 90 * k))  # braces
    b.add(corrugated(2.9, 2.9, 5), "Rust", at(0.0, top + 2.4, 0.0))
    b.add(shapes.box(0.5, top, 0.06, cx=0.0, cy=top / 2, cz=1.5), "Timber",
          at(0, 0, 0, R("x", -10)))  # ladder
    asm.marker("Platform", None, (0.0, top + 0.06, 0.0))
    return asm.finish("watchtower", 800)


def build_fence():
    asm = Assembly("Fence")
    _, b = asm.part("Panel")
    for x in (-2.0, 2.0):
        b.add(shapes.cylinder(0.06, 2.2, 6, base=0.0), "Steel", at(x, 0.0, 0.0))
    for k in range(1, 10):
        b.add(shapes.box(0.02, 1.8, 0.02, cx=-2.0 + 0.4 * k, cy=1.0), "Fence_Wire")
    for y in (0.1, 0.55, 1.0, 1.45, 1.9, 2.05, 2.18):
        b.add(shapes.box(4.0, 0.025, 0.025, cy=y), "Fence_Wire")
    return asm.finish("fence", 400)


def build_cell_door():
    asm = Assembly("CellDoor")
    _, f = asm.part("Frame")
    f.add(shapes.box(0.15, 2.3, 0.2, cx=-0.65, cy=1.15), "Concrete")
    f.add(shapes.box(0.15, 2.3, 0.2, cx=0.65, cy=1.15), "Concrete")
    f.add(shapes.box(1.45, 0.2, 0.2, cy=2.35), "Concrete")
    _, d = asm.part("Door", pivot=(-0.55, 0.05, 0.0))
    for k in range(6):
        d.add(shapes.cylinder(0.025, 2.1, 5, base=0.0), "Cell_Iron", at(0.08 + k * 0.19, 0, 0))
    for y in (0.1, 1.05, 2.05):
        d.add(shapes.box(1.1, 0.08, 0.06, cx=0.55, cy=y), "Cell_Iron")
    asm.marker("LockPoint", None, (0.5, 1.05, 0.08))
    return asm.finish("cell_door", 400)


def build_lock():
    asm = Assembly("Lock")
    _, b = asm.part("Body")
    b.add(shapes.bevel_box(0.14, 0.12, 0.06, 0.02, cy=0.06), "Lock_Brass")
    b.add(shapes.cylinder(0.012, 0.02, 6, axis="z", base=0.03), "Gun_Metal",
          at(0.0, 0.05, 0.0))  # keyhole
    _, s = asm.part("Shackle", pivot=(0.0, 0.12, 0.0))
    for x in (-0.045, 0.045):
        s.add(shapes.box(0.02, 0.08, 0.02, cx=x, cy=0.04), "Steel")
    s.add(shapes.box(0.11, 0.02, 0.02, cy=0.09), "Steel")
    return asm.finish("lock", 400)


def build_checkpoint_flag():
    asm = Assembly("CheckpointFlag")
    _, p = asm.part("Pole")
    p.add(shapes.cylinder(0.04, 3.0, 6), "Flag_Pole")
    p.add(shapes.cylinder(0.25, 0.1, 8), "Concrete")
    _, f = asm.part("Flag", pivot=(0.0, 2.95, 0.0))
    wave = [(0.0, 0.0), (0.4, 0.06), (0.8, 0.0), (1.2, -0.06)]
    outline = wave + [(x, z + 0.02) for x, z in reversed(wave)]
    f.add(shapes.prism(outline, -0.7, 0.0), "Flag_Red", R("x", -90))
    return asm.finish("checkpoint_flag", 400)


# --- nature -------------------------------------------------------------------------------
def jitter(point, amount, seed):
    """A repeatable offset per point: the same point moves the same way in every face."""
    key = tuple(int(round(c * 1000)) for c in point)
    h = seed
    out = []
    for c in key + (7,):
        h = (h * 1103515245 + c * 2654435761 + 12345) & 0xFFFFFFFF
    for _ in range(3):
        h = (h * 1103515245 + 12345) & 0xFFFFFFFF
        out.append(((h >> 8) / float(1 << 24) - 0.5) * 2 * amount)
    return out


def lumpy(faces, amount, seed, flatten_bottom=True):
    out = []
    for face in faces:
        new = []
        for p in face:
            d = jitter(p, amount, seed)
            y = p[1] + d[1]
            if flatten_bottom and p[1] <= 1e-6:
                y = p[1]
            new.append((p[0] + d[0], y, p[2] + d[2]))
        out.append(new)
    return _triangles(out)


def _triangles(faces):
    """Jittered quads are no longer flat: split them so each face stays planar."""
    out = []
    for f in faces:
        for k in range(1, len(f) - 1):
            out.append([f[0], f[k], f[k + 1]])
    return out


def build_rock(model, seed, size, squash, color):
    asm = Assembly("Rock")
    _, b = asm.part("Body")
    faces = shapes.lathe([(0.0, 0.0), (size, 0.0), (size * 1.05, size * squash * 0.5),
                          (size * 0.7, size * squash), (0.0, size * squash * 1.05)], 7)
    b.add(lumpy(faces, size * 0.18, seed), color)
    return asm.finish(model, 400)


def build_cactus():
    asm = Assembly("Cactus")
    _, b = asm.part("Body")
    b.add(shapes.lathe([(0.2, 0.0), (0.22, 2.6), (0.14, 2.95), (0.0, 3.0)], 6), "Cactus_Green")
    for x, h, up in ((1, 1.2, 1.0), (-1, 1.7, 0.7)):
        b.add(shapes.cylinder(0.12, 0.55, 6, axis="x", base=0.1), "Cactus_Green",
              at(0.0, h, 0.0, R("y", 0 if x > 0 else 180)))
        b.add(shapes.lathe([(0.12, 0.0), (0.13, up), (0.0, up + 0.12)], 6), "Cactus_Green",
              at(0.6 * x, h - 0.05, 0.0))
    b.add(shapes.ball(0.07, 5, 2), "Cactus_Flower", at(0.0, 3.0, 0.0))
    return asm.finish("cactus", 400)


def build_scrub():
    asm = Assembly("Scrub")
    _, b = asm.part("Body")
    for k, (x, z, r) in enumerate(((0.0, 0.0, 0.45), (0.5, 0.2, 0.32), (-0.35, 0.4, 0.3))):
        b.add(lumpy(shapes.ball(r, 6, 3, squash=0.7), r * 0.2, 11 + k, False), "Scrub_Olive",
              at(x, r * 0.5, z))
    for k in range(5):
        a = k * 72.0
        b.add(shapes.box(0.03, 0.5, 0.03, cy=0.25), "Dry_Grass",
              at(0.55 * math.cos(math.radians(a)), 0.0, 0.55 * math.sin(math.radians(a)),
                 R("z", 20), R("y", a)))
    return asm.finish("scrub", 400)


def strata_band(seed, radius, y0, height, sides):
    """One layer of rock: the same ragged outline for every layer of a mesa (seed), so the
    cliff reads as one wall with steps where the softer layers weathered back."""
    pts = []
    for i in range(sides):
        a = 2 * math.pi * i / sides
        r = radius * (0.8 + 0.4 * (jitter((i, seed, 0), 0.5, seed)[0] + 0.5))
        pts.append((r * math.cos(a), -r * math.sin(a)))
    return [[(p[0], p[2], -p[1]) for p in f] for f in
            shapes.prism(pts, y0, y0 + height)]


def build_mesa():
    asm = Assembly("Mesa")
    _, b = asm.part("Body")
    colours = ["Sandstone_Dark", "Sandstone_Red", "Sandstone_Ochre", "Sandstone_Red",
               "Sandstone_Ochre", "Sandstone_Red", "Sand_Light"]
    y, radius = 0.0, 15.0
    for k, col in enumerate(colours):
        h = [3.0, 4.5, 2.0, 5.0, 2.5, 4.0, 1.2][k]
        b.add(strata_band(3, radius, y, h, 11), col)
        y += h
        radius *= [0.99, 0.94, 0.99, 0.95, 0.99, 0.96, 0.97][k]
    b.add(lumpy(shapes.lathe([(radius * 1.6, 0.0), (radius * 1.2, 2.0), (0.0, 2.2)], 9),
                0.8, 5), "Sand")  # talus heap hides the seam of the bottom band
    return asm.finish("mesa", 800)


def build_canyon_wall():
    asm = Assembly("CanyonWall")
    _, b = asm.part("Wall")
    colours = ["Sandstone_Dark", "Sandstone_Red", "Sandstone_Ochre", "Sandstone_Red"]
    y = 0.0
    for k, col in enumerate(colours):
        h = 2.5 + 1.0 * (k % 2)
        front = [(-10.0 + 2.5 * i, 1.2 + jitter((i, k % 2, 1), 0.6, 9)[0] - 0.55 * k)
                 for i in range(9)]
        outline = [(-10.0, -3.0), (10.0, -3.0)] + list(reversed(front))
        outline = [(x, -z) for x, z in outline]
        faces = shapes.prism(outline, y, y + h)
        b.add([[(p[0], p[2], -p[1]) for p in f] for f in faces], col)
        y += h
    return asm.finish("canyon_wall", 800)


def build_riverbed():
    asm = Assembly("Riverbed")
    _, b = asm.part("Body")
    section = [(-6.0, 0.0), (6.0, 0.0), (6.0, 0.05), (4.8, 0.35), (4.0, 0.06), (-4.0, 0.06),
               (-4.8, 0.35), (-6.0, 0.05)]
    banks = [f for f in shapes.prism(section, -10.0, 10.0)]
    b.add(banks, "Riverbed_Silt")
    for k in range(9):
        d = jitter((k, 3, 5), 1.0, 21)
        r = 0.15 + 0.1 * (d[2] + 1.0)
        pebble = shapes.lathe([(0.0, 0.0), (r, 0.0), (r * 0.7, r * 0.6), (0.0, r * 0.7)], 5)
        b.add(lumpy(pebble, r * 0.2, 30 + k), "Rock_Grey" if k % 2 else "Sandstone_Red",
              at(3.5 * d[0], 0.06, -9.0 + k * 2.1 + d[1]))
    return asm.finish("riverbed", 400)


def build_road():
    asm = Assembly("Road")
    _, b = asm.part("Surface")
    b.add(shapes.box(7.0, 0.1, 10.0, cy=0.05), "Asphalt")
    for z in (-3.0, 1.0):
        b.add(shapes.box(0.15, 0.02, 2.0, cy=0.11, cz=z), "Road_Paint")
    for x in (-3.3, 3.3):
        b.add(shapes.box(0.12, 0.02, 10.0, cx=x, cy=0.11), "Road_Paint")
    return asm.finish("road", 400)


def build_helipad():
    asm = Assembly("Helipad")
    _, b = asm.part("Pad")
    b.add(shapes.cylinder(6.0, 0.15, 12), "Concrete")
    b.add(shapes.ring(4.6, 5.0, 0.15, 0.17, 12), "Road_Paint")
    for x in (-1.0, 1.0):
        b.add(shapes.box(0.4, 0.03, 3.0, cx=x, cy=0.16), "Road_Paint")
    b.add(shapes.box(1.6, 0.03, 0.4, cy=0.16), "Road_Paint")
    return asm.finish("helipad", 400)


def build_fuel_tank():
    asm = Assembly("FuelTank")
    _, b = asm.part("Tank")
    b.add(shapes.lathe([(0.0, -3.3), (1.2, -3.0), (1.3, -2.6), (1.3, 2.6), (1.2, 3.0),
                        (0.0, 3.3)], 10, axis="x", phase=0.5), "Barrel_Fuel",
          at(0.0, 1.8, 0.0))
    for x in (-2.0, 2.0):
        b.add(shapes.box(0.3, 0.9, 2.0, cx=x, cy=0.45), "Concrete")
    b.add(shapes.box(0.6, 0.1, 0.6, cy=3.15), "Steel")
    b.add(shapes.box(2.5, 0.35, 0.02, cy=1.9, cz=1.31), "Hazard_Yellow")
    return asm.finish("fuel_tank", 400)


BUILDERS = [build_rifle, build_sniper, build_rocket_launcher, build_fuel_barrel,
            build_explosive_barrel, build_crate, build_sandbags, build_hut, build_watchtower,
            build_fence, build_cell_door, build_lock, build_checkpoint_flag,
            lambda: build_rock("rock_a", 1, 1.0, 0.8, "Sandstone_Red"),
            lambda: build_rock("rock_b", 2, 1.6, 0.55, "Rock_Grey"),
            lambda: build_rock("rock_c", 3, 0.6, 1.2, "Sandstone_Ochre"),
            build_cactus, build_scrub, build_mesa, build_canyon_wall, build_riverbed, build_road,
            build_helipad,
            build_fuel_tank]
