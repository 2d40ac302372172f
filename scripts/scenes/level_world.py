"""The world content of the ten levels: what each named object of the generated
gameplay scene is made of beyond its place (bodies, health, vehicles, walkers,
hub lists, effects, looks). Applied to the built scene by name."""
import math

import level_layout
import terrain
from figures import (DEER, ENEMY_UNIFORM, LAUNCHER, RIFLE, RIGHT_SHOULDER, SNIPER, SOLDIER,
                     TURRETS, animation, figure, in_chosen_skin, in_hand, model_look, person_of,
                     turret_look)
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


def prop_look(model, scale=1.0, at=(0, 0, 0), yaw=0, color=STONE, swaps=None, parts=None,
              name="Look"):
    """A prop's drawn child wearing a model (origin on the ground, metres), at the parent's
    origin unless placed; a unit box stands in where the model does not load."""
    return model_look(model, color, name=name, at=list(at), swaps=swaps or (),
                      parts=parts or (), yaw=yaw, scale=scale)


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


def soldier_model(color, model=SOLDIER, swaps=(ENEMY_UNIFORM,)):
    # An enemy by default: the soldier model in the enemy's uniform, at the feet.
    return figure(model, color, swaps=swaps)


def walker_model(color, states=("Rifle Walk", "runnnning"), model=SOLDIER, swaps=(ENEMY_UNIFORM,)):
    # The walking model: its own animator carries the states the walker behaviours play.
    return add(soldier_model(color, model, swaps), comp("Animator", states=[
        {"name": s, "loop": True, "keys": []} for s in states]))


def held_rifle(holder, model=RIFLE):
    # An enemy's rifle: his gun fires from his body; this is the one drawn in his hand.
    return in_hand(look("box", [0.1, 0.15, 0.8], DARK, at=[0.25, 1.3, 0.4], name="HeldRifle"),
                   model, holder)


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
    # each with its own collider (they land on the ground). Each piece is a burnt part of the
    # car model, drawn where the car has it: every piece starts on the car's origin, its
    # collider round its part.
    def piece(name, part, center, size, color):
        return obj(name, position=[0, 0, 0], layer=TRAFFIC_LAYER, components=[
            comp("MeshFilter", mesh="box", model="car.glb", parts=[part],
                 materialSwaps=WRECK_SWAPS),
            comp("MeshRenderer", materials=[{"color": color}]),
            comp("BoxCollider", size=size, center=center)])

    wreck = piece("CarWreck", "Body", [0, 0.4, 0], [1, 0.8, 0.8], DARK)  # the shell
    wreck["children"] = [
        piece("WreckPiece", "Hood", [0, 0.9, 1.5], [1.64, 0.1, 1.04], RED),
        piece("WreckPiece", "Door_R", [-0.905, 0.65, 0.17], [0.06, 0.4, 1.26], RED),
        piece("WreckPiece", "Wheel_FL", [0.775, 0.33, 1.495], [0.22, 0.66, 0.62], DARK),
        piece("WreckPiece", "Wheel_RR", [-0.775, 0.33, -1.495], [0.22, 0.66, 0.62], DARK),
        piece("WreckPiece", "Trunk", [0, 0.9, -0.68], [1.6, 0.06, 0.76], RED),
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
    # The far-standing riflemen carry the long rifle; the heavies a darker face.
    for tid, color, weapon, swaps in (
            ("T_Rifle", OLIVE, RIFLE, (ENEMY_UNIFORM,)),
            ("T_RifleFar", KHAKI, SNIPER, (ENEMY_UNIFORM,)),
            ("T_Heavy", DARK, RIFLE, (ENEMY_UNIFORM, "Head_0=Head_2"))):
        t = w.template(tid)
        component_of(t, "HitEffect_Drulani")["Effect"] = "@template:HitFX"
        children = t["children"]
        k = next(k for k, c in enumerate(children) if c["name"] == "HealthBar")
        children[k] = character_bar(children[k]["position"][1])
        model = f"template:{tid}/Model"
        adopt(t, soldier_model(color, swaps=swaps), held_rifle(model, weapon))
        add(t, animation(model))


# ---------------------------------------------------------------- the player


def player(w):
    p = w.find("PlayerSoldier")
    model = "PlayerSoldier/Model"
    adopt(p, in_chosen_skin(figure(SOLDIER, BLUE), model))
    add(p, animation(model))
    rifle = w.find("PlayerSoldier/Rifle")
    component_of(rifle, "Gun")["layerMask"] = RIFLE_MASK
    adopt(rifle, in_hand(look("box", [0.1, 0.15, 0.8], DARK, at=[0.25, 1.3, 0.4]), RIFLE, model))
    component_of(w.find("PlayerSoldier/Sniper"), "Gun")["layerMask"] = RIFLE_MASK
    # The model the scope hides: the sniper rifle, its scope on top.
    adopt(w.find("PlayerSoldier/Sniper/Model"),
          in_hand(look("box", [0.08, 0.12, 1.3], DARK, at=[0.25, 1.3, 0.55]), SNIPER, model))
    rpg = w.find("PlayerSoldier/RPG")
    add(rpg, comp("RocketLauncher", rocket="@template:Rocket", muzzle="@PlayerSoldier/RPG/Muzzle",
                  fireInterval=1.5))
    adopt(rpg, obj("Muzzle", position=[0.25, 1.5, 1.0]),
          in_hand(look("box", [0.18, 0.18, 1.1], OLIVE, at=[0.25, 1.5, 0.3]), LAUNCHER, model))
    add(w.find("PlayerSoldier/NavArrow"),
        comp("LookAtTargetController", smooth=True, damping=6))
    adopt(w.find("PlayerSoldier/NavArrow"), look("box", [0.15, 0.15, 0.7], YELLOW, at=[0, 0, 0.3]))
    # A carried person lies folded over the right shoulder (the "carried" clip has its hips
    # at the model's origin); the charge sits there too.
    for name in CARRY_PROPS:
        prop = w.find(f"PlayerSoldier/Carry_{name}")
        on_shoulder = [round(a - b, 3) for a, b in zip(RIGHT_SHOULDER, prop["position"])]
        if name == "Charge":
            adopt(prop, model_look("charge.glb", RED, name="Look", at=on_shoulder))
            continue
        person, swaps = person_of(name)
        adopt(prop, figure(person, CIVIL, swaps=swaps, clip="carried", name="Look",
                           at=on_shoulder))


# ---------------------------------------------------------------- placed soldiers


def placed_soldier(w, path, color, walker=None, collector=None, model=SOLDIER,
                   swaps=(ENEMY_UNIFORM,)):
    """A placed enemy like the templates: layer, body, health with its bar, gun, hit
    effect, a walking model whose clips follow him; `walker` adds Activedeer1 +
    CharterScript fields."""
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
    adopt(s, character_bar(2.1), walker_model(color, model=model, swaps=swaps),
          held_rifle(path + "/Model"))
    add(s, animation(path + "/Model", walker=path + "/Model"))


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
    kinds = {"L5_DeerA": "deer_buck.glb", "L5_DeerB": "deer_doe.glb"}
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
            # Not drawn: the deer's model is its look, and lies down by its own clip.
            collider = (comp("SphereCollider", radius=0.5, isTrigger=True, enabled=False)
                        if shape == "sphere" else
                        comp("BoxCollider", size=[1, 1, 1], isTrigger=True, enabled=False))
            drawn = mesh(shape, BROWN)
            drawn[1]["enabled"] = False
            return obj(pname, position=position, scale=size,
                        components=drawn + [
                            comp("Rigidbody", isKinematic=True, mass=10), collider])

        adopt(d, obj("Model", components=[
            comp("Animator", defaultState="walk", states=[
                {"name": s, "loop": True, "keys": []} for s in ("walk", "runnnning")]),
            comp("Ragggdolll", deers=[ref(base + "/Body"), ref(base + "/Head")])],
            children=[part("Body", [0, 0.9, 0], [0.5, 0.6, 1.3], "box"),
                      part("Head", [0, 1.35, 0.75], [0.35, 0.35, 0.35], "sphere")]),
            figure(kinds[name], BROWN, clip="walk", name="Figure"))
        add(d, animation(f"L5_Static/{name}/Figure", walker=base, **DEER))


def officers_and_helicopter(w):
    # Level 7: three officers run to the helicopter (about 25 s); the pick-up
    # trigger is switched on by their objective; the helicopter then climbs along its
    # path through the failure zone.
    world = w.find("L7_World")
    pad = [60, 0, 45]  # L7_Static shares L7_World's origin
    for k in range(3):
        adopt(world, path(f"L7_OfficerPath{k + 1}", [pad]))
        placed_soldier(w, f"L7_World/L7_Officer{k + 1}", KHAKI, walker=dict(
            speed=0.9, pathsGiven=f"@L7_World/L7_OfficerPath{k + 1}", frontoffSets=[0, 1, 0]),
            model="officer.glb", swaps=())
    static = w.find("L7_Static")
    adopt(static, path("L7_HeliPath", [[60, 15, 70], [60, 40, 120], [60, 60, 180]]))
    heli = w.find("L7_Static/L7_Helicopter")
    add(heli, comp("CharterScript", enabled=False, speed=2, pathsGiven="@L7_Static/L7_HeliPath",
                   frontoffSets=[0, 1, 0]))
    adopt(heli, helicopter_look())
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
    # Two booms meeting in the middle of the road, hinged at posts on either side.
    gate_color = [0.8, 0.2, 0.2, 1]
    left = model_look("road_gate.glb", gate_color, name="Look", at=[-3.6, 0, 0])
    right = model_look("road_gate.glb", gate_color, name="LookRight", at=[3.6, 0, 0])
    right["rotation"] = [0, 180, 0]
    adopt(gate, left, right)
    for k in range(3):
        car = w.find(f"L6_World/L6_Traffic{k + 1}")
        car["layer"] = TRAFFIC_LAYER
        car["rotation"] = [0, 180, 0]  # heading for the gate
        add(car, box([2, 1.5, 4]), comp(
            "CharterScript", speed=6, pathsGiven="@L6_World/L6_TrafficPath",
            frontoffSets=[0, 0.8, -6.0 * k]))
        adopt(car, *car_look([[0.2, 0.3, 0.7, 1], WHITE, RED][k],
                             ["Car_Paint_Blue", "Car_Paint_White", None][k]))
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


# What burns of a car: its paint and its glass.
WRECK_SWAPS = ["Car_Paint=Burnt_Metal", "Glass=Burnt_Metal"]


def car_look(color, paint=None):
    # The car model is painted red; the others are swaps of its paint.
    swaps = [f"Car_Paint={paint}"] if paint else []
    return [model_look("car.glb", color, name="Body", swaps=swaps)]


def helicopter_look():
    # Its rotors turn by the model's own clip.
    return model_look("helicopter.glb", OLIVE, name="Fuselage", clip="spin")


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


def wreck_prop(w):
    # Level 6's burnt-out car by the road: the car model in burnt metal.
    adopt(w.find("L6_World/L6_WreckProp"),
          model_look("car.glb", DARK, name="Look", swaps=WRECK_SWAPS))


# The vehicles waiting at the checkpoints the carried are brought to: beside the marker,
# there from the level's start to its end (the marker comes and goes with its objective),
# drawn only (the checkpoint's own body is what the player walks into).
WAITING_VEHICLES = {
    "L0_World/L0_CP_Jeep": ("jeep.glb", [3.5, 0, 0]),
    "L1_World/L1_CP_Truck": ("truck.glb", [4, 0, 0]),
    "L2_World/L2_CP_Truck": ("truck.glb", [4, 0, 0]),
    "L9_World/L9_CP_APC": ("apc.glb", [4.5, 0, 0]),
    "L4_World/L4_CP_Helicopter": ("helicopter.glb", [0, 0, 8]),
}


def waiting_vehicles(w):
    for at, (model, beside) in WAITING_VEHICLES.items():
        part, name = at.split("/")
        marker = w.find(at)["position"]
        clip = "spin" if model == "helicopter.glb" else None
        waiting = name.replace("_CP_", "_") + "Waiting"  # not a checkpoint's name
        adopt(w.find(part), model_look(model, OLIVE, name=waiting, clip=clip,
                                       at=[m + b for m, b in zip(marker, beside)]))


def people(w):
    # The people of the levels (runners, the carried, the delivered), each in his own model;
    # those that walk (the freed prisoners) step with their clips. Before the props: an
    # object with a look is left alone there.
    for i in range(10):
        world = w.find(f"L{i}_World")
        for o in world.get("children", []):
            name = o["name"]
            person = person_of(name)
            if person is None or has_look(o) or "_CP_" in name or "Path" in name:
                continue
            model, swaps = person
            adopt(o, figure(model, CIVIL, swaps=swaps, name="Look"))
            if any(c["type"] == "CharterScript" for c in o.get("components", [])):
                add(o, animation(f"L{i}_World/{name}/Look"))


# ---------------------------------------------------------------- vehicles


VEHICLES = {
    # name: (level part, size, colour, gunner shell or None, model)
    "L1_Tank": ("L1_World", [3.4, 2, 6], OLIVE, None, "tank.glb"),
    "L9_Tank": ("L9_World", [3.4, 2, 6], DARK, "Shell", "tank.glb"),
    "L3_Turret": ("L3_World", [2, 2, 2], STEEL, "LightShell", "gun_turret.glb"),
    "L4_Turret1": ("L4_World", [2, 2, 2], STEEL, "LightShell", "gun_turret.glb"),
    "L4_Turret2": ("L4_World", [2, 2, 2], STEEL, "LightShell", "gun_turret.glb"),
    "L8_Watchtower": ("L8_World", [3, 6, 3], BROWN, "LightShell", "watchtower.glb"),
    "L9_Turret": ("L9_World", [2, 2, 2], STEEL, "LightShell", "gun_turret.glb"),
    "L6_Technical": ("L6_World", [2, 1.8, 4.5], KHAKI, None, "jeep.glb"),
    "L6_APC": ("L6_World", [3, 2.4, 6], OLIVE, None, "apc.glb"),
}
# The height of the watchtower's platform, where its gun stands.
PLATFORM = 4.06


def vehicles(w):
    for name, (part, size, color, shell, model) in VEHICLES.items():
        at = f"{part}/{name}"
        v = w.find(at)
        v["layer"] = ARMOUR_LAYER
        add(v, box(size), comp("DamageManager", heath_bar=ref(at + "/HealthBar")))
        # A vehicle with a gunner draws the turning part on the turret it turns.
        hull = TURRETS[model]["hull"] if shell is not None and model in TURRETS else ()
        adopt(v, model_look(model, color, name="Hull", parts=hull),
              health_bar(size[0], size[1] + 0.8))
        if shell is None:
            continue
        # A tower's gun is an emplacement's turning part, set on its platform.
        gun_model = model if model in TURRETS else "gun_turret.glb"
        gun = TURRETS[gun_model]
        rise = PLATFORM if model == "watchtower.glb" else 0
        pivot = [gun["pivot"][0], gun["pivot"][1] + rise, gun["pivot"][2]]
        adopt(v, obj("Turret", position=pivot, children=[
            obj("Muzzle", position=gun["muzzle"]), turret_look(gun_model, color)]))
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
            adopt(o, prop_look("explosive_barrel.glb", scale=1.3, color=RED))
        else:
            adopt(o, prop_look(color=YELLOW, **SHOOTABLE_LOOKS[at.split("/")[1]]))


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
    return prop_look("checkpoint_flag.glb", at=(-1, 0, 1), color=RED, name="Flag")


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
            adopt(o, *[prop_look(**k) for k in PROP_LOOKS[name]])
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
    adopt(train, prop_look("train_engine.glb", at=(0, 0, 13.5), color=rust, name="Engine"),
          prop_look("train_wagon.glb", at=(0, 0, 1), color=rust, name="Wagon1"),
          prop_look("train_wagon.glb", at=(0, 0, -11), color=rust, name="Wagon2"))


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
    people(w)
    wreck_prop(w)
    waiting_vehicles(w)
    chains(w)
    for i in range(10):
        dress_props(w, i)
        add_layout(w, i)
        add_terrain(w, i)
    freight_train(w.find("FreightTrain"))
    return scene
