#!/usr/bin/env python3
"""The level layouts' checks: a piece in the way of a shot, a route or the floor's edge is
refused by name, a piece that leaves them clear is written, and the committed gameplay scene
is what the generator writes."""
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import gen_scenes  # noqa: E402
import level_layout  # noqa: E402
import level_world  # noqa: E402
from level_layout import Piece  # noqa: E402


def dressed_with(level, *extra):
    """The gameplay scene dressed with `extra` pieces added to `level`'s layout."""
    original = level_layout.LEVELS[level]

    def with_extra():
        table = original()
        table.pieces += list(extra)
        return table

    level_layout.LEVELS[level] = with_extra
    try:
        scene = gen_scenes.build_scene(gen_scenes.game_levels(), list(range(10)))
        return level_world.dress(scene)
    finally:
        level_layout.LEVELS[level] = original


def layout_names(scene, level):
    world = next(o for o in scene["objects"] if o["name"] == f"L{level}_World")
    layout = next(c for c in world["children"] if c["name"] == f"L{level}_Layout")
    return [c["name"] for c in layout["children"] if not c["name"].startswith("Cover_")]


class LayoutChecks(unittest.TestCase):
    REFUSED = [
        # level, piece, what the message names
        (0, Piece("hut", 25, 7), "level 0's hut at (25, 7) stands in the way of objective 0's shot"),
        # Low, but where the shot comes down to the generator on the ground.
        (5, Piece("sandbags", 23.5, 4.7), "level 5's sandbags at (23.5, 4.7) stands in the way "
                                          "of objective 1's shot from (0, 0) at (25, 5)"),
        # Behind the player: the aim ray starts at the camera, above and behind him.
        (0, Piece("hut", -4, -1), "(the camera's ray)"),
        (4, Piece("crate", 32, 0), "level 4's crate at (32, 0) stands in the way of objective 1's "
                                   "route"),
        (6, Piece("crate", 30, -40), "the traffic's road"),
        (0, Piece("rock_a", 64, 0), "stands less than 8 m inside the terrain's floor"),
    ]

    def test_a_piece_in_the_way_is_refused_by_name(self):
        for level, piece, message in self.REFUSED:
            with self.subTest(level=level, kind=piece.kind_name, x=piece.x, z=piece.z):
                with self.assertRaises(ValueError) as raised:
                    dressed_with(level, piece)
                self.assertIn(message, str(raised.exception))

    def test_a_piece_clear_of_the_play_is_written(self):
        cases = [
            # Sandbags halfway along a long shot: the shot flies over them.
            (0, Piece("sandbags", 8, 2.4)),
            # Rails across a route: walked over.
            (4, Piece("rail", 32, 0)),
            (0, Piece("hut", 0, 30)),
        ]
        for level, piece in cases:
            with self.subTest(level=level, kind=piece.kind_name):
                before = layout_names(dressed_with(level), level)
                after = layout_names(dressed_with(level, piece), level)
                self.assertEqual(len(after), len(before) + 1)

    def test_an_unknown_kind_is_refused(self):
        with self.assertRaises(ValueError) as raised:
            Piece("bunker", 0, 0)
        self.assertIn("no piece kind \"bunker\"", str(raised.exception))


class CommittedScene(unittest.TestCase):
    def test_the_committed_scene_is_the_generators(self):
        root = HERE.parents[1]
        with tempfile.TemporaryDirectory() as out:
            out = Path(out)
            (out / "data/scenes").mkdir(parents=True)
            sys.argv = ["gen_scenes.py", str(out)]
            gen_scenes.main()
            for name in ("data/scenes/Game_Play.json", "tests/fixtures/game15/scenes/Game_Play.json"):
                self.assertEqual((out / name).read_text(), (root / name).read_text(),
                                 f"{name} differs from the generator's output: run "
                                 f"scripts/scenes/gen_scenes.py")


if __name__ == "__main__":
    unittest.main()
