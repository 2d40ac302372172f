#!/usr/bin/env python3
"""Writes data/models/*.glb and data/models/models.json: the game's low-poly models, made
here from code (standard library only), byte-identical on every run.

Usage: scripts/models/gen_models.py [--check] [--out DIR]
  --check  rebuild into a temporary folder, validate every file and compare it byte for
           byte with data/models; exit 1 naming the first file that differs."""
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import animals  # noqa: E402
import humans  # noqa: E402
import props  # noqa: E402
import validate  # noqa: E402
import vehicles  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODELS = os.path.join(ROOT, "data", "models")


def builders():
    out = [lambda f=f: humans.build_human(f) for f in humans.FIGURES]
    out += [animals.build_deer_buck, animals.build_deer_doe]
    out += vehicles.BUILDERS + props.BUILDERS
    return out


def generate(folder):
    entries = []
    for build in builders():
        glb, _, entry = build()
        data = glb.to_bytes()
        gltf, _, triangles = validate.check_glb(data)
        validate.check_contract(entry, gltf, triangles)
        with open(os.path.join(folder, entry["file"]), "wb") as f:
            f.write(data)
        entries.append(entry)
    entries.sort(key=lambda e: e["name"])
    text = json.dumps({"models": entries}, indent=2, sort_keys=True) + "\n"
    with open(os.path.join(folder, "models.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return entries


def compare(built, committed):
    names = sorted(os.listdir(built))
    stale = sorted(n for n in os.listdir(committed) if n.endswith(".glb") and n not in names) \
        if os.path.isdir(committed) else []
    for name in names:
        path = os.path.join(committed, name)
        if not os.path.exists(path):
            return "missing: data/models/%s" % name
        with open(path, "rb") as a, open(os.path.join(built, name), "rb") as b:
            if a.read() != b.read():
                return "differs from its generator: data/models/%s" % name
    if stale:
        return "not made by the generator: data/models/%s" % stale[0]
    return None


def main(argv):
    if "--check" in argv:
        with tempfile.TemporaryDirectory() as tmp:
            generate(tmp)
            fault = compare(tmp, MODELS)
        if fault:
            print("gen_models: " + fault + " (run scripts/models/gen_models.py)")
            return 1
        print("gen_models: data/models is up to date")
        return 0
    out = argv[argv.index("--out") + 1] if "--out" in argv else MODELS
    os.makedirs(out, exist_ok=True)
    total = 0
    for entry in generate(out):
        size = os.path.getsize(os.path.join(out, entry["file"]))
        total += size
    print("gen_models: wrote %d models, %d bytes" % (len(builders()), total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
