"""A small glTF 2.0 binary writer: one buffer, flat-shaded primitives, skins and clips.

Everything that reaches the file is rounded to fixed precision and the JSON is written with
sorted keys, so the same model description always gives the same bytes."""
import json
import struct

ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963
FLOAT = 5126
UNSIGNED_BYTE = 5121
UNSIGNED_SHORT = 5123
UNSIGNED_INT = 5125

POSITION_DIGITS = 5
JSON_DIGITS = 6


def q(value, digits=POSITION_DIGITS):
    """Rounds a float so that every platform writes the same bytes (and never -0.0)."""
    r = round(float(value), digits)
    return 0.0 if r == 0 else r


def _clean(node):
    if isinstance(node, float):
        return q(node, JSON_DIGITS)
    if isinstance(node, dict):
        return {k: _clean(v) for k, v in node.items()}
    if isinstance(node, (list, tuple)):
        return [_clean(v) for v in node]
    return node


class GlbWriter:
    def __init__(self, generator="Canyon Strike model generator"):
        self.gltf = {
            "asset": {"version": "2.0", "generator": generator},
            "scene": 0,
            "scenes": [{"nodes": []}],
            "nodes": [],
            "meshes": [],
            "materials": [],
            "accessors": [],
            "bufferViews": [],
            "buffers": [],
        }
        self.blob = bytearray()
        self.material_index = {}

    # --- raw data -------------------------------------------------------------------------
    def _view(self, data, target=None):
        while len(self.blob) % 4:
            self.blob.append(0)
        view = {"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data)}
        if target is not None:
            view["target"] = target
        self.blob.extend(data)
        self.gltf["bufferViews"].append(view)
        return len(self.gltf["bufferViews"]) - 1

    def _accessor(self, view, component, count, kind, minimum=None, maximum=None):
        acc = {"bufferView": view, "componentType": component, "count": count, "type": kind}
        if minimum is not None:
            acc["min"] = minimum
            acc["max"] = maximum
        self.gltf["accessors"].append(acc)
        return len(self.gltf["accessors"]) - 1

    def floats(self, rows, kind, target=None, bounds=False, digits=POSITION_DIGITS):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        flat = []
        for row in rows:
            row = [row] if width == 1 else list(row)
            assert len(row) == width
            flat.extend(q(v, digits) for v in row)
        data = struct.pack("<%df" % len(flat), *flat)
        view = self._view(data, target)
        minimum = maximum = None
        if bounds:
            # Written as the rounded values, which convert to exactly the stored float32s.
            cols = [flat[i::width] for i in range(width)]
            minimum = [min(c) for c in cols]
            maximum = [max(c) for c in cols]
        return self._accessor(view, FLOAT, len(rows), kind, minimum, maximum)

    def indices(self, values, vertex_count):
        if vertex_count < 65536:
            component, fmt = UNSIGNED_SHORT, "H"
        else:
            component, fmt = UNSIGNED_INT, "I"
        data = struct.pack("<%d%s" % (len(values), fmt), *values)
        view = self._view(data, ELEMENT_ARRAY_BUFFER)
        return self._accessor(view, component, len(values), "SCALAR")

    def joints(self, rows):
        flat = [j for row in rows for j in row]
        if max(flat) < 256:
            component, fmt = UNSIGNED_BYTE, "B"
        else:
            component, fmt = UNSIGNED_SHORT, "H"
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        view = self._view(data, ARRAY_BUFFER)
        return self._accessor(view, component, len(rows), "VEC4")

    # --- scene parts ----------------------------------------------------------------------
    def material(self, name, rgba_linear, metallic=0.0, roughness=0.9):
        if name in self.material_index:
            return self.material_index[name]
        self.gltf["materials"].append({
            "name": name,
            "pbrMetallicRoughness": {
                "baseColorFactor": list(rgba_linear),
                "metallicFactor": metallic,
                "roughnessFactor": roughness,
            },
        })
        self.material_index[name] = len(self.gltf["materials"]) - 1
        return self.material_index[name]

    def node(self, name, parent=None, translation=None, rotation=None, mesh=None, skin=None):
        node = {"name": name}
        if translation is not None and any(q(v) for v in translation):
            node["translation"] = [q(v) for v in translation]
        if rotation is not None and tuple(q(v) for v in rotation) != (0.0, 0.0, 0.0, 1.0):
            node["rotation"] = [q(v, JSON_DIGITS) for v in rotation]
        if mesh is not None:
            node["mesh"] = mesh
        if skin is not None:
            node["skin"] = skin
        self.gltf["nodes"].append(node)
        index = len(self.gltf["nodes"]) - 1
        if parent is None:
            self.gltf["scenes"][0]["nodes"].append(index)
        else:
            self.gltf["nodes"][parent].setdefault("children", []).append(index)
        return index

    def mesh(self, name, primitives):
        """primitives: list of (material index, attribute accessors dict, index accessor)."""
        prims = []
        for material, attributes, index in primitives:
            prims.append({"attributes": attributes, "indices": index, "material": material,
                          "mode": 4})
        self.gltf["meshes"].append({"name": name, "primitives": prims})
        return len(self.gltf["meshes"]) - 1

    def skin(self, name, joint_nodes, inverse_binds, skeleton):
        ibm = self.floats(inverse_binds, "MAT4")
        self.gltf.setdefault("skins", []).append(
            {"name": name, "joints": joint_nodes, "inverseBindMatrices": ibm,
             "skeleton": skeleton})
        return len(self.gltf["skins"]) - 1

    def animation(self, name, channels):
        """channels: list of (node index, path, times, values)."""
        samplers, chans = [], []
        cache = {}
        for node, path, times, values in channels:
            key = tuple(q(t) for t in times)
            if key not in cache:
                cache[key] = self.floats(times, "SCALAR", bounds=True)
            if path == "rotation":  # finer, so keys stay unit quaternions in float32
                out = self.floats(values, "VEC4", digits=7)
            else:
                out = self.floats(values, "VEC3")
            samplers.append({"input": cache[key], "output": out, "interpolation": "LINEAR"})
            chans.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        self.gltf.setdefault("animations", []).append(
            {"name": name, "samplers": samplers, "channels": chans})

    # --- output ---------------------------------------------------------------------------
    def to_bytes(self):
        gltf = dict(self.gltf)
        while len(self.blob) % 4:
            self.blob.append(0)
        gltf["buffers"] = [{"byteLength": len(self.blob)}]
        for key in ("meshes", "materials"):
            if not gltf[key]:
                del gltf[key]
        text = json.dumps(_clean(gltf), sort_keys=True, separators=(",", ":"))
        body = text.encode("utf-8")
        while len(body) % 4:
            body += b" "
        total = 12 + 8 + len(body) + 8 + len(self.blob)
        out = bytearray(struct.pack("<4sII", b"glTF", 2, total))
        out += struct.pack("<I4s", len(body), b"JSON") + body
        out += struct.pack("<I4s", len(self.blob), b"BIN\x00") + bytes(self.blob)
        return bytes(out)
