"""The ground every level stands on: a flat canyon floor under everything the level places,
with a margin, a gentle rise around it and sandstone cliffs closing it in. A scene holds only
the numbers of a TerrainCollider; the engine builds the heights from them, the same on every
run."""
import math

from scene_blocks import comp, obj

# Beyond the outermost thing a level places (a walker's path point, a spawn, a vehicle, a
# flight path): room to fight in before the ground starts to rise, and a horizon far enough
# that a level shot aimed at it still flies as low as it did over open ground.
MARGIN = 20
CELL = 2.0
GENTLE_WIDTH = 6
GENTLE_RISE = 1.0
WALL_WIDTH = 18
WALL_HEIGHT = 26
STRATA_STEP = 3.0
ROUGHNESS = 3.0
PLATEAU = 14  # of cliff top beyond the wall, so the rim is not a blade
# How far the terrain reaches beyond the floor: a cell, the rise, the wall and the plateau.
REACH = CELL + GENTLE_WIDTH + WALL_WIDTH + PLATEAU


def placed_points(objects, base=(0.0, 0.0, 0.0)):
    """Every position an object tree places, relative to `base` (rotations leave the points
    near enough: the margin is far wider than any turned child's offset)."""
    points = []
    for o in objects:
        p = o.get("position", [0, 0, 0])
        here = (base[0] + p[0], base[1] + p[1], base[2] + p[2])
        if "position" in o:
            points.append(here)
        points += placed_points(o.get("children", []), here)
    return points


def floor_rect(points, margin=MARGIN):
    """The floor: the rectangle round the points' x and z, grown by the margin."""
    xs = [p[0] for p in points]
    zs = [p[2] for p in points]
    return [min(xs) - margin, 0, min(zs) - margin], [max(xs) + margin, 0, max(zs) + margin]


def riverbed(lo, hi, seed):
    """A dry riverbed along the floor's long side, wandering, and out through the cliffs."""
    long_x = hi[0] - lo[0] >= hi[2] - lo[2]
    points = []
    for k in range(7):
        t = k / 6
        wobble = 0.18 * math.sin(seed * 1.7 + t * 5.0)
        if long_x:
            x = lo[0] - REACH + (hi[0] - lo[0] + 2 * REACH) * t
            z = lo[2] + (hi[2] - lo[2]) * (0.3 + wobble)
        else:
            z = lo[2] - REACH + (hi[2] - lo[2] + 2 * REACH) * t
            x = lo[0] + (hi[0] - lo[0]) * (0.3 + wobble)
        points.append([round(x, 2), 0, round(z, 2)])
    return points


def terrain(name, points, seed, position=None):
    """The terrain object for a level whose things stand at `points` (in the terrain's own
    space)."""
    lo, hi = floor_rect(points)
    area_min = [lo[0] - REACH, 0, lo[2] - REACH]
    area_max = [hi[0] + REACH, 0, hi[2] + REACH]
    return obj(name, position=position, components=[comp(
        "TerrainCollider", areaMin=area_min, areaMax=area_max, cellSize=CELL,
        floorCorners=[lo, hi], gentleWidth=GENTLE_WIDTH, gentleRise=GENTLE_RISE,
        wallWidth=WALL_WIDTH, wallHeight=WALL_HEIGHT, strataStep=STRATA_STEP,
        roughness=ROUGHNESS, seed=seed, riverbed=riverbed(lo, hi, seed), riverbedWidth=8,
        riverbedDepth=0.6)])


def level_points(world, static):
    """What the play of a level places (its world and static objects, both at the level's
    origin): the floor is sized to these. The level's layout stands inside that floor and
    does not grow it."""
    children = [c for c in world.get("children", []) if not c["name"].endswith("_Layout")]
    points = placed_points(children) + placed_points(static.get("children", []))
    points.append((0.0, 0.0, 0.0))
    return points


def level_seed(i):
    return 101 + i


def level_terrain(world, static, i):
    """Level i's terrain, under its world object."""
    return terrain(f"L{i}_Terrain", level_points(world, static), seed=level_seed(i))


def hide_flat_ground(ground):
    """The old flat ground keeps its collider (what falls still lands the same) but the
    terrain draws the floor now."""
    for c in ground.get("components", []):
        if c["type"] == "MeshRenderer":
            c["enabled"] = False


def scene_terrain(objects, seed):
    """A family level's terrain, from every object the scene places."""
    return terrain("Terrain", placed_points(objects) + [(0.0, 0.0, 0.0)], seed=seed)
