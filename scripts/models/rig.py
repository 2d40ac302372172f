"""Skeletons with translation-only bind poses, vertex weights for limbs, and clips written as
full poses (every joint keyed in every clip, so switching clips never leaves a stale joint)."""
from geom import T, column_major, quat_euler, sub


class Skeleton:
    def __init__(self, joints):
        """joints: list of (name, parent name or None, head position in model space)."""
        self.joints = joints
        self.index = {name: i for i, (name, _, _) in enumerate(joints)}
        self.head = {name: pos for name, _, pos in joints}
        self.parent = {name: parent for name, parent, _ in joints}

    def write(self, glb, root_node):
        self.nodes = {}
        for name, parent, pos in self.joints:
            base = self.head[parent] if parent else (0.0, 0.0, 0.0)
            parent_node = self.nodes[parent] if parent else root_node
            self.nodes[name] = glb.node(name, parent_node, translation=sub(pos, base))
        inverse = [column_major(T(-p[0], -p[1], -p[2])) for _, _, p in self.joints]
        order = [self.nodes[name] for name, _, _ in self.joints]
        return glb.skin("Skeleton", order, inverse, self.nodes[self.joints[0][0]])

    def rigid(self, name):
        return [(self.index[name], 1.0)]

    def limb(self, bone, axis, sign, length, blend=0.25, parent=None):
        """Weights for a part along `axis` (0, 1, 2) growing from the bone's head in `sign`
        direction: vertices near the head share half their weight with the parent."""
        parent = parent or self.parent[bone]
        head = self.head[bone][axis]
        b, p = self.index[bone], self.index[parent]

        def weights(point):
            t = (point[axis] - head) * sign / length
            if t < blend:
                share = 0.5 * (1.0 - max(t, 0.0) / blend)
                return [(b, 1.0 - share), (p, share)]
            return [(b, 1.0)]
        return weights

    def clip(self, glb, name, keys, root="Hips"):
        """keys: list of (time, pose); pose maps a joint to (x, y, z) degrees and "root" to
        an offset added to the root joint's bind translation."""
        times = [t for t, _ in keys]
        channels = []
        for jname, parent, pos in self.joints:
            rot = [quat_euler(*pose.get(jname, (0.0, 0.0, 0.0))) for _, pose in keys]
            channels.append((self.nodes[jname], "rotation", times, _continuous(rot)))
        base = self.head[root]
        offs = [pose.get("root", (0.0, 0.0, 0.0)) for _, pose in keys]
        channels.append((self.nodes[root], "translation", times,
                         [tuple(b + o for b, o in zip(base, off)) for off in offs]))
        glb.animation(name, channels)


def _continuous(quats):
    """Keeps neighbouring keys in the same hemisphere so linear blending takes the short way."""
    out = [quats[0]]
    for qt in quats[1:]:
        if sum(a * b for a, b in zip(out[-1], qt)) < 0:
            qt = tuple(-c for c in qt)
        out.append(qt)
    return out


def mirror_pose(pose):
    """Swaps _L and _R joints, mirroring rotations across the YZ plane (x kept, y and z
    negated)."""
    out = {}
    for name, value in pose.items():
        if name == "root":
            out[name] = (-value[0], value[1], value[2])
            continue
        other = name[:-2] + ("_R" if name.endswith("_L") else "_L") \
            if name.endswith(("_L", "_R")) else name
        out[other] = (value[0], -value[1], -value[2])
    return out


def blend(a, b, t):
    names = set(a) | set(b)
    zero = (0.0, 0.0, 0.0)
    return {n: tuple(x + (y - x) * t for x, y in zip(a.get(n, zero), b.get(n, zero)))
            for n in names}


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out
