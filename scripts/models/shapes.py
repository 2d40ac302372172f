"""Low-poly solids as lists of flat faces (each face a list of points, counter-clockwise seen
from outside). Faces are triangulated by MeshBuilder."""
import math


def box(sx, sy, sz, cx=0.0, cy=0.0, cz=0.0):
    x0, x1 = cx - sx / 2, cx + sx / 2
    y0, y1 = cy - sy / 2, cy + sy / 2
    z0, z1 = cz - sz / 2, cz + sz / 2
    return [
        [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)],  # +x
        [(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)],  # -x
        [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)],  # +y
        [(x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1)],  # -y
        [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)],  # +z
        [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)],  # -z
    ]


def ccw(outline):
    area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(outline, outline[1:] + outline[:1]))
    return list(outline) if area > 0 else list(reversed(outline))


def prism(outline, z0, z1):
    """Extrudes an XY outline (either winding) from z0 to z1 (caps triangulated later)."""
    outline = ccw(list(outline))
    faces = [[(x, y, z1) for x, y in outline], [(x, y, z0) for x, y in reversed(outline)]]
    n = len(outline)
    for i in range(n):
        (ax, ay), (bx, by) = outline[i], outline[(i + 1) % n]
        faces.append([(ax, ay, z0), (bx, by, z0), (bx, by, z1), (ax, ay, z1)])
    return faces


def prism_x(outline_zy, x0, x1):
    """Extrudes an outline drawn in the side view (z forward, y up) across x0..x1."""
    faces = prism(ccw([(z, y) for z, y in outline_zy]), x0, x1)
    # (z, y, x) -> (x, y, z) mirrors the handedness, so turn every face round again.
    return [[(p[2], p[1], p[0]) for p in reversed(face)] for face in faces]


def bevel_box(sx, sy, sz, bevel, cx=0.0, cy=0.0, cz=0.0):
    """A box whose four edges along X are chamfered (seen from the side: an octagon)."""
    hy, hz, b = sy / 2, sz / 2, bevel
    outline = [(-hz + b, -hy), (hz - b, -hy), (hz, -hy + b), (hz, hy - b),
               (hz - b, hy), (-hz + b, hy), (-hz, hy - b), (-hz, -hy + b)]
    faces = prism_x([(z + cz, y + cy) for z, y in outline], cx - sx / 2, cx + sx / 2)
    return faces


def lathe(profile, segments, axis="y", phase=0.0, caps=True):
    """Turns a list of (radius, height) points (bottom to top) around an axis; a zero radius
    closes the end. A ring is a closed loop (bottom out, outside up, top in, inside down)
    turned with caps=False."""
    faces = []
    angles = [2 * math.pi * (i + phase) / segments for i in range(segments)]

    def point(r, h, a):
        x, z = r * math.cos(a), -r * math.sin(a)
        if axis == "y":
            return (x, h, z)
        if axis == "x":
            return (h, x, z)
        return (x, z, h)  # z axis

    for (r0, h0), (r1, h1) in zip(profile, profile[1:]):
        for i in range(segments):
            a0, a1 = angles[i], angles[(i + 1) % segments]
            quad = [point(r0, h0, a0), point(r0, h0, a1), point(r1, h1, a1), point(r1, h1, a0)]
            if r0 < 1e-9:
                quad = [quad[0], quad[2], quad[3]]
            elif r1 < 1e-9:
                quad = quad[:3]
            faces.append(quad)
    r_bottom, h_bottom = profile[0]
    r_top, h_top = profile[-1]
    if caps and r_bottom > 1e-9:
        faces.append([point(r_bottom, h_bottom, a) for a in reversed(angles)])
    if caps and r_top > 1e-9:
        faces.append([point(r_top, h_top, a) for a in angles])
    if axis in ("x", "z"):  # both swap two axes, which turns the faces inside out
        faces = [list(reversed(f)) for f in faces]
    return faces


def ring(r_inner, r_outer, h0, h1, segments, axis="y"):
    loop = [(r_inner, h0), (r_outer, h0), (r_outer, h1), (r_inner, h1), (r_inner, h0)]
    return lathe(loop, segments, axis, caps=False)


def cylinder(radius, height, segments=8, axis="y", base=0.0):
    return lathe([(radius, base), (radius, base + height)], segments, axis)


def cone(r_bottom, r_top, height, segments=8, axis="y", base=0.0):
    return lathe([(r_bottom, base), (r_top, base + height)], segments, axis)


def ball(radius, segments=8, rings=4, squash=1.0):
    profile = []
    for i in range(rings + 1):
        a = math.pi * i / rings - math.pi / 2
        profile.append((radius * math.cos(a) if 0 < i < rings else 0.0,
                        radius * squash * math.sin(a)))
    return lathe(profile, segments)
