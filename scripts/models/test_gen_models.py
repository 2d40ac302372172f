#!/usr/bin/env python3
"""Tests of the model generator: the validator rejects broken files, the output repeats byte
for byte, and the soldier's skeleton and clips do what the game expects."""
import json
import os
import re
import struct
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leave no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_models  # noqa: E402
import humans  # noqa: E402
import preview  # noqa: E402
import shapes  # noqa: E402
import validate  # noqa: E402
from mesh import MeshBuilder  # noqa: E402


def pack(gltf, blob):
    body = json.dumps(gltf).encode()
    body += b" " * (-len(body) % 4)
    total = 28 + len(body) + len(blob)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(body), b"JSON")
            + body + struct.pack("<I4s", len(blob), b"BIN\x00") + blob)


def soldier():
    glb, _, entry = humans.build_human("soldier")
    return glb.to_bytes(), entry


def accessor_offset(gltf, index):
    acc = gltf["accessors"][index]
    return gltf["bufferViews"][acc["bufferView"]].get("byteOffset", 0) + acc.get("byteOffset", 0)


class ValidatorRejectsBrokenFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data, cls.entry = soldier()
        cls.gltf, cls.blob = validate.parse(cls.data)
        cls.prim = cls.gltf["meshes"][0]["primitives"][0]

    def broken(self, mutate):
        gltf = json.loads(json.dumps(self.gltf))
        blob = bytearray(self.blob)
        mutate(gltf, blob)
        return pack(gltf, bytes(blob))

    def test_sound_file_passes(self):
        gltf, _, triangles = validate.check_glb(self.data)
        validate.check_contract(self.entry, gltf, triangles)
        self.assertEqual(validate.check_glb(pack(self.gltf, self.blob))[2], triangles)

    def test_faults_are_named(self):
        def index_past_end(gltf, blob):
            off = accessor_offset(gltf, self.prim["indices"])
            struct.pack_into("<H", blob, off, 60000)

        def weight_off(gltf, blob):
            off = accessor_offset(gltf, self.prim["attributes"]["WEIGHTS_0"])
            struct.pack_into("<f", blob, off, 0.7)

        def bounds_off(gltf, blob):
            gltf["accessors"][self.prim["attributes"]["POSITION"]]["max"][1] += 0.5

        def joint_past_skin(gltf, blob):
            off = accessor_offset(gltf, self.prim["attributes"]["JOINTS_0"])
            blob[off] = 40

        def short_view(gltf, blob):
            view = gltf["accessors"][self.prim["attributes"]["POSITION"]]["bufferView"]
            gltf["bufferViews"][view]["byteLength"] -= 12

        def long_rotation(gltf, blob):
            anim = gltf["animations"][0]
            ch = next(c for c in anim["channels"] if c["target"]["path"] == "rotation")
            off = accessor_offset(gltf, anim["samplers"][ch["sampler"]]["output"])
            struct.pack_into("<f", blob, off + 12, 1.5)

        cases = [(long_rotation, "unit length"), (index_past_end, "index out of range"), (weight_off, "weights sum"),
                 (bounds_off, "POSITION bounds"), (joint_past_skin, "joint index"),
                 (short_view, "runs past")]
        for mutate, message in cases:
            with self.subTest(message=message):
                with self.assertRaisesRegex(ValueError, message):
                    validate.check_glb(self.broken(mutate))

    def test_container_faults(self):
        bad_magic = b"gLTF" + self.data[4:]
        wrong_length = self.data[:8] + struct.pack("<I", len(self.data) + 4) + self.data[12:]
        json_len = struct.unpack_from("<I", self.data, 12)[0]
        misaligned = self.data[:12] + struct.pack("<I", json_len - 1) + self.data[16:]
        for data, message in ((bad_magic, "not a glTF"), (wrong_length, "header length"),
                              (misaligned, "aligned"), (self.data[:16], "shorter")):
            with self.subTest(message=message):
                with self.assertRaisesRegex(ValueError, message):
                    validate.check_glb(data)

    def test_contract_faults(self):
        gltf, _, triangles = validate.check_glb(self.data)
        cases = [({"clips": self.entry["clips"] + ["swim"]}, "missing clips"),
                 ({"joints": ["Tail"]}, "missing joints"),
                 ({"materials": ["Uniform_Pink"]}, "missing materials"),
                 ({"max_triangles": triangles - 1}, "budget")]
        for change, message in cases:
            with self.subTest(message=message):
                with self.assertRaisesRegex(ValueError, message):
                    validate.check_contract(dict(self.entry, **change), gltf, triangles)
        twice = json.loads(json.dumps(gltf))
        twice["nodes"][-1]["name"] = "Head"
        with self.assertRaisesRegex(ValueError, "used twice"):
            validate.check_contract(self.entry, twice, triangles)
        with self.assertRaisesRegex(ValueError, "contract keys"):
            validate.check_contract(dict(self.entry, extra=1), gltf, triangles)


class GeneratorOutput(unittest.TestCase):
    def test_same_bytes_every_run(self):
        self.assertEqual(soldier()[0], soldier()[0])

    def test_inside_out_solid_is_refused(self):
        m = MeshBuilder()
        m.add(shapes.box(1, 1, 1), "Crate_Wood")
        with self.assertRaisesRegex(ValueError, "inside out"):
            m.add([list(reversed(f)) for f in shapes.box(1, 1, 1)], "Crate_Wood")

    def test_check_names_the_stale_file(self):
        with tempfile.TemporaryDirectory() as built, tempfile.TemporaryDirectory() as kept:
            for folder in (built, kept):
                with open(os.path.join(folder, "crate.glb"), "wb") as f:
                    f.write(b"A" if folder == built else b"B")
            self.assertIn("crate.glb", gen_models.compare(built, kept))
            os.remove(os.path.join(kept, "crate.glb"))
            self.assertIn("missing: data/models/crate.glb", gen_models.compare(built, kept))
            os.rename(os.path.join(built, "crate.glb"), os.path.join(kept, "crate.glb"))
            self.assertIn("not made by the generator", gen_models.compare(built, kept))
            self.assertIsNone(gen_models.compare(built, kept, keep_files={"crate.glb"}))


    def test_every_skinned_model_stands_and_dies_lying_on_the_ground(self):
        with open(os.path.join(gen_models.MODELS, "models.json"), encoding="utf-8") as f:
            skinned = [e["file"] for e in json.load(f)["models"] if e["joints"]]
        self.assertGreaterEqual(len(skinned), 8)
        for name in skinned:
            with self.subTest(model=name):
                with open(os.path.join(gen_models.MODELS, name), "rb") as f:
                    gltf, blob = validate.parse(f.read())
                standing = [p[1] for pts, _ in preview.triangles(gltf, blob, None, 0)
                            for p in pts]
                lying = [p[1] for pts, _ in preview.triangles(gltf, blob, "death", 100.0)
                         for p in pts]
                self.assertAlmostEqual(min(standing), 0.0, places=2)
                self.assertGreater(min(lying), -0.05)
                self.assertLess(max(lying), 0.8)

    def test_art_direction_lists_every_model(self):
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        with open(os.path.join(root, "docs", "art.md"), encoding="utf-8") as f:
            text = f.read()
        with open(os.path.join(root, "data", "models", "models.json"), encoding="utf-8") as f:
            files = [e["file"] for e in json.load(f)["models"]]
        self.assertEqual([], [n for n in files if "`%s`" % n not in text])
        import palette
        self.assertEqual([], [n for n in palette.SRGB if "| %s | %s |" % (n, palette.SRGB[n])
                              not in text])
        # the triangle counts the tables give are today's
        wrong = []
        for name, count in re.findall(r"^\| `(\w+\.glb)` \| (\d+) \|", text, re.M):
            with open(os.path.join(root, "data", "models", name), "rb") as f:
                actual = validate.check_glb(f.read())[2]
            if actual != int(count):
                wrong.append((name, int(count), actual))
        self.assertEqual([], wrong)


class SoldierRig(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.gltf, cls.blob = validate.parse(soldier()[0])

    def extent(self, clip, time):
        tris = preview.triangles(self.gltf, self.blob, clip, time)
        ys = [p[1] for pts, _ in tris for p in pts]
        return min(ys), max(ys)

    def test_stands_in_bind_pose_and_lies_at_the_end_of_death(self):
        low, high = self.extent(None, 0)
        self.assertAlmostEqual(low, 0.0, places=3)
        self.assertGreater(high, 1.75)
        low, high = self.extent("death", 10.0)
        self.assertGreater(low, -0.03)
        self.assertLess(high, 0.7)

    def test_elbows_and_knees_blend_two_joints(self):
        joints = [self.gltf["nodes"][j]["name"] for j in self.gltf["skins"][0]["joints"]]
        self.assertGreaterEqual(len(joints), 15)
        prim = self.gltf["meshes"][0]["primitives"][0]
        js = validate.read_accessor(self.gltf, self.blob, prim["attributes"]["JOINTS_0"])
        ws = validate.read_accessor(self.gltf, self.blob, prim["attributes"]["WEIGHTS_0"])
        shared = {frozenset(joints[j] for j, w in zip(jj, ww) if w > 0)
                  for jj, ww in zip(js, ws)}
        for pair in (("UpperArm_L", "ForeArm_L"), ("Thigh_R", "Shin_R"), ("Chest", "Spine")):
            self.assertIn(frozenset(pair), shared)

    def test_a_held_rifle_points_forward(self):
        """The weapon's Grip put on Hand_R: the barrel runs forward, raised when aiming."""
        path = os.path.join(gen_models.MODELS, "rifle.glb")
        with open(path, "rb") as f:
            wg, wb = validate.parse(f.read())
        grip = preview.rigid_inverse(preview.node_world(wg, wb, "Grip"))
        muzzle = preview.node_world(wg, wb, "Muzzle")
        for clip, lowest in (("aim", 1.3), ("idle", 0.8), ("walk", 0.8), ("run", 0.8)):
            with self.subTest(clip=clip):
                hand = preview.node_world(self.gltf, self.blob, "Hand_R", clip, 0.0)
                place = preview.mul(hand, grip)
                tip = preview.apply(place, preview.apply(muzzle, (0, 0, 0)))
                back = preview.apply(place, preview.apply(muzzle, (0, 0, -0.5)))
                direction = [a - b for a, b in zip(tip, back)]
                length = sum(c * c for c in direction) ** 0.5
                self.assertGreater(direction[2] / length, 0.95)
                self.assertGreater(tip[1], lowest)

    def test_looping_clips_end_where_they_start(self):
        for clip in ("idle", "walk", "run", "carry", "ride"):
            with self.subTest(clip=clip):
                start = preview.triangles(self.gltf, self.blob, clip, 0.0)
                end = preview.triangles(self.gltf, self.blob, clip, 100.0)
                worst = max(abs(a - b) for (pa, _), (pb, _) in zip(start, end)
                            for p, q in zip(pa, pb) for a, b in zip(p, q))
                self.assertLess(worst, 1e-4)


class HelicopterRotors(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        import vehicles
        glb, _, cls.entry = vehicles.build_helicopter()
        cls.data = glb.to_bytes()
        cls.gltf, cls.blob = validate.parse(cls.data)

    def axis(self, node, time, local):
        world = preview.node_world(self.gltf, self.blob, node, "spin", time)
        hub = preview.apply(world, (0, 0, 0))
        return [a - b for a, b in zip(preview.apply(world, local), hub)]

    def test_spin_turns_the_main_rotor_about_up_and_the_tail_about_its_side(self):
        self.assertIn("spin", self.entry["clips"])
        # A sixteenth of a second: a quarter turn of the main rotor, half of the tail's.
        blade = self.axis("MainRotor", 1 / 16, (0, 0, 1))
        self.assertAlmostEqual(abs(blade[0]), 1, places=4)
        self.assertAlmostEqual(blade[1], 0, places=4)
        tail = self.axis("TailRotor", 1 / 16, (0, 1, 0))
        self.assertAlmostEqual(tail[1], -1, places=4)
        self.assertAlmostEqual(self.axis("TailRotor", 1 / 32, (0, 1, 0))[2] ** 2, 1, places=4)
        self.assertAlmostEqual(self.axis("TailRotor", 1 / 16, (1, 0, 0))[0], 1, places=4)

    def test_spin_loops_closed_and_a_half_turn_step_is_refused(self):
        for node in ("MainRotor", "TailRotor"):
            start = preview.node_world(self.gltf, self.blob, node, "spin", 0.0)
            end = preview.node_world(self.gltf, self.blob, node, "spin", 100.0)
            worst = max(abs(a - b) for ra, rb in zip(start, end) for a, b in zip(ra, rb))
            self.assertLess(worst, 1e-4)
        gltf = json.loads(json.dumps(self.gltf))
        anim = gltf["animations"][0]
        out = anim["samplers"][anim["channels"][0]["sampler"]]["output"]
        offset = accessor_offset(gltf, out)
        blob = bytearray(self.blob)
        # The second key turned to the opposite hemisphere.
        second = struct.unpack_from("<4f", blob, offset + 16)
        struct.pack_into("<4f", blob, offset + 16, *(-c for c in second))
        with self.assertRaisesRegex(ValueError, "half a turn or more apart"):
            validate.check_glb(pack(gltf, bytes(blob)))


if __name__ == "__main__":
    unittest.main()
