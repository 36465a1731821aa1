#!/usr/bin/env python3
"""Holds the layers of the code: fails when a file includes a header its layer may not include.

Usage: scripts/check_layers.py [SOURCE_DIR]

Every library's folders sit in one layer, and a layer may include only the
headers of the layers below it (docs/architecture.md, Layers). Inside app/ the
folders are ranked too: a file may include the headers of its own rank and
below, never above, so that no include arrow runs back up (a page uses the
pager; the pager never uses a page). A quoted or bracketed include is resolved
the way the build resolves it: beside the file, then under each include root.
An include that names no file of the tree is a library's, checked against the
libraries its layer may not use (SDL and its kin, FriBiDi, HarfBuzz, simdjson).
tests/sdl and bench/ may use everything and are not read.
"""
import os
import re
import sys

# Folders (or files) of the tree and the layer each belongs to; the longest
# prefix wins.
UNITS = [
    ("runtime/core/", "core"),
    ("runtime/content/", "content"),
    ("runtime/sdl/", "sdl"),
    ("runtime/headless/", "sdl"),
    ("app/main.cpp", "program"),
    ("app/", "app"),
    ("tests/support/", "tests"),
    ("tests/core/", "tests"),
    ("tests/content/", "tests"),
    ("tests/app/", "tests"),
]

# What each layer may include of the tree's own headers.
MAY_INCLUDE = {
    "core": {"core"},
    "content": {"core", "content"},
    "sdl": {"core", "content", "sdl"},
    "app": {"core", "app"},
    "program": {"core", "content", "sdl", "app"},
    # The tests of the core, the loader and the app run with no SDL.
    "tests": {"core", "content", "app", "tests"},
}

SDL_FAMILY = re.compile(r"^(SDL2?/|SDL[^/]*\.h$|fribidi|harfbuzz/|hb\.h$|hb-)")
SIMDJSON = re.compile(r"^simdjson")
# Libraries a layer may not use, by the name of the header.
FORBIDDEN_LIBRARIES = {
    "core": [SDL_FAMILY, SIMDJSON],
    "content": [SDL_FAMILY],
    "sdl": [SIMDJSON],
    "app": [SDL_FAMILY, SIMDJSON],
    "program": [],
    "tests": [SDL_FAMILY],
}

# The ranks inside app/, lowest first. The root's headers (rank 0) are what
# every clip may reach: the document class's statics, the instance names, the
# build constants. The root's sources stand above all the folders: the
# document class builds the shell.
ROOT_HEADER_RANK, ROOT_SOURCE_RANK = 0, 5
APP_RANKS = [
    ("app/commons/", 1),
    ("app/utils/", 1),
    ("app/ui/", 2),
    ("app/clips/labels/", 2),
    ("app/clips/links/", 2),
    ("app/clips/recitation/", 2),
    ("app/clips/indicators/", 2),
    ("app/clips/navigation/", 3),
    ("app/clips/pages/", 4),
]

# Where the build looks for a quoted include after the including file's own
# folder, and for a bracketed one.
INCLUDE_ROOTS = ["runtime", "app", "tests/support", "tests/app"]
# Headers the build generates; they stand in the layer and rank given.
GENERATED = {"BuildSettings.h": "app/BuildSettings.h"}

READ = ["runtime", "app", "tests/support", "tests/core", "tests/content", "tests/app"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def unit_of(path):
    best = None
    for prefix, layer in UNITS:
        if path == prefix or path.startswith(prefix):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, layer)
    return best[1] if best else None


def app_rank(path):
    folder, name = os.path.split(path)
    if folder == "app":
        return ROOT_HEADER_RANK if name.endswith(".h") else ROOT_SOURCE_RANK
    return next((rank for prefix, rank in APP_RANKS if path.startswith(prefix)), None)


def resolve(root, including, name, quoted):
    """The tree-relative path of the header an include names, or None for a library's."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(including), name))
    candidates += [os.path.join(r, name) for r in INCLUDE_ROOTS]
    for c in candidates:
        rel = os.path.normpath(c)
        if not rel.startswith("..") and os.path.isfile(os.path.join(root, rel)):
            return rel
    if quoted and name in GENERATED:
        return GENERATED[name]
    return None


def faults_in(root, path, text):
    layer = unit_of(path)
    out = []
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        quoted, name = m.group(1) == '"', m.group(2)
        where = f"{path}:{number}: includes {name}"
        target = resolve(root, path, name, quoted)
        if target is None:
            if any(p.search(name) for p in FORBIDDEN_LIBRARIES[layer]):
                out.append(f"{where}: the {layer} layer may not use this library")
            continue
        other = unit_of(target)
        if other not in MAY_INCLUDE[layer]:
            out.append(f"{where} ({target}): the {layer} layer may not include the {other} layer")
            continue
        if layer == "app" and other == "app":
            mine, theirs = app_rank(path), app_rank(target)
            if mine is not None and theirs is not None and theirs > mine:
                out.append(f"{where} ({target}): an include arrow back up inside app/ "
                           f"({os.path.dirname(path)} is below {os.path.dirname(target)})")
    return out


def check(root):
    """All faults of the tree at root, and how many files were read."""
    faults, files = [], 0
    for top in READ:
        for folder, dirs, names in os.walk(os.path.join(root, top)):
            dirs.sort()
            for n in sorted(names):
                if not n.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, n), root)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    faults += faults_in(root, path, f.read())
                files += 1
    return faults, files


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults, files = check(root)
    if files == 0:
        print(f"check_layers: no sources under {root}", file=sys.stderr)
        return 2
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
