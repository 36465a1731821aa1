#!/usr/bin/env python3
"""Builds the content pack: python3 content/build.py --out DIR [--fast] [--cache DIR] [--jobs N]

Runs every module content/parts/NN_name.py (its build(book)) in file-name order,
checks the result and writes DIR/book.json with DIR/audio and DIR/images. The pack
is assembled in a sibling folder and moved into place only when it is complete and
valid, so a failed build leaves the previous pack as it was.
"""
from __future__ import annotations

import argparse
import glob
import importlib.util
import json
import os
import shutil
import sys
import threading
import time
import traceback

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__ folders
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "lib"))

from book import Book, BookError  # noqa: E402
from validate import validate  # noqa: E402


def load_modules(parts_dir):
    files = sorted(glob.glob(os.path.join(parts_dir, "[0-9][0-9]_*.py")))
    mods = []
    for f in files:
        name = "tiravel_part_" + os.path.splitext(os.path.basename(f))[0]
        spec = importlib.util.spec_from_file_location(name, f)
        mod = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(mod)
        if not callable(getattr(mod, "build", None)):
            raise BookError(f"{f}: has no build(book) function")
        mods.append((os.path.basename(f), mod))
    return mods


def replace_dir(tmp, out):
    """Moves the finished pack in tmp to out, keeping the old one until the new one stands."""
    old = out + ".old"
    if os.path.exists(old):
        shutil.rmtree(old)
    if os.path.exists(out):
        os.rename(out, old)
    os.rename(tmp, out)
    if os.path.exists(old):
        shutil.rmtree(old)


class Progress:
    """Prints how far the sounds are, at most once a second, so that a long synthesis is not
    silent; the closing summary gives the final counts."""

    def __init__(self, every=1.0):
        self.every = every
        self.last = time.monotonic()
        self.lock = threading.Lock()

    def __call__(self, ready, asked, synthesised, final=False):
        now = time.monotonic()
        with self.lock:
            if not final and now - self.last < self.every:
                return
            self.last = now
        print(f"build.py: sounds {ready} of {asked} ready ({synthesised} synthesised)", flush=True)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Build the Tiravel content pack.")
    ap.add_argument("--out", required=True, help="the pack folder to write")
    ap.add_argument("--cache", help="folder of synthesised audio kept between builds "
                                    "(default: <out>/../pack-cache)")
    ap.add_argument("--fast", action="store_true", help="write silent audio instead of synthesising speech")
    ap.add_argument("--jobs", type=int, default=None, help="parallel synthesis jobs (default: CPU count)")
    ap.add_argument("--parts", default=os.path.join(HERE, "parts"), help=argparse.SUPPRESS)
    args = ap.parse_args(argv)

    out = os.path.abspath(args.out)
    cache = os.path.abspath(args.cache or os.path.join(os.path.dirname(out), "pack-cache"))
    tmp = out + ".building"
    if os.path.exists(tmp):
        shutil.rmtree(tmp)
    os.makedirs(tmp)

    t0 = time.monotonic()
    book = None
    try:
        book = Book(tmp, cache, fast=args.fast, source_dir=HERE, jobs=args.jobs)
        book.progress = Progress()
        for fname, mod in load_modules(args.parts):
            try:
                mod.build(book)
            except BookError as e:
                raise BookError(f"{fname}: {e}") from None
        pack = book.finish()
        errors = validate(pack, tmp)
        if errors:
            for e in errors:
                print(f"build.py: {e}", file=sys.stderr)
            print(f"build.py: {len(errors)} problem(s); the pack was not written", file=sys.stderr)
            return 1
        with open(os.path.join(tmp, "book.json"), "w", encoding="utf-8") as f:
            json.dump(pack, f, ensure_ascii=False, separators=(",", ":"))
            f.write("\n")
        replace_dir(tmp, out)
    except BookError as e:
        print(f"build.py: {e}", file=sys.stderr)
        if book:
            book.abandon()
        return 1
    except Exception:
        traceback.print_exc()
        if book:
            book.abandon()
        return 1
    finally:
        if os.path.exists(tmp):
            shutil.rmtree(tmp, ignore_errors=True)

    s = book.stats
    print(f"build.py: wrote {out} ({len(pack['symbols'])} symbols, {len(pack['sounds'])} sounds: "
          f"{s['synthesised']} synthesised, {s['cached']} from cache, {s['recorded']} recorded, "
          f"{s['silent']} silent) in {time.monotonic() - t0:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
