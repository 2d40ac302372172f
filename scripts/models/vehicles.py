"""Vehicles, facing +Z with wheels or tracks on y = 0. Pieces that fly off a wreck or turn on
their own are separate nodes pivoted where they turn."""
import shapes
from assembly import Assembly, at
from geom import R


def wheel(asm, name, pivot, radius, width, hub="Steel"):
    _, b = asm.part(name, pivot=pivot)
    b.add(shapes.ring(radius * 0.55, radius, -width / 2, width / 2, 10, axis="x"), "Tyre")
    b.add(shapes.cylinder(radius * 0.55, width * 0.9, 6, axis="x", base=-width * 0.45), hub)
    return b


def build_tank():
    asm = Assembly("Tank")
    hull, b = asm.part("Hull")
    side = [(-3.3, 0.55), (3.0, 0.55), (3.6, 1.05), (3.1, 1.6), (-3.2, 1.6), (-3.4, 1.2)]
    b.add(shapes.prism_x(side, -1.35, 1.35), "Tank_Paint")
    for x in (1.55, -1.55):
        track = [(-3.5, 0.3), (-3.2, 0.0), (3.2, 0.0), (3.7, 0.4), (3.4, 0.95), (-3.4, 0.95)]
        b.add(shapes.prism_x(track, x - 0.32, x + 0.32), "Tyre")
        b.add(shapes.box(0.7, 0.08, 6.9, cx=x, cy=1.0), "Tank_Paint")  # track guard
        for k in range(6):
            z = -2.6 + k * 1.04
            b.add(shapes.cylinder(0.36, 0.12, 8, axis="x", base=-0.06), "Steel",
                  at(x + 0.3 * (1 if x > 0 else -1), 0.42, z))
    b.add(shapes.box(0.8, 0.5, 0.6, cx=0.0, cy=1.85, cz=-2.7), "Tank_Paint")  # engine deck
    turret, t = asm.part("Turret", hull, pivot=(0.0, 1.6, -0.3))
    outline = [(-1.0, -1.6), (1.0, -1.6), (1.35, -0.6), (1.1, 1.2), (0.5, 1.6), (-0.5, 1.6),
               (-1.1, 1.2), (-1.35, -0.6)]
    # outline drawn in (x, z) seen from above; flipped to (x, -z) so the turn up keeps the
    # front at +z
    top = shapes.prism([(x, -z) for x, z in outline], 0.0, 0.75)
    t.add(top, "Tank_Paint", R("x", -90))
    t.add(shapes.cylinder(0.35, 0.25, 8, base=0.75), "Tank_Paint", at(0.5, 0, -0.5))  # hatch
    t.add(shapes.box(0.9, 0.5, 0.7, cy=0.45, cz=-1.9), "Tank_Paint")  # bustle
    barrel, g = asm.part("Barrel", turret, pivot=(0.0, 0.4, 1.5))
    g.add(shapes.box(0.7, 0.5, 0.4, cz=0.1), "Tank_Paint")  # mantlet
    g.add(shapes.cylinder(0.12, 3.6, 8, axis="z", base=0.2), "Steel")
    g.add(shapes.cylinder(0.17, 0.4, 8, axis="z", base=3.8), "Steel")
    asm.marker("Muzzle", barrel, (0.0, 0.0, 4.2))
    asm.wreck()
    return asm.finish("tank", 2500)


def cabin_car(asm, body_mat, length, width, sill, belt, roof, hood_len, trunk_len,
              wheel_r, doors=True):
    """A car-like body: lower hull, glass house and roof; hood (and doors) as their own
    nodes."""
    hl = length / 2
    hw = width / 2
    body, b = asm.part("Body")
    lower = [(-hl, sill), (hl, sill), (hl, belt - 0.05), (hl - 0.1, belt), (-hl + 0.1, belt),
             (-hl, belt - 0.05)]
    b.add(shapes.prism_x(lower, -hw, hw), body_mat)
    front = hl - hood_len
    back = -hl + trunk_len
    glass = [(back, belt), (front, belt), (front - 0.45, roof - 0.02), (back + 0.3, roof - 0.02)]
    b.add(shapes.prism_x(glass, -hw + 0.1, hw - 0.1), "Glass")
    b.add(shapes.box(width - 0.24, 0.06, front - back - 0.8, cy=roof,
                     cz=(front - 0.45 + back + 0.3) / 2), body_mat)
    b.add(shapes.box(width * 0.9, 0.12, 0.12, cy=sill + 0.1, cz=hl + 0.05), "Steel")  # bumper
    b.add(shapes.box(width * 0.9, 0.12, 0.12, cy=sill + 0.1, cz=-hl - 0.05), "Steel")
    for x in (hw - 0.2, -hw + 0.2):
        b.add(shapes.box(0.22, 0.1, 0.04, cx=x, cy=belt - 0.15, cz=hl + 0.01), "Lamp")
    _, h = asm.part("Hood", pivot=(0.0, belt, front))
    h.add(shapes.box(width - 0.1, 0.06, hood_len - 0.05, cz=hood_len / 2), body_mat)
    if doors:
        door_len = (front - back) * 0.55
        for name, x in (("Door_L", hw), ("Door_R", -hw)):
            _, d = asm.part(name, pivot=(x, sill + 0.15, front - 0.2))
            d.add(shapes.box(0.06, belt - sill - 0.2, door_len, cx=0.03 if x > 0 else -0.03,
                             cy=(belt - sill - 0.2) / 2, cz=-door_len / 2), body_mat)
    axle = hl - hood_len * 0.55
    for name, x, z in (("Wheel_FL", hw - 0.1, axle), ("Wheel_FR", -hw + 0.1, axle),
                       ("Wheel_RL", hw - 0.1, -axle), ("Wheel_RR", -hw + 0.1, -axle)):
        wheel(asm, name, (x, wheel_r, z), wheel_r, 0.22)


def build_car():
    asm = Assembly("Car")
    cabin_car(asm, "Car_Paint", 4.2, 1.75, 0.3, 0.9, 1.45, 1.1, 0.8, 0.33)
    _, t = asm.part("Trunk", pivot=(0.0, 0.9, -1.3))
    t.add(shapes.box(1.6, 0.06, 0.75, cz=-0.38), "Car_Paint")
    asm.swappable.append("Car_Paint")
    asm.extra_material("Car_Paint_Blue")
    asm.extra_material("Car_Paint_White")
    asm.wreck()
    return asm.finish("car", 2500)


def build_jeep():
    asm = Assembly("Jeep")
    hl, hw = 1.9, 0.85
    _, b = asm.part("Body")
    tub = [(-hl, 0.45), (hl, 0.45), (hl, 1.05), (-hl, 1.05)]
    b.add(shapes.prism_x(tub, -hw, hw), "Jeep_Paint")
    b.add(shapes.box(1.5, 0.1, 0.9, cy=1.15, cz=-0.3), "Gear")  # seats
    for x in (0.55, -0.55):
        b.add(shapes.box(0.5, 0.45, 0.12, cx=x, cy=1.3, cz=0.1), "Gear")  # seat backs
    b.add(shapes.box(1.9, 0.22, 0.2, cy=0.55, cz=hl + 0.1), "Steel")
    b.add(shapes.cylinder(0.06, 1.2, 6, base=1.05), "Steel", at(0.0, 0.0, -1.2))  # gun post
    for x in (hw + 0.12, -hw - 0.12):
        b.add(shapes.box(0.3, 0.06, 3.6, cx=x, cy=0.75), "Jeep_Paint")  # fenders/steps
    _, h = asm.part("Hood", pivot=(0.0, 1.05, 0.7))
    h.add(shapes.box(1.6, 0.06, 1.15, cz=0.58), "Jeep_Paint")
    _, w = asm.part("Windshield", pivot=(0.0, 1.05, 0.65))
    w.add(shapes.box(1.6, 0.55, 0.05, cy=0.28), "Glass")
    w.add(shapes.box(1.7, 0.06, 0.07, cy=0.56), "Jeep_Paint")
    for name, x in (("Door_L", hw), ("Door_R", -hw)):
        _, d = asm.part(name, pivot=(x, 0.5, 0.4))
        d.add(shapes.box(0.05, 0.5, 0.8, cx=0.03 if x > 0 else -0.03, cy=0.25, cz=-0.4),
              "Jeep_Paint")
    _, s = asm.part("Spare", pivot=(0.0, 0.85, -hl - 0.15))
    s.add(shapes.ring(0.2, 0.38, -0.1, 0.1, 10, axis="z"), "Tyre")
    for name, x, z in (("Wheel_FL", hw, 1.25), ("Wheel_FR", -hw, 1.25),
                       ("Wheel_RL", hw, -1.15), ("Wheel_RR", -hw, -1.15)):
        wheel(asm, name, (x, 0.38, z), 0.38, 0.28)
    asm.marker("Seat", None, (0.4, 1.2, -0.25))
    asm.wreck()
    return asm.finish("jeep", 2500)


def build_truck():
    asm = Assembly("Truck")
    hw = 1.1
    _, b = asm.part("Body")
    b.add(shapes.box(1.6, 0.3, 6.8, cy=0.85, cz=-0.2), "Steel")  # chassis
    b.add(shapes.box(2.3, 0.2, 4.4, cy=1.1, cz=-1.3), "Truck_Paint")  # bed floor
    for x in (hw + 0.03, -hw - 0.03):
        b.add(shapes.box(0.08, 0.5, 4.4, cx=x, cy=1.45, cz=-1.3), "Truck_Paint")
    b.add(shapes.box(2.3, 0.5, 0.08, cy=1.45, cz=-3.5), "Truck_Paint")
    tarp = [(-1.15, 0.0), (1.15, 0.0), (1.15, 1.2), (0.8, 1.6), (-0.8, 1.6), (-1.15, 1.2)]
    b.add(shapes.prism(tarp, -3.45, 0.85), "Sandbag", at(0.0, 1.7, 0.0))  # canvas cover
    cab = [(1.0, 1.0), (2.6, 1.0), (2.6, 1.9), (2.4, 2.9), (1.0, 2.9)]
    b.add(shapes.prism_x(cab, -hw, hw), "Truck_Paint")
    b.add(shapes.prism_x([(2.61, 2.0), (2.62, 2.0), (2.45, 2.75), (2.44, 2.75)], -0.95, 0.95),
          "Glass")
    b.add(shapes.box(2.2, 0.25, 0.15, cy=0.8, cz=3.4), "Steel")
    for x in (0.85, -0.85):
        b.add(shapes.box(0.25, 0.15, 0.05, cx=x, cy=1.25, cz=3.43), "Lamp")
    _, h = asm.part("Hood", pivot=(0.0, 1.9, 2.6))
    h.add(shapes.prism_x([(0.0, -0.9), (0.8, -0.9), (0.8, 0.0), (0.0, 0.0)], -0.95, 0.95),
          "Truck_Paint")
    for name, x in (("Door_L", hw), ("Door_R", -hw)):
        _, d = asm.part(name, pivot=(x, 1.1, 2.45))
        d.add(shapes.box(0.06, 1.5, 1.3, cx=0.03 if x > 0 else -0.03, cy=0.75, cz=-0.65),
              "Truck_Paint")
        d.add(shapes.box(0.07, 0.55, 0.9, cx=0.035 if x > 0 else -0.035, cy=1.15, cz=-0.6),
              "Glass")
    for name, x, z in (("Wheel_FL", hw, 2.0), ("Wheel_FR", -hw, 2.0), ("Wheel_RL", hw, -1.6),
                       ("Wheel_RR", -hw, -1.6), ("Wheel_RL2", hw, -2.7),
                       ("Wheel_RR2", -hw, -2.7)):
        wheel(asm, name, (x, 0.55, z), 0.55, 0.38)
    asm.marker("Bed", None, (0.0, 1.2, -1.3))
    asm.wreck()
    return asm.finish("truck", 2500)


def build_helicopter():
    asm = Assembly("Helicopter")
    body, b = asm.part("Body")
    hull = [(0.0, -2.4), (0.6, -2.2), (1.0, -1.4), (1.05, 0.4), (0.9, 1.6), (0.5, 2.3),
            (0.0, 2.5)]
    b.add(shapes.lathe(hull, 8, axis="z", phase=0.5), "Heli_Paint", at(0.0, 1.6, 0.0))
    b.add(shapes.lathe([(0.0, 1.2), (0.55, 1.5), (0.6, 2.2), (0.3, 2.55), (0.0, 2.6)], 8,
                       axis="z", phase=0.5), "Glass", at(0.0, 1.75, 0.0))  # nose glazing
    b.add(shapes.cone(0.15, 0.45, 4.6, 6, axis="z", base=-6.8), "Heli_Paint",
          at(0.0, 2.0, 0.0))  # tail boom
    b.add(shapes.prism_x([(-7.3, 2.0), (-6.6, 2.0), (-6.9, 3.3), (-7.4, 3.3)], -0.06, 0.06),
          "Heli_Paint")  # fin
    b.add(shapes.box(2.0, 0.06, 0.5, cy=2.1, cz=-6.3), "Heli_Paint")  # stabiliser
    b.add(shapes.box(1.0, 0.45, 1.8, cy=2.75, cz=0.0), "Heli_Paint")  # engine housing
    for x in (0.95, -0.95):
        b.add(shapes.box(0.1, 0.1, 3.6, cx=x, cy=0.05, cz=0.1), "Steel")  # skids
        for z in (1.0, -0.8):
            b.add(shapes.box(0.08, 0.6, 0.08, cx=x * 0.85, cy=0.35, cz=z), "Steel")
    rotor, r = asm.part("MainRotor", body, pivot=(0.0, 3.15, 0.0))
    r.add(shapes.cylinder(0.18, 0.3, 8, base=-0.15), "Steel")
    for ang in (0, 90, 180, 270):
        r.add(shapes.box(0.35, 0.05, 5.2, cz=2.8), "Gun_Metal", R("y", ang + 20))
    tail, tr = asm.part("TailRotor", body, pivot=(0.2, 2.75, -7.0))
    tr.add(shapes.cylinder(0.08, 0.16, 6, axis="x", base=0.0), "Steel")
    for ang in (0, 180):
        tr.add(shapes.box(0.04, 0.7, 0.14, cx=0.1, cy=0.35), "Gun_Metal", R("x", ang))
    asm.marker("Seat", body, (0.0, 1.3, 0.4))
    # Flying: the main rotor four turns a second about its hub's up axis, the tail rotor
    # eight about its side axis.
    asm.spin("spin", 1.0, [(rotor, "y", 4), (tail, "x", 8)])
    asm.wreck()
    return asm.finish("helicopter", 2500)


def build_jet():
    asm = Assembly("Jet")
    _, b = asm.part("Body")
    b.add(shapes.lathe([(0.0, -6.5), (0.55, -6.3), (0.8, -4.0), (0.85, 1.5), (0.6, 4.0),
                        (0.0, 6.5)], 8, axis="z", phase=0.5), "Jet_Grey", at(0.0, 1.8, 0.0))
    b.add(shapes.lathe([(0.0, 1.2), (0.45, 1.8), (0.45, 3.2), (0.0, 4.3)], 6, axis="z",
                       phase=0.5), "Glass", at(0.0, 2.35, 0.0))
    wing = [(-4.0, 0.0), (1.5, 0.0), (-1.5, 5.2), (-3.2, 5.2)]
    for sign in (1, -1):
        b.add(shapes.prism([(x * sign, z) for z, x in wing], -0.08, 0.08), "Jet_Grey",
              at(0.0, 1.7, 0.0, R("x", 90)))
        tail = [(-6.4, 0.0), (-4.8, 0.0), (-5.6, 2.0), (-6.4, 2.0)]
        b.add(shapes.prism([(x * sign, z) for z, x in tail], -0.05, 0.05), "Jet_Grey",
              at(0.0, 1.9, 0.0, R("x", 90)))
    b.add(shapes.prism_x([(-6.4, 2.4), (-4.6, 2.4), (-5.6, 4.6), (-6.5, 4.6)], -0.06, 0.06),
          "Jet_Grey")
    for x, z in ((1.2, -0.5), (-1.2, -0.5), (0.0, 3.5)):
        b.add(shapes.box(0.12, 1.0, 0.12, cx=x, cy=0.6, cz=z), "Steel")
        b.add(shapes.cylinder(0.3, 0.2, 8, axis="x", base=-0.1), "Tyre", at(x, 0.3, z))
    asm.marker("Exhaust", None, (0.0, 1.8, -6.5))
    return asm.finish("jet", 2500)


BUILDERS = [build_tank, build_truck, build_jeep, build_car, build_helicopter, build_jet]
