"""The small building blocks every scene generator writes its objects with."""
import json

# Soldiers of the enemy stand on their own layer, and their guns' rays skip it: a shot
# that struck a friend while one is left would start a last shot with no marker.
ENEMY_LAYER = 8


def mask_without(*layers):
    """A layer mask of every layer but `layers`."""
    mask = -1
    for layer in layers:
        mask &= ~(1 << layer)
    return mask


ENEMY_GUN_MASK = mask_without(ENEMY_LAYER)

# A rifle of the guards: bursts at 4 a second (their AI holds the pauses between).
ENEMY_GUN = dict(damage=5, fireRate=4, range=60, layerMask=ENEMY_GUN_MASK)

# The people (and the charge) the player can carry; each has a Carry_<name> object on him.
CARRY_PROPS = ["Medic", "Scout", "Prisoner", "Signalman", "Pilot", "Officer", "Driver",
               "Charge", "General"]


def fmt(value, indent=0, lead=0, width=100):
    """JSON with small values kept on one line (within `width` columns)."""
    flat = json.dumps(value, ensure_ascii=False)
    if indent + lead + len(flat) <= width or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + fmt(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for key, v in value.items():
        k = json.dumps(key) + ": "
        items.append(pad + k + fmt(v, indent + 2, len(k)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def obj(name, tag=None, active=None, position=None, rotation=None, components=None,
        children=None, id=None, layer=None, scale=None):
    """A scene object; only the keys given are written."""
    o = {}
    if id is not None:
        o["id"] = id
    o["name"] = name
    for key, value in (("tag", tag), ("layer", layer), ("active", active),
                       ("position", position), ("rotation", rotation), ("scale", scale)):
        if value is not None:
            o[key] = value
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def world_bar():
    """The bar the window draws over a character, facing the camera; the character's health
    writes its fill."""
    return comp("WorldBar", size=[1.0, 0.12, 0], backColor=[0.1, 0.1, 0.1, 0.8],
                fillColor=[0.85, 0.15, 0.1, 1])


def body_capsule():
    """A character's body: the player's and every soldier's."""
    return comp("CapsuleCollider", characterBody=True, radius=0.4, height=1.8,
                center=[0, 0.9, 0])
