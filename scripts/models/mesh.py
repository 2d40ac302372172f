"""Collects flat-shaded faces per material and writes them as glTF primitives."""
from geom import apply, cross, dot, normalize, sub
from glb import ARRAY_BUFFER, q


def newell_normal(points):
    n = [0.0, 0.0, 0.0]
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
    return normalize(n)


def triangulate(points, normal):
    """Ear clipping in the face's plane; convex faces come out as a fan."""
    axis = max(range(3), key=lambda i: abs(normal[i]))
    u, v = [(1, 2), (2, 0), (0, 1)][axis]
    sign = 1.0 if normal[axis] > 0 else -1.0
    flat = [(p[u], p[v]) for p in points]
    idx = list(range(len(points)))
    tris = []

    def area2(a, b, c):
        return sign * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]))

    def inside(p, a, b, c):
        return area2(a, b, p) >= 0 and area2(b, c, p) >= 0 and area2(c, a, p) >= 0

    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = flat[i0], flat[i1], flat[i2]
            if area2(a, b, c) <= 1e-12:
                continue
            if any(inside(flat[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            tris.append((i0, i1, i2))
            idx.pop(k)
            break
        else:
            break  # degenerate rest: fan it
    for k in range(1, len(idx) - 1):
        tris.append((idx[0], idx[k], idx[k + 1]))
    return [tuple(points[i] for i in t) for t in tris]


class MeshBuilder:
    def __init__(self):
        self.order = []  # material names in first-use order
        self.tris = {}   # material -> list of (p0, p1, p2, normal, [weights per vertex])

    def add(self, faces, material, matrix=None, weights=None):
        """weights: None, a fixed [(joint, w), ...] or a function point -> [(joint, w), ...]."""
        if material not in self.tris:
            self.order.append(material)
            self.tris[material] = []
        volume = 0.0
        for face in faces:
            pts = [apply(matrix, p) for p in face] if matrix is not None else list(face)
            normal = newell_normal(pts)
            for tri in triangulate(pts, normal):
                volume += dot(tri[0], cross(tri[1], tri[2])) / 6.0
                e = cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]))
                if dot(e, e) < 1e-14:
                    continue
                w = None
                if weights is not None:
                    w = [weights(p) if callable(weights) else weights for p in tri]
                self.tris[material].append((tri, normal, w))
        # Every solid is closed, so a negative volume means its faces point inwards.
        if volume < -1e-9:
            raise ValueError("a %s solid is inside out (volume %.6f)" % (material, volume))

    def triangle_count(self):
        return sum(len(t) for t in self.tris.values())

    def write(self, glb, name, materials):
        """materials: name -> material index in glb. Returns the mesh index."""
        prims = []
        for mat in self.order:
            verts, index, lookup = [], [], {}
            for tri, normal, w in self.tris[mat]:
                for k, p in enumerate(tri):
                    key = tuple(q(c) for c in p) + tuple(q(c, 4) for c in normal)
                    jw = None
                    if w is not None:
                        jw = _four(w[k])
                        key += tuple(j for j, _ in jw) + tuple(x for _, x in jw)
                    if key not in lookup:
                        lookup[key] = len(verts)
                        verts.append((key[:3], key[3:6], jw))
                    index.append(lookup[key])
            attrs = {
                "POSITION": glb.floats([v[0] for v in verts], "VEC3", ARRAY_BUFFER, bounds=True),
                "NORMAL": glb.floats([v[1] for v in verts], "VEC3", ARRAY_BUFFER),
            }
            if verts[0][2] is not None:
                attrs["JOINTS_0"] = glb.joints([[j for j, _ in v[2]] for v in verts])
                attrs["WEIGHTS_0"] = glb.floats([[x for _, x in v[2]] for v in verts], "VEC4",
                                                ARRAY_BUFFER)
            prims.append((materials[mat], attrs, glb.indices(index, len(verts))))
        return glb.mesh(name, prims)


def _four(pairs):
    """Merges, keeps the four largest, renormalises to weights that sum to one exactly in
    quarter steps, so float32 sums are exact."""
    acc = {}
    for j, w in pairs:
        acc[j] = acc.get(j, 0.0) + w
    best = sorted(acc.items(), key=lambda jw: (-jw[1], jw[0]))[:4]
    total = sum(w for _, w in best)
    steps = [round(w / total * 16) for _, w in best]
    steps[0] += 16 - sum(steps)
    out = [(j, s / 16) for (j, _), s in zip(best, steps) if s > 0]
    while len(out) < 4:
        out.append((0, 0.0))
    return out
