"""The small building blocks every scene generator writes its objects with."""
import json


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
