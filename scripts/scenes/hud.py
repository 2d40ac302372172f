"""The play screen's heads-up display: what to do now, where to go, the map and labelled
counters. Dresses the HUD object that gen_scenes.build_scene makes."""
from scene_blocks import comp, obj

WHITE = [1, 1, 1, 1]
SHADE = [0, 0, 0, 0.45]
HEALTH_RED = [0.9, 0.15, 0.12, 1]
ARMOUR_BLUE = [0.35, 0.65, 0.95, 1]
MARKER_YELLOW = [1, 0.78, 0.15, 1]
ENEMY_RED = [0.95, 0.2, 0.15, 1]

# Health and armour: an icon, then the bar over a dark back showing what is missing.
BAR_LEFT, BAR_WIDTH = 52, 240


def rect(x, y, w, h):
    return {"center": [x, y, 0], "size": [w, h, 0]}


def text(value, x, y, w, h, size, color=None):
    c = comp("Text", text=value, fontSize=size, rect=rect(x, y, w, h))
    if color is not None:
        c["color"] = color
    return c


def image(x, y, w, h, color):
    return comp("Image", rect=rect(x, y, w, h), color=color)


def child(parent, name):
    return next(c for c in parent.get("children", []) if c["name"] == name)


def place(o, x, y, w, h):
    for c in o["components"]:
        if c["type"] in ("Image", "Text"):
            c["rect"] = rect(x, y, w, h)


def stat_bar(hud, name, icon, y, height, color):
    """The bar `name` moved beside its icon, with a back under it."""
    centre = BAR_LEFT + BAR_WIDTH / 2
    bar = child(hud, name)
    place(bar, centre, y, BAR_WIDTH, height)
    at = hud["children"].index(bar)
    hud["children"][at:at] = [
        obj(f"{name}Icon", components=[text(icon, 28, y, 32, 32, 26, color)]),
        obj(f"{name}Back", components=[image(centre, y, BAR_WIDTH + 4, height + 4,
                                             [0, 0, 0, 0.55])]),
    ]


def counters(hud):
    """Kills and enemies left, each with its label; the clock with its icon."""
    at = hud["children"].index(child(hud, "KillCounter"))
    # A shade under the counters keeps them readable on the bright canyon walls.
    hud["children"][at:at] = [obj("CounterShade", components=[
        image(990, 48, 220, 76, SHADE)])]
    kills = child(hud, "KillCounter")
    at = hud["children"].index(kills)
    hud["children"][at:at] = [
        obj("KillLabel", components=[text("\u2620 Kills", 945, 30, 120, 36, 22)]),
        obj("Kills", components=[text("", 1048, 30, 84, 36, 24)]),
    ]
    # These show numbers without a word of what they count: the kills against the first
    # objective's enemies ("3/0" once a later objective's kills count), the kills so far,
    # the enemies at the start. The labelled counters say it instead.
    for name in ("KillCounter", "KillsText", "TotalEnemies"):
        child(hud, name)["active"] = False
    hud["children"].append(obj("EnemiesLeft", components=[
        text("", 990, 66, 210, 32, 20)]))
    clock = child(hud, "Clock")
    clock["children"] = clock.get("children", []) + [
        obj("ClockIcon", components=[text("\u25f7", 582, 30, 36, 40, 28)])]


def objective_line(hud):
    """The current order under the clock, on a shade that shows only with it."""
    hud["children"].append(obj("ObjectivePanel", active=False, components=[
        image(640, 76, 460, 38, SHADE)], children=[
        obj("ObjectiveLine", components=[text("", 640, 76, 450, 34, 24)])]))


def waypoint_and_map(hud):
    hud["children"] += [
        # The window draws the marker on the guide's target and the map around the player.
        obj("Waypoint", components=[comp("Waypoint", **{"from": "@PlayerSoldier"},
                                         color=MARKER_YELLOW, height=2.6)]),
        obj("MiniMap", components=[comp("MiniMap", rect=rect(115, 545, 190, 190),
                                        centre="@PlayerSoldier", heading="@PlayerCamRig",
                                        range=60)]),
    ]
    hud["components"].append(comp(
        "ObjectiveGuide", objectiveText="@HUD/ObjectivePanel/ObjectiveLine:Text",
        objectivePanel="@HUD/ObjectivePanel", killsText="@HUD/Kills:Text", enemiesLeftText="@HUD/EnemiesLeft:Text",
        waypoint="@HUD/Waypoint:Waypoint", player="@PlayerSoldier"))


def map_marker():
    """An enemy's dot on the map: shown while he knows of the player; his death hides it."""
    return obj("MapMarker", components=[comp("MapMarker", enabled=False, color=ENEMY_RED),
                                        comp("AwarenessMarker")])


def mark_enemies(scene):
    """Every soldier (template or placed) gets his map marker, named to his motor."""
    def visit(o, path):
        motor = next((c for c in o.get("components", []) if c["type"] == "CharacterMotor"),
                     None)
        if motor is not None and o.get("tag") == "Enemy":
            o["children"] = o.get("children", []) + [map_marker()]
            motor["minimapMarker"] = f"@{path}/MapMarker"
        for c in o.get("children", []):
            if c["name"] != "MapMarker":
                visit(c, f"{path}/{c['name']}")

    for t in scene["templates"]:
        visit(t, f"template:{t['id']}")
    for o in scene["objects"]:
        visit(o, o["name"])


# Magazines of the player's guns: (rounds, seconds to reload). The reserve is endless: the
# levels hold no ammunition to pick up, and a dry gun must never end a level.
MAGAZINES = {"Rifle": (30, 1.5), "Sniper": (5, 2.5)}


def weapon_panel(scene, hud):
    """The weapon in hand and its rounds, bottom right above the banner strip, with the
    reload key's caption."""
    player = next(o for o in scene["objects"] if o["name"] == "PlayerSoldier")
    for name, (rounds, seconds) in MAGAZINES.items():
        gun = next(c for c in child(player, name)["components"] if c["type"] == "Gun")
        gun.update(magazineSize=rounds, reloadTime=seconds)
    hud["children"].append(obj("WeaponPanel", components=[image(1135, 590, 250, 70, SHADE)],
                               children=[
        obj("WeaponText", components=[text("", 1135, 577, 240, 34, 24)]),
        obj("ReloadHint", components=[text("R  reload", 1135, 609, 240, 24, 16),
                                      comp("PlatformText", android="", desktop="R  reload",
                                           gamepad="X  reload")]),
    ]))
    hud["components"].append(comp(
        "WeaponReadout", player="@PlayerSoldier:PlayerController",
        text="@HUD/WeaponPanel/WeaponText:Text", panel="@HUD/WeaponPanel",
        reloadHint="@HUD/WeaponPanel/ReloadHint"))


def dress(scene):
    hud = next(o for o in scene["objects"] if o["name"] == "HUD")
    stat_bar(hud, "HealthImage", "\u271a", 28, 18, HEALTH_RED)
    stat_bar(hud, "ArmourBar", "\u2b1f", 56, 12, ARMOUR_BLUE)
    counters(hud)
    objective_line(hud)
    waypoint_and_map(hud)
    weapon_panel(scene, hud)
    mark_enemies(scene)
    return scene
