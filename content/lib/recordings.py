"""The teacher's recordings: where each sound of the finished book is heard (page, item, the
room its timeline gives it), the checks a recording must pass, and the list of what to record."""
from __future__ import annotations

import csv
import difflib
import os

from book import PAGER_ID, ROOM_SLACK

# The item of a sound that no symbol names: the app's code plays it by name (the start screen's
# heading, the headings of the pages with classes of their own).
CODE_ITEM = "played by the app's code"
LIST_COLUMNS = ["sound", "page", "item", "recites", "longest take (s)", "recorded"]


def _pages(pack):
    """Symbol id -> the pager frames it is shown on (through any depth of placements)."""
    symbols = pack["symbols"]
    pager = symbols.get(PAGER_ID)
    shown = {}
    if pager is None:
        return shown
    last = pager.get("frames", 1)
    for p in pager.get("children", []):
        frames = set(range(p.get("from", 1), p.get("to", last) + 1))
        todo, seen = [p["symbol"]], set()
        while todo:
            sid = todo.pop()
            if sid in seen or sid not in symbols:
                continue
            seen.add(sid)
            shown.setdefault(sid, set()).update(frames)
            todo.extend(c["symbol"] for c in symbols[sid].get("children", []))
    return shown


def _segment(sym, frame):
    """The number k of the segment label "_k" that starts at or last before `frame`."""
    best = None
    for label, f in sym.get("labels", {}).items():
        if label[:1] == "_" and label[1:].isdigit() and f <= frame and (best is None or f > best[1]):
            best = (int(label[1:]), f)
    return best[0] if best else None


def places(pack):
    """Sound -> {"pages": sorted pager frames, "item": text, "room": seconds or None}. The room is
    the shortest timeline span the sound is laid on; a sound only named by a symbol's props (a
    page's heading) plays whole, without a room."""
    pages = _pages(pack)
    rate = pack.get("frameRate", 24)
    out = {name: {"pages": set(), "items": [], "room": None} for name in pack["sounds"]}
    for sid, sym in pack["symbols"].items():
        for a in sym.get("audio", []):
            where = out.get(a.get("sound"))
            if where is None:
                continue
            first, last = a.get("from", 1), a.get("to", sym.get("frames", 1))
            room = (last - first + 1) / rate
            where["room"] = room if where["room"] is None else min(where["room"], room)
            k = _segment(sym, first) if "track" in sym else None
            where["items"].append(f"{sid} item {k}" if k else f"{sid} frames {first}-{last}")
            where["pages"].update(pages.get(sid, ()))
        for key, value in (sym.get("props") or {}).items():
            if isinstance(value, str) and value in out:
                out[value]["items"].append(f"{sid} {key}")
                out[value]["pages"].update(pages.get(sid, ()))
    return {name: {"pages": sorted(w["pages"]), "item": ", ".join(w["items"]) or CODE_ITEM, "room": w["room"]}
            for name, w in out.items()}


def _pages_text(pages):
    """"2" or "4, 7" or "10-12": the pager frames as a reader counts pages."""
    runs = []
    for f in pages:
        if runs and runs[-1][1] == f - 1:
            runs[-1][1] = f
        else:
            runs.append([f, f])
    return ", ".join(str(a) if a == b else f"{a}-{b}" for a, b in runs)


def describe(name, where):
    """"mcAlifSnd item 1, page 2": the item a sound belongs to, for messages."""
    text = where["item"]
    if where["pages"]:
        text += f", page {_pages_text(where['pages'])}"
    return text


def check(book, pack):
    """(errors, notes) about the recordings folder: a file that names no sound of the book (with
    the closest names), a take longer than its room (file, length, room, item); notes say where
    a take's silence at its end was cut to make it fit."""
    errors, notes = [], []
    folder = book.recordings_dir
    shown = os.path.join("recordings", "")
    files = sorted(f for f in os.listdir(folder) if not f.startswith(".")) if os.path.isdir(folder) else []
    names = sorted(pack["sounds"])
    for f in files:
        stem, ext = os.path.splitext(f)
        if ext == ".wav" and stem in pack["sounds"]:
            continue
        if ext != ".wav":
            errors.append(f"{shown}{f}: a recording is a WAV file named after its sound (<sound>.wav)")
            continue
        close = difflib.get_close_matches(stem, names, n=3, cutoff=0.6)
        hint = f"; the closest: {', '.join(close)}" if close else ""
        errors.append(f"{shown}{f}: no sound of the book is named '{stem}'{hint} "
                      f"(every sound's name is in the list of what to record)")
    where = places(pack)
    for name in sorted(book.takes):
        take, w = book.takes[name], where.get(name)
        if w is None:
            continue
        f = f"{shown}{name}.wav"
        room = w["room"]
        if room is not None and take["length"] > room + ROOM_SLACK:
            errors.append(f"{f}: the take is {take['length']:.2f} s, longer than the {room:.2f} s that "
                          f"{describe(name, w)} gives it: record it shorter")
        elif take["trimmed"] > 0:
            notes.append(f"{f}: {take['trimmed']:.2f} s of silence cut from its end to fit the "
                         f"{room:.2f} s of {describe(name, w)}")
    return errors, notes


def write_list(book, pack, path):
    """Writes the list of what to record: a CSV table (UTF-8, as spreadsheets open it) of every
    sound, in page and item order, with the longest take it may be (empty: any length)."""
    where = places(pack)

    def order(name):
        w = where[name]
        return (w["pages"][0] if w["pages"] else 1 << 30, name.rsplit("_", 1)[0],
                int(name.rsplit("_", 1)[1]) if name.rsplit("_", 1)[-1].isdigit() else 0, name)

    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8-sig", newline="") as f:
        out = csv.writer(f)
        out.writerow(LIST_COLUMNS)
        for name in sorted(where, key=order):
            w = where[name]
            room = "" if w["room"] is None else f"{w['room']:.2f}"
            out.writerow([name, _pages_text(w["pages"]), w["item"], book.recites.get(name, ""), room,
                          "yes" if name in book.takes else ""])
    os.replace(tmp, path)
