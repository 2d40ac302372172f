#!/usr/bin/env python3
"""Tests of the looks in the committed generated scenes: every character stands in a model at
its feet whose clips follow it (and has them), enemies wear the enemy's uniform and the player does not, each
weapon model is held by a figure with a right hand, and every model, part, clip and material
a look names is in data/models/models.json."""
import json
import os
import struct
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "data", "scenes")
GENERATED = ["Game_Play"] + [f"{family}{k}" for family in ("Truck", "Heli", "jet", "Enemies")
                             for k in range(1, 5)]
ENEMY_SWAP = "Uniform_Player=Uniform_Enemy"


def load_models():
    with open(os.path.join(ROOT, "data", "models", "models.json"), encoding="utf-8") as f:
        return {m["file"]: m for m in json.load(f)["models"]}


def file_materials(model):
    """The material names the model file itself holds (the contract lists only some)."""
    with open(os.path.join(ROOT, "data", "models", model), "rb") as f:
        blob = f.read()
    length = struct.unpack("<I", blob[12:16])[0]
    return [m["name"] for m in json.loads(blob[20:20 + length]).get("materials", [])]


def components(o, type_name):
    return [c for c in o.get("components", []) if c["type"] == type_name]


class Scene:
    def __init__(self, name):
        with open(os.path.join(SCENES, name + ".json"), encoding="utf-8") as f:
            self.data = json.load(f)
        self.name = name

    def walk(self):
        """(path, object) of every object and template, depth first."""
        def down(o, path):
            yield path, o
            for child in o.get("children", []):
                yield from down(child, f"{path}/{child['name']}")
        for o in self.data.get("objects", []):
            yield from down(o, o["name"])
        for t in self.data.get("templates", []):
            yield from down(t, f"template:{t['id']}")

    def resolve(self, ref):
        """The object a reference "@Path[:Type]" or "@template:Id/Path[:Type]" names, or None."""
        text = ref[1:]
        in_template = text.startswith("template:")
        if in_template:
            text = text[len("template:"):]
        names = text.split(":")[0].split("/")
        if in_template:
            found = next((t for t in self.data.get("templates", []) if t.get("id") == names[0]),
                         None)
            names = names[1:]
        else:
            found = {"children": self.data.get("objects", [])}
        for name in names:
            if found is None:
                return None
            found = next((c for c in found.get("children", []) if c["name"] == name), None)
        return found


def characters(scene):
    """Everything with a character's body (the player, soldiers, runners)."""
    for path, o in scene.walk():
        if any(c.get("characterBody") for c in components(o, "CapsuleCollider")):
            yield path, o


class FiguresStandOnTheirFeet(unittest.TestCase):
    def test_every_character_has_a_figure_at_its_feet_that_its_clips_follow(self):
        for name in GENERATED:
            scene = Scene(name)
            for path, o in characters(scene):
                with self.subTest(scene=name, character=path):
                    anim = components(o, "CharacterAnimation")
                    self.assertEqual(len(anim), 1, "no CharacterAnimation")
                    self.assertTrue(anim[0]["look"].endswith(":ModelAnimation"))
                    look = scene.resolve(anim[0]["look"])
                    self.assertIsNotNone(look, anim[0]["look"])
                    self.assertTrue(components(look, "ModelAnimation"))
                    self.assertTrue(components(look, "MeshFilter")[0].get("model"))
                    # Models stand on their origin: unscaled at the feet.
                    self.assertIn(look.get("position", [0, 0, 0]), ([0, 0, 0],))
                    self.assertNotIn("scale", look)

    def test_the_clips_a_character_can_play_are_its_models(self):
        models = load_models()
        for name in GENERATED:
            scene = Scene(name)
            for path, o in scene.walk():
                for anim in components(o, "CharacterAnimation"):
                    look = scene.resolve(anim["look"])
                    clips = models[components(look, "MeshFilter")[0]["model"]]["clips"]
                    wanted = {"walk", "run", "death", anim.get("standClip", "idle"),
                              anim.get("hitClip", "hit")} - {""}
                    if components(o, "Gun") or components(o, "PlayerController"):
                        wanted |= {"aim", "fire"}
                    with self.subTest(scene=name, character=path):
                        self.assertLessEqual(wanted, set(clips))

    def test_enemies_wear_the_enemy_uniform_and_the_player_his_own(self):
        seen = {"enemy": 0, "player": 0}
        for name in GENERATED:
            scene = Scene(name)
            for path, o in characters(scene):
                look = scene.resolve(components(o, "CharacterAnimation")[0]["look"])
                fields = components(look, "MeshFilter")[0]
                if fields["model"] != "soldier.glb":
                    continue  # officers are made in the enemy's uniform
                swaps = fields.get("materialSwaps", [])
                with self.subTest(scene=name, character=path):
                    if o.get("tag") == "Player":
                        seen["player"] += 1
                        self.assertNotIn(ENEMY_SWAP, swaps)
                    elif o.get("tag") == "Enemy":
                        seen["enemy"] += 1
                        self.assertIn(ENEMY_SWAP, swaps)
        self.assertEqual(seen["player"], len(GENERATED))
        self.assertGreater(seen["enemy"], 20)


class LooksNameWhatTheModelsHave(unittest.TestCase):
    def test_models_parts_clips_swaps_and_held_weapons(self):
        models = load_models()
        for name in GENERATED:
            scene = Scene(name)
            for path, o in scene.walk():
                for f in components(o, "MeshFilter"):
                    model = f.get("model")
                    if not model:
                        continue
                    with self.subTest(scene=name, look=path):
                        self.assertIn(model, models)
                        entry = models[model]
                        self.assertTrue(f.get("mesh"), "no fallback primitive")
                        for part in f.get("parts", []):
                            self.assertIn(part, entry["nodes"])
                        materials = file_materials(model)
                        for swap in f.get("materialSwaps", []):
                            old, new = swap.split("=")
                            self.assertIn(old, materials)
                            self.assertIn(new, materials)
                        for clock in components(o, "ModelAnimation"):
                            if entry["clips"]:  # a clip of a still model is added with it
                                self.assertIn(clock["clip"], entry["clips"])
                        for held in components(o, "JointAttachment"):
                            self.assertIn(held["grip"], entry["nodes"])
                            holder = scene.resolve(held["holder"])
                            self.assertIsNotNone(holder, held["holder"])
                            holder_model = components(holder, "MeshFilter")[0]["model"]
                            self.assertIn(held["joint"], models[holder_model]["joints"])


if __name__ == "__main__":
    unittest.main()
