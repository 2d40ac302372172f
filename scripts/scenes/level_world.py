"""The world content of the ten levels: what each named object of the generated
gameplay scene is made of beyond its place (bodies, health, vehicles, walkers,
hub lists, effects, looks). Applied to the built scene by name."""
import math

import level_layout
import terrain
from scene_blocks import (CARRY_PROPS, ENEMY_GUN, ENEMY_LAYER, body_capsule, comp,
                          mask_without, obj, world_bar)

# Layers beside the enemy's (ENEMY_LAYER, which their guns skip). Armour (what shells
# and rockets damage) and traffic (cars, their wrecks, the gate) have their own, so
# the rifle's ray passes them: a bullet does nothing to a vehicle, and a tank parked
# by a spawn point must not soak up the shots meant for the soldier beside it.
ARMOUR_LAYER = 10
TRAFFIC_LAYER = 11

RIFLE_MASK = mask_without(ARMOUR_LAYER, TRAFFIC_LAYER)
# Shells fly past soldiers and vehicles: they are meant for the player.
SHELL_MASK = mask_without(ENEMY_LAYER, ARMOUR_LAYER, TRAFFIC_LAYER)
# A rocket passes through traffic: the car is smashed by its body's contact instead.
ROCKET_MASK = mask_without(TRAFFIC_LAYER)

# Shells draw on the player's shared pool of 8000. Over the longest stay in range
# (level 9: 150 s by the tank and the turret) the tank's 100 every 4 s and the
# turret's 40 every 5 s come to under 5000.
SHELLS = {"Shell": dict(damage=100, interval=4.0),  # tanks
          "LightShell": dict(damage=40, interval=5.0)}  # turrets
GUNNER_RANGE = 60

ROCKET_DAMAGE = 250  # two rockets stop a tank (500), two any other vehicle (400)
AMBUSH_SPEED = 25

SHOOTABLE_HEALTH = 30  # one rifle shot of 25 in Medium or Hard (doubled), two in Easy
SOLDIER_HEALTH = 80

# Colours of the looks.
OLIVE = [0.33, 0.38, 0.2, 1]
KHAKI = [0.6, 0.55, 0.38, 1]
BLUE = [0.2, 0.35, 0.7, 1]
CIVIL = [0.75, 0.62, 0.5, 1]
STEEL = [0.35, 0.37, 0.4, 1]
DARK = [0.15, 0.15, 0.17, 1]
RED = [0.75, 0.12, 0.1, 1]
ORANGE = [1.0, 0.55, 0.1, 0.9]
YELLOW = [0.95, 0.85, 0.2, 1]
GREEN = [0.2, 0.8, 0.3, 0.8]
CYAN = [0.2, 0.8, 0.9, 0.8]
WHITE = [0.85, 0.85, 0.85, 1]
BROWN = [0.45, 0.3, 0.18, 1]
STONE = [0.55, 0.52, 0.48, 1]
GROUND = [[0.45, 0.4, 0.3, 1], [0.5, 0.45, 0.3, 1], [0.4, 0.4, 0.38, 1], [0.42, 0.35, 0.3, 1],
          [0.85, 0.87, 0.9, 1], [0.35, 0.45, 0.25, 1], [0.3, 0.3, 0.32, 1], [0.6, 0.45, 0.3, 1],
          [0.12, 0.14, 0.18, 1], [0.38, 0.35, 0.3, 1]]


# ---------------------------------------------------------------- building blocks


def mesh(shape, color):
    return [comp("MeshFilter", mesh=shape), comp("MeshRenderer", materials=[{"color": color}])]


def look(shape, size, color, at=None, name="Look"):
    """A drawn child: the unit primitive (box 1, sphere 1 across, capsule 1 x 2, plane
    10 x 10) scaled to `size`, standing on the parent's origin unless placed."""
    if shape == "capsule":
        height = size[1] * 2
    elif shape == "plane":
        height = 0
    else:
        height = size[1]
    where = at if at is not None else [0, height / 2, 0]
    return obj(name, position=where, scale=size, components=mesh(shape, color))


def model_look(model, scale=1.0, at=(0, 0, 0), yaw=0, color=STONE, swaps=None, parts=None,
               name="Look"):
    """A drawn child wearing a model (origin on the ground, metres), at the parent's origin
    unless placed; a unit box stands in where the model does not load."""
    mesh_filter = comp("MeshFilter", mesh="box", model=model)
    if swaps:
        mesh_filter["materialSwaps"] = swaps
    if parts:
        mesh_filter["parts"] = parts
    o = obj(name, position=list(at), components=[
        mesh_filter, comp("MeshRenderer", materials=[{"color": color}])])
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if scale != 1:
        o["scale"] = [scale] * 3
    return o


def box(size, center=None, trigger=False):
    c = comp("BoxCollider", size=size, center=center or [0, size[1] / 2, 0])
    if trigger:
        c["isTrigger"] = True
    return c


def kinematic():
    return comp("Rigidbody", isKinematic=True, useGravity=False)


def ref(path):
    return "@" + path


def facing(direction):
    """Euler degrees that turn the forward axis (+z) along `direction`."""
    dx, dy, dz = direction
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0]


class World:
    """The scene dict with lookups by path ("L1_World/L1_Tank") and template id."""

    def __init__(self, scene):
        self.scene = scene

    def find(self, path):
        names = path.split("/")
        level = self.scene["objects"]
        found = None
        for name in names:
            found = next((o for o in level if o["name"] == name), None)
            if found is None:
                raise ValueError(f"level_world: the gameplay scene has no object \"{path}\" "
                                 f"(missing \"{name}\")")
            level = found.get("children", [])
        return found

    def template(self, tid):
        for t in self.scene["templates"]:
            if t.get("id") == tid:
                return t
        raise ValueError(f"level_world: the gameplay scene has no template \"{tid}\"")

    def add_template(self, t):
        self.scene["templates"].append(t)

    def add_root(self, o):
        self.scene["objects"].append(o)


def add(o, *components):
    o.setdefault("components", []).extend(components)
    return o


def adopt(o, *children):
    o.setdefault("children", []).extend(children)
    return o


def component_of(o, type_name):
    for c in o.get("components", []):
        if c["type"] == type_name:
            return c
    raise ValueError(f"level_world: \"{o['name']}\" has no {type_name}")


def health_bar(width, height):
    # The bar object's x scale is the health; its drawn fill shrinks with it.
    return obj("HealthBar", position=[0, height, 0],
                children=[look("box", [width, 0.15, 0.05], RED, at=[0, 0, 0], name="Fill")])


def character_bar(height):
    # A character's bar: the box that shrinks with its health, and the bar drawn facing the
    # camera.
    return add(health_bar(1.0, height), world_bar())


def soldier_model(color, size=0.4):
    return obj("Model", position=[0, 0.9, 0], scale=[size * 2, 0.9, size * 2],
               components=mesh("capsule", color))


def walker_model(color, states=("Rifle Walk", "runnnning"), size=0.4):
    # The walking model: its own animator carries the states the walker behaviours play.
    return add(soldier_model(color, size), comp("Animator", states=[
        {"name": s, "loop": True, "keys": []} for s in states]))


def path(name, points):
    return obj(name, children=[obj(f"{name}_{k}", position=p) for k, p in enumerate(points)])


# ---------------------------------------------------------------- templates


def effect_templates(w):
    # An explosion hides itself once it has burst: nothing else removes the copies.
    w.add_template(obj("ExplosionFX", components=mesh("sphere", ORANGE) + [
        comp("Animator", defaultState="Burst", states=[
            {"name": "Burst", "loop": False,
             "keys": [{"time": 1.5, "field": "active", "value": "false"}]}])],
        scale=[3, 3, 3]) | {"id": "ExplosionFX"})
    # Pooled by "hits" and given back by the hit step.
    w.add_template(obj("HitFX", scale=[0.3, 0.3, 0.3], components=mesh("sphere", YELLOW))
                   | {"id": "HitFX"})
    add(w.template("BloodBurst"), *mesh("sphere", RED))
    w.template("BloodBurst")["scale"] = [0.4, 0.4, 0.4]

    # The wreck of a traffic car: the root and every child fly apart as loose pieces,
    # each with its own mesh and collider (they land on the ground).
    def piece(name, position, size, color):
        return obj(name, position=position, scale=size, layer=TRAFFIC_LAYER,
                    components=mesh("box", color) + [comp("BoxCollider", size=[1, 1, 1])])

    wreck = piece("CarWreck", [0, 0.5, 0], [1, 1, 1], DARK)  # the engine block
    wreck["children"] = [
        piece("WreckPiece", [0, 0.3, 1.5], [1.8, 0.4, 1.0], RED),  # bonnet
        piece("WreckPiece", [1.0, 0.3, 0], [0.1, 0.8, 1.4], RED),  # door
        piece("WreckPiece", [-1.0, -0.2, 1.3], [0.3, 0.7, 0.7], DARK),  # wheel
        piece("WreckPiece", [1.0, -0.2, -1.3], [0.3, 0.7, 0.7], DARK),  # wheel
        piece("WreckPiece", [0, 0.9, -0.6], [1.6, 0.1, 1.4], RED),  # roof
    ]
    wreck["id"] = "CarWreck"
    w.add_template(wreck)

    w.add_template(obj("Rocket", components=rocket_components(40),
                        children=[look("box", [0.2, 0.2, 0.9], STEEL, at=[0, 0, 0])])
                   | {"id": "Rocket"})
    for tid, shell in SHELLS.items():
        w.add_template(obj(tid, scale=[0.3, 0.3, 0.3], components=mesh("sphere", DARK) + [
            comp("Projectile", speed=30, damage=shell["damage"], lifetime=4,
                 explosion="@template:ExplosionFX", layerMask=SHELL_MASK)]) | {"id": tid})

    w.add_root(obj("HitsPool", components=[comp("SpawnPool", poolName="hits")]))


def rocket_components(speed):
    # Flies by its projectile (damage to what its ray strikes: vehicles, the ground);
    # its body's contact with a traffic car wrecks the car on the way.
    return [comp("SphereCollider", radius=0.3), kinematic(),
            comp("Drulani_RocketColisionChecker", bulletCarExplosion="@template:ExplosionFX",
                 dummyCar="@template:CarWreck", expsound="expsound"),
            comp("Projectile", speed=speed, damage=ROCKET_DAMAGE, lifetime=6,
                 explosion="@template:ExplosionFX", layerMask=ROCKET_MASK)]


def soldier_templates(w):
    for tid, color, size in (("T_Rifle", OLIVE, 0.4), ("T_RifleFar", KHAKI, 0.4),
                             ("T_Heavy", DARK, 0.5)):
        t = w.template(tid)
        component_of(t, "HitEffect_Drulani")["Effect"] = "@template:HitFX"
        children = t["children"]
        k = next(k for k, c in enumerate(children) if c["name"] == "HealthBar")
        children[k] = character_bar(children[k]["position"][1])
        adopt(t, soldier_model(color, size))


# ---------------------------------------------------------------- the player


def player(w):
    p = w.find("PlayerSoldier")
    adopt(p, look("capsule", [0.8, 0.9, 0.8], BLUE, name="Model"))
    rifle = w.find("PlayerSoldier/Rifle")
    component_of(rifle, "Gun")["layerMask"] = RIFLE_MASK
    adopt(rifle, look("box", [0.1, 0.15, 0.8], DARK, at=[0.25, 1.3, 0.4]))
    component_of(w.find("PlayerSoldier/Sniper"), "Gun")["layerMask"] = RIFLE_MASK
    # The model the scope hides: a long barrel with the scope on top.
    adopt(w.find("PlayerSoldier/Sniper/Model"),
          look("box", [0.08, 0.12, 1.3], DARK, at=[0.25, 1.3, 0.55]),
          look("box", [0.07, 0.07, 0.35], STEEL, at=[0.25, 1.42, 0.3], name="Scope"))
    rpg = w.find("PlayerSoldier/RPG")
    add(rpg, comp("RocketLauncher", rocket="@template:Rocket", muzzle="@PlayerSoldier/RPG/Muzzle",
                  fireInterval=1.5))
    adopt(rpg, obj("Muzzle", position=[0.25, 1.5, 1.0]),
          look("box", [0.18, 0.18, 1.1], OLIVE, at=[0.25, 1.5, 0.3]))
    add(w.find("PlayerSoldier/NavArrow"),
        comp("LookAtTargetController", smooth=True, damping=6))
    adopt(w.find("PlayerSoldier/NavArrow"), look("box", [0.15, 0.15, 0.7], YELLOW, at=[0, 0, 0.3]))
    for name in CARRY_PROPS:
        if name != "Charge":
            adopt(w.find(f"PlayerSoldier/Carry_{name}"),
                  look("box", [0.45, 0.4, 1.6], CIVIL, at=[0, 0, 0]))
    adopt(w.find("PlayerSoldier/Carry_Charge"), look("box", [0.5, 0.4, 0.4], RED, at=[0, 0, 0]))


# ---------------------------------------------------------------- placed soldiers


def placed_soldier(w, path, color, walker=None, collector=None):
    """A placed enemy like the templates: layer, body, health with its bar, gun, hit
    effect, a walking model; `walker` adds Activedeer1 + CharterScript fields."""
    s = w.find(path)
    s["layer"] = ENEMY_LAYER
    health = comp("Selvari_CharacterHealth", Health=SOLDIER_HEALTH, MaxHealth=SOLDIER_HEALTH,
                  bar=ref(path + "/HealthBar"), Deerparts=ref(path + "/Model"))
    if collector:
        health["ActiveColl"] = ref(collector)
    add(s, body_capsule(), health, comp("Gun", **ENEMY_GUN),
        comp("HitEffect_Drulani", Effect="@template:HitFX"))
    if walker is not None:
        add(s, comp("Activedeer1"), comp("CharterScript", **walker))
    adopt(s, character_bar(2.1), walker_model(color))


def sentry(w):
    # Level 3: 15 s into his objective he walks to the alarm (about 20 s at 1.5 u/s).
    world = w.find("L3_World")
    adopt(world, path("L3_SentryPath", [[40, 0, 24], [52, 0, 22], [60, 0, 20]]))
    placed_soldier(w, "L3_World/ForL333", KHAKI, walker=dict(
        enabled=False, speed=1.5, pathsGiven="@L3_World/L3_SentryPath", frontoffSets=[0, 1, 0]))
    zone = w.find("L3_World/GameFailedd")
    add(zone, box([4, 3, 4], trigger=True), comp("Activedeer1"))
    adopt(zone, look("box", [0.4, 2.5, 0.4], RED, name="AlarmPost"))


def patrol(w):
    # Level 5: four walkers; the first shot at any of them wakes the manager, which
    # alerts all four (in Medium the one hit keeps walking).
    world = w.find("L5_World")
    for k in range(4):
        x = 45 + 4 * k
        adopt(world, path(f"L5_PatrolPath{k + 1}", [[x, 0, 28], [x, 0, 20]]))
        placed_soldier(w, f"L5_World/L5_Patrol{k + 1}", OLIVE, walker=dict(
            speed=1.2, pathsGiven=f"@L5_World/L5_PatrolPath{k + 1}", frontoffSets=[0, 1, 0]),
            collector="L5_World/L5_PatrolAlert")
    add(w.find("L5_World/L5_PatrolAlert"), comp(
        "Activedeer1", Isactivemanger=True,
        deers=[f"@L5_World/L5_Patrol{k + 1}" for k in range(4)]))


def deer(w):
    # Level 5: two deer, each the other's ForL7; ragdolls, no kit AI (never counted).
    static = w.find("L5_Static")
    routes = {"L5_DeerA": [[70, 0, -30], [60, 0, -20]], "L5_DeerB": [[52, 0, -34], [62, 0, -22]]}
    for name, other in (("L5_DeerA", "L5_DeerB"), ("L5_DeerB", "L5_DeerA")):
        adopt(static, path(f"{name}Path", routes[name]))
        d = w.find(f"L5_Static/{name}")
        base = f"L5_Static/{name}/Model"
        add(d, box([0.6, 1.3, 1.6], center=[0, 0.9, 0]),
            comp("Selvari_CharacterHealth", Health=40, MaxHealth=40,
                 ForL7=ref(f"L5_Static/{other}"), Deerparts=ref(base)),
            comp("Activedeer1"),
            comp("CharterScript", speed=1, pathsGiven=ref(f"L5_Static/{name}Path"),
                 frontoffSets=[0, 1, 0]))

        def part(pname, position, size, shape):
            # Limp until the ragdoll wakes: kinematic, collider off (Ragggdolll sets the same).
            collider = (comp("SphereCollider", radius=0.5, isTrigger=True, enabled=False)
                        if shape == "sphere" else
                        comp("BoxCollider", size=[1, 1, 1], isTrigger=True, enabled=False))
            return obj(pname, position=position, scale=size,
                        components=mesh(shape, BROWN) + [
                            comp("Rigidbody", isKinematic=True, mass=10), collider])

        adopt(d, obj("Model", components=[
            comp("Animator", defaultState="walk", states=[
                {"name": s, "loop": True, "keys": []} for s in ("walk", "runnnning")]),
            comp("Ragggdolll", deers=[ref(base + "/Body"), ref(base + "/Head")])],
            children=[part("Body", [0, 0.9, 0], [0.5, 0.6, 1.3], "box"),
                      part("Head", [0, 1.35, 0.75], [0.35, 0.35, 0.35], "sphere")]))


def officers_and_helicopter(w):
    # Level 7: three officers run to the helicopter (about 25 s); the pick-up
    # trigger is switched on by their objective; the helicopter then climbs along its
    # path through the failure zone.
    world = w.find("L7_World")
    pad = [60, 0, 45]  # L7_Static shares L7_World's origin
    for k in range(3):
        adopt(world, path(f"L7_OfficerPath{k + 1}", [pad]))
        placed_soldier(w, f"L7_World/L7_Officer{k + 1}", KHAKI, walker=dict(
            speed=0.9, pathsGiven=f"@L7_World/L7_OfficerPath{k + 1}", frontoffSets=[0, 1, 0]))
    static = w.find("L7_Static")
    adopt(static, path("L7_HeliPath", [[60, 15, 70], [60, 40, 120], [60, 60, 180]]))
    heli = w.find("L7_Static/L7_Helicopter")
    add(heli, comp("CharterScript", enabled=False, speed=2, pathsGiven="@L7_Static/L7_HeliPath",
                   frontoffSets=[0, 1, 0]))
    adopt(heli, look("box", [3, 2.5, 8], OLIVE, name="Fuselage"),
          look("box", [12, 0.1, 0.5], DARK, at=[0, 2.8, 0], name="Rotor"),
          look("box", [0.5, 0.8, 4], OLIVE, at=[0, 1.8, -5.5], name="Tail"))
    add(w.find("L7_Static/L7_Helicopter/Onheliii"), box([6, 3, 6], trigger=True), kinematic(),
        comp("Activedeer1", heli="@L7_Static/L7_Helicopter"))
    add(w.find("L7_Static/GameFailedd"), box([20, 20, 20], center=[0, 0, 0], trigger=True),
        comp("Activedeer1"))


def traffic(w):
    # Level 6: three cars queue at the gate (its name stops path followers within 6 u
    # ahead) until their objective switches the gate off. Each looks ahead from the
    # head of the queue, so the queue keeps its gaps.
    world = w.find("L6_World")
    adopt(world, path("L6_TrafficPath", [[30, 0, -60], [30, 0, 60]]))
    gate = w.find("L6_World/pasted__polySurface1")
    gate["layer"] = TRAFFIC_LAYER
    add(gate, box([14, 3, 1]))
    adopt(gate, look("box", [14, 3, 1], [0.8, 0.2, 0.2, 1]))
    for k in range(3):
        car = w.find(f"L6_World/L6_Traffic{k + 1}")
        car["layer"] = TRAFFIC_LAYER
        car["rotation"] = [0, 180, 0]  # heading for the gate
        add(car, box([2, 1.5, 4]), comp(
            "CharterScript", speed=6, pathsGiven="@L6_World/L6_TrafficPath",
            frontoffSets=[0, 0.8, -6.0 * k]))
        adopt(car, *car_look([[0.2, 0.3, 0.7, 1], WHITE, [0.2, 0.6, 0.3, 1]][k]))
    civilian = w.find("L6_World/L6_CivilianCar")
    civilian["layer"] = TRAFFIC_LAYER
    add(civilian, box([2, 1.5, 4]), kinematic())
    adopt(civilian, *car_look(RED))
    # The ambush rocket: from 60 u away at 25 u/s, through the car into the ground
    # beyond it (past the wreck checkpoint's edge, so its ray meets the car first).
    rocket = w.find("L6_World/L6_Rocket")
    start, car_at = rocket["position"], civilian["position"]
    aim = [car_at[0] + 0.8 - start[0], car_at[1] - start[1], car_at[2] - 8 - start[2]]
    rocket["rotation"] = facing(aim)
    add(rocket, *rocket_components(AMBUSH_SPEED))
    adopt(rocket, look("box", [0.25, 0.25, 1.2], STEEL, at=[0, 0, 0]))


def car_look(color):
    return [look("box", [2, 1, 4], color, at=[0, 0.6, 0], name="Body"),
            look("box", [1.8, 0.6, 2], [0.2, 0.25, 0.3, 1], at=[0, 1.4, -0.3], name="Cabin")]


def freed_prisoners(w):
    # Level 2: the freed prisoners pace small loops in the yard.
    world = w.find("L2_World")
    for k in range(3):
        name = f"L2_Freed{k + 1}"
        at = w.find(f"L2_World/{name}")["position"]
        adopt(world, path(f"{name}Path", [[at[0] + 2, 0, at[2]], [at[0] + 2, 0, at[2] + 2],
                                          [at[0], 0, at[2] + 2], at]))
        add(w.find(f"L2_World/{name}"), comp("CharterScript", speed=0.8,
                                              pathsGiven=f"@L2_World/{name}Path"))


# ---------------------------------------------------------------- vehicles


VEHICLES = {
    # name: (level part, size, colour, gunner shell or None)
    "L1_Tank": ("L1_World", [3.4, 2, 6], OLIVE, None),
    "L9_Tank": ("L9_World", [3.4, 2, 6], DARK, "Shell"),
    "L3_Turret": ("L3_World", [2, 2, 2], STEEL, "LightShell"),
    "L4_Turret1": ("L4_World", [2, 2, 2], STEEL, "LightShell"),
    "L4_Turret2": ("L4_World", [2, 2, 2], STEEL, "LightShell"),
    "L8_Watchtower": ("L8_World", [3, 6, 3], BROWN, "LightShell"),
    "L9_Turret": ("L9_World", [2, 2, 2], STEEL, "LightShell"),
    "L6_Technical": ("L6_World", [2, 1.8, 4.5], KHAKI, None),
    "L6_APC": ("L6_World", [3, 2.4, 6], OLIVE, None),
}


def vehicles(w):
    for name, (part, size, color, shell) in VEHICLES.items():
        at = f"{part}/{name}"
        v = w.find(at)
        v["layer"] = ARMOUR_LAYER
        add(v, box(size), comp("DamageManager", heath_bar=ref(at + "/HealthBar")))
        adopt(v, look("box", size, color, name="Hull"), health_bar(size[0], size[1] + 0.8))
        if shell is None:
            continue
        gun_height = size[1] + 0.3
        adopt(v, obj("Turret", position=[0, gun_height, 0], children=[
            obj("Muzzle", position=[0, 0, 2.2]),
            look("box", [1.2, 0.6, 1.2], color, at=[0, 0, 0], name="Head"),
            look("box", [0.2, 0.2, 2.0], DARK, at=[0, 0, 1.2], name="Cannon")]))
        add(v, comp("Gunner", turret=ref(at + "/Turret"), muzzle=ref(at + "/Turret/Muzzle"),
                    projectile="@template:" + shell, range=GUNNER_RANGE,
                    fireInterval=SHELLS[shell]["interval"]))


# ---------------------------------------------------------------- shootables and hubs

MISSION_OBJECTS = ["L1_World/L1_FuelBarrel", "L2_World/L2_CellLock", "L5_World/L5_Generator",
                   "L7_World/L7_FuelBowser", "L8_World/L8_Charge", "L9_World/L9_GateCharge"]
EXPLOSIVES = ["L3_World/L3_Barrel", "L8_World/L8_Barrel1", "L9_World/L9_Barrel"]

# Per level index: what goes up with the level's mission object (None: unused).
MISSION_TARGETS = [None, "L1_World/L1_Tank", "L2_World/L2_CellDoor", None, None,
                   "L5_World/L5_RadarDish", None, "L7_Static/L7_Helicopter",
                   "L8_World/L8_FuelTanks", "L9_World/L9_FortressGate"]
# Explosive -> what it takes down; a barrel may be listed more than once.
EXPLOSIVE_LINKS = [("L3_World/L3_Barrel", "L3_World/L3_Turret"),
                   ("L8_World/L8_Barrel1", "L8_World/L8_Watchtower"),
                   ("L8_World/L8_Barrel1", "L8_World/L8_Searchlight"),
                   ("L9_World/L9_Barrel", "L9_World/L9_Turret")]


# What each shootable looks like: its model, scale and place on the object (the cell's lock
# hangs on the door just behind it).
SHOOTABLE_LOOKS = {
    "L1_FuelBarrel": dict(model="fuel_barrel.glb", scale=1.3),
    "L2_CellLock": dict(model="lock.glb", scale=2.5, at=(0, 0.45, 0.85)),
    "L5_Generator": dict(model="crate.glb", scale=1.2),
    "L7_FuelBowser": dict(model="fuel_tank.glb", scale=0.45, yaw=90),
    "L8_Charge": dict(model="charge.glb", scale=2.5),
    "L9_GateCharge": dict(model="charge.glb", scale=2.5),
}


def shootables(w):
    for at in MISSION_OBJECTS + EXPLOSIVES:
        o = w.find(at)
        size = [1, 1.2, 1] if at in EXPLOSIVES or "Barrel" in at else [1.2, 1, 1.2]
        add(o, box(size), comp("Selvari_CharacterHealth", Health=SHOOTABLE_HEALTH,
                               MaxHealth=SHOOTABLE_HEALTH))
        if at in EXPLOSIVES:
            adopt(o, model_look("explosive_barrel.glb", scale=1.3, color=RED))
        else:
            adopt(o, model_look(color=YELLOW, **SHOOTABLE_LOOKS[at.split("/")[1]]))


def hubs(w):
    for at in MISSION_TARGETS + [a for link in EXPLOSIVE_LINKS for a in link]:
        if at is not None:
            w.find(at)  # a missing object is an error here, not an empty entry in the scene
    checker = dict(
        bulletCarExplosion="@template:ExplosionFX", dummyCar="@template:CarWreck",
        bulletImpactFX="@template:HitFX",
        Mission_OBJ=[ref(t) if t else None for t in MISSION_TARGETS],
        Explosives=[ref(e) for e, _ in EXPLOSIVE_LINKS],
        Assosiated_Obj=[ref(a) for _, a in EXPLOSIVE_LINKS],
        expsound="expsound")
    # Two hubs configured alike: one tag each ("controls" for vehicles, "control" for
    # shootables).
    for hub in ("HubVehicles", "HubShootables"):
        add(w.find(hub), comp("Drulani_RocketColisionChecker", **checker))


# ---------------------------------------------------------------- checkpoint chains


def chains(w):
    for chain in ("L1_World/L1_Chain", "L8_World/L8_Chain"):
        # The controller visits the chain's checkpoints in scene order.
        points = [f"{chain}/{c['name']}" for c in w.find(chain).get("children", [])
                  if "_Checkpoint" in c["name"]]
        if not points:
            raise ValueError(f"level_world: \"{chain}\" has no checkpoints")
        add(w.find(chain), comp("CheckpointController", CheckpointsList=[ref(p) for p in points],
                                Arrow="@PlayerSoldier/NavArrow"))
        for p in points:
            add(w.find(p), box([2, 2, 2], trigger=True), comp("Checkpoint"))
            adopt(w.find(p), look("box", [2, 0.1, 2], CYAN), checkpoint_flag())


def checkpoint_flag():
    # At the pad's corner: the pad shows where to stand, the flag where it is from afar.
    return model_look("checkpoint_flag.glb", at=(-1, 0, 1), color=RED, name="Flag")


# ---------------------------------------------------------------- looks of the rest

PEOPLE = ("Medic", "Scout", "Prisoner", "Freed", "Signalman", "Pilot", "Officer", "Driver",
          "General")
# The mission pieces: models, each with its looks' place on the object.
PROP_LOOKS = {
    # The door stands in the compound's front fence, the lock hanging on it.
    "L2_CellDoor": [dict(model="cell_door.glb", scale=1.2, at=(0, 0, -1), color=STEEL)],
    # The dish turns with its object; its base stands still in the level's layout.
    "L5_RadarDish": [dict(model="radar_dish.glb", parts=["Dish"], color=WHITE)],
    "L6_WreckProp": [dict(model="car.glb", color=DARK,
                          swaps=["Car_Paint=Burnt_Metal", "Glass=Burnt_Metal"])],
    "L8_ChargePack": [dict(model="charge.glb", scale=2.5, color=RED)],
    # The tank farm: two tanks side by side go up together.
    "L8_FuelTanks": [dict(model="fuel_tank.glb", yaw=90, at=(0, 0, -3.8), color=WHITE),
                     dict(model="fuel_tank.glb", yaw=90, at=(0, 0, 3.8), color=WHITE,
                          name="Look2")],
    "L8_Searchlight": [dict(model="searchlight.glb", scale=1.5, color=STEEL)],
    "L9_FortressGate": [dict(model="fortress_gate.glb", yaw=90, color=STONE)],
}


def has_look(o):
    return any(c.get("name") in ("Look", "Model", "Hull", "Fuselage", "Body")
               for c in o.get("children", [])) or any(
        c["type"] == "MeshFilter" for c in o.get("components", []))


def dress_props(w, i):
    world = w.find(f"L{i}_World")
    for o in world.get("children", []):
        name = o["name"]
        if has_look(o) or name.endswith(("_Points", "_Spawns")) or "Path" in name:
            continue
        if name in ("GameFailedd", "L6_Rocket", "L5_PatrolAlert") or name.endswith("_Chain"):
            continue
        if "_CP_" in name:
            adopt(o, look("box", [2, 0.1, 2], GREEN), checkpoint_flag())
        elif name in PROP_LOOKS:
            adopt(o, *[model_look(**k) for k in PROP_LOOKS[name]])
        elif any(p in name for p in PEOPLE):
            adopt(o, look("capsule", [0.7, 0.85, 0.7], CIVIL))
        else:
            adopt(o, look("box", [1.5, 1.5, 1.5], STONE))
    # The ground: drawn, and solid for what falls (ragdolls, wreck pieces) and for
    # rockets and shells to end in. Characters move kinematically and need none.
    adopt(world, obj(f"L{i}_Ground", position=[30, 0, 30], scale=[30, 1, 30], components=[
        comp("BoxCollider", size=[10, 1, 10], center=[0, -0.5, 0])] + mesh("plane", GROUND[i])))


def add_layout(w, i):
    # The level's places and cover, on the floor the terrain will make for its play.
    world, static = w.find(f"L{i}_World"), w.find(f"L{i}_Static")
    adopt(world, level_layout.lay_out(w, i, level_layout.floor_of(world, static)))


def add_terrain(w, i):
    world = w.find(f"L{i}_World")
    terrain.hide_flat_ground(w.find(f"L{i}_World/L{i}_Ground"))
    adopt(world, terrain.level_terrain(world, w.find(f"L{i}_Static"), i))


def freight_train(train):
    # Level 3's train across the crossing on the yard's track (along z), engine first; the
    # whole train goes when play starts.
    rust = [0.4, 0.2, 0.15, 1]
    adopt(train, model_look("train_engine.glb", at=(0, 0, 13.5), color=rust, name="Engine"),
          model_look("train_wagon.glb", at=(0, 0, 1), color=rust, name="Wagon1"),
          model_look("train_wagon.glb", at=(0, 0, -11), color=rust, name="Wagon2"))


def dress(scene):
    """Adds the world content to the gameplay scene built by gen_scenes."""
    w = World(scene)
    effect_templates(w)
    soldier_templates(w)
    player(w)
    shootables(w)
    hubs(w)
    vehicles(w)
    sentry(w)
    patrol(w)
    deer(w)
    officers_and_helicopter(w)
    traffic(w)
    freed_prisoners(w)
    chains(w)
    for i in range(10):
        dress_props(w, i)
        add_layout(w, i)
        add_terrain(w, i)
    freight_train(w.find("FreightTrain"))
    return scene
