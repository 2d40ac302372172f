"""Pieces particular to single missions: the rail yard's train and track, the radar on the
ridge, the depot's searchlight, the road gate, the fortress gate, gun emplacements, the APC
and the demolition charge."""
import shapes
from assembly import Assembly, at
from geom import R
from props import corrugated
from vehicles import wheel


def add_bogies(b, z_offset):
    """A bogie, two axles on it, at each end of a rail car: z_offset forward and back."""
    for z in (-z_offset, z_offset):
        b.add(shapes.box(2.2, 0.7, 2.6, cy=0.55, cz=z), "Gun_Metal")
        for dz in (-0.8, 0.8):
            b.add(shapes.cylinder(0.45, 2.0, 8, axis="x", base=-1.0), "Steel",
                  at(0.0, 0.45, z + dz))


def build_train_engine():
    asm = Assembly("TrainEngine")
    _, b = asm.part("Body")
    b.add(shapes.box(2.6, 0.4, 13.0, cy=1.1), "Steel")  # frame
    b.add(shapes.bevel_box(2.4, 2.2, 8.5, 0.35, cy=2.4, cz=1.6), "Truck_Paint")  # hood
    b.add(shapes.box(2.9, 2.7, 3.2, cy=2.65, cz=-4.4), "Truck_Paint")  # cab
    b.add(shapes.box(3.0, 0.15, 3.4, cy=4.05, cz=-4.4), "Gear")
    for x in (1.46, -1.46):
        b.add(shapes.box(0.04, 0.9, 2.2, cx=x, cy=3.2, cz=-4.4), "Glass")
    b.add(shapes.box(1.8, 0.8, 0.05, cy=3.2, cz=-2.79), "Glass")
    b.add(shapes.cylinder(0.22, 0.5, 6, base=3.5), "Gear", at(0.0, 0.0, 4.0))  # stack
    b.add(shapes.box(2.2, 0.2, 0.1, cy=2.0, cz=5.9), "Hazard_Yellow")
    b.add(shapes.box(0.4, 0.4, 0.1, cy=3.0, cz=5.88), "Lamp")
    add_bogies(b, 4.5)
    return asm.finish("train_engine", 800)


def build_train_wagon():
    asm = Assembly("TrainWagon")
    _, b = asm.part("Body")
    b.add(shapes.box(2.6, 0.35, 12.0, cy=1.1), "Steel")
    b.add(shapes.box(2.8, 2.6, 11.6, cy=2.6), "Rust")
    b.add(corrugated(2.9, 11.8, 6), "Corrugated_Metal", at(0.0, 3.9, 0.0))
    for x in (1.41, -1.41):
        b.add(shapes.box(0.04, 2.2, 2.0, cx=x, cy=2.5), "Crate_Dark")  # sliding door
    add_bogies(b, 4.2)
    return asm.finish("train_wagon", 800)


def build_rail():
    asm = Assembly("Rail")
    _, b = asm.part("Track")
    b.add(shapes.prism_x([(-5.0, 0.0), (5.0, 0.0), (5.0, 0.25), (-5.0, 0.25)], -1.9, 1.9),
          "Rock_Grey")  # ballast
    for k in range(8):
        b.add(shapes.box(2.6, 0.12, 0.25, cy=0.3, cz=-4.4 + k * 1.25), "Timber")
    for x in (0.72, -0.72):
        b.add(shapes.box(0.1, 0.16, 10.0, cx=x, cy=0.44), "Steel")
    return asm.finish("rail", 400)


def build_radar_dish():
    asm = Assembly("RadarDish")
    _, b = asm.part("Base")
    b.add(shapes.box(2.4, 0.3, 2.4, cy=0.15), "Concrete")
    b.add(shapes.cone(0.5, 0.25, 3.0, 6, base=0.3), "Steel")
    b.add(shapes.box(1.4, 1.2, 1.0, cx=1.8, cy=0.6, cz=0.8), "Truck_Paint")  # generator
    b.add(shapes.cylinder(0.08, 0.5, 6, base=1.2), "Gear", at(1.6, 0.0, 0.8))
    dish, d = asm.part("Dish", pivot=(0.0, 3.3, 0.0))
    d.add(shapes.cylinder(0.3, 0.5, 6), "Steel")
    bowl = [(0.0, 0.0), (0.6, 0.12), (1.4, 0.45), (1.9, 0.95), (1.8, 1.0), (1.3, 0.55),
            (0.55, 0.22), (0.0, 0.1)]
    d.add(shapes.lathe(bowl, 10, axis="z", caps=False), "Flag_Pole",
          at(0.0, 1.3, 0.3, R("x", -20)))
    d.add(shapes.cylinder(0.05, 1.3, 5, axis="z", base=0.3), "Steel",
          at(0.0, 1.3, 0.3, R("x", -20)))
    return asm.finish("radar_dish", 800)


def build_searchlight():
    asm = Assembly("Searchlight")
    _, b = asm.part("Stand")
    for ang in (0, 120, 240):
        b.add(shapes.box(0.06, 1.55, 0.06), "Steel",
              at(0.0, 1.5, 0.0, R("y", ang), R("x", 15), at(0.0, -0.75, 0.0)))
    _, h = asm.part("Lamp", pivot=(0.0, 1.5, 0.0))
    h.add(shapes.cylinder(0.3, 0.6, 8, axis="z", base=-0.3), "Gun_Metal")
    h.add(shapes.cylinder(0.27, 0.02, 8, axis="z", base=0.3), "Lamp")
    asm.marker("Beam", None, (0.0, 1.5, 0.32))
    return asm.finish("searchlight", 400)


def build_road_gate():
    asm = Assembly("RoadGate")
    _, b = asm.part("Post")
    b.add(shapes.box(0.5, 1.1, 0.5, cx=-3.3, cy=0.55), "Concrete")
    b.add(shapes.box(0.3, 0.9, 0.3, cx=3.5, cy=0.45), "Concrete")
    _, boom = asm.part("Boom", pivot=(-3.3, 1.0, 0.0))
    for k in range(7):
        mat = "Flag_Red" if k % 2 == 0 else "Road_Paint"
        boom.add(shapes.box(1.0, 0.14, 0.14, cx=0.3 + k * 1.0, cy=0.0), mat)
    return asm.finish("road_gate", 400)


def build_fortress_gate():
    asm = Assembly("FortressGate")
    _, w = asm.part("Wall")
    for x in (-4.5, 4.5):
        w.add(shapes.box(3.0, 6.0, 2.0, cx=x, cy=3.0), "Sandstone_Ochre")
        w.add(shapes.box(3.4, 0.4, 2.4, cx=x, cy=6.2), "Sandstone_Dark")
    w.add(shapes.box(6.0, 1.2, 2.0, cy=5.4), "Sandstone_Ochre")
    for name, x, sign in (("Door_L", 3.0, -1), ("Door_R", -3.0, 1)):
        _, d = asm.part(name, pivot=(x, 0.0, 0.6))
        d.add(shapes.box(3.0, 4.8, 0.25, cx=1.5 * sign, cy=2.4), "Timber")
        for y in (0.8, 2.4, 4.0):
            d.add(shapes.box(2.9, 0.2, 0.08, cx=1.5 * sign, cy=y, cz=0.16), "Steel")
    return asm.finish("fortress_gate", 800)


def build_gun_turret():
    asm = Assembly("GunTurret")
    _, b = asm.part("Emplacement")
    for k in range(8):
        b.add(shapes.bevel_box(1.1, 0.5, 0.5, 0.1, cz=1.5, cy=0.25), "Sandbag", R("y", k * 45))
        b.add(shapes.bevel_box(1.0, 0.45, 0.45, 0.1, cz=1.45, cy=0.72), "Sandbag",
              R("y", k * 45 + 22.5))
    b.add(shapes.cylinder(0.15, 0.9, 6), "Steel")
    turret, t = asm.part("Turret", pivot=(0.0, 0.9, 0.0))
    t.add(shapes.box(0.5, 0.3, 0.7), "Gun_Metal")
    t.add(shapes.box(1.0, 0.7, 0.06, cy=0.3, cz=0.45), "Truck_Paint")  # shield
    barrel, g = asm.part("Barrel", turret, pivot=(0.0, 0.1, 0.3))
    g.add(shapes.cylinder(0.05, 1.5, 6, axis="z"), "Gun_Metal")
    asm.marker("Muzzle", barrel, (0.0, 0.0, 1.5))
    return asm.finish("gun_turret", 800)


def build_apc():
    asm = Assembly("Apc")
    _, b = asm.part("Body")
    side = [(-3.3, 0.6), (2.6, 0.6), (3.4, 1.3), (2.4, 2.2), (-3.2, 2.2), (-3.4, 1.5)]
    b.add(shapes.prism_x(side, -1.3, 1.3), "Jeep_Paint")
    b.add(shapes.box(0.6, 0.4, 0.05, cy=1.8, cz=2.7), "Glass", R("x", -40))
    _, h = asm.part("Hatch", pivot=(0.0, 2.2, -0.8))
    h.add(shapes.cylinder(0.4, 0.12, 8), "Jeep_Paint")
    _, d = asm.part("Door_Rear", pivot=(0.0, 0.7, -3.35))
    d.add(shapes.box(1.2, 1.3, 0.08, cy=0.65), "Jeep_Paint")
    for name, x, z in (("Wheel_FL", 1.3, 2.0), ("Wheel_FR", -1.3, 2.0),
                       ("Wheel_ML", 1.3, 0.0), ("Wheel_MR", -1.3, 0.0),
                       ("Wheel_RL", 1.3, -2.0), ("Wheel_RR", -1.3, -2.0)):
        wheel(asm, name, (x, 0.6, z), 0.6, 0.45)
    asm.wreck()
    return asm.finish("apc", 2500)


def build_charge():
    asm = Assembly("Charge")
    _, b = asm.part("Body")
    b.add(shapes.bevel_box(0.34, 0.22, 0.2, 0.04, cy=0.11), "Launcher_Olive")
    b.add(shapes.box(0.36, 0.04, 0.04, cy=0.16, cz=0.0), "Gear")
    b.add(shapes.box(0.1, 0.06, 0.05, cy=0.25, cz=0.02), "Gun_Metal")  # detonator
    b.add(shapes.box(0.03, 0.02, 0.02, cx=0.03, cy=0.29, cz=0.02), "Flag_Red")
    return asm.finish("charge", 400)


BUILDERS = [build_train_engine, build_train_wagon, build_rail, build_radar_dish,
            build_searchlight, build_road_gate, build_fortress_gate, build_gun_turret,
            build_apc, build_charge]
