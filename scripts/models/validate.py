"""Structural checks of a .glb and of the contract in models.json."""
import json
import struct

COMPONENT = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4),
             5126: ("f", 4)}
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
CONTRACT_KEYS = {"name", "file", "max_triangles", "nodes", "joints", "clips", "materials"}


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def parse(data):
    """Returns (gltf json, bin bytes); raises ValueError naming the fault."""
    if len(data) < 20:
        raise ValueError("shorter than a GLB header")
    magic, version, total = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2:
        raise ValueError("not a glTF 2.0 binary")
    if total != len(data):
        raise ValueError("header length %d, file %d" % (total, len(data)))
    chunks, off = [], 12
    while off < total:
        if off + 8 > total:
            raise ValueError("truncated chunk header at %d" % off)
        length, kind = struct.unpack_from("<I4s", data, off)
        if length % 4 or off % 4:
            raise ValueError("chunk %r not 4-byte aligned" % kind)
        if off + 8 + length > total:
            raise ValueError("chunk %r runs past the end" % kind)
        chunks.append((kind, data[off + 8:off + 8 + length]))
        off += 8 + length
    if not chunks or chunks[0][0] != b"JSON":
        raise ValueError("first chunk is not JSON")
    gltf = json.loads(chunks[0][1].decode("utf-8"))
    blob = chunks[1][1] if len(chunks) > 1 and chunks[1][0] == b"BIN\x00" else b""
    return gltf, blob


def read_accessor(gltf, blob, index):
    acc = gltf["accessors"][index]
    view = gltf["bufferViews"][acc["bufferView"]]
    fmt, size = COMPONENT[acc["componentType"]]
    width = WIDTH[acc["type"]]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    need = acc["count"] * width * size
    if start % size:
        raise ValueError("accessor %d misaligned" % index)
    if acc.get("byteOffset", 0) + need > view["byteLength"] or \
            view.get("byteOffset", 0) + view["byteLength"] > len(blob):
        raise ValueError("accessor %d runs past its buffer view" % index)
    flat = struct.unpack_from("<%d%s" % (acc["count"] * width, fmt), blob, start)
    return [flat[i * width:(i + 1) * width] for i in range(acc["count"])]


def check_glb(data):
    """Returns (gltf, blob, triangle count) or raises ValueError."""
    gltf, blob = parse(data)
    if gltf["buffers"][0]["byteLength"] > len(blob):
        raise ValueError("buffer longer than the BIN chunk")
    triangles = 0
    for mesh in gltf.get("meshes", []):
        for prim in mesh["primitives"]:
            pos = read_accessor(gltf, blob, prim["attributes"]["POSITION"])
            acc = gltf["accessors"][prim["attributes"]["POSITION"]]
            for c in range(3):
                lo, hi = min(p[c] for p in pos), max(p[c] for p in pos)
                if f32(acc["min"][c]) != lo or f32(acc["max"][c]) != hi:
                    raise ValueError("mesh %s: POSITION bounds do not match" % mesh["name"])
            idx = [i[0] for i in read_accessor(gltf, blob, prim["indices"])]
            if len(idx) % 3 or (idx and max(idx) >= len(pos)):
                raise ValueError("mesh %s: index out of range" % mesh["name"])
            triangles += len(idx) // 3
            if "WEIGHTS_0" in prim["attributes"]:
                weights = read_accessor(gltf, blob, prim["attributes"]["WEIGHTS_0"])
                joints = read_accessor(gltf, blob, prim["attributes"]["JOINTS_0"])
                if len(weights) != len(pos) or len(joints) != len(pos):
                    raise ValueError("mesh %s: weights per vertex missing" % mesh["name"])
                count = max(len(s["joints"]) for s in gltf["skins"])
                for w, j in zip(weights, joints):
                    if abs(sum(w) - 1.0) > 1e-6:
                        raise ValueError("mesh %s: weights sum to %f" % (mesh["name"], sum(w)))
                    if any(x >= count for x in j):
                        raise ValueError("mesh %s: joint index out of range" % mesh["name"])
    for skin in gltf.get("skins", []):
        if len(read_accessor(gltf, blob, skin["inverseBindMatrices"])) != len(skin["joints"]):
            raise ValueError("skin %s: one inverse bind matrix per joint" % skin["name"])
    for anim in gltf.get("animations", []):
        for s in anim["samplers"]:
            times = [t[0] for t in read_accessor(gltf, blob, s["input"])]
            if any(b <= a for a, b in zip(times, times[1:])):
                raise ValueError("clip %s: key times not increasing" % anim["name"])
            values = read_accessor(gltf, blob, s["output"])
            if len(values) != len(times):
                raise ValueError("clip %s: one value per key" % anim["name"])
        for ch in anim["channels"]:
            if ch["target"]["path"] != "rotation":
                continue
            values = read_accessor(gltf, blob, anim["samplers"][ch["sampler"]]["output"])
            if any(abs(sum(c * c for c in v) - 1.0) > 1e-5 for v in values):
                raise ValueError("clip %s: rotation keys not of unit length" % anim["name"])
            # Players take the shorter way between keys: a step of half a turn or more
            # (keys in opposite hemispheres) would turn the wrong way round.
            if any(sum(a * b for a, b in zip(u, v)) <= 0 for u, v in zip(values, values[1:])):
                raise ValueError("clip %s: rotation keys half a turn or more apart"
                                 % anim["name"])
    return gltf, blob, triangles


def check_contract(entry, gltf, triangles):
    if set(entry) != CONTRACT_KEYS:
        raise ValueError("%s: contract keys %s" % (entry.get("name"), sorted(entry)))
    names = [n.get("name") for n in gltf.get("nodes", [])]
    nodes = set(names)
    twice = sorted({n for n in entry["nodes"] if names.count(n) > 1})
    if twice:
        raise ValueError("%s: node names used twice %s" % (entry["file"], twice))
    joints = {gltf["nodes"][j].get("name") for s in gltf.get("skins", []) for j in s["joints"]}
    clips = {a.get("name") for a in gltf.get("animations", [])}
    mats = {m.get("name") for m in gltf.get("materials", [])}
    for label, need, have in (("nodes", entry["nodes"], nodes), ("joints", entry["joints"], joints),
                              ("clips", entry["clips"], clips),
                              ("materials", entry["materials"], mats)):
        missing = sorted(set(need) - have)
        if missing:
            raise ValueError("%s: missing %s %s" % (entry["file"], label, missing))
    if triangles > entry["max_triangles"]:
        raise ValueError("%s: %d triangles, budget %d" % (entry["file"], triangles,
                                                          entry["max_triangles"]))
