#!/usr/bin/env python3
"""Builds the content pack: python3 content/build.py --out DIR [--fast] [--cache DIR] [--jobs N] [--list]

Runs every module content/parts/NN_name.py (its build(book)) in file-name order,
checks the result and the recordings, and writes DIR/book.json with DIR/audio and
DIR/images, and beside DIR the list of what to record (sounds-to-record.csv). The
pack is assembled in a sibling folder and moved into place only when it is complete
and valid, so a failed build leaves the previous pack as it was.

The build decides from its inputs' contents whether there is anything to do: a digest
of them (the tool, the parts, the catalogue, the Quran package, every recording by
name and content, the options that change the pack) is kept beside the pack, and when
it matches the build ends at once, leaving the pack and its file times untouched.
"""
from __future__ import annotations

import argparse
import csv
import glob
import hashlib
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
import recordings  # noqa: E402
from validate import validate  # noqa: E402

# Bumped when the digest's make-up changes, so that an old digest never matches.
_DIGEST_VERSION = 1
LIST_NAME = "sounds-to-record.csv"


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


def input_files(parts_dir, recordings_dir):
    """(what, path) of every file whose content the pack is made from."""
    files = [("tool", os.path.join(HERE, "build.py"))]
    files += [("tool", f) for f in sorted(glob.glob(os.path.join(HERE, "lib", "*.py")))]
    files += [("part", f) for f in sorted(glob.glob(os.path.join(parts_dir, "[0-9][0-9]_*.py")))]
    files += [("data", os.path.join(HERE, n)) for n in ("catalogue.json", "package-lock.json")]
    quran = os.path.join(HERE, "node_modules", "quran-json")
    files += [("data", os.path.join(quran, n)) for n in ("package.json", os.path.join("dist", "quran.json"))]
    if os.path.isdir(recordings_dir):
        files += [("recording", os.path.join(recordings_dir, n)) for n in sorted(os.listdir(recordings_dir))]
    return files


def inputs_digest(parts_dir, recordings_dir, options):
    """A digest of the inputs' names and contents (never their file times) and of `options`."""
    h = hashlib.sha256(f"tiravel content {_DIGEST_VERSION} {options}\n".encode())
    for what, path in input_files(parts_dir, recordings_dir):
        h.update(f"{what} {os.path.basename(path)}\n".encode())
        try:
            with open(path, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    h.update(block)
            h.update(b"\nend\n")
        except OSError:
            h.update(b"missing\n")
    return h.hexdigest()


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().strip()
    except OSError:
        return None


def print_list(path):
    """Prints the list of what to record, one sound a line."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    for row in rows:
        print("\t".join(row))
    print(f"build.py: the list of what to record is {path} ({len(rows) - 1} sounds; a spreadsheet opens it)")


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
    ap.add_argument("--list", action="store_true",
                    help=f"also print the list of what to record (every sound: page, item, text, longest "
                         f"take), which every build writes beside the pack as {LIST_NAME}")
    ap.add_argument("--parts", default=os.path.join(HERE, "parts"), help=argparse.SUPPRESS)
    ap.add_argument("--recordings", default=os.path.join(HERE, "recordings"), help=argparse.SUPPRESS)
    args = ap.parse_args(argv)

    out = os.path.abspath(args.out)
    cache = os.path.abspath(args.cache or os.path.join(os.path.dirname(out), "pack-cache"))
    list_path = os.path.join(os.path.dirname(out), LIST_NAME)
    digest_path = out + ".digest"
    digest = inputs_digest(os.path.abspath(args.parts), os.path.abspath(args.recordings),
                           "fast" if args.fast else "speech")
    if read_text(digest_path) == digest and os.path.isfile(os.path.join(out, "book.json")) \
            and os.path.isfile(list_path):
        print(f"build.py: {out} is up to date")
        if args.list:
            print_list(list_path)
        return 0
    tmp = out + ".building"
    if os.path.exists(tmp):
        shutil.rmtree(tmp)
    os.makedirs(tmp)

    t0 = time.monotonic()
    book = None
    try:
        book = Book(tmp, cache, fast=args.fast, source_dir=HERE, jobs=args.jobs,
                    recordings_dir=os.path.abspath(args.recordings))
        book.progress = Progress()
        modules = load_modules(args.parts)
        book.module_files = {os.path.abspath(mod.__file__) for _, mod in modules}
        for fname, mod in modules:
            try:
                mod.build(book)
            except BookError as e:
                raise BookError(f"{fname}: {e}") from None
        pack = book.finish()
        errors = [f"{os.path.join(out, 'book.json')}: {e}" for e in validate(pack, tmp, book.origin)]
        taken, notes = recordings.check(book, pack)
        errors += taken
        for n in notes:
            print(f"build.py: {n}")
        if errors:
            for e in errors:
                print(f"build.py: {e}", file=sys.stderr)
            print(f"build.py: {len(errors)} problem(s); the pack was not written", file=sys.stderr)
            return 1
        with open(os.path.join(tmp, "book.json"), "w", encoding="utf-8") as f:
            json.dump(pack, f, ensure_ascii=False, separators=(",", ":"))
            f.write("\n")
        if os.path.exists(digest_path):
            os.remove(digest_path)  # the pack and its digest change together, or the next build redoes it
        replace_dir(tmp, out)
        recordings.write_list(book, pack, list_path)
        with open(digest_path + ".tmp", "w", encoding="utf-8") as f:
            f.write(digest + "\n")
        os.replace(digest_path + ".tmp", digest_path)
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
    if args.list:
        print_list(list_path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
