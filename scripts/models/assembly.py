"""Unskinned models made of named parts: each part is a node with its own mesh, placed at its
pivot, so the game can turn, spin or throw it on its own."""
from geom import T, mul, quat_axis
from glb import GlbWriter
from mesh import MeshBuilder
from palette import linear


class Assembly:
    def __init__(self, root_name):
        self.glb = GlbWriter()
        self.root = self.glb.node(root_name)
        self.names = [root_name]
        self.parts = []  # (node, MeshBuilder)
        self.materials = {}
        self.triangles = 0
        self.swappable = []  # materials the game looks up by name
        self.clips = []  # clip names, in the file's order

    def part(self, name, parent=None, pivot=(0.0, 0.0, 0.0), rotation=None):
        """A node at `pivot` (in the parent's frame); returns (node, builder). Geometry added
        to the builder is in the node's own frame."""
        node = self.glb.node(name, self.root if parent is None else parent, translation=pivot,
                             rotation=rotation)
        builder = MeshBuilder()
        self.parts.append((node, name, builder))
        self.names.append(name)
        return node, builder

    def marker(self, name, parent, position, rotation=None):
        self.names.append(name)
        return self.glb.node(name, parent, translation=position, rotation=rotation)

    def spin(self, clip, seconds, spins):
        """A looping clip turning parts about their own axes: spins lists (node, axis,
        turns in the clip). Keys every eighth of a turn at most, so no step between keys
        is ambiguous; the last key is the first turned whole, so the loop closes."""
        steps = max(8 * turns for _, _, turns in spins)
        times = [seconds * k / steps for k in range(steps + 1)]
        channels = []
        for node, axis, turns in spins:
            keys = [quat_axis(axis, 360.0 * turns * k / steps) for k in range(steps + 1)]
            channels.append((node, "rotation", times, keys))
        self.glb.animation(clip, channels)
        self.clips.append(clip)

    def extra_material(self, name):
        """A material no part uses, carried for the game to swap in."""
        self.materials[name] = self.glb.material(name, linear(name))
        self.swappable.append(name)

    def wreck(self):
        """Carries Burnt_Metal: a destroyed vehicle is drawn with it in place of every paint."""
        self.extra_material("Burnt_Metal")

    def finish(self, model, max_triangles, required_nodes=None):
        for node, name, builder in self.parts:
            if not builder.order:
                continue
            for mat in builder.order:
                if mat not in self.materials:
                    self.materials[mat] = self.glb.material(mat, linear(mat))
            self.glb.gltf["nodes"][node]["mesh"] = builder.write(self.glb, name, self.materials)
            self.triangles += builder.triangle_count()
        entry = {"name": model, "file": model + ".glb", "max_triangles": max_triangles,
                 "nodes": required_nodes if required_nodes is not None else list(self.names),
                 "joints": [], "clips": list(self.clips), "materials": list(self.swappable)}
        return self.glb, self.triangles, entry


def at(x, y, z, *rest):
    return mul(T(x, y, z), *rest) if rest else T(x, y, z)
