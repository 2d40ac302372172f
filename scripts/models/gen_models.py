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

sys.dont_write_bytecode = True  # leave no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import animals  # noqa: E402
import humans  # noqa: E402
import places  # noqa: E402
import props  # noqa: E402
import validate  # noqa: E402
import vehicles  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODELS = os.path.join(ROOT, "data", "models")
HAND_MADE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hand_made.txt")


def hand_made():
    """Models whose committed file is someone's own export: the generator keeps their entry
    in models.json but neither writes nor compares the file; it only validates it."""
    if not os.path.exists(HAND_MADE):
        return set()
    with open(HAND_MADE, encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


def builders():
    out = [lambda f=f: humans.build_human(f) for f in humans.FIGURES]
    out += [animals.build_deer_buck, animals.build_deer_doe]
    out += vehicles.BUILDERS + props.BUILDERS + places.BUILDERS
    return out


def check_file(entry, data, where):
    try:
        gltf, _, triangles = validate.check_glb(data)
        validate.check_contract(entry, gltf, triangles)
    except (ValueError, KeyError, IndexError) as fault:
        raise SystemExit("gen_models: %s: %s" % (where, fault))


def generate(folder, keep=frozenset()):
    entries = []
    for build in builders():
        glb, _, entry = build()
        entries.append(entry)
        if entry["name"] in keep:
            path = os.path.join(MODELS, entry["file"])
            if not os.path.exists(path):
                raise SystemExit("gen_models: hand-made data/models/%s is missing" % entry["file"])
            with open(path, "rb") as f:
                check_file(entry, f.read(), "data/models")
            continue
        data = glb.to_bytes()
        check_file(entry, data, "generated")
        with open(os.path.join(folder, entry["file"]), "wb") as f:
            f.write(data)
    entries.sort(key=lambda e: e["name"])
    text = json.dumps({"models": entries}, indent=2, sort_keys=True) + "\n"
    with open(os.path.join(folder, "models.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return entries


def compare(built, committed, keep_files=frozenset()):
    names = sorted(os.listdir(built))
    stale = sorted(n for n in os.listdir(committed) if n.endswith(".glb") and n not in names
                   and n not in keep_files) if os.path.isdir(committed) else []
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
        keep = hand_made()
        with tempfile.TemporaryDirectory() as tmp:
            entries = generate(tmp, keep)
            fault = compare(tmp, MODELS, {e["file"] for e in entries if e["name"] in keep})
        if fault:
            print("gen_models: " + fault + " (run scripts/models/gen_models.py)")
            return 1
        print("gen_models: data/models is up to date")
        return 0
    out = argv[argv.index("--out") + 1] if "--out" in argv else MODELS
    os.makedirs(out, exist_ok=True)
    total = 0
    keep = hand_made()
    for entry in generate(out, keep):
        total += os.path.getsize(os.path.join(out if entry["name"] not in keep else MODELS,
                                              entry["file"]))
    print("gen_models: wrote %d models, %d bytes" % (len(builders()), total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
