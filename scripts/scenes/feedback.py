"""The HUD's answer to shooting, added to every scene whose HUD has a crosshair: the hit and
kill markers round the crosshair, the kill notice over it, and the red arc round it that
points at whoever shot the player, each with its sound. HitFeedback switches them on and off;
all start hidden."""
from scene_blocks import comp, obj

HIT_COLOR = [1, 1, 1, 0.95]
KILL_COLOR = [1, 0.18, 0.12, 1]
NOTICE_COLOR = [1, 0.85, 0.35, 1]
DAMAGE_COLOR = [0.95, 0.1, 0.05, 0.85]
ARC_SIDE = 400  # the ring the arc sits on, round the crosshair


def rect(x, y, w, h):
    return {"center": [x, y, 0], "size": [w, h, 0]}


def widgets():
    return [
        obj("HitMarker", active=False, components=[
            comp("Image", rect=rect(640, 360, 106, 106), sprite="hitmarker", color=HIT_COLOR)]),
        obj("KillMarker", active=False, components=[
            comp("Image", rect=rect(640, 360, 125, 125), sprite="hitmarker", color=KILL_COLOR)]),
        # Over the crosshair, clear of the soldier; on a dark strip so it reads on sand and sky.
        obj("KillNotice", active=False, components=[
            comp("Image", rect=rect(640, 262, 300, 40), color=[0, 0, 0, 0.45]),
            comp("Text", text="", fontSize=26, color=NOTICE_COLOR,
                 rect=rect(640, 262, 300, 40))]),
        obj("DamageArc", active=False, components=[
            comp("Image", rect=rect(640, 360, ARC_SIDE, ARC_SIDE), sprite="damage_arc_0",
                 color=DAMAGE_COLOR)]),
    ]


def add_feedback(scene, player="PlayerSoldier"):
    """Adds the widgets and their HitFeedback to the scene's HUD; returns the scene."""
    hud = next((o for o in scene["objects"] if o["name"] == "HUD"), None)
    if hud is None:
        return scene
    names = [c["name"] for c in hud.get("children", [])]
    if "AimImage" not in names:
        return scene
    hud["children"] = hud["children"] + widgets()
    hud["components"] = hud["components"] + [comp(
        "HitFeedback", player=f"@{player}", hitMarker="@HUD/HitMarker",
        killMarker="@HUD/KillMarker", killNotice="@HUD/KillNotice:Text",
        damageArc="@HUD/DamageArc:Image", crosshair="@HUD/AimImage:Image",
        hitSound="hit_confirm", killSound="kill_confirm", hurtSound="player_hurt")]
    return scene
