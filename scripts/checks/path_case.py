#!/usr/bin/env python3
"""Fails when two paths of the tree differ only in case: such a checkout breaks on
case-insensitive file systems (one file silently replaces the other).

usage: path_case.py [ROOT]        checks the files git tracks under ROOT (default: here)
       path_case.py --list FILE   checks the paths listed in FILE, one a line
"""
import os
import subprocess
import sys


def tracked_paths(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True,
                             capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return walked_paths(root)  # a source tree that is not a checkout
    return [p for p in out.decode("utf-8").split("\0") if p]


def walked_paths(root):
    paths = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        rel = os.path.relpath(folder, root)
        paths += [f if rel == "." else rel + "/" + f for f in files]
    return paths


def clashes(paths):
    """Groups of distinct spellings that name one file or folder when case is ignored."""
    seen = {}
    for path in paths:
        parts = path.split("/")
        # Folders clash too: "Game/a.cpp" and "game/b.cpp" land in one folder.
        for depth in range(1, len(parts) + 1):
            prefix = "/".join(parts[:depth])
            seen.setdefault(prefix.lower(), set()).add(prefix)
    return sorted(sorted(group) for group in seen.values() if len(group) > 1)


def main(argv):
    if len(argv) == 3 and argv[1] == "--list":
        with open(argv[2], encoding="utf-8") as f:
            paths = [line.strip() for line in f if line.strip()]
    elif len(argv) <= 2:
        paths = tracked_paths(argv[1] if len(argv) == 2 else ".")
    else:
        print(__doc__, file=sys.stderr)
        return 2
    groups = clashes(paths)
    for group in groups:
        print("paths that differ only in case: " + ", ".join(group))
    if not groups:
        print(f"{len(paths)} paths, none differ only in case")
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
