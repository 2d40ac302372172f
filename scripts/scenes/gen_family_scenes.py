#!/usr/bin/env python3
"""Writes data/scenes/Families.json (the four level-family screens) and the sixteen short
missions they open (Truck1-4, Heli1-4, jet1-4, Enemies1-4).

Every mission shares one frame: the kit player with his camera rig, a HUD, a result canvas
and watchers that end the mission (ObjectivesWatcher); the families differ in the world
they place. Run: python3 gen_family_scenes.py [CHECKOUT] (default: this checkout)
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from gen_scenes import (image, platform_text, reason_line, rect, result_stats,  # noqa: E402
                        result_summary, soldier_template, text)
import feedback  # noqa: E402
import sounds  # noqa: E402
import terrain  # noqa: E402
from figures import (ENEMY_UNIFORM, LAUNCHER, RIFLE, SOLDIER, TURRETS, animation,  # noqa: E402
                     figure, in_chosen_skin, in_hand, model_look, turret_look)
from scene_blocks import ENEMY_GUN_MASK, body_capsule, comp, fmt, obj  # noqa: E402

FAMILIES_SCENE = "Families"
# Fallback colours of the looks (drawn where a model does not load).
PLAYER_COLOR = [0.2, 0.35, 0.7, 1]
ENEMY_COLOR = [0.35, 0.15, 0.12, 1]
GUN_COLOR = [0.15, 0.15, 0.17, 1]
ARMOUR_COLOR = [0.42, 0.4, 0.3, 1]
CLICK = "click"


class Family:
    def __init__(self, panel, tab, selection, key, scenes, titles, heading):
        self.panel = panel  # object name of the screen's panel
        self.tab = tab  # label of the control that shows it
        self.selection = selection  # the screen's behaviour
        self.key = key  # the stored count of open levels
        self.scenes = scenes
        self.titles = titles
        self.heading = heading


FAMILIES = [
    Family("TruckFamily", "Trucks", "MissionTwoSelection", "Truck1",
           ["Truck1", "Truck2", "Truck3", "Truck4"],
           ["Dust Road", "Quarry Pass", "River Ford", "Border Dash"], "Truck runs"),
    Family("HeliFamily", "Helicopters", "MissionThreeSelection", "Heli1",
           ["Heli1", "Heli2", "Heli3", "Heli4"],
           ["Pad Alpha", "Ridge Pickup", "Canyon Lift", "Last Flight"], "Stop the escape"),
    Family("JetFamily", "Jets", "MissionFourSelection", "jet1",
           ["jet1", "jet2", "jet3", "jet4"],
           ["Lone Gun", "Twin Guns", "Armour Column", "Air Defence"], "Strike runs"),
    Family("EnemyFamily", "Enemies", "MissionFifthSelection", "enemy1",
           ["Enemies1", "Enemies2", "Enemies3", "Enemies4"],
           ["Outpost", "Depot", "Crossroads", "Fortress"], "Clear the arena"),
]

LEVELS_PER_FAMILY = 4


def ui_button(bindings, x, y, label, w=220, h=56, interactable=None, extra=()):
    """A control's Button (bindings in order) and its label."""
    button = comp("Button", onClick=bindings, rect=rect(x, y, w, h))
    if interactable is not None:
        button["interactable"] = interactable
    return [button, text(label, x, y, w, h)] + list(extra)


def link_button(path, scene, x, y, label):
    """A control that loads `scene` through its own SceneLink."""
    return ui_button([{"target": f"@{path}:SceneLink", "method": "Load"}], x, y, label,
                     extra=[comp("SceneLink", sceneName=scene)])


# ---------------------------------------------------------------- the family screens


def family_panel(family, active):
    base = f"Canvas/{family.panel}"
    screen = f"@{base}:{family.selection}"
    levels = []
    for k, title in enumerate(family.titles):
        x = 250 + 260 * k
        # Laid out locked: the screen opens the first `levelOpen` itself each frame.
        levels.append(obj(f"Level{k + 1}", components=ui_button(
            [{"target": screen, "method": f"OnBtnLevel{k + 1}"}], x, 380,
            f"{k + 1}. {title}", w=230, h=120, interactable=False),
            # The lock overlay is the button's first child.
            children=[obj("Lock", components=[image(x, 380, 230, 120,
                                                    color=[0, 0, 0, 0.6], sprite="lock")])]))
    return obj(family.panel, active=active, components=[
        image(640, 400, 1280, 560, color=[0.1, 0.1, 0.1, 0.8]),
        comp(family.selection, loading=f"@{base}/Loading", buttonSound=CLICK,
             levelsContent=[f"@{base}/Level{k + 1}" for k in range(LEVELS_PER_FAMILY)]),
        comp("AudioSource"),
    ], children=[
        obj("Heading", components=[text(family.heading, 640, 200, 700, 60, 34)]),
        *levels,
        obj("Back", components=ui_button([{"target": screen, "method": "OnBtnBack"}],
                                         120, 610, "Back", w=160)),
        obj("Loading", active=False, components=[image(color=[0, 0, 0, 0.9]),
                                                 text("Loading...", 640, 360, 400, 60, 32)]),
    ])


def tab_bar():
    tabs = []
    for i, family in enumerate(FAMILIES):
        # Shows its own screen and hides the other three.
        bindings = [{"target": f"@Canvas/{other.panel}", "method": "SetActive",
                     "arg": other is family} for other in FAMILIES]
        tabs.append(obj(family.tab, components=ui_button(bindings, 260 + 250 * i, 70,
                                                         family.tab)))
    return obj("Tabs", children=tabs)


def families_scene():
    return {"scene": FAMILIES_SCENE, "objects": [
        obj("MenuCamera", tag="MainCamera", position=[0, 1.6, -4],
            components=[comp("Camera", depth=0)]),
        # The main menu's theme carries on into these screens.
        obj("Music", components=[comp("AudioSource", clip="menu_music", loop=True,
                                      playOnAwake=True)]),
        obj("Canvas", components=[comp("Canvas", sortOrder=1)], children=[
            tab_bar(),
            *[family_panel(f, i == 0) for i, f in enumerate(FAMILIES)],
        ]),
    ]}


# ---------------------------------------------------------------- the shared mission frame

PLAYER = "PlayerSoldier"


def weapon_look(model, holder, at):
    # The weapon drawn in the holder's right hand; its box where the model does not load.
    return in_hand(obj("Look", position=at, scale=[0.1, 0.15, 0.8], components=[
        comp("MeshFilter", mesh="box"), comp("MeshRenderer", materials=[{"color": GUN_COLOR}])]),
        model, holder)


def player(start, rockets=False, armour=False, arrow=False, weapon=1):
    weapons = [f"@{PLAYER}/NoWeapon", f"@{PLAYER}/Rifle"]
    model = f"{PLAYER}/Model"
    children = [
        obj("NoWeapon", active=False),
        obj("Rifle", components=[comp("Gun", muzzle=f"@{PLAYER}/Rifle/Muzzle", damage=25,
                                      range=150, fireRate=4)],
            children=[obj("Muzzle", position=[0, 1.4, 0.8]),
                      weapon_look(RIFLE, model, [0.25, 1.3, 0.4])]),
        in_chosen_skin(figure(SOLDIER, PLAYER_COLOR), model),
    ]
    if rockets:
        weapons.append(f"@{PLAYER}/RPG")
        children.append(obj("RPG", active=False, components=[
            comp("RocketLauncher", rocket="@template:Rocket", muzzle=f"@{PLAYER}/RPG/Muzzle",
                 fireInterval=1.5)], children=[obj("Muzzle", position=[0, 1.5, 0.9]),
                                               weapon_look(LAUNCHER, model, [0.25, 1.5, 0.3])]))
    if arrow:
        children.append(obj("NavArrow", position=[0, 2.2, 0], components=[
            comp("LookAtTargetController", smooth=True, damping=6)]))
    components = [
        comp("CharacterMotor", currentWeapon=weapon, weapons=weapons),
        comp("PlayerController", cameraRig="@PlayerCamRig"),
        animation(model),
        body_capsule(),
        comp("Selvari_CharacterHealth", Health=500, MaxHealth=500, ourman=True,
             HealthImage="@HUD/HealthImage:Image", BloodImg="@HUD/BloodImg"),
    ]
    if armour:
        # Shells (ApplyDamage) come off the player's armour pool.
        components.append(comp("DamageManager", plbar="@HUD/ArmourBar",
                               heath_bar="@HUD/ArmourBar"))
    return obj(PLAYER, tag="Player", position=start, components=components, children=children)


# What the tip line says: the platform's own controls, chosen when the HUD shows.
TIP_TOUCH = "Move with the left stick, aim and fire with the right. II pauses."
TIP_DESKTOP = ("W A S D move, the mouse aims, the left button fires, right button or Z "
               "scopes, 1-3 pick a weapon, Escape pauses.")
TIP_GAMEPAD = ("The left stick moves, the right stick aims, the right trigger fires, the left "
               "trigger scopes, the shoulders change weapon, Start pauses.")


def hud(objective, armour):
    children = [
        obj("Objective", components=[text(objective, 640, 30, 900, 40, 26)]),
        obj("Tip", components=platform_text(TIP_TOUCH, TIP_DESKTOP, 640, 645, 1200, 30, 18,
                                            value_gamepad=TIP_GAMEPAD)),
        obj("PauseBtn", components=ui_button([{"target": "@Pause:PauseControl",
                                               "method": "OnTapPause"}], 1000, 40, "II",
                                             w=80)),
        obj("AimImage", components=[image(640, 360, 48, 48, sprite="crosshair")]),
        obj("HealthImage", components=[image(140, 30, 240, 20, color=[0.8, 0.1, 0.1, 1])]),
        obj("BloodImg", active=False, components=[image(sprite="blood")]),
        obj("Quit", components=link_button("HUD/Quit", FAMILIES_SCENE, 1200, 40, "Quit")),
    ]
    if armour:
        children.insert(3, obj("ArmourBar", components=[
            image(140, 56, 240, 12, color=[0.3, 0.6, 0.9, 1])]))
    # Tagged "UI": the destruction hubs play their explosion sound on its source.
    return obj("HUD", tag="UI", components=[comp("Canvas", sortOrder=2),
                                            comp("AudioSource", clip="expsound")],
               children=children)


def results(scene, next_scene, won_text, failed_text):
    won = [obj("Title", components=[text(won_text, 640, 260, 900, 60, 36)]),
           obj("Back", components=link_button("Results/Won/Back", FAMILIES_SCENE, 640, 420,
                                              "Back to missions"))]
    if next_scene:
        won.append(obj("Next", components=link_button("Results/Won/Next", next_scene, 640, 500,
                                                      "Next mission")))
    won.append(result_stats(330, 380))
    failed = [obj("Title", components=[text("Mission failed", 640, 260, 900, 60, 36)]),
              reason_line(y=320),
              obj("Retry", components=link_button("Results/Failed/Retry", scene, 640, 420,
                                                  "Try again")),
              obj("Back", components=link_button("Results/Failed/Back", FAMILIES_SCENE, 640,
                                                 500, "Back to missions"))]
    # Without a clock the rating weighs the health left; a way of losing of the level's own
    # (the helicopter leaving) is the reason nobody reports.
    summary = result_summary(f"@{PLAYER}", None, "@HUD", "Results/Won", "Results/Failed",
                             other_reason=failed_text + "." if failed_text != "Mission failed"
                             else None)
    return obj("Results", components=[comp("Canvas", sortOrder=5), summary], children=[
        obj("Won", active=False, components=[image(color=[0, 0.2, 0, 0.7])], children=won),
        obj("Failed", active=False, components=[image(color=[0.3, 0, 0, 0.7])],
            children=failed),
    ])


def pause_menu():
    """The pause control: the HUD's II stops the game under this panel; Resume lets it run
    again, Quit leaves for the family screens with the game running."""
    control = "@Pause:PauseControl"
    quit_button = ui_button([{"target": control, "method": "OnTapResume"},
                             {"target": "@Pause/Paused/Quit:SceneLink", "method": "Load"}],
                            640, 420, "Quit", extra=[comp("SceneLink", sceneName=FAMILIES_SCENE)])
    return obj("Pause", components=[comp("PauseControl", pausedPanel="@Pause/Paused",
                                         hideWhilePaused=["@HUD"])], children=[
        obj("Paused", active=False, components=[comp("Canvas", sortOrder=6),
                                                image(color=[0, 0, 0, 0.6])], children=[
            obj("Title", components=[text("Paused", 640, 260, 600, 60, 40)]),
            obj("Resume", components=ui_button([{"target": control, "method": "OnTapResume"}],
                                               640, 340, "Resume")),
            obj("Quit", components=quit_button),
        ])])


def mission(family, index, win_objects, lose_flags, armour):
    """The watchers: "Win" once `win_objects` are all down; one "Lose…" per way of losing.
    Whichever ends first switches the others off."""
    ends = [("Win", dict(objects=win_objects, panel="@Results/Won",
                         # Winning level k opens level k + 1 of the family.
                         prefKey=family.key,
                         prefValue=min(index + 2, LEVELS_PER_FAMILY)))]
    ends.append(("LoseDown", dict(flagObject=f"@{PLAYER}", flagComponent="CharacterMotor",
                                  flagField="isAlive", flagValue=False,
                                  panel="@Results/Failed")))
    if armour:
        # Out of armour: the damage model removes the player's object.
        ends.append(("LoseArmour", dict(objects=[f"@{PLAYER}"], panel="@Results/Failed")))
    for name, flag in lose_flags:
        ends.append((name, dict(flag, panel="@Results/Failed")))
    names = [name for name, _ in ends]
    children = []
    for name, fields in ends:
        hide = [f"@Mission/{other}" for other in names if other != name] + ["@HUD"]
        children.append(obj(name, components=[comp("ObjectivesWatcher", hideOnDone=hide,
                                                    **fields)]))
    return obj("Mission", children=children)


def level_scene(family, index, objective, world, win_objects, start, templates=(),
                lose_flags=(), rockets=False, armour=False, arrow=False, weapon=1,
                won_text="Mission complete", failed_text="Mission failed"):
    scene = family.scenes[index]
    next_scene = family.scenes[index + 1] if index + 1 < LEVELS_PER_FAMILY else None
    objects = [
        obj("MainCamera", tag="MainCamera", components=[
            comp("GreyscaleEffect", enabled=False), comp("BlurEffect", enabled=False),
            comp("VignetteAndChromaticAberration", enabled=False)]),
        obj("PlayerCamRig", components=[
            comp("Camera", depth=0),
            comp("ThirdPersonCamera", target=f"@{PLAYER}", aimImage="@HUD/AimImage")]),
        player(start, rockets=rockets, armour=armour, arrow=arrow, weapon=weapon),
        *world,
        mission(family, index, win_objects, lose_flags, armour),
        hud(objective, armour),
        results(scene, next_scene, won_text, failed_text),
        pause_menu(),
    ]
    objects.append(terrain.scene_terrain(objects, seed=sum(map(ord, scene))))
    out = {"scene": scene}
    if templates:
        out["templates"] = list(templates)
    out["objects"] = objects
    return out


# ---------------------------------------------------------------- world pieces


def explosion_template():
    return obj("Explosion", id="Explosion", components=[comp("AudioSource", clip="expsound")])


def shell_template():
    # Enemy shells pass their own side's soldiers.
    return obj("Shell", id="Shell", components=[
        comp("Projectile", speed=30, damage=60, lifetime=3, explosion="@template:Explosion",
             layerMask=ENEMY_GUN_MASK)])


def rocket_template():
    return obj("Rocket", id="Rocket", components=[
        comp("Projectile", speed=40, damage=150, lifetime=4, explosion="@template:Explosion")])


def destruction_hub():
    # Out of hit points, a tank or turret is handed here: it explodes and goes off.
    return obj("Hub", tag="controls", components=[
        comp("Drulani_RocketColisionChecker", bulletCarExplosion="@template:Explosion",
             expsound="expsound")])


def waypoints(name, points):
    return obj(name, children=[obj(f"P{k}", position=p) for k, p in enumerate(points)])


def soldier(name, parent, position, health=80, extra=(), model=SOLDIER, swaps=(ENEMY_UNIFORM,)):
    """A placed enemy soldier (AI on) built from the gameplay scene's template, in the
    enemy's uniform with a rifle in his hand."""
    o = soldier_template(name, 20, health)
    del o["id"]
    o["position"] = position
    full = f"{parent}/{name}" if parent else name
    for c in o["components"]:
        if c["type"] == "Selvari_CharacterHealth":
            c["bar"] = f"@{full}/HealthBar"
    o["components"] += list(extra) + [animation(f"{full}/Model")]
    o["children"] += [figure(model, ENEMY_COLOR, swaps=swaps),
                      weapon_look(RIFLE, f"{full}/Model", [0.25, 1.3, 0.4])]
    return o


def gun_post(name, parent, tag, position, gunner=True, patrol=None, range_=40, interval=3.0):
    """A turret or tank: hit points (DamageManager by tag), a solid body for rockets, and
    optionally a gunner and a patrol path. Its model's turning part is drawn by the head the
    gunner turns, which sits on that part's pivot."""
    full = f"{parent}/{name}"
    model = "tank.glb" if tag == "tank" else "gun_turret.glb"
    gun = TURRETS[model]
    components = [comp("DamageManager", heath_bar=f"@{full}/HealthBar"),
                  comp("BoxCollider", size=[3, 2, 3], center=[0, 1, 0])]
    if gunner:
        components.append(comp("Gunner", turret=f"@{full}/Head", muzzle=f"@{full}/Head/Muzzle",
                               projectile="@template:Shell", range=range_,
                               fireInterval=interval))
    if patrol:
        components.append(comp("CharterScript", speed=1.5, pathsGiven=f"@{patrol}"))
    return obj(name, tag=tag, position=position, components=components, children=[
        model_look(model, ARMOUR_COLOR, name="Hull", parts=gun["hull"]),
        obj("Head", position=gun["pivot"], children=[obj("Muzzle", position=gun["muzzle"]),
                                                    turret_look(model, ARMOUR_COLOR)]),
        obj("HealthBar", position=[0, 3, 0])])


# ---------------------------------------------------------------- trucks: checkpoint runs

TRUCK_ROUTES = [
    [[0, 0, 12], [10, 0, 24], [0, 0, 36]],
    [[-8, 0, 10], [-16, 0, 22], [-6, 0, 34], [6, 0, 44]],
    [[6, 0, 10], [14, 0, 20], [8, 0, 32], [-4, 0, 40], [-12, 0, 52]],
    [[0, 0, 14], [-12, 0, 24], [-20, 0, 38], [-8, 0, 50], [6, 0, 58], [18, 0, 70]],
]


def truck_level(family, index):
    route = TRUCK_ROUTES[index]
    gates = [obj(f"Gate{k + 1}", position=p, components=[
        comp("BoxCollider", isTrigger=True, size=[4, 3, 4], center=[0, 1.5, 0]),
        comp("Checkpoint")]) for k, p in enumerate(route)]
    world = [obj("Route", components=[comp(
        "CheckpointController",
        CheckpointsList=[f"@Route/Gate{k + 1}:Checkpoint" for k in range(len(route))],
        Arrow=f"@{PLAYER}/NavArrow:LookAtTargetController")], children=gates)]
    templates = []
    armour = False
    if index == 2:
        # A quarry truck crosses the road between the third and fourth gate.
        world += [waypoints("HaulPath", [[-10, 0, 36], [18, 0, 36]]),
                  obj("HaulTruck", position=[-10, 0, 36], components=[
                      comp("CharterScript", speed=4, pathsGiven="@HaulPath")],
                      children=[model_look("truck.glb", ARMOUR_COLOR, name="Hull")])]
    if index == 3:
        # A turret watches the border stretch of the run.
        templates = [explosion_template(), shell_template()]
        world += [obj("Border", children=[gun_post("Turret1", "Border", "turret", [0, 0, 64],
                                                   range_=30, interval=4)]),
                  destruction_hub()]
        armour = True
    win = [f"@Route/Gate{k + 1}" for k in range(len(route))] + [f"@{PLAYER}/NavArrow"]
    return level_scene(family, index, f"Reach all {len(route)} checkpoints", world, win,
                       start=[0, 0, 0], templates=templates, armour=armour, arrow=True,
                       won_text="Run complete")


# ---------------------------------------------------------------- helicopters: the escape

HELI_LEVELS = [
    # helicopter position, runners (name, start, speed), guards
    dict(heli=[0, 0, 30], runners=[("Runner1", [12, 0, 14], 2.5)], guards=[]),
    dict(heli=[-10, 0, 34], runners=[("Runner1", [8, 0, 16], 2.5), ("Runner2", [-20, 0, 12], 3)],
         guards=[]),
    dict(heli=[6, 0, 40], runners=[("Runner1", [16, 0, 20], 2.5), ("Runner2", [-6, 0, 22], 3),
                                   ("Runner3", [0, 0, 12], 2)],
         guards=[("Guard1", [4, 0, 34])]),
    # "ForL333" waits 15 seconds before it sets off.
    dict(heli=[-4, 0, 44], runners=[("Runner1", [10, 0, 24], 3), ("Runner2", [-14, 0, 20], 3),
                                    ("ForL333", [0, 0, 16], 3.5)],
         guards=[("Guard1", [-8, 0, 38]), ("Guard2", [2, 0, 38])]),
]


def heli_level(family, index):
    layout = HELI_LEVELS[index]
    hx, hy, hz = layout["heli"]
    runners = layout["runners"]
    names = [name for name, _, _ in runners]
    world = [
        # The flight out, once someone is on board (the pick-up's departure sequence).
        waypoints("HeliPath", [[hx, 6, hz + 6], [hx + 10, 18, hz + 30], [hx + 30, 30, hz + 70]]),
        obj("Helicopter", position=layout["heli"], components=[
            comp("CharterScript", enabled=False, speed=2, pathsGiven="@HeliPath")],
            children=[model_look("helicopter.glb", ARMOUR_COLOR, name="Fuselage", clip="spin"),
                      obj("Onheliii", components=[
                comp("SphereCollider", isTrigger=True, radius=2, center=[0, 1, 0]),
                comp("Rigidbody", isKinematic=True, useGravity=False),
                comp("Activedeer1", heli="@Helicopter")])]),
        # Far along the flight out: the helicopter (its pick-up) entering it loses the
        # mission; the zone's trigger then goes off, which is what the level watches.
        obj("GameFailedd", position=[hx + 10, 18, hz + 30], components=[
            comp("BoxCollider", isTrigger=True, size=[12, 12, 12]),
            comp("Activedeer1")]),
        # Shooting any runner switches this on: every runner stops and fights.
        obj("Alarm", active=False, components=[comp(
            "Activedeer1", Isactivemanger=True, deers=[f"@Runners/{n}" for n in names])]),
    ]
    people = []
    for k, (name, start, speed) in enumerate(runners):
        late = name == "ForL333"
        middle = [(start[0] + hx) / 2, 0, (start[2] + hz) / 2]
        world.append(waypoints(f"RunPath{k + 1}", [start, middle, [hx, 0, hz]]))
        # The runners are the enemy's officers, making for the helicopter.
        o = soldier(name, "Runners", start, extra=[
            comp("CharterScript", enabled=not late, speed=speed, pathsGiven=f"@RunPath{k + 1}"),
            comp("Activedeer1")], model="officer.glb", swaps=())
        for c in o["components"]:
            if c["type"] == "AIController":
                c["enabled"] = False  # on the path until alerted
            if c["type"] == "Selvari_CharacterHealth":
                c["ActiveColl"] = "@Alarm"
        people.append(o)
    world.append(obj("Runners", children=people))
    guards = [soldier(name, "Guards", pos) for name, pos in layout["guards"]]
    win = [f"@Runners/{n}" for n in names]
    if guards:
        world.append(obj("Guards", children=guards))
        win += [f"@Guards/{name}" for name, _ in layout["guards"]]
    escape = ("LoseEscape", dict(flagObject="@GameFailedd", flagComponent="Collider",
                                 flagField="enabled", flagValue=False))
    return level_scene(family, index,
                       f"Stop {len(names)} runner{'s' if len(names) > 1 else ''} "
                       "before the helicopter leaves", world, win, start=[0, 0, 0],
                       lose_flags=[escape], won_text="Nobody got away",
                       failed_text="The helicopter got away")


# ---------------------------------------------------------------- jets: strike runs

JET_LEVELS = [
    dict(targets=[("Target1", "turret", [0, 0, 40], False)], cam="orbit"),
    dict(targets=[("Target1", "turret", [-12, 0, 44], False),
                  ("Target2", "turret", [12, 0, 48], False)], cam="dive"),
    dict(targets=[("Target1", "tank", [-6, 0, 50], True),
                  ("Target2", "turret", [10, 0, 56], False)], cam="orbit"),
    dict(targets=[("Target1", "turret", [-16, 0, 60], True),
                  ("Target2", "tank", [0, 0, 66], False),
                  ("Target3", "turret", [16, 0, 60], True)], cam="dive"),
]


def jet_level(family, index):
    layout = JET_LEVELS[index]
    targets = layout["targets"]
    armed = any(gunner for _, _, _, gunner in targets)
    world = [obj("Targets", children=[gun_post(name, "Targets", tag, pos, gunner=gunner)
                                      for name, tag, pos, gunner in targets]),
             destruction_hub()]
    first = f"@Targets/{targets[0][0]}"
    tx, _, tz = targets[0][2]
    if layout["cam"] == "orbit":
        fly = obj("FlyCam", position=[tx + 25, 14, tz], components=[
            comp("Camera", depth=2), comp("MovementCamera", target=first, speedMove=1.5)])
    else:
        fly = obj("FlyCam", position=[tx, 30, tz - 30], components=[
            comp("Camera", depth=2), comp("CamMovement", Parent=first)])
    # The fly-through is the strike jet's: it flies ahead of the camera in a dive, and at it
    # in the orbit (that camera looks back along its circle).
    jet = model_look("jet.glb", ARMOUR_COLOR, name="Jet", at=[0, -4, 30])
    if layout["cam"] == "orbit":
        jet["rotation"] = [0, 180, 0]
    fly["children"] = [jet]
    # The fly-through shows the targets until the player takes over.
    intro = obj("Intro", components=[comp("Canvas", sortOrder=4)], children=[
        obj("Go", components=ui_button([
            {"target": "@FlyCam", "method": "SetActive", "arg": False},
            {"target": "@Intro", "method": "SetActive", "arg": False}], 640, 600, "Attack"))])
    world += [fly, intro]
    templates = [explosion_template(), rocket_template()] + ([shell_template()] if armed else [])
    win = [f"@Targets/{name}" for name, _, _, _ in targets]
    return level_scene(family, index, f"Destroy {len(targets)} target"
                       f"{'s' if len(targets) > 1 else ''}", world, win, start=[0, 0, 0],
                       templates=templates, rockets=True, armour=armed, weapon=2,
                       won_text="Targets destroyed")


# ---------------------------------------------------------------- enemies: kill arenas

ARENAS = [
    dict(soldiers=[[-8, 0, 22], [8, 0, 24]], turrets=[[0, 0, 34]], tanks=[]),
    dict(soldiers=[[-10, 0, 20], [0, 0, 26], [10, 0, 20]], turrets=[],
         tanks=[[[-14, 0, 38], [14, 0, 38]]]),
    dict(soldiers=[[-12, 0, 18], [-4, 0, 28], [4, 0, 28], [12, 0, 18]], turrets=[[-16, 0, 40]],
         tanks=[[[16, 0, 30], [16, 0, 50]]]),
    dict(soldiers=[[-14, 0, 20], [-6, 0, 30], [0, 0, 22], [6, 0, 30], [14, 0, 20]],
         turrets=[[-18, 0, 44], [18, 0, 44]], tanks=[[[-10, 0, 54], [10, 0, 54], [0, 0, 62]]]),
]


def enemies_level(family, index):
    layout = ARENAS[index]
    squad = [soldier(f"Soldier{k + 1}", "Squad", p) for k, p in enumerate(layout["soldiers"])]
    armour = [gun_post(f"Turret{k + 1}", "Armour", "turret", p)
              for k, p in enumerate(layout["turrets"])]
    world = [obj("Squad", children=squad)]
    for k, points in enumerate(layout["tanks"]):
        world.append(waypoints(f"TankPath{k + 1}", points))
        armour.append(gun_post(f"Tank{k + 1}", "Armour", "tank", points[0],
                               patrol=f"TankPath{k + 1}", interval=4))
    world += [obj("Armour", children=armour), destruction_hub()]
    win = [f"@Squad/{o['name']}" for o in squad] + [f"@Armour/{o['name']}" for o in armour]
    return level_scene(family, index, f"Clear the arena: {len(squad)} soldiers, "
                       f"{len(armour)} armour", world, win, start=[0, 0, 0],
                       templates=[explosion_template(), shell_template(), rocket_template()],
                       rockets=True, armour=True, won_text="Arena cleared")


BUILDERS = [truck_level, heli_level, jet_level, enemies_level]


def all_scenes():
    scenes = [families_scene()]
    for family, build in zip(FAMILIES, BUILDERS):
        scenes += [build(family, i) for i in range(LEVELS_PER_FAMILY)]
    return scenes


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    for scene in all_scenes():
        feedback.add_feedback(scene, PLAYER)
        sounds.add_sounds(scene, PLAYER)
        (root / "data/scenes" / f"{scene['scene']}.json").write_text(fmt(scene) + "\n")


if __name__ == "__main__":
    main()
