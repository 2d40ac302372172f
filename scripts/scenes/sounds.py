"""The sounds of shooting and of the world, added to every scene with a player: each kit Gun
without a sound of its own gets the rifle's report (the player's) or the enemies' duller one;
the shot effects get their impact and launch sounds, explosions a blast heard from where they
go up; WorldSounds plays the footsteps, the
helicopters' rotors and the vehicles' engines where they are (only where a sound device
listens). The clips are made by scripts/gen_audio.py."""
from effects import METAL_LAYERS
from scene_blocks import comp, obj

PLAYER_SHOT = "rifle_shot"
ENEMY_SHOT = "enemy_shot"
BLAST = "explosion_blast"
EXPLOSIONS = ("ExplosionFX", "Explosion")
# The explosion sound the game plays flat on the HUD, turned down: the blast heard from where
# the explosion is carries its direction.
FLAT_EXPLOSION_VOLUME = 0.5
IMPACTS = dict(dustSound="impact_dust", metalSound="impact_metal", bloodSound="impact_flesh",
               launchSound="rocket_launch")


def walk(objects, path=""):
    for o in objects:
        here = f"{path}/{o['name']}" if path else o["name"]
        yield here, o
        yield from walk(o.get("children", []), here)


def add_sounds(scene, player="PlayerSoldier"):
    """Adds the sounds to `scene` in place; returns it."""
    if not any(o["name"] == player for o in scene["objects"]):
        return scene
    for path, o in list(walk(scene["objects"])) + list(walk(scene.get("templates", []))):
        for c in o.get("components", []):
            if c["type"] == "Gun" and not c.get("shotSound"):
                mine = path == player or path.startswith(player + "/")
                c["shotSound"] = PLAYER_SHOT if mine else ENEMY_SHOT
            elif c["type"] == "ShotEffects":
                c.update(IMPACTS)
            elif path == "HUD" and c["type"] == "AudioSource" and c.get("clip") == "expsound":
                c["volume"] = FLAT_EXPLOSION_VOLUME
    if not any(o["name"] == "ShotEffects" for o in scene["objects"]):
        # Sounds only: with no effects to copy, the impacts and launches are heard, not seen.
        scene["objects"].append(obj("ShotEffects", components=[comp(
            "ShotEffects", metalLayers=METAL_LAYERS, **IMPACTS)]))
    for t in scene.get("templates", []):
        if t["name"] in EXPLOSIONS:
            t.setdefault("components", []).append(comp("PlacedSound", clip=BLAST))
    scene["objects"].append(obj("WorldSounds", components=[comp(
        "WorldSounds", footstepSound="footstep", rotorSound="helicopter_rotor",
        engineSound="vehicle_engine",
        rotorModels=["helicopter.glb"],
        engineModels=["car.glb", "jeep.glb", "truck.glb", "apc.glb", "tank.glb", "jet.glb",
                      "train_engine.glb"])]))
    return scene
