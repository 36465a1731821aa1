"""The Book API: what content modules use to describe the book.

A Book collects symbols, sounds, images and fonts, and writes them as a content
pack (docs/content-format.md). Symbols are kept in the pack's JSON form; the
Symbol class is a thin handle on one of them. Speech is synthesised in the
background (a thread pool running espeak-ng and sox), so a module can ask for
many sounds in a row; reading Sound.duration waits for that one sound only.
"""
from __future__ import annotations

import array
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import wave

STAGE_W = 750
STAGE_H = 1334
FRAME_RATE = 24
SAMPLE_RATE = 22050

# The root symbol and the pager.
ROOT_ID = "Tiravel"
PAGER_ID = "BookPager"
PAGER_FRAMES = 92

# The main screen's toolbar band: pages should keep their controls above it.
TOOLBAR_TOP = 1144

# Pager frames whose page clip is bound to the kinetic scroller.
SCROLLABLE_FRAMES = frozenset(
    [1, 3, 7, 9, 10, 12, 15, 18, 19, 21, 22, 25, 28, 32, 36, 40]
    + list(range(42, 49)) + list(range(51, 57)) + [58] + list(range(60, 63))
    + list(range(65, 73)) + list(range(74, 83)) + [84, 86, 90])

# Chapter number -> pager frame of its first page (the pager label "_<n>").
CHAPTER_FRAMES = {
    1: 2, 2: 5, 3: 6, 4: 16, 5: 19, 6: 29, 7: 33, 8: 37, 9: 41, 10: 46, 11: 48, 12: 50, 13: 53,
    14: 54, 15: 55, 16: 56, 17: 59, 18: 64, 19: 69, 20: 73, 21: 74, 22: 76, 23: 83, 24: 84,
    25: 85, 26: 89,
}
GAME_FRAME = 3
GAME_LABEL = "_1_2"

# A small palette, so that the shell and the pages look of one piece.
COLORS = {
    "paper": "#FFF8E7",      # page background
    "ink": "#2D2D2D",        # body text
    "green": "#2E9E5B",      # main controls
    "darkGreen": "#1F5F3A",  # toolbar band, headings
    "lightGreen": "#DFF3E6",
    "orange": "#F39C12",     # play, highlights
    "blue": "#2F80ED",
    "lightBlue": "#E3EEFD",
    "red": "#E74C3C",
    "grey": "#9AA5A0",
    "lightGrey": "#ECEFEE",
    "white": "#FFFFFF",
    "gold": "#C9A227",
}

# Fonts by key, with the family fc-match must find for each (first that matches wins).
FONT_FAMILIES = {
    "arabic": ["Lateef"],
    "urdu": ["Noto Nastaliq Urdu"],
    "hindi": ["Noto Sans Devanagari"],
    "latin": ["Noto Sans", "DejaVu Sans"],
}
RTL_FONTS = {"arabic", "urdu"}
# Sizes given to a font key are set this much larger. Lateef, the Quran font, keeps every vowel sign,
# shadda, madda and small letter clear of the letters and of each other, but draws its letters
# smaller than the book's sizes were chosen for: an alif 0.77 of Amiri Quran's at one size.
FONT_SCALE = {"arabic": 1.25}

VOICES = {"ur", "hi", "ar", "en"}
_NAME_RE = re.compile(r"^[A-Za-z0-9_]+$")
KINDS = {"clip", "button", "shape", "text", "image"}
FORMS = {"stopAll", "plain", "alphabet", "gamePage", "stop"}

# Bumped whenever synthesis settings change, so that old cache entries are not reused.
_SYNTH_VERSION = 3
_SPEECH_SPEED = 140  # words per minute: a little slower than espeak's default, for children
# The pack's sounds are Ogg Vorbis at this quality (sox -C; -1..10): speech at 22.05 kHz mono
# stays clear at about an eighth of its WAV size.
VORBIS_QUALITY = 0
# A recording may run this much (seconds) past the room its timeline gives it: less than a sample.
ROOM_SLACK = 1e-6
# Samples no louder than this fraction of full scale (-40 dB) count as silence at a take's end.
SILENCE_FLOOR = 0.01


class BookError(Exception):
    """A mistake in the content or a missing tool; the message says which."""


# ---------------------------------------------------------------------------
# Shapes: helpers returning the JSON of one drawn item.

def rect(x, y, w, h, fill=None, radius=0, stroke=None, stroke_width=0):
    it = {"type": "rect", "x": x, "y": y, "w": w, "h": h}
    if radius:
        it["radius"] = radius
    return _paint(it, fill, stroke, stroke_width)


def ellipse(x, y, w, h, fill=None, stroke=None, stroke_width=0):
    return _paint({"type": "ellipse", "x": x, "y": y, "w": w, "h": h}, fill, stroke, stroke_width)


def polygon(points, fill=None, stroke=None, stroke_width=0):
    return _paint({"type": "polygon", "points": _flat(points)}, fill, stroke, stroke_width)


def line(points, stroke, stroke_width=4):
    return _paint({"type": "line", "points": _flat(points)}, None, stroke, stroke_width)


def _flat(points):
    out = []
    for p in points:
        if isinstance(p, (list, tuple)):
            out.extend(p)
        else:
            out.append(p)
    return [float(v) for v in out]


def _paint(it, fill, stroke, stroke_width):
    if fill:
        it["fill"] = COLORS.get(fill, fill)
    if stroke:
        it["stroke"] = COLORS.get(stroke, stroke)
        it["strokeWidth"] = stroke_width or 2
    return it


def color(name_or_hex):
    """A palette name or a "#RRGGBB" / "#AARRGGBB" text, as a colour text."""
    return COLORS.get(name_or_hex, name_or_hex)


# ---------------------------------------------------------------------------

class Symbol:
    """A handle on one symbol of the book; `data` is its JSON form."""

    def __init__(self, book, sid, data):
        self.book = book
        self.id = sid
        self.data = data

    @property
    def kind(self):
        return self.data["kind"]

    @property
    def frames(self):
        return self.data.get("frames", 1)

    @frames.setter
    def frames(self, n):
        self._need("clip")
        self.data["frames"] = int(n)

    @property
    def children(self):
        return self.data.setdefault("children", [])

    def _need(self, *kinds):
        if self.kind not in kinds:
            raise BookError(f"symbol '{self.id}' is a {self.kind}; this needs a {' or '.join(kinds)}")

    def label(self, name, frame):
        """Puts the frame label `name` on `frame` (replacing an earlier frame for that label)."""
        self._need("clip")
        self.data.setdefault("labels", {})[name] = int(frame)
        return self

    def place(self, child, name=None, frm=None, to=None, x=0, y=0, below=None, **extra):
        """Places `child` (a Symbol or an id) on frames frm..to (default: all), at x, y.

        `extra` may hold scaleX, scaleY, alpha, visible, motion. `below` names an
        instance standing on frame `frm`: the new child goes just beneath it.
        Returns the placement (a dict), which may be edited further.
        """
        self._need("clip", "button")
        cid = child.id if isinstance(child, Symbol) else child
        p = {"symbol": cid}
        if name:
            p["name"] = name
        if frm is not None:
            p["from"] = int(frm)
        if to is not None:
            p["to"] = int(to)
        if x:
            p["x"] = x
        if y:
            p["y"] = y
        for k, v in extra.items():
            if k not in ("scaleX", "scaleY", "alpha", "visible", "motion"):
                raise BookError(f"symbol '{self.id}': unknown placement field '{k}'")
            p[k] = v
        self.book._placed_at(p)
        at = len(self.children)
        if below is not None:
            ref = self.find(below, frm if frm is not None else 1)
            if ref is None:
                raise BookError(f"symbol '{self.id}': no instance '{below}' on frame {frm} to place '{cid}' below")
            at = self.children.index(ref)
        self.children.insert(at, p)
        return p

    def _span(self, p):
        return p.get("from", 1), p.get("to", self.frames)

    def find(self, name, frame=None):
        """The placement named `name` standing on `frame` (any frame if None), or None."""
        for p in self.children:
            if p.get("name") != name:
                continue
            a, b = self._span(p)
            if frame is None or a <= frame <= b:
                return p
        return None

    def remove(self, name, frame=None):
        """Takes the instance `name` off `frame` (off every frame if None).

        A placement spanning more frames is split around `frame`. Returns how many
        placements were changed.
        """
        changed = 0
        out = []
        for p in self.children:
            a, b = self._span(p)
            if p.get("name") != name or (frame is not None and not a <= frame <= b):
                out.append(p)
                continue
            changed += 1
            if frame is None:
                continue
            if a < frame:
                q = dict(p, **{"from": a, "to": frame - 1})
                if "motion" in p:
                    q["motion"] = [k for k in p["motion"] if k[0] < frame]
                out.append(self.book._same_origin(q, p))
            if frame < b:
                q = dict(p, **{"from": frame + 1, "to": b})
                if "motion" in p:
                    q["motion"] = [k for k in p["motion"] if k[0] > frame]
                out.append(self.book._same_origin(q, p))
        self.data["children"] = out
        return changed

    def replace(self, name, frame, child, x=0, y=0, **extra):
        """Puts `child` as the instance `name` on `frame` alone, in the depth of the one it replaces
        (on top when there was none)."""
        old = self.find(name, frame)
        index = self.children.index(old) if old is not None else None
        self.remove(name, frame)
        p = self.place(child, name, frame, frame, x, y, **extra)
        if index is not None:
            self.children.remove(p)
            # The split may have put a "before" part at index; stand after it.
            while index < len(self.children) and self.children[index].get("name") == name \
                    and self._span(self.children[index])[1] < frame:
                index += 1
            self.children.insert(index, p)
        return p

    def set_props(self, **props):
        self.data.setdefault("props", {}).update(props)
        return self


class Sound:
    """A sound of the pack. `duration` (seconds) waits for synthesis if it is still running."""

    def __init__(self, name, future=None, duration=None, file=None, place=None):
        self.name = name
        self._future = future
        self._place = place
        self._duration = duration
        self._file = file

    def _result(self):
        if self._future is not None:
            made = self._future.result()
            self._file, self._duration = self._place(made) if self._place else made
            self._future = None
        return self._file, self._duration

    @property
    def duration(self):
        return self._result()[1]

    @property
    def file(self):
        return self._result()[0]

    def frames(self, frame_rate=FRAME_RATE):
        """How many timeline frames the sound lasts, rounded up."""
        import math
        return max(1, math.ceil(self.duration * frame_rate - 1e-9))


# ---------------------------------------------------------------------------

def wav_duration(path):
    """Duration in seconds of a WAV file, from its header (soxi for the kinds wave cannot read)."""
    try:
        with wave.open(path, "rb") as w:
            return w.getnframes() / float(w.getframerate())
    except (wave.Error, EOFError):
        out = _run(["soxi", "-D", path], what=f"reading the duration of {path}")
        return float(out.strip())


def sound_format(path):
    """(sample rate, channel count) of a sound file, read by soxi."""
    out = _run(["soxi", path], what=f"reading the format of {path}")
    fields = {k.strip(): v.strip() for k, v in (ln.split(":", 1) for ln in out.splitlines() if ":" in ln)}
    try:
        return float(fields["Sample Rate"]), int(fields["Channels"])
    except (KeyError, ValueError):
        raise BookError(f"{path}: soxi gives no sample rate and channel count") from None


def audible_length(path, floor=SILENCE_FLOOR):
    """Seconds from the start of a sound to the end of its last sample louder than `floor` (a
    fraction of full scale, in any channel): the sound's length without the silence at its end."""
    rate, channels = sound_format(path)
    try:
        r = subprocess.run(["sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", "-"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    except FileNotFoundError:
        raise BookError("reading a recording: the program 'sox' is not installed")
    if r.returncode != 0:
        raise BookError(f"reading {path}: sox failed ({r.returncode}): {r.stderr.decode(errors='replace').strip()}")
    samples = array.array("h")
    samples.frombytes(r.stdout[: len(r.stdout) // 2 * 2])
    if sys.byteorder != "little":
        samples.byteswap()
    limit = floor * 32768
    last = len(samples) - 1
    while last >= 0 and abs(samples[last]) <= limit:
        last -= 1
    return (last // channels + 1) / rate if last >= 0 else 0.0


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        raise BookError(f"{path} is not a PNG file")
    w, h = struct.unpack(">II", head[16:24])
    return w, h


def encode_vorbis(src, dst):
    """Encodes a WAV file as Ogg Vorbis. sox runs repeatable (-R): its random numbers (the Ogg
    stream's serial number, dither) are the same on every run, so equal input gives equal bytes."""
    _run(["sox", "-R", src, "-C", str(VORBIS_QUALITY), "-t", "vorbis", dst],
         what=f"encoding {os.path.basename(src)} as Ogg Vorbis")


def _run(args, what, stdin=None):
    try:
        r = subprocess.run(args, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    except FileNotFoundError:
        raise BookError(f"{what}: the program '{args[0]}' is not installed")
    if r.returncode != 0:
        raise BookError(f"{what}: {args[0]} failed ({r.returncode}): {r.stderr.decode(errors='replace').strip()}")
    return r.stdout.decode(errors="replace")


def write_silence(path, seconds):
    n = max(1, round(seconds * SAMPLE_RATE))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SAMPLE_RATE)
        w.writeframes(b"\0\0" * n)


def _fit_within(src, dst, seconds):
    """Copies a 16-bit mono WAV to dst, cut to at most `seconds`. A shorter sound is not padded:
    the timeline span it plays on is silent after it ends, so padding would only fill the pack
    with silence."""
    n = max(1, round(seconds * SAMPLE_RATE))
    with wave.open(src, "rb") as r:
        if r.getsampwidth() != 2 or r.getnchannels() != 1:
            raise BookError(f"{src}: expected 16-bit mono audio")
        data = r.readframes(r.getnframes())
        rate = r.getframerate()
    data = data[: n * 2] or b"\0\0"
    with wave.open(dst, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)


def synthesise(text, voice, fit_seconds, dst):
    """Speaks `text` with espeak-ng into dst (22050 Hz mono 16-bit WAV); with fit_seconds,
    sped up when longer and cut to at most that length."""
    with tempfile.TemporaryDirectory(prefix="tiravel-tts-") as tmp:
        raw = os.path.join(tmp, "raw.wav")
        norm = os.path.join(tmp, "norm.wav")
        # The text goes in on stdin, so that nothing in it can act as an option.
        _run(["espeak-ng", "-v", voice, "-s", str(_SPEECH_SPEED), "-w", raw, "--stdin"],
             what=f"speaking {text!r} ({voice})", stdin=text.encode("utf-8"))
        # Repeatable (-R): the dither after a tempo change is the same noise on every run.
        args = ["sox", "-R", raw, "-r", str(SAMPLE_RATE), "-c", "1", "-b", "16", norm]
        if fit_seconds is not None:
            d = wav_duration(raw)
            if d > fit_seconds > 0:
                args += ["tempo", "-s", f"{min(d / fit_seconds, 4.0):.4f}"]
        _run(args, what=f"converting speech of {text!r}")
        if fit_seconds is not None:
            _fit_within(norm, dst, fit_seconds)
        else:
            shutil.copyfile(norm, dst)


def find_font(key):
    """The absolute file of the font for `key`, found with fc-match; BookError when missing."""
    for family in FONT_FAMILIES[key]:
        out = _run(["fc-match", "-f", "%{family}\n%{file}", family + ":style=Regular"], what=f"looking for the font '{family}'")
        lines = out.split("\n")
        families = [f.strip().lower() for f in lines[0].split(",")] if lines else []
        if family.lower() in families and len(lines) > 1 and os.path.isfile(lines[1]):
            return lines[1]
    want = " or ".join(f"'{f}'" for f in FONT_FAMILIES[key])
    raise BookError(f"font for '{key}' not found: install {want} (fc-match found no such family)")


# ---------------------------------------------------------------------------

class Book:
    """The whole book being built. See content/README.md for how modules use it."""

    def __init__(self, out_dir, cache_dir, fast=False, source_dir=None, jobs=None, fonts=None,
                 recordings_dir=None):
        self.out_dir = out_dir
        self.cache_dir = cache_dir
        self.fast = fast
        self.source_dir = source_dir or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        self.recordings_dir = recordings_dir or os.path.join(self.source_dir, "recordings")
        # The content modules' files: a placement remembers the line of the module that made it,
        # so that a fault found in the finished book names the line to mend.
        self.module_files = set()
        self._origins = {}  # id(placement) -> (placement, "file:line")
        # Sound -> what it recites (the item's text), for the list of what to record.
        self.recites = {}
        # Sound -> its recording: {"file", "length" (seconds, as it goes into the pack),
        # "trimmed" (seconds of silence cut from its end)}.
        self.takes = {}
        self.symbols = {}
        self.sounds = {}
        self.images = {}
        self.fonts = dict(fonts) if fonts is not None else {k: find_font(k) for k in FONT_FAMILIES}
        self.root = ROOT_ID
        self.frame_rate = FRAME_RATE
        self._pool = concurrent.futures.ThreadPoolExecutor(max_workers=jobs or os.cpu_count() or 4)
        self._lock = threading.Lock()
        self._made = {}  # cache key -> the one job that makes that sound, shared by equal requests
        self.stats = {"synthesised": 0, "cached": 0, "recorded": 0, "silent": 0}
        # Called with (sounds ready, sounds asked for, synthesised so far) as background work
        # ends, and once more with final=True when all of it has.
        self.progress = None
        self._asked = 0
        self._ready = 0
        self._all_asked = False  # progress is shown once the total is known
        os.makedirs(os.path.join(out_dir, "audio"), exist_ok=True)
        os.makedirs(cache_dir, exist_ok=True)

    # ---- where placements were made ----

    def _placed_at(self, placement):
        """Remembers the line of the content module that made `placement` (none outside modules)."""
        f = sys._getframe(1)
        while f is not None and f.f_code.co_filename not in self.module_files:
            f = f.f_back
        if f is not None:
            path = f.f_code.co_filename
            inside = os.path.commonpath([path, self.source_dir]) == self.source_dir
            where = f"{os.path.relpath(path, self.source_dir) if inside else path}:{f.f_lineno}"
            self._origins[id(placement)] = (placement, where)

    def _same_origin(self, copy, placement):
        held = self._origins.get(id(placement))
        if held is not None and held[0] is placement:
            self._origins[id(copy)] = (copy, held[1])
        return copy

    def origin(self, placement):
        """'parts/NN_name.py:LINE' of the module line that placed `placement`, or None."""
        held = self._origins.get(id(placement))
        return held[1] if held is not None and held[0] is placement else None

    # ---- symbols ----

    def _make(self, sid, kind, **fields):
        if not isinstance(sid, str) or not sid:
            raise BookError(f"a symbol id must be a non-empty text, got {sid!r}")
        s = self.symbols.get(sid)
        if s is not None:
            if s.kind != kind:
                raise BookError(f"symbol '{sid}' exists as a {s.kind}; cannot make it a {kind}")
        else:
            s = Symbol(self, sid, {"kind": kind})
            self.symbols[sid] = s
        for k, v in fields.items():
            if v is not None:
                s.data[k] = v
        return s

    def has(self, sid):
        return sid in self.symbols

    def get(self, sid):
        try:
            return self.symbols[sid]
        except KeyError:
            raise BookError(f"no symbol '{sid}' (yet): modules run in file-name order") from None

    def clip(self, sid, frames=None, cls=None, labels=None, props=None):
        """Makes (or gets and updates) a clip symbol."""
        s = self._make(sid, "clip", frames=frames, props=props)
        if cls is not None:
            s.data["class"] = cls
        for name, frame in (labels or {}).items():
            s.label(name, frame)
        return s

    def button(self, sid, children=()):
        """Makes (or gets) a button symbol; `children` are art symbols placed at 0, 0."""
        s = self._make(sid, "button")
        for c in children:
            s.place(c)
        return s

    def shape(self, sid, shapes):
        """Makes (or replaces the drawing of) a shape symbol from rect()/ellipse()/polygon()/line() items."""
        return self._make(sid, "shape", shapes=list(shapes))

    def text(self, sid, text, font="latin", size=32, color="ink", align="left", width=0, height=0,
             direction=None, **more):
        """Makes a text symbol. direction defaults to rtl for the arabic and urdu fonts.
        `more` may hold input, restrict, maxChars."""
        if font not in self.fonts:
            raise BookError(f"text '{sid}': unknown font key '{font}' (one of {sorted(self.fonts)})")
        if font in FONT_SCALE:
            size = round(size * FONT_SCALE[font], 1)
        t = {"text": str(text), "font": font, "size": size, "color": COLORS.get(color, color), "align": align,
             "direction": direction or ("rtl" if font in RTL_FONTS else "ltr")}
        refs = getattr(text, "refs", None)   # Quranic text names the verses it was read from
        if refs:
            t["quran"] = list(refs)
        if width:
            t["width"] = width
        if height:
            t["height"] = height
        t.update(more)
        return self._make(sid, "text", text=t)

    def image(self, sid, png_path, key=None):
        """Copies a PNG into the pack and makes an image symbol showing it."""
        key = key or sid
        self._check_name(key, "image")
        w, h = png_size(png_path)
        os.makedirs(os.path.join(self.out_dir, "images"), exist_ok=True)
        rel = f"images/{key}.png"
        shutil.copyfile(png_path, os.path.join(self.out_dir, rel))
        self.images[key] = {"file": rel, "width": w, "height": h}
        return self._make(sid, "image", image=key)

    def place(self, parent, child, name=None, frm=None, to=None, x=0, y=0, **extra):
        """Places `child` on `parent` (Symbols or ids); see Symbol.place."""
        p = parent if isinstance(parent, Symbol) else self.get(parent)
        return p.place(child, name, frm, to, x, y, **extra)

    # ---- common art ----

    def panel(self, sid, w, h, fill="white", radius=24, stroke=None, stroke_width=0):
        """A rounded rectangle shape at 0, 0."""
        return self.shape(sid, [rect(0, 0, w, h, fill=fill, radius=radius, stroke=stroke,
                                     stroke_width=stroke_width)])

    def caption(self, sid, text, font="latin", size=36, color="ink", width=0, height=0, align="center",
                **more):
        """A caption text; with a width, centred in it. Height defaults to what the script needs
        (Nastaliq stands tall). A caption with a box height stands in the box's middle by its ink,
        whatever room its font's line box leaves above and below the glyphs."""
        if width and not height:
            height = round(size * (2.2 if font == "urdu" else 1.9 if font == "arabic" else 1.5))
        if height:
            more.setdefault("valign", "middle")
        return self.text(sid, text, font=font, size=size, color=color, align=align, width=width,
                         height=height, **more)

    def rounded_button(self, sid, w, h, caption=None, font="latin", size=36, fill="green",
                       color="white", radius=None, stroke=None, stroke_width=0, icon=None, caption_y=None):
        """A button: a rounded plate (`sid`_bg), optional icon shapes (`sid`_icon, coordinates in
        the button), optional caption (`sid`_cap) centred across the plate."""
        b = self.button(sid)
        b.data["children"] = []
        r = radius if radius is not None else min(w, h) * 0.22
        b.place(self.panel(f"{sid}_bg", w, h, fill=fill, radius=r, stroke=stroke, stroke_width=stroke_width))
        if icon:
            b.place(self.shape(f"{sid}_icon", icon))
        if caption:
            # The caption stands in the plate's middle by its ink, or in its own line box from
            # `caption_y` down (under an icon).
            cap = self.caption(f"{sid}_cap", caption, font=font, size=size, color=color, width=w,
                               height=0 if caption_y is not None else h)
            b.place(cap, y=caption_y or 0)
        return b

    def label_clip(self, cls):
        """A label clip class's symbol: frames "ur" (1) and "hi" (2); fill the frames with place()."""
        return self.clip(cls, frames=2, cls=cls, labels={"ur": 1, "hi": 2})

    def language_caption(self, sid, ur, hi, width, height, ur_size, hi_size, color="ink"):
        """A caption in the reader's language: a clip of the generic label class whose frames "ur"
        and "hi" hold the Urdu and the Hindi caption, each centred in one box width x height."""
        clip = self.clip(sid, frames=2, cls="LabelClip", labels={"ur": 1, "hi": 2})
        clip.place(self.caption(f"{sid}_ur", ur, font="urdu", size=ur_size, color=color, width=width,
                                height=height), frm=1, to=1)
        clip.place(self.caption(f"{sid}_hi", hi, font="hindi", size=hi_size, color=color, width=width,
                                height=height), frm=2, to=2)
        return clip

    # ---- tracks ----

    def track(self, sid, kind, ends, forms, frames=None, frame1_stops_all=False, stops=None,
              labels=True, cls=None, first=2):
        """A recitation or indicator track: labels "_1".."_n" on the frame after each previous end
        (`first` for "_1"), and the track record. frames defaults to the last end."""
        ends = [int(e) for e in ends]
        s = self.clip(sid, frames=frames or ends[-1], cls=cls)
        rec = {"kind": kind, "ends": ends, "forms": forms}
        if frame1_stops_all:
            rec["frame1StopsAllSound"] = True
        if stops:
            rec["stops"] = list(stops)
        s.data["track"] = rec
        if labels:
            starts = [first] + [e + 1 for e in ends[:-1]]
            for i, f in enumerate(starts, 1):
                s.label(f"_{i}", f)
        return s

    # ---- the pager ----

    def pager(self):
        return self.get(PAGER_ID)

    def pager_place(self, n, child, name, x=0, y=0, below=None, **extra):
        """Puts `child` as instance `name` on pager frame n only, replacing what stood there under
        that name. `below` names an instance of that frame to stand beneath."""
        pg = self.pager()
        if not 1 <= n <= pg.frames:
            raise BookError(f"pager frame {n} is outside 1..{pg.frames}")
        if below is not None:
            pg.remove(name, n)
            return pg.place(child, name, n, n, x, y, below=below, **extra)
        return pg.replace(name, n, child, x, y, **extra)

    def pager_page(self, n, child, x=0, y=0):
        """Sets the page clip (`clip`) of pager frame n."""
        return self.pager_place(n, child, "clip", x, y)

    # ---- sounds ----

    def _check_name(self, name, what):
        if not _NAME_RE.match(name or ""):
            raise BookError(f"{what} name {name!r}: use letters, digits and _ only")

    def _register(self, name, sound):
        with self._lock:
            if name in self.sounds:
                raise BookError(f"sound '{name}' is defined twice")
            self.sounds[name] = sound
        return sound

    def recording(self, name):
        """The recording content/recordings/<name>.wav when it exists, else None."""
        p = os.path.join(self.recordings_dir, name + ".wav")
        return p if os.path.isfile(p) else None

    def _take(self, name, rec, room=None):
        """Sound `name` made from its recording. A take longer than `room` (seconds) whose excess
        is only silence at its end is cut to the room; a longer take goes in whole and the finished
        book refuses it (see recordings.check), where its item and page are known."""
        length = wav_duration(rec)
        take = {"file": rec, "length": length, "trimmed": 0.0}
        self.takes[name] = take
        if room is not None and length > room + ROOM_SLACK and audible_length(rec) <= room + ROOM_SLACK:
            cut = os.path.join(self.out_dir, f"{name}.take.wav")
            keep = int(room * sound_format(rec)[0] + 1e-9)  # whole samples, none past the room
            _run(["sox", rec, cut, "trim", "0", f"{keep}s"], what=f"trimming the silence after {rec}")
            take["length"], take["trimmed"] = wav_duration(cut), length - wav_duration(cut)
            return self._encoded(name, cut, drop_source=True)
        return self._encoded(name, rec)

    def sound_file(self, name, wav_path):
        """Registers an existing WAV file as sound `name` (a recording wins if there is one);
        the pack holds it encoded."""
        self._check_name(name, "sound")
        rec = self.recording(name)
        return self._register(name, self._take(name, rec) if rec else self._encoded(name, wav_path))

    def _encoded(self, name, src, drop_source=False):
        """Sound `name` made from the WAV file src: encoded as Ogg Vorbis into the pack in the
        background (a copy of the WAV with --fast). The duration is the WAV's, which the
        encoding keeps to the sample. With drop_source, src is removed once it has gone in."""
        duration = wav_duration(src)
        if self.fast:
            rel = f"audio/{name}.wav"
            shutil.copyfile(src, os.path.join(self.out_dir, rel))
            if drop_source:
                os.remove(src)
            return Sound(name, duration=duration, file=rel)
        rel = f"audio/{name}.ogg"

        def job():
            encode_vorbis(src, os.path.join(self.out_dir, rel))
            if drop_source:
                os.remove(src)
            return rel, duration

        return Sound(name, future=self._submit(job))

    def silence(self, name, seconds):
        """A silent sound of exactly `seconds`."""
        self._check_name(name, "sound")
        self.recites.setdefault(name, "(silence)")
        if self.recording(name):
            return self.sound_file(name, self.recording(name))
        if self.fast:
            rel = f"audio/{name}.wav"
            write_silence(os.path.join(self.out_dir, rel), seconds)
            return self._register(name, Sound(name, duration=max(1, round(seconds * SAMPLE_RATE)) / SAMPLE_RATE,
                                              file=rel))
        wav = os.path.join(self.out_dir, f"{name}.silence.wav")
        write_silence(wav, seconds)
        return self._register(name, self._encoded(name, wav, drop_source=True))

    def _submit(self, job):
        return self._track(self._pool.submit(job))

    def _track(self, future):
        """Counts one more sound that waits for `future`, for the progress report."""
        with self._lock:
            self._asked += 1
        future.add_done_callback(self._one_ready)
        return future

    def _one_ready(self, _future):
        with self._lock:
            self._ready += 1
            ready, asked, synthesised = self._ready, self._asked, self.stats["synthesised"]
            known = self._all_asked
        if self.progress and known:
            self.progress(ready, asked, synthesised)

    def speech(self, sound_name, text, voice, fit_seconds=None, recites=None):
        """Sound `sound_name`: `text` spoken by espeak-ng (voice "ur", "hi", "ar" or "en"), 22050 Hz
        mono; with fit_seconds, sped up and cut to at most that length. A recording
        content/recordings/<sound_name>.wav takes precedence (encoded as it is, its silence at the
        end cut to fit_seconds where that makes it fit). `recites` is the text shown for what the
        sound says (the item's text), when it differs from the text given to espeak-ng. Returns a
        Sound at once; synthesis runs in the background and is cached by (text, voice, fit). Equal
        requests share one synthesis, so the same text is never made twice at once."""
        self._check_name(sound_name, "sound")
        if voice not in VOICES:
            raise BookError(f"sound '{sound_name}': unknown voice '{voice}' (one of {sorted(VOICES)})")
        if fit_seconds is not None and not fit_seconds > 0:
            raise BookError(f"sound '{sound_name}': fit_seconds must be above 0")
        self.recites[sound_name] = str(recites if recites is not None else text)
        rec = self.recording(sound_name)
        if rec:
            self.stats["recorded"] += 1
            return self._register(sound_name, self._take(sound_name, rec, fit_seconds))
        if self.fast:
            rel = f"audio/{sound_name}.wav"
            dst = os.path.join(self.out_dir, rel)
            secs = max(0.5, 0.07 * len(text))
            if fit_seconds is not None:
                secs = min(secs, fit_seconds)
            write_silence(dst, secs)
            self.stats["silent"] += 1
            return self._register(sound_name, Sound(sound_name, duration=wav_duration(dst), file=rel))
        key = hashlib.sha256(json.dumps([_SYNTH_VERSION, text, voice, fit_seconds],
                                        ensure_ascii=False).encode("utf-8")).hexdigest()
        cached_wav = os.path.join(self.cache_dir, key + ".wav")
        cached_ogg = os.path.join(self.cache_dir, f"{key}.q{VORBIS_QUALITY}.ogg")

        def make():
            # Runs once per key: the speech is synthesised unless the cache has it, then encoded
            # unless the cache has that too. Files enter the cache whole (written aside, renamed).
            if os.path.isfile(cached_wav):
                synthesised = False
            else:
                tmp = cached_wav + f".{os.getpid()}.{threading.get_ident()}.tmp"
                try:
                    synthesise(text, voice, fit_seconds, tmp)
                    os.replace(tmp, cached_wav)
                finally:
                    if os.path.exists(tmp):
                        os.remove(tmp)
                synthesised = True
            if not os.path.isfile(cached_ogg):
                tmp = cached_ogg + f".{os.getpid()}.{threading.get_ident()}.tmp"
                try:
                    encode_vorbis(cached_wav, tmp)
                    os.replace(tmp, cached_ogg)
                finally:
                    if os.path.exists(tmp):
                        os.remove(tmp)
            with self._lock:
                self.stats["synthesised" if synthesised else "cached"] += 1
            return cached_ogg, wav_duration(cached_wav)

        made = self._made.get(key)  # modules run on one thread: no lock needed for the map
        if made is None:
            made = self._made[key] = self._submit(make)
        else:
            with self._lock:
                self.stats["cached"] += 1
            self._track(made)
        rel = f"audio/{sound_name}.ogg"

        def place(result):
            cached, duration = result
            shutil.copyfile(cached, os.path.join(self.out_dir, rel))
            return rel, duration

        return self._register(sound_name, Sound(sound_name, future=made, place=place))

    # ---- output ----

    def mark_scrolling_pages(self):
        """Writes the scroll flag the pager reads: the page clip of every frame in SCROLLABLE_FRAMES
        gets the prop "scrolls": true. A page clip standing on frames that disagree is an error."""
        pager = self.symbols.get(PAGER_ID)
        if pager is None:
            return
        scrolls = {}
        for child in pager.data.get("children", []):
            if child.get("name") != "clip":
                continue
            for f in range(child.get("from", 1), child.get("to", pager.frames) + 1):
                flag = f in SCROLLABLE_FRAMES
                if scrolls.setdefault(child["symbol"], flag) != flag:
                    raise BookError(f"page clip '{child['symbol']}' stands on pages that scroll and that do not")
        for sid, flag in scrolls.items():
            if flag:
                self.symbols[sid].set_props(scrolls=True)

    def finish(self):
        """Waits for every sound; returns the pack's JSON (a dict)."""
        self.mark_scrolling_pages()
        with self._lock:
            self._all_asked = True
            ready, asked, synthesised = self._ready, self._asked, self.stats["synthesised"]
        if self.progress and ready < asked:
            self.progress(ready, asked, synthesised, final=True)
        self._pool.shutdown(wait=True)
        if self.progress:
            self.progress(self._ready, self._asked, self.stats["synthesised"], final=True)
        sounds = {}
        for name in sorted(self.sounds):
            file, duration = self.sounds[name]._result()
            sounds[name] = {"file": file, "duration": round(duration, 6)}
        return {
            "format": 1,
            "frameRate": self.frame_rate,
            "stage": {"width": STAGE_W, "height": STAGE_H},
            "root": self.root,
            "fonts": dict(self.fonts),
            "sounds": sounds,
            "images": {k: self.images[k] for k in sorted(self.images)},
            "symbols": {k: self.symbols[k].data for k in sorted(self.symbols)},
        }

    def abandon(self):
        self._pool.shutdown(wait=True, cancel_futures=True)

# Pager frame -> the lesson on it (English), as in the book's plan.
LESSON_TITLES = {
    1: 'chapters',
    2: 'single letters',
    3: 'letters out of order (30 tiles)',
    4: 'letters with dots',
    5: 'joined letters',
    6: 'recognising zabar, zair, paish',
    7: 'zabar',
    8: 'zabar, out of order',
    9: 'zabar exercise',
    10: 'zair',
    11: 'zair, out of order',
    12: 'zair exercise',
    13: 'paish',
    14: 'paish, out of order',
    15: 'paish exercise',
    16: 'madd letters',
    17: 'jazm',
    18: 'jazm exercise',
    19: 'recognising tanween',
    20: 'two zabar',
    21: 'tanween and noon sakin',
    22: 'tanween and noon sakin',
    23: 'two zair',
    24: 'two zair',
    25: 'two zair',
    26: 'two paish',
    27: 'tanween exercise',
    28: 'tanween exercise',
    29: 'standing zabar: the rule',
    30: 'standing zabar',
    31: 'standing zabar',
    32: 'standing zabar',
    33: 'standing zair: the rule',
    34: 'standing zair',
    35: 'standing zair exercise',
    36: 'standing zair exercise',
    37: 'inverted paish: the rule',
    38: 'inverted paish',
    39: 'waw madda exercise',
    40: 'waw madda',
    41: 'leen letters',
    42: 'leen letters',
    43: 'leen letters',
    44: 'leen letters',
    45: 'exercise',
    46: 'small and big madd',
    47: 'small and big madd',
    48: 'tashdeed',
    49: 'exercise',
    50: 'noon ghunna',
    51: 'noon ghunna',
    52: 'noon ghunna',
    53: 'disjoined letters',
    54: 'small meem, noon qutni',
    55: 'signs of the verses',
    56: 'a few special cases',
    57: 'extra alif',
    58: 'extra alif',
    59: 'names of Allah',
    60: 'names of Allah 1',
    61: 'names of Allah 2',
    62: 'names of Allah 3',
    63: 'names of Allah 4',
    64: 'names of the Prophet 1',
    65: 'names of the Prophet 2',
    66: 'names of the Prophet 3',
    67: 'names of the Prophet 4',
    68: 'names of the Prophet 5',
    69: 'first kalima',
    70: 'second kalima',
    71: 'third kalima',
    72: 'fourth kalima',
    73: 'Iman-e-Mujmal',
    74: 'the azan',
    75: 'dua after the azan',
    76: 'prayer: intention and start',
    77: 'prayer: Ikhlas',
    78: 'prayer: tasmia',
    79: 'prayer: tashahhud',
    80: 'prayer: dua and salam',
    81: 'Dua-e-Qunoot, Ayat-ul-Kursi',
    82: 'dua after the prayer',
    83: 'fasting',
    84: 'taraweeh',
    85: 'funeral prayer: intention',
    86: 'funeral prayer',
    87: 'funeral prayer',
    88: 'funeral prayer',
    89: 'duas: completion of the Quran',
    90: 'Quranic duas',
    91: 'the signs at a glance',
}
