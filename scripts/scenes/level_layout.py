"""The places of the ten levels: the outposts, compounds, depots, roads, railways and pads the
briefings name, the cover the player fights from, and the canyon round them (mesas, the dry
riverbed, rocks, cacti, scrub). One table per level; `lay_out` puts a level's table under its world object.

Everything is placed in the level's own frame: the player starts at the origin facing +x, the
first fight comes from the north-east (x 40-55, z 10-20) and the objectives lie along +x.
Solid pieces carry static box colliders, so they stop bullets, shells and falling bodies;
characters walk through them (the motor walks on the terrain only). Before a piece is
written, `Clearance` checks it keeps off every line the level's play needs: the shots from
where the player stands to what he shoots at, his routes, the traffic's road, the ambush
rocket's flight and the helicopter's climb. A hand-placed piece in the way is an error; a
scattered one is left out."""
import math
import random

import terrain
from scene_blocks import comp, obj

# ---------------------------------------------------------------- the pieces


class Kind:
    """A model and how it stands: its collider (size, centre) or None, the primitive drawn
    when the model does not load, and its footprint radius for the clearance check."""

    def __init__(self, model, size, solid=True, collider=None, color=(0.6, 0.5, 0.35, 1),
                 parts=None):
        self.model = model
        self.parts = parts  # the model's nodes drawn, when not the whole model
        self.size = size  # the model's extent, metres (x, y, z)
        self.solid = solid
        # The collider: the model's whole box unless given (a tower's cabin only).
        self.collider = collider or (size, [0, size[1] / 2, 0])
        self.color = list(color)


SAND = (0.72, 0.6, 0.42, 1)
WOOD = (0.33, 0.15, 0.05, 1)
ROCK = (0.55, 0.3, 0.2, 1)
PLANT = (0.25, 0.35, 0.15, 1)
METAL = (0.3, 0.3, 0.3, 1)
CONCRETE = (0.37, 0.34, 0.29, 1)

KINDS = {
    "sandbags": Kind("sandbags.glb", [2.0, 0.78, 0.5], color=SAND),
    "crate": Kind("crate.glb", [1.0, 1.0, 1.0], color=WOOD),
    "hut": Kind("hut.glb", [4.4, 2.85, 3.6], color=METAL),
    # Open legs: only the cabin stops a shot.
    "watchtower": Kind("watchtower.glb", [2.9, 6.5, 2.9], collider=([2.9, 2.4, 2.9], [0, 5.2, 0]),
                       color=WOOD),
    "fence": Kind("fence.glb", [4.1, 2.2, 0.1], solid=False, color=METAL),
    "fuel_tank": Kind("fuel_tank.glb", [6.6, 3.2, 2.6], color=(0.5, 0.5, 0.45, 1)),
    "fuel_barrel": Kind("fuel_barrel.glb", [0.6, 0.9, 0.6], color=(0.05, 0.15, 0.07, 1)),
    "checkpoint_flag": Kind("checkpoint_flag.glb", [0.5, 3.0, 0.5], solid=False),
    "helipad": Kind("helipad.glb", [12, 0.17, 12], solid=False, color=CONCRETE),
    "road": Kind("road.glb", [7, 0.12, 10], solid=False, color=(0.05, 0.05, 0.05, 1)),
    "road_gate": Kind("road_gate.glb", [7.2, 1.1, 0.5], solid=False, color=METAL),
    "rail": Kind("rail.glb", [3.8, 0.52, 10], solid=False, color=METAL),
    "train_engine": Kind("train_engine.glb", [3.0, 4.1, 13], color=(0.25, 0.07, 0.02, 1)),
    "train_wagon": Kind("train_wagon.glb", [2.9, 4.0, 12], color=(0.25, 0.07, 0.02, 1)),
    "searchlight": Kind("searchlight.glb", [0.8, 1.8, 0.8], solid=False, color=METAL),
    # The radar's base: its dish turns on the mission object above it.
    "radar_base": Kind("radar_dish.glb", [4.4, 2.5, 3.0], solid=False, color=METAL,
                       parts=["Base"]),
    "mesa": Kind("mesa.glb", [38, 22, 38], solid=False, color=ROCK),
    "canyon_wall": Kind("canyon_wall.glb", [20, 12, 4.7], solid=False, color=ROCK),
    "riverbed": Kind("riverbed.glb", [12, 0.37, 20], solid=False, color=SAND),
    "rock_a": Kind("rock_a.glb", [2.2, 0.92, 2.3], color=ROCK),
    "rock_b": Kind("rock_b.glb", [2.9, 1.08, 3.3], color=(0.3, 0.3, 0.3, 1)),
    "rock_c": Kind("rock_c.glb", [1.2, 0.8, 1.3], color=ROCK),
    "cactus": Kind("cactus.glb", [1.5, 3.1, 0.4], solid=False, color=PLANT),
    "scrub": Kind("scrub.glb", [1.4, 0.55, 1.2], solid=False, color=PLANT),
    # The jeep's windscreen frame is thin: its body stops a shot, not the frame.
    "jeep": Kind("jeep.glb", [2.25, 2.25, 4.25], collider=([2.25, 1.3, 4.25], [0, 0.65, 0]),
                 color=(0.15, 0.16, 0.05, 1)),
    "truck": Kind("truck.glb", [2.6, 3.3, 7.1], color=(0.1, 0.12, 0.04, 1)),
}


class Piece:
    """One placed piece: a kind at (x, z) in the level's frame, turned by `yaw` degrees and
    scaled uniformly by `scale`."""

    def __init__(self, kind, x, z, yaw=0.0, scale=1.0):
        if kind not in KINDS:
            raise ValueError(f"level_layout: no piece kind \"{kind}\"")
        self.kind = KINDS[kind]
        self.kind_name = kind
        self.x, self.z, self.yaw, self.scale = float(x), float(z), float(yaw), float(scale)

    def radius(self):
        # Half the footprint's diagonal: the circle the clearance check keeps off lines.
        sx, _, sz = self.kind.size
        return 0.5 * math.hypot(sx, sz) * self.scale

    def solid_span(self):
        """The height range of the collider, or None when shots pass through."""
        if not self.kind.solid:
            return None
        size, centre = self.kind.collider
        return ((centre[1] - size[1] / 2) * self.scale, (centre[1] + size[1] / 2) * self.scale)

    def top(self):
        return self.kind.size[1] * self.scale

    def corners(self):
        sx, _, sz = self.kind.size
        c, s = math.cos(math.radians(self.yaw)), math.sin(math.radians(self.yaw))
        out = []
        for dx, dz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            lx, lz = dx * sx / 2 * self.scale, dz * sz / 2 * self.scale
            # The engine turns +z towards +x for a positive yaw.
            out.append((self.x + lx * c + lz * s, self.z - lx * s + lz * c))
        return out

    def cover_spots(self, room=0.7):
        """Where a soldier stands hidden behind the piece: the middle of each side, `room`
        off it; none for a piece shots pass through or a soldier sees over."""
        span = self.solid_span()
        if span is None or span[0] > 0.3 or span[1] < COVER_HEIGHT:
            return []
        sx, _, sz = self.kind.collider[0]
        c, s = math.cos(math.radians(self.yaw)), math.sin(math.radians(self.yaw))
        out = []
        for lx, lz in ((sx / 2 * self.scale + room, 0), (-sx / 2 * self.scale - room, 0),
                       (0, sz / 2 * self.scale + room), (0, -sz / 2 * self.scale - room)):
            out.append((self.x + lx * c + lz * s, self.z - lx * s + lz * c))
        return out

    def scene_object(self, name):
        k = self.kind
        mesh_filter = comp("MeshFilter", mesh="box", model=k.model)
        if k.parts:
            mesh_filter["parts"] = k.parts
        components = [mesh_filter, comp("MeshRenderer", materials=[{"color": k.color}])]
        if k.solid:
            size, centre = k.collider
            components.append(comp("BoxCollider", size=size, center=centre))
        o = obj(name, position=[round(self.x, 3), 0, round(self.z, 3)], components=components)
        if self.yaw:
            o["rotation"] = [0, round(self.yaw, 3), 0]
        if self.scale != 1:
            o["scale"] = [self.scale] * 3
        return o


def row(kind, start, end, step=None):
    """Pieces tiled along the line from `start` to `end` (x, z), each turned along it: sandbag
    walls, fences, roads, rails."""
    k = KINDS[kind]
    length = math.dist(start, end)
    along = step or (k.size[0] if kind in ("sandbags", "fence", "canyon_wall") else k.size[2])
    n = max(1, round(length / along))
    dx, dz = (end[0] - start[0]) / n, (end[1] - start[1]) / n
    heading = math.degrees(math.atan2(end[0] - start[0], end[1] - start[1]))
    # Wall pieces run along their x; roads and rails along their z.
    yaw = heading - 90 if kind in ("sandbags", "fence", "canyon_wall") else heading
    return [Piece(kind, start[0] + dx * (j + 0.5), start[1] + dz * (j + 0.5), yaw)
            for j in range(n)]


def sandbag_arc(x, z, facing, pieces=3, radius=1.7):
    """A sandbag emplacement: `pieces` segments bowed round (x, z) on its `facing` side
    (degrees from +z towards +x), each across its radius."""
    out = []
    step = math.degrees(2.1 / radius)
    for j in range(pieces):
        angle = facing + (j - (pieces - 1) / 2) * step
        a = math.radians(angle)
        out.append(Piece("sandbags", x + radius * math.sin(a), z + radius * math.cos(a), angle))
    return out


# ---------------------------------------------------------------- what the play needs clear


def _segment_distance(p, a, b):
    """The distance from p to the segment a-b (x, z) and where along it (0..1)."""
    ax, az = a
    bx, bz = b
    vx, vz = bx - ax, bz - az
    length2 = vx * vx + vz * vz
    t = 0.0 if length2 < 1e-9 else max(0.0, min(1.0, ((p[0] - ax) * vx + (p[1] - az) * vz) / length2))
    return math.hypot(p[0] - (ax + t * vx), p[1] - (az + t * vz)), t


class Line:
    """A line the play needs: 2D from a to b, with the heights it passes at each end (the
    band a shot's camera and muzzle rays sweep), or None for every height (a route: nothing
    solid or tall stands on it)."""

    def __init__(self, a, b, what, heights=None, room=0.8):
        self.a, self.b, self.what, self.heights, self.room = a, b, what, heights, room

    def blocked_by(self, piece):
        reach = piece.radius() + self.room
        # Most lines pass far from most pieces: their circle is enough to tell.
        if _segment_distance((piece.x, piece.z), self.a, self.b)[0] >= reach:
            return False
        span = piece.solid_span()
        if self.heights is None:
            # A route or a road: no tall piece on it (a low one may stand a little aside).
            if piece.top() <= 0.6:  # rails, roads, pads: walked over
                return False
            return self._near(piece, self.room)
        if span is None:
            return False
        (low_a, high_a), (low_b, high_b) = self.heights
        for t in (j / 24 for j in range(25)):
            px = self.a[0] + (self.b[0] - self.a[0]) * t
            pz = self.a[1] + (self.b[1] - self.a[1]) * t
            if math.hypot(px - piece.x, pz - piece.z) >= reach:
                continue
            if not self._inside(piece, (px, pz), self.room):
                continue
            low = low_a + (low_b - low_a) * t
            high = high_a + (high_b - high_a) * t
            if low <= span[1] + 0.25 and high >= span[0] - 0.25:
                return True
        return False

    def _near(self, piece, room):
        return _footprint_distance(piece, self.a, self.b) < room

    @staticmethod
    def _inside(piece, p, room):
        return _footprint_distance(piece, p, p) < room


def _footprint_distance(piece, a, b):
    """The distance from the segment a-b to the piece's footprint (0 when they meet)."""
    corners = piece.corners()
    edges = list(zip(corners, corners[1:] + corners[:1]))
    if _point_in(a, corners) or any(_crosses(a, b, p, q) for p, q in edges):
        return 0.0
    d = min(_segment_distance(c, a, b)[0] for c in corners)
    return min([d] + [_segment_distance(e, p, q)[0] for p, q in edges for e in (a, b)])


def _point_in(p, polygon):
    # Convex, either winding: on one side of every edge.
    signs = []
    for (ax, az), (bx, bz) in zip(polygon, polygon[1:] + polygon[:1]):
        signs.append((bx - ax) * (p[1] - az) - (bz - az) * (p[0] - ax) >= 0)
    return all(signs) or not any(signs)


def _crosses(a, b, p, q):
    def side(o, u, v):
        return (u[0] - o[0]) * (v[1] - o[1]) - (u[1] - o[1]) * (v[0] - o[0])
    return (side(a, b, p) * side(a, b, q) < 0) and (side(p, q, a) * side(p, q, b) < 0)


MUZZLE = 1.4  # the gun's height on the player
COVER_HEIGHT = 1.55  # what hides a standing soldier's eyes
CAMERA = 2.5  # the view's height: the aim ray starts there, behind him
CAMERA_BACK = 5.0
AIM = {"soldier": 0.9, "object": 0.4}  # the lowest a shot aims: a body's middle, a prop's


class Clearance:
    """Every line of one level's play, read from its objectives in the scene."""

    def __init__(self, world, i, level):
        self.lines = []
        base = world.find(f"L{i}_World")
        origin = base.get("position", [0, 0, 0])
        self._local = lambda p: (p[0] - origin[0], p[2] - origin[2])
        records = world.find("MissionSystem")["components"][1]["AllObjectives"][i]["All"]
        stand = (0.0, 0.0)
        explosives = [self._at(world, f"L{i}_World/{n}") for n in level.explosives]
        spots = []  # where the player stands while each objective runs
        for k, record in enumerate(records):
            if record.get("SwitchPlayer"):
                stand = self._at(world, record["PositionRef"][1:])
            route = [stand]
            targets = []
            for entry in record.get("AsociatedObjects", []):
                path = entry["AObject"][1:]
                name = path.split("/")[-1]
                o = world.find(path)
                if "_Spawns/" in path:
                    targets += self._approach(self._at(world, path), stand, "soldier")
                elif o.get("tag") == "Enemy":
                    targets.append((self._at(world, path), "soldier"))
                elif o.get("tag") == "MissionObj":
                    targets.append((self._at(world, path), "object"))
                elif name.endswith("_Chain"):
                    route += [self._at(world, f"{path}/{c['name']}") for c in o["children"]
                              if "_Checkpoint" in c["name"]]
                elif "_CP" in name:
                    route.append(self._at(world, path))
            targets += [(p, "soldier") for p in level.walkers.get(k, [])]
            samples = self._samples(route)
            spots.append((samples, targets, record["type"] == "Kill"))
            for a, b in zip(route, route[1:]):
                self.lines.append(Line(a, b, f"objective {k}'s route"))
            stand = route[-1]
        for k, (samples, targets, kill) in enumerate(spots):
            # A kill objective ends with its last enemy; others leave survivors, shot during
            # the objectives after, up to the next kill.
            later = []
            for samples_after, _, kill_after in ([] if kill else spots[k + 1:]):
                later += samples_after
                if kill_after:
                    break
            soldiers = [(t, what) for t, what in targets if what == "soldier"]
            every = targets + [(e, "object") for e in explosives]
            for s in samples:
                for t, what in every:
                    self._shot(s, t, what, k)
            for s in later:
                for t, what in soldiers:
                    self._shot(s, t, what, k)
        for a, b, what in level.keep_clear:
            self.lines.append(Line(a, b, what, room=2.0))

    def _at(self, world, path):
        names = path.split("/")
        x = z = 0.0
        level = world.scene["objects"]
        for name in names:
            o = next(c for c in level if c["name"] == name)
            p = o.get("position", [0, 0, 0])
            x, z = x + p[0], z + p[2]
            level = o.get("children", [])
        origin = world.find(names[0]).get("position", [0, 0, 0])
        return (x - origin[0], z - origin[2])

    @staticmethod
    def _approach(spawn, stand, what):
        # A soldier walks from his spawn at the player until 15 m off (a heavy's stand).
        d = math.dist(spawn, stand)
        out = [(spawn, what)]
        for t in (0.25, 0.5, 0.75, 1.0):
            left = d - (d - 15) * t
            if left < 15 or d <= 15:
                break
            f = left / d
            out.append(((stand[0] + (spawn[0] - stand[0]) * f,
                         stand[1] + (spawn[1] - stand[1]) * f), what))
        return out

    @staticmethod
    def _samples(route):
        out = [route[0]]
        for a, b in zip(route, route[1:]):
            n = max(1, int(math.dist(a, b) / 3))
            out += [(a[0] + (b[0] - a[0]) * j / n, a[1] + (b[1] - a[1]) * j / n)
                    for j in range(1, n + 1)]
        return out

    def _shot(self, s, t, what, k):
        d = math.dist(s, t)
        if d < 1e-3:
            return
        aim = AIM[what]
        ux, uz = (t[0] - s[0]) / d, (t[1] - s[1]) / d
        label = f"objective {k}'s shot from {_fmt(s)} at {_fmt(t)}"
        camera_height = aim + (CAMERA - aim) * d / (d + CAMERA_BACK)
        self.lines.append(Line(s, t, label, heights=((MUZZLE, camera_height), (aim, aim))))
        # The aim ray starts behind him, at the camera.
        back = (s[0] - ux * CAMERA_BACK, s[1] - uz * CAMERA_BACK)
        self.lines.append(Line(back, s, label + " (the camera's ray)",
                               heights=((CAMERA, CAMERA), (camera_height, camera_height))))

    def blocking(self, piece):
        return next((line for line in self.lines if line.blocked_by(piece)), None)


def _fmt(p):
    return f"({p[0]:.0f}, {p[1]:.0f})"


# ---------------------------------------------------------------- the levels


class Level:
    """A level's layout: its hand-placed pieces, what is scattered round them, the lines
    beyond the objectives that must stay clear, and the walkers the player shoots on their
    way (objective index -> points)."""

    def __init__(self, pieces, scatter=24, keep_clear=(), walkers=None, explosives=(),
                 mesas=2):
        self.pieces = list(pieces)
        self.scatter = scatter
        self.keep_clear = list(keep_clear)
        self.walkers = walkers or {}
        self.explosives = list(explosives)
        self.mesas = mesas


def outpost(x, z, yaw=0.0):
    """A hut with a crate stack beside it."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def at(dx, dz):
        return x + dx * c + dz * s, z - dx * s + dz * c

    return [Piece("hut", x, z, yaw), Piece("crate", *at(3.0, 0.8), yaw),
            Piece("crate", *at(3.1, -0.4), yaw + 12), Piece("fuel_barrel", *at(-2.9, 1.2))]


def guard_line(x0, x1, z, hut_at=None, tower_at=None):
    """Where a level's guards stand: a sandbag wall behind their line (they fight in front
    of it), their hut and tower further back."""
    out = row("sandbags", (x0, z), (x1, z))
    if hut_at:
        out += outpost(hut_at[0], hut_at[1], 180)
    if tower_at:
        out.append(Piece("watchtower", *tower_at))
    return out


def level0():
    # Border Outpost: the outpost's huts behind the captured medic, a watchtower over the
    # border fence, the jeep waiting south-east, sandbags where the player opens fire.
    pieces = (outpost(20, -10, 0) + outpost(11, -11, 15) +
              [Piece("watchtower", 26, -11), Piece("jeep", 35, -8.5, 90)] +
              row("fence", (-6, -14), (30, -14)) +
              sandbag_arc(0.3, 2.2, 30, 3) + [Piece("crate", 7, -5), Piece("crate", 8, -5.2, 20)] +
              guard_line(38, 52, 15.5, hut_at=(46, 25), tower_at=(56, 19)) +
              [Piece("rock_b", 30, 24, 30, 1.6), Piece("rock_a", 8, 20, 0, 1.8),
               Piece("crate", 53, 17), Piece("checkpoint_flag", 36, 18)])
    return Level(pieces)


def level1():
    # Tank Ambush: a dry wash where the tank's escort camps, the scout's truck, rocks for
    # cover.
    pieces = ([Piece("truck", 24, -6, 90), Piece("rock_b", 6, -8, 10, 1.5),
               Piece("rock_a", 18, -5, 40, 1.4), Piece("rock_c", 12, -5, 0, 1.5)] +
              sandbag_arc(1.5, -3.0, 160, 2) + outpost(40, 27, 180) +
              [Piece("crate", 24, 22), Piece("crate", 25, 23, 30), Piece("fuel_barrel", 36, 22),
               Piece("rock_b", 60, 28, 70, 2.0), Piece("rock_a", 55, 2, 0, 1.5)])
    return Level(pieces, explosives=["L1_FuelBarrel"])


def level2():
    # Prison Break: the compound's cell block (cell door in its front fence), the guard
    # huts and a watchtower, the truck waiting on the road out.
    front = 1.0  # the cell block's front line, where the door stands
    pieces = (row("fence", (14, front), (17.2, front)) + row("fence", (18.8, front), (27, front)) +
              row("fence", (14, front), (14, 16)) + row("fence", (27, front), (27, 16)) +
              row("fence", (14, 16), (27, 16)) +
              # The cell block at the back of the yard the prisoners pace.
              [Piece("hut", 17.5, 13.2, 180), Piece("hut", 23.5, 13.2, 180),
               Piece("searchlight", 26, 2.2, 210)] +
              [Piece("hut", 32, 20, 90), Piece("watchtower", 11.5, 13)] +
              outpost(10, -6, 0) + [Piece("truck", 40, -4, 90)] +
              row("road", (-14, -11), (62, -11)) +
              sandbag_arc(0.3, 2.2, 30, 3) + [Piece("crate", 7, -4.5), Piece("crate", 7.3, -5.6, 25)] +
              guard_line(38, 54, 15.5, hut_at=(48, 25)) +
              [Piece("rock_b", 60, 24, 30, 1.8), Piece("rock_a", 34, 26, 0, 1.6)])
    return Level(pieces)


def level3():
    # Rail Yard: two tracks across the yard, wagons standing on the far one, the signal box
    # hut, the sentry's alarm post beyond.
    pieces = (row("rail", (40, -22), (40, 42)) + row("rail", (48, 22), (48, 42)) +
              [Piece("train_wagon", 48, 34.5),
               Piece("hut", 8, -7, 180), Piece("crate", 18, -6), Piece("crate", 18.4, -7.1, 20)] +
              sandbag_arc(-1.5, -3, 160, 2) +
              guard_line(50, 56, 27) + [Piece("crate", 38, 29), Piece("crate", 38.2, 30.1, 15)] +
              [Piece("crate", 36, -14), Piece("fuel_barrel", 34, -15),
               Piece("watchtower", 64, 26), Piece("rock_b", 70, 8, 0, 1.6)])
    return Level(pieces, explosives=["L3_Barrel"],
                 walkers={1: [(30, 20), (40, 24), (52, 22), (60, 20)]})


def level4():
    # Mountain Fortress: the garrison's huts and towers along the fortress road, the cell
    # where the pilot is held, the helicopter pad beyond the gate.
    pieces = (outpost(20, -10, 0) + [Piece("watchtower", 36, -9), Piece("watchtower", 58, 22)] +
              [Piece("helipad", 60, 8)] + row("road", (-10, -16), (72, -16)) +
              sandbag_arc(1.5, -3.0, 160, 2) + [Piece("crate", 45, -4), Piece("crate", 46, -4.6, 25)] +
              sandbag_arc(60, 8, 90, 3, radius=7.5) + sandbag_arc(60, 8, 180, 2, radius=7.5) +
              guard_line(38, 56, 23.5, hut_at=(47, 32)) +
              # Where the player holds the landing zone from.
              sandbag_arc(30, 4, 160, 2, radius=2.2) +
              [Piece("hut", 60, -8, 0), Piece("rock_b", 12, 26, 0, 1.8)])
    return Level(pieces)


def level5():
    # Radar Ridge: the radar site (generator, dish, hut) on the ridge, sandbagged, the
    # patrol's track beyond, the extraction point south.
    pieces = (row("sandbags", (22, 11.5), (26, 11.5)) +
              [Piece("radar_base", 28, 8), Piece("hut", 14, -13, 0), Piece("crate", 16, -6),
                                            Piece("searchlight", 31, 4)] +
              [Piece("helipad", 40, -16), Piece("rock_b", 2, -6, 20, 1.5),
               Piece("rock_a", 64, 34, 0, 1.8), Piece("rock_b", 36, 32, 60, 1.6)])
    return Level(pieces, walkers={0: [(45 + 4 * k, z) for k in range(4) for z in (20, 24, 28)]})


def level6():
    # Highway: the road north-south through the checkpoint, its gate, the checkpoint huts,
    # the ambulance's stop south.
    pieces = (row("road", (30, -76), (30, 76)) +
              [Piece("hut", 40, 22, 90), Piece("hut", 20, 22, 270), Piece("watchtower", 40, 28)] +
              sandbag_arc(1.5, -3.0, 160, 2) + [Piece("crate", 47, -9), Piece("crate", 48, -8.4, 30)] +
              [Piece("rock_b", 8, 28, 0, 1.6), Piece("rock_a", 56, -18, 0, 1.6)])
    return Level(pieces, keep_clear=[
        ((30, -60), (30, 60), "the traffic's road"),
        ((25, 60), (25.8, -8), "the ambush rocket's flight")])


def level7():
    # Canyon Airstrip: the helicopter pad with its fuel stock, the cave mouth south-west,
    # huts at the strip's edge.
    pieces = ([Piece("helipad", 60, 45)] + outpost(68, 34, 270) +
              [Piece("fuel_barrel", 52, 48), Piece("fuel_barrel", 52.7, 48.6)] +
              [Piece("rock_b", 17, -22, 20, 2.0), Piece("rock_b", 15, -27, 70, 1.8),
               Piece("rock_a", 3, -14, 0, 2.0)] +
              sandbag_arc(1.5, -3.0, 160, 2) + [Piece("watchtower", 30, 50)] +
              # The strip: a runway along the canyon floor north of the pad, its huts.
              row("road", (45, 60), (45, 180)) +
              [Piece("hut", 36, 75, 90), Piece("hut", 36, 90, 90), Piece("fuel_tank", 56, 80, 0),
               Piece("checkpoint_flag", 52, 62), Piece("crate", 38, 68), Piece("crate", 38.6, 67, 30)] +
              guard_line(41, 47, 15.5))
    return Level(pieces, walkers={2: [(40 + 3 * k + (60 - 40 - 3 * k) * t, 30 + 15 * t)
                                      for k in range(3) for t in (0, 0.5, 1)]},
                 keep_clear=[((60, 45), (60, 72), "the helicopter's climb")])


def level8():
    # Fuel Depot: the gate's sandbags, the route past the pump house, the tank farm.
    pieces = (row("fence", (-6, -14), (60, -14)) + [Piece("hut", 44, 22, 0)] +
              sandbag_arc(1.5, -3.0, 160, 2) +
              [Piece("fuel_barrel", 43, -4), Piece("fuel_barrel", 43.6, -4.5),
               Piece("fuel_barrel", 56, -6), Piece("fuel_barrel", 56.6, -6.4),
               Piece("fuel_barrel", 56.1, -7.1), Piece("road_gate", 2, -14),
               Piece("crate", 40, 20), Piece("rock_b", 64, 26, 0, 1.6)] +
              guard_line(38, 58, 15.5))
    return Level(pieces, explosives=["L8_Barrel1"])


def level9():
    # Final Assault: the fortress wall either side of the gate, the APC's lane, the yard.
    pieces = (row("canyon_wall", (22, -8), (22, -28), step=20) +
              [Piece("crate", 5, -18), Piece("crate", 5.6, -17, 20)] +
              sandbag_arc(-2, 3, 0, 2) + [Piece("rock_b", 56, 34, 0, 1.8)] +
              # By the APC, where the general is handed over and the yard is held.
              sandbag_arc(10, -15, 100, 2, radius=2.4) +
              guard_line(36, 50, 16.5, tower_at=(54, 20)))
    return Level(pieces, explosives=["L9_Barrel"])


LEVELS = [level0, level1, level2, level3, level4, level5, level6, level7, level8, level9]


# ---------------------------------------------------------------- writing a level


def scatter(rng, lo, hi, count, clearance, placed):
    """Canyon dressing round the floor's edges: rocks, cacti and scrub, kept off the play's
    lines and off one another."""
    kinds = ["rock_a", "rock_b", "rock_c", "cactus", "scrub", "scrub"]
    out = []
    tries = 0
    while len(out) < count and tries < count * 30:
        tries += 1
        kind = kinds[rng.randrange(len(kinds))]
        # Along the edges: a band of the floor inside its room on either axis.
        inner, outer = FLOOR_ROOM, FLOOR_ROOM + 9
        if rng.random() < 0.5:
            x = rng.uniform(lo[0] + inner, hi[0] - inner)
            z = rng.choice([rng.uniform(lo[2] + inner, lo[2] + outer),
                            rng.uniform(hi[2] - outer, hi[2] - inner)])
        else:
            z = rng.uniform(lo[2] + inner, hi[2] - inner)
            x = rng.choice([rng.uniform(lo[0] + inner, lo[0] + outer),
                            rng.uniform(hi[0] - outer, hi[0] - inner)])
        scale = rng.uniform(1.0, 2.2) if kind.startswith("rock") else rng.uniform(0.8, 1.3)
        p = Piece(kind, round(x, 2), round(z, 2), round(rng.uniform(0, 360), 1), round(scale, 2))
        if not inside(p, lo, hi) or clearance.blocking(p):
            continue
        if any(math.hypot(p.x - q.x, p.z - q.z) < p.radius() + q.radius() + 1.0
               for q in placed + out):
            continue
        out.append(p)
    return out


def mesas(rng, lo, hi, count):
    """Buttes in the floor's far corners, behind the fights: scenery the cliffs frame."""
    corners = [(hi[0] - 12, hi[2] - 12), (hi[0] - 12, lo[2] + 12), (lo[0] + 12, hi[2] - 12)]
    return [Piece("mesa", x, z, round(rng.uniform(0, 360), 1), 0.45)
            for x, z in corners[:count]]


# How far inside the floor's edge a piece stands: the room every placed thing keeps on flat
# ground before the rise starts.
FLOOR_ROOM = 8


def riverbed(lo, hi, i):
    """The dry riverbed's channel across the floor, on the line the terrain carves it beyond
    the floor (so the two meet at the rise)."""
    points = [(p[0], p[2]) for p in terrain.riverbed(lo, hi, terrain.level_seed(i))]
    out = []
    for a, b in zip(points, points[1:]):
        out += [p for p in row("riverbed", a, b) if inside(p, lo, hi)]
    return out


def inside(piece, lo, hi):
    """The piece's footprint on the floor, and its middle well inside it."""
    on_floor = all(lo[0] <= x <= hi[0] and lo[2] <= z <= hi[2] for x, z in piece.corners())
    return on_floor and (lo[0] + FLOOR_ROOM <= piece.x <= hi[0] - FLOOR_ROOM and
                         lo[2] + FLOOR_ROOM <= piece.z <= hi[2] - FLOOR_ROOM)


def lay_out(world, i, floor):
    """Level i's places under L{i}_World/L{i}_Layout; `floor` is the terrain's flat floor
    (lo, hi corners) they must stand on."""
    level = LEVELS[i]()
    lo, hi = floor
    clearance = Clearance(world, i, level)
    faults = []
    for p in level.pieces:
        if not inside(p, lo, hi):
            faults.append(f"level {i}'s {p.kind_name} at ({p.x:g}, {p.z:g}) stands less than "
                          f"{FLOOR_ROOM} m inside the terrain's floor "
                          f"({lo[0]:g}, {lo[2]:g})..({hi[0]:g}, {hi[2]:g})")
        line = clearance.blocking(p)
        if line is not None:
            faults.append(f"level {i}'s {p.kind_name} at ({p.x:g}, {p.z:g}) stands in the way "
                          f"of {line.what}")
    if faults:
        raise ValueError("level_layout: " + "; ".join(faults))
    rng = random.Random(500 + i)
    # The channel runs where no hut, wall or crate stands.
    channel = [p for p in riverbed(lo, hi, i)
               if not any(_footprint_distance(p, (q.x, q.z), (q.x, q.z)) < q.radius()
                          for q in level.pieces if q.top() > 0.6)]
    backdrop = [p for p in mesas(rng, lo, hi, level.mesas) + channel if not clearance.blocking(p)]
    dressing = scatter(rng, lo, hi, level.scatter, clearance, level.pieces + backdrop)
    pieces = level.pieces + backdrop + dressing
    counts = {}
    children = []
    for p in pieces:
        counts[p.kind_name] = counts.get(p.kind_name, 0) + 1
        children.append(p.scene_object(f"{p.kind_name}_{counts[p.kind_name]}"))
    return obj(f"L{i}_Layout", children=children + cover_points(pieces, lo, hi))


def cover_points(pieces, lo, hi):
    """The soldiers' cover: a point beside each side of every piece tall enough to hide
    them, where it has the floor's room round it and is clear of the other pieces."""
    out = []
    for p in pieces:
        for x, z in p.cover_spots():
            if not (lo[0] + FLOOR_ROOM <= x <= hi[0] - FLOOR_ROOM and
                    lo[2] + FLOOR_ROOM <= z <= hi[2] - FLOOR_ROOM):
                continue
            if any(q is not p and q.solid_span() and
                   _footprint_distance(q, (x, z), (x, z)) < 0.4 for q in pieces):
                continue
            out.append(obj(f"Cover_{len(out) + 1}", position=[round(x, 2), 0, round(z, 2)],
                           components=[comp("CoverPoint")]))
    return out


def floor_of(world_object, static_object):
    return terrain.floor_rect(terrain.level_points(world_object, static_object))
