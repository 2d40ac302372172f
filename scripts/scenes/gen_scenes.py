#!/usr/bin/env python3
"""Writes data/scenes/Game_Play.json (ten levels) and the 15-level test fixture.

The scene is large and regular; it is generated so every level follows the same
wiring. Run: python3 gen_scenes.py [CHECKOUT] (default: this checkout)
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import effects  # noqa: E402
import feedback  # noqa: E402
import hud  # noqa: E402
import sounds  # noqa: E402
import level_world  # noqa: E402
import options_screen  # noqa: E402
from scene_blocks import (CARRY_PROPS, ENEMY_GUN, ENEMY_LAYER, body_capsule,  # noqa: E402,F401
                          comp, fmt, obj, world_bar)

# ---------------------------------------------------------------- building blocks


def rect(x, y, w, h):
    return {"center": [x, y, 0], "size": [w, h, 0]}


def text(value, x=640, y=360, w=400, h=40, size=24):
    return comp("Text", text=value, fontSize=size, rect=rect(x, y, w, h))


def platform_text(value_android, value_desktop, x=640, y=360, w=400, h=40, size=24,
                  value_gamepad=""):
    """A text that shows the desktop value and a PlatformText that picks the platform's, or
    the game controller's while one was used last."""
    return [text(value_desktop, x, y, w, h, size),
            comp("PlatformText", android=value_android, desktop=value_desktop,
                 gamepad=value_gamepad)]


def image(x=640, y=360, w=1280, h=720, color=None, sprite=None):
    c = comp("Image", rect=rect(x, y, w, h))
    if color is not None:
        c["color"] = color
    if sprite is not None:
        c["sprite"] = sprite
    return c


CONTROLLER = "@HUD:Kq27_Game_Controller"
# The how-to-play panel names the controls of the platform it shows on.
HOW_TO_PLAY_TOUCH = "Move with the left stick, aim and fire with the right."
HOW_TO_PLAY_DESKTOP = ("Move with W A S D, aim with the mouse, fire with the left button. "
                       "Right button or Z scopes, 1-3 pick a weapon, Escape pauses.")
HOW_TO_PLAY_GAMEPAD = ("Move with the left stick, aim with the right stick, fire with the right "
                       "trigger. The left trigger scopes, the shoulders change weapon, "
                       "Start pauses.")


def button(path, calls, x=640, y=360, hide=False, label=None, show=()):
    """A control at `path` calling the controller's handlers in order; `hide`
    makes a one-shot control switch itself off after them; `show` lists objects it
    switches on after them."""
    bindings = [{"target": CONTROLLER, "method": m} for m in calls]
    bindings += [{"target": "@" + p, "method": "SetActive", "arg": True} for p in show]
    if hide:
        bindings.append({"target": "@" + path, "method": "SetActive", "arg": False})
    comps = [comp("Button", onClick=bindings, rect=rect(x, y, 220, 56))]
    if label:
        comps.append(text(label, x, y, 220, 56))
    return comps


def soldier_template(tid, max_stand, health=80):
    return obj(tid, id=tid, tag="Enemy", layer=ENEMY_LAYER, components=[
        comp("CharacterMotor", moveSpeed=3.0),
        comp("AIController", maxStandDistance=max_stand),
        body_capsule(),
        comp("Selvari_CharacterHealth", Health=health, MaxHealth=health,
             bar=f"@template:{tid}/HealthBar"),
        comp("Gun", **ENEMY_GUN),
        comp("HitEffect_Drulani"),
    ], children=[obj("HealthBar", position=[0, 2.1, 0], components=[world_bar()])])


def placed_soldier(name, position):
    # A placed character of the level, off until its objective: AI off until its walker
    # behaviour (Activedeer1, CharterScript) wakes it in the combat work.
    return obj(name, tag="Enemy", active=False, position=position, components=[
        comp("CharacterMotor", moveSpeed=3.0),
        comp("AIController", enabled=False),
    ])


# ---------------------------------------------------------------- level content

# The last-shot camera rig rides on the muzzle both guns fire from, on the soldier himself:
# under a weapon it would stay dark whenever the other gun fired the last shot.
MUZZLE = "@PlayerSoldier/Muzzle"
RIG = MUZZLE + "/BulletCamRig"
SCOPE = "@PlayerSoldier/Sniper:Kq27_Gun_ZoomIn"

CAM_RESTORE = {
    "enable": ["@PlayerCamRig", "@HUD/AimImage", "@TimeReset"],
    "disable": [RIG],
}


def patrol_from(post, index):
    """Every other guard of a level's first fight walks a beat from his post towards where
    the player comes in (the level's origin), so a player who hangs back is found: out
    and a little aside, then to `PATROL_NEAR` metres off the entry, and back."""
    if index % 2:
        return None
    x, z = post[0], post[2]
    d = math.hypot(x, z)
    if d <= PATROL_NEAR:
        return None
    ux, uz = -x / d, -z / d
    side = 4.0 if index % 4 == 0 else -4.0
    half = (d - PATROL_NEAR) / 2
    points = [[round(ux * half - uz * side, 2), 0, round(uz * half + ux * side, 2)],
              [round(ux * (d - PATROL_NEAR), 2), 0, round(uz * (d - PATROL_NEAR), 2)]]
    return [comp("PatrolRoute", points=points, wait=4)]


PATROL_NEAR = 14


class T:
    """Spawned copies of a template at markers."""

    def __init__(self, template, count, disable=True, keep=()):
        self.template = template
        self.count = count
        self.disable = disable
        self.keep = set(keep)  # indices (within this group) with DisableOnNext false


class P:
    """A placed object of its objective, off until the objective starts."""

    def __init__(self, name, disable=True, tag=None, components=None, children=None,
                 where=None):
        self.name = name
        self.disable = disable
        self.tag = tag
        self.components = components
        self.children = children
        self.where = where  # local position


class PS:
    """A placed soldier of a Kill objective."""

    def __init__(self, name, where, disable=True):
        self.name = name
        self.where = where
        self.disable = disable


class Obj:
    def __init__(self, kind, entries=(), sp=False, restore=False, carry=None, drop=None,
                 enable=(), disable=(), drop_only=False, spawn_at=None):
        self.kind = kind
        # Where its spawned soldiers stand (level frame), when not the grid beside its point.
        self.spawn_at = spawn_at
        self.entries = list(entries)
        self.sp = sp
        self.restore = restore
        self.carry = carry
        self.drop = drop
        self.drop_only = drop_only  # the dropped prop has no delivered copy
        self.enable = list(enable)
        self.disable = list(disable)


class Lvl:
    def __init__(self, name, premise, intro, intro_delay, objectives, dont_rotate=False,
                 world=(), static=(), yaw=0):
        self.name = name
        self.premise = premise
        self.intro = intro
        self.intro_delay = intro_delay
        self.objectives = objectives
        self.dont_rotate = dont_rotate
        self.world = list(world)  # extra plain objects under L{i}_World
        self.static = list(static)  # objects under L{i}_Static
        self.yaw = yaw


def is_checkpoint(name):
    return "_CP" in name


def checkpoint_components():
    # Solid, not a trigger: CheckPoint answers the contact of the player walking in.
    return [comp("BoxCollider", size=[2, 2, 2], center=[0, 1, 0]),
            comp("Rigidbody", isKinematic=True, useGravity=False),
            comp("CheckPoint")]


def checkpoints(prefix, n):
    # The Checkpoint behaviours (and CheckpointController, Arrow = NavArrow) come
    # with the combat work.
    return [obj(f"{prefix}_Checkpoint{k + 1}", position=[6 * k, 0, 3]) for k in range(n)]


def game_levels():
    L = []
    # 0 Border Outpost
    L.append(Lvl("Border Outpost",
                 "Clear the outpost and carry the captured medic to the jeep.",
                 [0], 0, [
                     Obj("Kill", [T("T_RifleFar", 4)], sp=True, enable=["@L0_Walk"]),
                     Obj("Secure", [T("T_Rifle", 2), P("L0_CP_Hut", where=[20, 0, 0])],
                         restore=True),
                     Obj("Rescue", [T("T_Rifle", 2), P("L0_CP_Jeep", where=[35, 0, -5])],
                         carry="Medic"),
                 ], world=[obj("L0_Medic", position=[20, 0, 2])], yaw=90))
    # 1 Tank Ambush
    L.append(Lvl("Tank Ambush",
                 "Clear the tank's escort, bring back a scout, blow the tank, free a prisoner.",
                 [2, 2, 2], 5, [
                     Obj("Kill", [T("T_Rifle", 4)], sp=True),
                     Obj("Secure", [P("L1_CP_Scout", where=[15, 0, 0])], restore=True),
                     Obj("Rescue", [P("L1_CP_Truck", where=[21, 0, 4])], carry="Scout"),
                     Obj("Secure", [T("T_Rifle", 2),
                                    P("L1_FuelBarrel", tag="MissionObj", where=[30, 0, 12])],
                         drop="Scout"),
                     Obj("Rescue", [P("L1_Chain", children=checkpoints("L1", 3),
                                      where=[31, 0, 13]),
                                    P("L1_CP_Final", where=[45, 0, 14])],
                         enable=["@PlayerSoldier/NavArrow"], carry="Prisoner"),
                 ], world=[obj("L1_Scout", position=[15, 0, 2]),
                           obj("Delivered_Scout", active=False, position=[25, 0, 6]),
                           obj("L1_Prisoner", position=[33, 0, 12]),
                           obj("L1_Tank", tag="tank", position=[32, 0, 20])], yaw=180))
    # 2 Prison Break
    L.append(Lvl("Prison Break",
                 "Storm the compound, blow the cell door, get the prisoners out.",
                 [2, 3, 2], 0, [
                     Obj("Kill", [T("T_Rifle", 3), T("T_Heavy", 2)], sp=True),
                     Obj("Secure", [P("L2_CellLock", tag="MissionObj", where=[18, 0, 0])],
                         restore=True),
                     Obj("Rescue", [P("L2_Freed1", disable=False, where=[20, 0, 4]),
                                    P("L2_Freed2", disable=False, where=[21, 0, 5]),
                                    P("L2_Freed3", disable=False, where=[22, 0, 6]),
                                    P("L2_CP_Truck", where=[40, 0, 0])],
                         carry="Prisoner"),
                     Obj("Secure", [], sp=True, drop="Prisoner"),
                 ], world=[obj("L2_CellDoor", position=[18, 0, 2]),
                           obj("L2_Prisoner", position=[19, 0, 3]),
                           obj("Delivered_Prisoner", active=False, position=[40, 0, 1])],
                 yaw=270))
    # 3 Rail Yard
    L.append(Lvl("Rail Yard",
                 "Cross the rail yard; stop the sentry before he raises the alarm.",
                 [3, 2], 6, [
                     Obj("Kill", [T("T_Rifle", 5)], sp=True),
                     Obj("Secure", [PS("ForL333", [30, 0, 20]),
                                    P("GameFailedd", where=[60, 0, 20]),
                                    P("L3_CP_SignalBox", where=[20, 0, 0])], restore=True),
                     Obj("Rescue", [P("L3_CP_Crossing", where=[40, 0, -10])],
                         carry="Signalman"),
                 ], world=[obj("L3_Signalman", position=[20, 0, 2]),
                           obj("L3_Barrel", tag="explosive", position=[25, 0, 8]),
                           obj("L3_Turret", tag="turret", position=[27, 0, 10])], yaw=45))
    # 4 Mountain Fortress
    L.append(Lvl("Mountain Fortress",
                 "Carry the pilot through the garrison, hold the pad, board the helicopter.",
                 [2, 2, 2, 2], 0, [
                     Obj("Secure", [T("T_Rifle", 13, keep=(2, 3, 4, 5, 8, 12)),
                                    P("L4_CP_Cell", where=[20, 0, 0])], sp=True),
                     Obj("Rescue", [T("T_Rifle", 17, keep=(15, 16)),
                                    P("L4_CP_Gate", where=[40, 0, 0])], carry="Pilot"),
                     Obj("Kill", [T("T_Rifle", 5)], sp=True, drop="Pilot"),
                     Obj("Secure", [P("L4_CP_Helicopter", where=[60, 0, 8])], restore=True),
                 ], world=[obj("L4_Pilot", position=[20, 0, 2]),
                           obj("Delivered_Pilot", active=False, position=[40, 0, 2]),
                           obj("L4_Turret1", tag="turret", position=[30, 0, 15]),
                           obj("L4_Turret2", tag="turret", position=[50, 0, -15])],
                 yaw=135))
    # 5 Radar Ridge
    L.append(Lvl("Radar Ridge",
                 "Pick off the patrol, destroy the radar generator, carry the officer out.",
                 [2.5, 2, 2], 0, [
                     Obj("Kill", [PS(f"L5_Patrol{k + 1}", [45 + 4 * k, 0, 20]) for k in range(4)],
                         sp=True),
                     Obj("Secure", [T("T_Rifle", 2),
                                    P("L5_Generator", tag="MissionObj", where=[25, 0, 5])],
                         restore=True),
                     Obj("Rescue", [P("L5_CP_Extraction", where=[40, 0, -10])], carry="Officer"),
                 ], world=[obj("L5_PatrolAlert", active=False, position=[50, 0, 20]),
                           obj("L5_RadarDish", position=[28, 0, 8],
                                components=[comp("rotation", speed=1)]),
                           obj("L5_Officer", position=[26, 0, 3])],
                 static=[obj("L5_DeerA", position=[60, 0, -20]),
                         obj("L5_DeerB", position=[62, 0, -22])], yaw=225))
    # 6 Highway
    L.append(Lvl("Highway",
                 "Take the highway checkpoint, then carry the wrecked car's driver out.",
                 [2, 2, 2], 0, [
                     Obj("Kill", [T("T_Rifle", 5)], sp=True),
                     Obj("Secure", [P("L6_CivilianCar", disable=False, tag="TrafficCar",
                                      where=[25, 0, 0]),
                                    P("L6_Rocket", where=[25, 5, 60]),
                                    P("L6_CP_Wreck", where=[24, 0, 2])],
                         restore=True, disable=["@L6_World/pasted__polySurface1"]),
                     Obj("Rescue", [P("L6_CP_Ambulance", where=[45, 0, -5])], carry="Driver",
                         enable=["@L6_World/L6_WreckProp"]),
                 ], world=[obj("pasted__polySurface1", position=[30, 0, 20]),
                           obj("L6_Traffic1", tag="TrafficCar", position=[30, 0, 26]),
                           obj("L6_Traffic2", tag="TrafficCar", position=[30, 0, 32]),
                           obj("L6_Traffic3", tag="TrafficCar", position=[30, 0, 38]),
                           obj("L6_WreckProp", active=False, position=[25, 0, 0]),
                           obj("L6_Driver", position=[24, 0, 1]),
                           obj("L6_Technical", tag="car1", position=[35, 0, 10]),
                           obj("L6_APC", tag="enemy", position=[40, 0, 12])], yaw=315))
    # 7 Canyon Airstrip
    L.append(Lvl("Canyon Airstrip",
                 "Recover the scout, stop the officers fleeing and destroy the helicopter.",
                 [2, 3, 2], 0, [
                     Obj("Secure", [T("T_Rifle", 3), P("L7_CP_Scout", where=[20, 0, 0])],
                         sp=True),
                     Obj("Rescue", [P("L7_CP_Cave", where=[10, 0, -20])], carry="Scout"),
                     Obj("Kill", [PS(f"L7_Officer{k + 1}", [40 + 3 * k, 0, 30])
                                  for k in range(3)] + [T("T_Rifle", 3)],
                         drop="Scout", enable=["@L7_Static/L7_Helicopter/Onheliii"]),
                     Obj("Secure", [P("L7_FuelBowser", tag="MissionObj", where=[55, 0, 40])],
                         restore=True),
                 ], world=[obj("L7_Scout", position=[20, 0, 2]),
                           obj("Delivered_Scout", active=False, position=[10, 0, -19])],
                 static=[obj("L7_Helicopter", position=[60, 0, 45], children=[
                     obj("Onheliii", active=False)]),
                     obj("GameFailedd", position=[60, 40, 120])],
                 dont_rotate=True, yaw=0))
    # 8 Fuel Depot
    L.append(Lvl("Fuel Depot",
                 "Night raid: clear the gate, run the route, plant and fire the charge.",
                 [2, 2], 0, [
                     Obj("Kill", [T("T_Rifle", 5), T("T_Heavy", 1)], sp=True),
                     Obj("Secure", [P("L8_Chain", children=checkpoints("L8", 4),
                                      where=[10, 0, 10]),
                                    P("L8_CP_PumpHouse", where=[30, 0, 10])],
                         restore=True, enable=["@PlayerSoldier/NavArrow"]),
                     Obj("Rescue", [P("L8_CP_TankFarm", where=[45, 0, 0])], carry="Charge",
                         disable=["@PlayerSoldier/NavArrow"]),
                     Obj("Secure", [P("L8_Charge", tag="MissionObj", where=[46, 0, 1])],
                         drop="Charge", drop_only=True),
                 ], world=[obj("L8_ChargePack", position=[30, 0, 11]),
                           obj("L8_FuelTanks", position=[50, 0, 0]),
                           obj("L8_Barrel1", tag="explosive", position=[15, 0, -5]),
                           obj("L8_Watchtower", tag="turret", position=[16, 0, -8]),
                           obj("L8_Searchlight", position=[14, 0, -8])], yaw=60))
    # 9 Final Assault
    L.append(Lvl("Final Assault",
                 "Blow the fortress gate, carry the general to the APC, hold the yard.",
                 [2, 2, 2, 3], 0, [
                     Obj("Secure", [T("T_Rifle", 4),
                                    P("L9_GateCharge", tag="MissionObj", where=[20, 0, 0]),
                                    P("L9_Tank", tag="tank", where=[40, 0, 30])], sp=True),
                     Obj("Rescue", [P("L9_CP_APC", where=[10, 0, -15])], carry="General"),
                     # The yard's defenders come in two waves: the front of the yard,
                     # then the heavies and their riflemen from its far end.
                     Obj("Kill", [T("T_Rifle", 6), T("T_Heavy", 2)], drop="General",
                         spawn_at=[[38, 0, 10], [41, 0, 12], [44, 0, 10], [47, 0, 12],
                                   [62, 0, 20], [65, 0, 23], [64, 0, 17], [67, 0, 21]]),
                 ], world=[obj("L9_FortressGate", position=[22, 0, 0]),
                           obj("L9_General", position=[25, 0, 5]),
                           obj("Delivered_General", active=False, position=[10, 0, -14]),
                           obj("L9_Barrel", tag="explosive", position=[30, 0, 10]),
                           obj("L9_Turret", tag="turret", position=[32, 0, 12])],
                 dont_rotate=True, yaw=120))
    return L


def fixture_levels():
    """The 15-level test scene: small levels; 10-14 shaped for their level scripts."""
    L = []
    simple = lambda i: [Obj("Secure", [P(f"L{i}_CP0", where=[15, 0, 0])], sp=True),
                        Obj("Rescue", [P(f"L{i}_CP1", where=[30, 0, 0])])]
    for i in range(15):
        L.append(Lvl(f"Fixture {i}", f"Statement of authored level {i}.", [1], 1, simple(i)))
    # Authored 1: four objectives, so the level-2 auto-advance ends it at play index 2.
    L[1].objectives = [Obj("Secure", [P("L1_CP0", where=[15, 0, 0])], sp=True),
                       Obj("Rescue", [P("L1_CP1", where=[30, 0, 0])]),
                       Obj("Secure", [P("L1_CP2", where=[45, 0, 0])]),
                       Obj("Secure", [P("L1_CP3", where=[60, 0, 0])])]
    # Authored 2: kill first; at play index 0 once reordered, so its intro is the
    # one-point, no-delay kind the camera walk of index 0 needs.
    L[2].intro, L[2].intro_delay = [0], 0
    L[2].objectives = [Obj("Kill", [T("T_Rifle", 2)], sp=True, enable=["@L0_Walk"]),
                       Obj("Secure", [P("L2_CP1", where=[15, 0, 0])], restore=True),
                       Obj("Rescue", [P("L2_CP2", where=[30, 0, 0])])]
    L[10].objectives = [Obj("Secure", [P(f"L10_CP{k}", where=[15 * (k + 1), 0, 0])],
                            sp=(k == 0)) if k % 2 == 0 else
                        Obj("Rescue", [P(f"L10_CP{k}", where=[15 * (k + 1), 0, 0])])
                        for k in range(4)]
    for i in (11, 12, 14):
        L[i].objectives = [Obj("Secure", [T("T_Rifle", 1),
                                          P(f"L{i}_Beacon", disable=False, where=[10, 0, 5])],
                               sp=True),
                           Obj("Rescue", [P(f"L{i}_CP1", where=[25, 0, 0])]),
                           Obj("Secure", [P(f"L{i}_CP2", where=[40, 0, 0])])]
    L[13].objectives = [Obj("Secure", [T("T_Rifle", 2),
                                       P("L13_FlareA", disable=False, where=[10, 0, 5]),
                                       P("L13_FlareB", disable=False, where=[12, 0, 5])],
                            sp=True),
                        Obj("Rescue", [P("L13_CP1", where=[25, 0, 0])]),
                        Obj("Secure", [P("L13_CP2", where=[40, 0, 0])])]
    return L


# ---------------------------------------------------------------- scene assembly


def level_base(i):
    return [1000.0 * i, 0.0, 0.0]


def build_level(i, lvl):
    """Returns (objective records, world object, static object, intro, preview)."""
    world_children = []
    points = []
    spawns = []
    objectives = []
    yaw0 = lvl.yaw
    for k, o in enumerate(lvl.objectives):
        point_name = f"L{i}_P{k}"
        where = [0, 0, 0] if k == 0 else [15.0 * k, 0, 2.0 * k]
        points.append(obj(point_name, position=where,
                          rotation=[0, (yaw0 + 30 * k) % 360, 0]))
        entries = []
        marker_index = 0
        for e in o.entries:
            if isinstance(e, T):
                for n in range(e.count):
                    marker = f"L{i}_S{k}_{marker_index}"
                    if k == 0:
                        # Objective 0 spawns before Play: far from the player's start.
                        pos = [40.0 + 3 * (marker_index % 6), 0, 12.0 + 4 * (marker_index // 6)]
                    elif o.spawn_at:
                        pos = list(o.spawn_at[marker_index])
                    else:
                        pos = [where[0] + 8.0 + 2 * (marker_index % 6), 0,
                               where[2] + 6.0 + 3 * (marker_index // 6)]
                    spawns.append(obj(marker, position=pos, components=patrol_from(
                        pos, marker_index) if k == 0 else None))
                    entries.append({"DisableOnNext": e.disable and n not in e.keep,
                                    "Prefab": "@template:" + e.template,
                                    "AObject": f"@L{i}_World/L{i}_Spawns/{marker}"})
                    marker_index += 1
            elif isinstance(e, PS):
                world_children.append(placed_soldier(e.name, e.where))
                entries.append({"DisableOnNext": e.disable, "AObject": f"@L{i}_World/{e.name}"})
            else:
                components = e.components
                if is_checkpoint(e.name):
                    components = (components or []) + checkpoint_components()
                world_children.append(obj(e.name, tag=e.tag, active=False, position=e.where,
                                          components=components, children=e.children))
                entries.append({"DisableOnNext": e.disable, "AObject": f"@L{i}_World/{e.name}"})
        enable, disable = [], []
        if o.restore:
            enable += CAM_RESTORE["enable"]
            disable += CAM_RESTORE["disable"]
        if o.carry:
            enable.append(f"@PlayerSoldier/Carry_{o.carry}")
            ground = "L8_ChargePack" if o.carry == "Charge" else f"L{i}_{o.carry}"
            disable.append(f"@L{i}_World/{ground}")
        if o.drop:
            disable.append(f"@PlayerSoldier/Carry_{o.drop}")
            if not o.drop_only:
                enable.append(f"@L{i}_World/Delivered_{o.drop}")
        enable += o.enable
        disable += o.disable
        record = {"type": o.kind}
        if o.sp:
            record["SwitchPlayer"] = True
        record["PositionRef"] = f"@L{i}_World/L{i}_Points/{point_name}"
        if enable or disable:
            record["Use"] = True
            if enable:
                record["AsociatedObjectsToEnable"] = enable
            if disable:
                record["AsociatedObjectsToDisable"] = disable
        if entries:
            record["AsociatedObjects"] = entries
        objectives.append(record)
    world = obj(f"L{i}_World", active=False, position=level_base(i), children=[
        obj(f"L{i}_Points", children=points),
        obj(f"L{i}_Spawns", children=spawns),
    ] + world_children + lvl.world)
    static = obj(f"L{i}_Static", active=False, position=level_base(i), children=lvl.static)
    base = level_base(i)
    cams = [obj(f"L{i}_Cam{k}", active=False,
                position=[base[0] - 20 + 15 * k, 12.0, -25.0 + 5 * k],
                rotation=[20, 30 * k, 0]) for k in range(len(lvl.intro))]
    intro = obj(f"L{i}_Intro", active=False, components=[comp(
        "LevelIntro", MainCam="@PlayerCamRig:Camera", Before=-1, After=1, Cam="@IntroCam",
        ToEnable=[f"@L{i}_Preview", "@IntroOverlay"],
        CamDummies=[{"CamDummy": f"@L{i}_Intro/L{i}_Cam{k}", "delay": d}
                    for k, d in enumerate(lvl.intro)],
        DontRotate=lvl.dont_rotate, delay=lvl.intro_delay)], children=cams)
    # Stand-ins for props that appear only once play starts.
    preview = obj(f"L{i}_Preview", active=False, position=base,
                  children=[obj(f"L{i}_PreviewProps")])
    return {"All": objectives}, world, static, intro, preview


def dialog(name, buttons, title, extra=()):
    children = [obj("Title", components=[text(title, 640, 200, 600, 60, 40)])]
    for k, (bname, calls, hide) in enumerate(buttons):
        path = f"Dialogs/{name}/{bname}"
        children.append(obj(bname, components=button(path, calls, 640, 320 + 70 * k, hide,
                                                     label=bname)))
    children += list(extra)
    return obj(name, active=False, components=[image(color=[0, 0, 0, 0.6])], children=children)


STAR_COLOR = [1, 0.82, 0.25, 1]


def result_stats(x, y):
    """The success figures in a column left of the dialog's controls, written by the
    result summary when the dialog opens: time taken, kills, accuracy and the stars."""
    lines = [obj(line, components=[text("", x, y + 56 * k, 300, 44, 26)])
             for k, line in enumerate(("Time", "Kills", "Accuracy"))]
    stars = text("", x, y + 56 * 3 + 6, 300, 56, 44)
    stars["color"] = STAR_COLOR
    return obj("Stats", children=lines + [obj("Rating", components=[stars])])


def reason_line(value="", y=258):
    """Why the mission ended, under the dialog's title (and above the large ad's place)."""
    return obj("Reason", components=[text(value, 640, y, 900, 36, 26)])


def result_summary(player, clock, playing, success, failed, other_reason=None):
    fields = dict(player=player, playingWhile=playing, successPanel=f"@{success}",
                  failedPanel=f"@{failed}", timeText=f"@{success}/Stats/Time:Text",
                  killsText=f"@{success}/Stats/Kills:Text",
                  accuracyText=f"@{success}/Stats/Accuracy:Text",
                  ratingText=f"@{success}/Stats/Rating:Text",
                  reasonText=f"@{failed}/Reason:Text")
    if clock:
        fields["clock"] = clock
    if other_reason:
        fields["otherReason"] = other_reason
    return comp("MissionResultSummary", **fields)


DIALOGS = [
    ("Success", "Mission complete", [("Next", ["OnTapNext"], True),
                                      ("Restart", ["OnTapRestartAfterSuccess"], True),
                                      ("Rate", ["OnSuccessRate"], True),
                                      ("Home", ["OnTapMain"], True)]),
    ("Failed", "Mission failed", [("Retry", ["RestartOnFail"], False),
                                  ("Home", ["OnTapMain"], True)]),
    ("Paused", "Paused", [("Resume", ["OnTapResume"], False),
                          ("Restart", ["OnTapRestart"], True),
                          ("Home", ["OnTapMain"], True)]),
    ("TimeUp", "Time is up", [("Restart", ["OnTapRestart"], True),
                              ("Home", ["OnTapMain"], True)]),
    ("RateUs", "Enjoying Canyon Strike?", [("Rate", ["OnRated"], True),
                                           ("Later", ["OnLater"], True),
                                           ("Home", ["OnTapMain"], True)]),
]

# Buttons the delayed-buttons clip of "Outer" holds back (success, failure, pause).
DELAYED = [f"Dialogs/{name}/{b[0]}" for name, _, buttons in DIALOGS
           if name in ("Success", "Failed", "Paused") for b in buttons]


# The touch controls in the 1280x720 frame: the stick right of the map, the fire pad left
# of the weapon readout and the reload pad beside it, under the existing scope control, and
# the weapons in a row under the kill counter; the rest of the right half aims.
# All above the bottom strip the banners keep (y 670 on).
MOBILE_CONTROLS = [
    ("AimPad", "Aim", (960, 360, 640, 720), ""),
    ("Stick", "Move", (340, 556, 220, 220), ""),
    ("FireBtn", "Fire", (905, 588, 150, 150), "FIRE"),
    ("ReloadBtn", "Reload", (1045, 490, 76, 76), "RELOAD"),
    ("Weapon1Btn", "Weapon1", (1010, 132, 76, 76), "RIFLE"),
    ("Weapon2Btn", "Weapon2", (1095, 132, 76, 76), "SNIPER"),
    ("Weapon3Btn", "Weapon3", (1180, 132, 76, 76), "RPG"),
]


def mobile_controls():
    return [obj(name, components=[comp("TouchControl", action=action, rect=rect(*box),
                                       label=label)])
            for name, action, box, label in MOBILE_CONTROLS]


def build_scene(levels, order):
    n = len(levels)
    built = [build_level(i, lvl) for i, lvl in enumerate(levels)]

    templates = [soldier_template("T_Rifle", 20), soldier_template("T_RifleFar", 40),
                 soldier_template("T_Heavy", 15, health=150),
                 # Authored only here, so the tag finds nothing but the copy on the last enemy.
                 obj("HitMarker", id="HitMarker", tag="hitttposss"),
                 obj("BloodBurst", id="BloodBurst")]

    hud = obj("HUD", tag="UI", components=[
        comp("Kq27_Game_Controller",
             PlayButton="@Controls/CAdd/PlayButton",
             Instruction_Panel="@Controls/Instruction_Panel",
             CAdd="@Controls/CAdd",
             Missionhandler="@MissionSystem",
             GameControls="@Controls/GameControls",
             player="@PlayerSoldier",
             MobileControls="@Controls/MobileControls:Canvas",
             enemy_Killed="@HUD/KillCounter:Text",
             Desctxt="@Controls/CAdd/Description:Text",
             Descs=[lvl.premise if n == 10 else f"Briefing {i}"
                    for i, lvl in enumerate(levels)],
             Tutorial="@Controls/Tutorial",
             Levels=[f"@L{i}_World" for i in range(n)],
             train="@FreightTrain",
             ContinueBtn="@Dialogs/Success/Next"),
        # The clock runs from load; from level index 10 on it keeps this value.
        comp("TimeController", timeToCompleteLevel=600, timeTM="@HUD/Clock:Text",
             buttonPaused="@Controls/PauseBtn", GameControls="@Controls/GameControls",
             zoomSprite="@HUD/ZoomOverlay"),
        comp("AudioSource", clip="expsound"),
        comp("Canvas", sortOrder=1),
    ], children=[
        # The scope keeps its round shape; black wings, stretched with the width, cover the
        # sides of a 16:9 (or narrower) screen. First of the HUD: the clock, the counters
        # and the bars stay readable over it.
        obj("ZoomOverlay", active=False, components=[image(640, 360, 720, 720, sprite="scope")],
            children=[obj(f"{side}Wing", components=[image(x, 360, 2560, 720,
                                                            color=[0, 0, 0, 1])])
                      for side, x in (("Left", -1000), ("Right", 2280))]),
        # Counts from load, but shows only once Play starts the level's own allowance.
        obj("Clock", active=False, components=[text("", 640, 30, 160, 40, 28)]),
        obj("KillCounter", components=[text("", 1040, 30, 160, 40)]),
        obj("KillsText", components=[text("", 1040, 70, 160, 40)]),
        obj("TotalEnemies", components=[text("", 1040, 110, 160, 40)]),
        obj("AimImage", components=[image(640, 360, 48, 48, sprite="crosshair")]),
        obj("HealthImage", components=[image(140, 30, 240, 20, color=[0.8, 0.1, 0.1, 1])]),
        obj("ArmourBar", components=[image(140, 56, 240, 12, color=[0.3, 0.6, 0.9, 1])]),
        obj("BloodImg", active=False, components=[image(sprite="blood")]),
        obj("ObjectiveBanner", active=False, components=[image(640, 160, 700, 90,
                                                               color=[0, 0, 0, 0.5])],
            children=[obj("BannerText", components=[text("", 640, 160, 680, 80, 30)])]),
        # Covers the screen between objectives; only its alpha changes.
        obj("Fader", active=False, components=[image(color=[0, 0, 0, 0])]),
    ])

    mission = obj("MissionSystem", components=[
        comp("KQ27_Mission_Handler",
             MH="@MissionSystem:Pexari_ObjectiveHandler",
             EnemyinLevels=[f"@L{i}_Static" for i in range(n)],
             IntroLevels=[f"@L{i}_Intro" for i in range(n)],
             Player="@PlayerSoldier",
             MCamera="@PlayerCamRig",
             Levels=[lvl.premise for lvl in levels],
             missionstatement="@Controls/CAdd/Statement:Text"),
        comp("Pexari_ObjectiveHandler",
             AllObjectives=[b[0] for b in built],
             LevelsOrder=order,
             toFade="@HUD/Fader:Image",
             lastcheckpointtext="@HUD/ObjectiveBanner/BannerText:Text",
             TargetText="@HUD/KillsText:Text",
             Total_EnemyText="@HUD/TotalEnemies:Text"),
    ])

    main_camera = obj("MainCamera", tag="MainCamera", components=[
        comp("GreyscaleEffect", enabled=False),
        comp("BlurEffect", enabled=False),
        comp("VignetteAndChromaticAberration", enabled=False),
        comp("KQ27_Panels_Handler",
             successPanel="@Dialogs/Success", failedPanel="@Dialogs/Failed",
             pausedPanel="@Dialogs/Paused", TimeUpPanel="@Dialogs/TimeUp",
             RateUsPanel="@Dialogs/RateUs", PauseBtn="@Controls/PauseBtn",
             GameControls="@Controls/GameControls",
             mobileControls="@Controls/MobileControls:Canvas",
             lvlComplete="lvlComplete", lvlFail="lvlFail", buttonSound="buttonSound"),
        # The music; the dialogs play their one-shots on it too.
        comp("AudioSource", clip="music", loop=True, playOnAwake=True),
    ])

    cam_rig = obj("PlayerCamRig", components=[
        comp("Camera", depth=0),
        # Above the soldier's head, so he does not hide what he aims at.
        comp("ThirdPersonCamera", target="@PlayerSoldier", aimImage="@HUD/AimImage", height=2.5,
             distance=5),
    ])

    carry = [obj(f"Carry_{p}", active=False, position=[0, 1.2, 0.4]) for p in CARRY_PROPS]
    player = obj("PlayerSoldier", tag="Player", position=[0, 0, -10], components=[
        comp("CharacterMotor", currentWeapon=1, weapons=[
            "@PlayerSoldier/NoWeapon", "@PlayerSoldier/Rifle", "@PlayerSoldier/Sniper",
            "@PlayerSoldier/RPG"]),
        # The scope key presses the scope control, as a tap on it would.
        comp("PlayerController", scopeButton="@Controls/GameControls/ScopeBtn"),
        comp("Animator"),  # the "Carry" pose
        # On the player's own object: checkpoints answer contacts with this object.
        body_capsule(),
        comp("Selvari_CharacterHealth", Health=500, MaxHealth=500, ourman=True,
             HealthImage="@HUD/HealthImage:Image", BloodImg="@HUD/BloodImg"),
        # Only level data sends ApplyDamage (shells, the tank); its pool is separate.
        comp("DamageManager", plbar="@HUD/ArmourBar", heath_bar="@HUD/ArmourBar"),
    ], children=[
        obj("NoWeapon", active=False),
        obj("Rifle", components=[
            # The hit step copies the marker onto the last enemy.
            comp("Gun", muzzle=MUZZLE, damage=25, range=150, fireRate=4,
                 hitposs="@template:HitMarker"),
        ]),
        # Weapon 2: one heavy shot a second, twice the reach; its scope narrows the view.
        obj("Sniper", active=False, components=[
            comp("Gun", muzzle=MUZZLE, damage=60, range=300, fireRate=1,
                 hitposs="@template:HitMarker", shotSound="sniper_shot"),
            comp("Kq27_Gun_ZoomIn", ZoomImage="@HUD/ZoomOverlay",
                 Gun="@PlayerSoldier/Sniper/Model", ZoomCamera="@PlayerCamRig:Camera",
                 ZoomFieldOfView=20),
        ], children=[obj("Model")]),
        obj("RPG", active=False),
        obj("Muzzle", position=[0, 1.4, 0.8], children=[
            # The last-shot camera: flies with its bullet to the marker on the last enemy;
            # the bullet touching him ends the slow motion and kills him.
            obj("BulletCamRig", active=False, components=[
                comp("Camera", depth=5), comp("AudioSource"),
                comp("Bullet_Anim", speed=0.2, speedbullet=0.25,
                     bullet=f"{RIG}/BulletModel")], children=[
                # At the marker the model swings by its step each frame while physics,
                # slowed to a tenth, looks every tenth frame: a radius above the step
                # touches the enemy on either swing.
                obj("BulletModel", components=[
                    comp("SphereCollider", radius=0.3),
                    comp("Rigidbody", isKinematic=True, useGravity=False),
                    comp("LastBulletHitt", bulletcam=RIG, bloodd="@template:BloodBurst",
                         ObjConn="@ObjConn")]),
                obj("BulletCamOverlay", components=[image(color=[1, 1, 1, 0.2])])])]),
    ] + carry + [obj("NavArrow", active=False, position=[0, 2.2, 0])])

    controls = obj("Controls", components=[comp("Canvas", sortOrder=2)], children=[
        obj("GameControls", active=False, children=[
            obj("ScopeBtn", components=[
                comp("Button", rect=rect(1180, 500, 100, 100),
                     onClick=[{"target": SCOPE, "method": "Zoom_Active"}]),
                text("SCOPE", 1180, 500, 100, 40, 20)]),
        ]),
        # Enabled as a whole by the dialogs; off until play starts. The window draws them
        # and takes fingers on them only on a touch screen (or under --touch).
        obj("MobileControls", components=[comp("Canvas", enabled=False, sortOrder=3)],
            children=mobile_controls()),
        obj("PauseBtn", active=False, components=button("Controls/PauseBtn", ["OnTapPause"],
                                                        1220, 40, label="II")),
        obj("Instruction_Panel", active=False, components=[image(color=[0, 0, 0, 0.7])],
            children=[obj("HowToPlay", components=[
                # The platform's own controls, chosen when the panel shows.
                *platform_text(HOW_TO_PLAY_TOUCH, HOW_TO_PLAY_DESKTOP, 640, 300, 1000, 90,
                               value_gamepad=HOW_TO_PLAY_GAMEPAD)]),
                obj("OkBtn", components=button("Controls/Instruction_Panel/OkBtn",
                                               ["Inst_Readed"], 640, 450, label="OK"))]),
        # The briefing panel; Play closes it (closeCAdds) after starting the game.
        obj("CAdd", components=[image(color=[0, 0, 0, 0.5])], children=[
            obj("Statement", components=[text("", 640, 220, 900, 60, 30)]),
            obj("Description", components=[text("", 640, 300, 900, 80)]),
            obj("PlayButton", components=button("Controls/CAdd/PlayButton",
                                                ["StartGame", "closeCAdds"], 640, 520,
                                                label="PLAY", show=["HUD/Clock"])),
        ]),
        obj("Tutorial", active=False, components=[image(color=[0, 0, 0, 0.7])]),
    ])

    # The pause dialog's own controls keep their places; Options comes after them.
    pause_options = obj("Options", components=[
        comp("Button", onClick=[{"target": "@Dialogs/Options:OptionsScreen", "method": "Open"}],
             rect=rect(640, 530, 220, 56)),
        text("Options", 640, 530, 220, 56)])
    extras = {"Success": [result_stats(330, 320)], "Failed": [reason_line()],
              "TimeUp": [reason_line("The clock ran out before the mission was done.")],
              "Paused": [pause_options]}
    dialogs = obj("Dialogs", components=[
        comp("Canvas", sortOrder=5),
        result_summary("@PlayerSoldier", "@HUD:TimeController", "@HUD/Clock",
                       "Dialogs/Success", "Dialogs/Failed")],
        children=[dialog(name, buttons, title, extras.get(name, ()))
                  for name, title, buttons in DIALOGS] +
        [options_screen.options_panel("Options", "Dialogs/Paused", hides_big_banner=True)])

    delayed_keys = []
    for t, value in ((0, "false"), (2, "true")):
        for path in DELAYED:
            delayed_keys.append({"time": t, "target": "@" + path, "component": "Button",
                                 "field": "interactable", "value": value})
    # The clip switches its animator off when done, so the next dialog's enabling runs
    # it again from the start.
    delayed_keys.append({"time": 2, "component": "Animator", "field": "enabled",
                         "value": "false"})
    outer = obj("Outer", components=[comp(
        "Animator", enabled=False, unscaledTime=True, defaultState="DelayButtons",
        states=[{"name": "DelayButtons", "loop": False, "keys": delayed_keys}])])

    walk_points = [f"@L0_Walk/WalkPoint{k}" for k in range(4)]
    # Level 0's camera walk, switched on by its first objective: it hides Play, follows
    # the four points one frame each, then shows Play and stops the game until it is
    # pressed.
    walk = obj("L0_Walk", active=False, components=[comp(
        "camcontroller", Maincam="@PlayerCamRig", introcam="@L0_Walk/WalkCam",
        camposition=walk_points)],
        children=[obj("WalkCam", active=False, position=[-20, 10, -30], components=[
            comp("Camera", depth=2), comp("SmoothFollowCamera")])]
        + [obj(f"WalkPoint{k}", position=[-20 + 10 * k, 8, -20 + 5 * k]) for k in range(4)])

    objects = [
        hud, mission, main_camera, cam_rig,
        obj("ObjConn", tag="objconn", components=[comp(
            "Objectscontt", Mcam="@PlayerCamRig", Bulletcam=RIG,
            playerr=f"{RIG}/BulletCamOverlay")]),
        player,
        obj("HubVehicles", tag="controls"),  # Drulani_RocketColisionChecker #1
        obj("HubShootables", tag="control"),  # #2: Mission_OBJ, Explosives lists
        # Found by tag by the Next handler. Its walk needs points: with none it would stop
        # the game at once, and the main menu would load with the time scale at 0.
        obj("CamControl", tag="camcontrol", components=[comp(
            "camcontroller", enabled=False, Maincam="@PlayerCamRig",
            introcam="@L0_Walk/WalkCam", camposition=walk_points)]),
        walk,
        obj("IntroCam", active=False, components=[comp("Camera", depth=1),
                                                  comp("SmoothFollowCamera")]),
        controls, dialogs, outer,
        # Switched on by CamRestore: its start sets the time scale back to 1 after a kill
        # objective's 0.3. Invisible.
        obj("TimeReset", active=False, components=[
            image(640, 360, 1, 1, color=[1, 1, 1, 0]),
            comp("SpinnerScript", circularSilder="@TimeReset:Image", time=1)]),
        obj("IntroOverlay", active=False, components=[comp("Canvas", sortOrder=4),
                                                      image(color=[0, 0, 0, 0.01])]),
        obj("MiniMapCam", position=[0, 80, 0], rotation=[90, 0, 0], components=[
            comp("Camera", depth=-1),
            comp("CamFollow", target="@PlayerSoldier", offsetPosition=[0, 80, 0],
                 offsetPositionSpace="World")]),
        obj("FreightTrain", position=[3040, 0, 0]),
        obj("Scenery"),
    ]
    for i, (_, world, static, intro, preview) in enumerate(built):
        objects += [world, static, intro, preview]
    return {"scene": "Game_Play", "templates": templates, "objects": objects}


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    game = build_scene(game_levels(), list(range(10)))
    level_world.dress(game)
    effects.add_effects(game)
    hud.dress(game)
    feedback.add_feedback(game)
    sounds.add_sounds(game)
    (root / "data/scenes/Game_Play.json").write_text(fmt(game) + "\n")
    order = [2, 0, 1] + list(range(3, 15))
    fixture = sounds.add_sounds(feedback.add_feedback(hud.dress(
        effects.add_effects(build_scene(fixture_levels(), order)))))
    out = root / "tests/fixtures/game15/scenes"
    out.mkdir(parents=True, exist_ok=True)
    (out / "Game_Play.json").write_text(fmt(fixture) + "\n")


if __name__ == "__main__":
    main()
