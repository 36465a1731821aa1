"""Structural checks of a built pack, before it is written: the same faults the C++ loader
refuses (unknown symbols, frames out of range, bad tracks, missing files), found early and
all at once, plus instance names given twice on one frame of a parent."""
from __future__ import annotations

import os

from book import FORMS, KINDS

_KIND_FIELDS = {
    "class": {"clip"}, "frames": {"clip"}, "labels": {"clip"}, "children": {"clip", "button"},
    "audio": {"clip"}, "track": {"clip"}, "shapes": {"shape"}, "text": {"text"}, "image": {"image"},
}
_PLACEMENT_FIELDS = {"symbol", "name", "from", "to", "x", "y", "scaleX", "scaleY", "alpha", "visible", "motion"}


def _is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def validate(pack, out_dir, origin=None):
    """The faults found, one text each. `origin(placement)`, when given, names the module line
    that made a placement ("parts/20_pager.py:88"), and a fault of a placement names it."""
    errors = []
    symbols = pack.get("symbols", {})
    sounds = pack.get("sounds", {})
    images = pack.get("images", {})
    fonts = pack.get("fonts", {})

    def err(where, msg):
        errors.append(f"{where}: {msg}")

    def file_exists(f):
        return os.path.isfile(f if os.path.isabs(f) else os.path.join(out_dir, f))

    for key, f in fonts.items():
        if not file_exists(f):
            err(f"font '{key}'", f"file {f} not found")
    for name, s in sounds.items():
        if not file_exists(s["file"]):
            err(f"sound '{name}'", f"file {s['file']} not found")
        if not s["duration"] >= 0:
            err(f"sound '{name}'", "negative duration")
    for name, im in images.items():
        if not file_exists(im["file"]):
            err(f"image '{name}'", f"file {im['file']} not found")

    root = pack.get("root")
    if root not in symbols:
        err("root", f"unknown symbol '{root}'")
    elif symbols[root]["kind"] != "clip":
        err("root", f"'{root}' must be a clip")

    for sid, s in symbols.items():
        w = f"symbol '{sid}'"
        kind = s.get("kind")
        if kind not in KINDS:
            err(w, f"unknown kind {kind!r}")
            continue
        for field, kinds in _KIND_FIELDS.items():
            if field in s and kind not in kinds:
                err(w, f"field '{field}' is not used by a {kind}")
        frames = s.get("frames", 1)
        if not _is_int(frames) or frames < 1:
            err(w, f"frames {frames!r} must be a whole number of 1 or more")
            continue

        def in_range(f, where):
            if not _is_int(f) or not 1 <= f <= frames:
                err(w, f"{where}: frame {f!r} is outside 1..{frames}")
                return False
            return True

        for label, f in s.get("labels", {}).items():
            in_range(f, f"labels.{label}")

        spans = {}
        for i, p in enumerate(s.get("children", [])):
            pw = f"children[{i}]"
            placed = origin(p) if origin else None
            if placed:
                pw += f" (placed at {placed})"
            extra = set(p) - _PLACEMENT_FIELDS
            if extra:
                err(w, f"{pw}: unknown fields {sorted(extra)}")
            if p.get("symbol") not in symbols:
                err(w, f"{pw}: unknown symbol {p.get('symbol')!r}")
            a, b = p.get("from", 1), p.get("to", frames)
            if in_range(a, pw + ".from") and in_range(b, pw + ".to"):
                if a > b:
                    err(w, f"{pw}: from {a} is after to {b}")
                elif p.get("name"):
                    for (c, d, j) in spans.get(p["name"], []):
                        if a <= d and c <= b:
                            err(w, f"{pw}: instance '{p['name']}' already stands on frames {max(a, c)}.."
                                   f"{min(b, d)} (children[{j}])")
                    spans.setdefault(p["name"], []).append((a, b, i))
            last = None
            for k, key in enumerate(p.get("motion", [])):
                if not (isinstance(key, list) and len(key) == 3):
                    err(w, f"{pw}.motion[{k}]: must be [frame, x, y]")
                    continue
                if not (_is_int(key[0]) and a <= key[0] <= b) or (last is not None and key[0] <= last):
                    err(w, f"{pw}.motion[{k}]: frame {key[0]} is outside the span or not rising")
                last = key[0]
            if "alpha" in p and not 0 <= p["alpha"] <= 1:
                err(w, f"{pw}: alpha {p['alpha']} is not between 0 and 1")

        for i, a in enumerate(s.get("audio", [])):
            if a.get("sound") not in sounds:
                err(w, f"audio[{i}]: unknown sound {a.get('sound')!r}")
            in_range(a.get("from", 1), f"audio[{i}].from")
            in_range(a.get("to", frames), f"audio[{i}].to")

        t = s.get("track")
        if t is not None:
            if t.get("kind") not in ("recitation", "indicator"):
                err(w, f"track.kind {t.get('kind')!r}")
            ends = t.get("ends", [])
            prev = 1
            for i, e in enumerate(ends):
                if in_range(e, f"track.ends[{i}]") and e <= prev:
                    err(w, f"track.ends[{i}]: {e} is not above {prev}")
                prev = e if _is_int(e) else prev
            forms = t.get("forms")
            if isinstance(forms, str):
                forms = [forms] * len(ends)
            if not isinstance(forms, list) or len(forms) != len(ends):
                err(w, "track.forms: one per end, or one text for all")
            elif any(f not in FORMS for f in forms):
                err(w, f"track.forms: unknown forms {sorted(set(forms) - FORMS)}")
            for i, f in enumerate(t.get("stops", [])):
                in_range(f, f"track.stops[{i}]")

        if kind == "text":
            font = s.get("text", {}).get("font", "latin")
            if font not in fonts:
                err(w, f"text.font '{font}' is not a key of fonts")
        if kind == "image" and s.get("image") not in images:
            err(w, f"image {s.get('image')!r} is not a key of images")

    # A symbol must not contain itself.
    state = {}

    def visit(sid, path):
        state[sid] = 1
        for p in symbols[sid].get("children", []):
            c = p.get("symbol")
            if c not in symbols:
                continue
            if state.get(c) == 1:
                err(f"symbol '{sid}'", "cycle " + " -> ".join(path + [c]))
            elif c not in state:
                visit(c, path + [c])
        state[sid] = 2

    for sid in symbols:
        if sid not in state:
            visit(sid, [sid])
    return errors
