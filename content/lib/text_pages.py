"""The text pages (the names, the kalimas, the prayers and the duas) on the lesson page kit of
lib/lessons.py: item buttons sized to their text, flowed right to left in rows, and end frames
weighted by what each item says.

Quranic phrases come from lib/quran.py (verse text split at its pause marks or by word positions).
"""
import math
import os
import subprocess
import tempfile
import unicodedata

import quran
from book import FONT_SCALE, SCROLLABLE_FRAMES, STAGE_W, TOOLBAR_TOP, BookError
from lessons import GRID_TOP, QURAN_LINE, check_ends, item_button, lesson_page, weighted_ends

# --- Quranic text, always read from the package

def q_phrases(surah, ayah):
    """The verse cut after every word that carries a pause sign."""
    out, first = [], 1
    ws = quran.words(surah, ayah)
    for i, w in enumerate(ws, 1):
        if any(m in w for m in quran.PAUSE_SIGNS) or i == len(ws):
            out.append(quran.passage(surah, ayah, first, i))
            first = i + 1
    return out


def q_words(surah, ayah, first, last=None):
    """Words first..last-1 of a verse (Python slice positions)."""
    return quran.passage(surah, ayah, first + 1, last)


def strip_marks(text):
    return "".join(c for c in text if not unicodedata.category(c).startswith("M"))


def q_from(surah, ayah, start_word_prefix, upto_mark=False, skip=0):
    """The verse from the (skip+1)-th word that begins with `start_word_prefix` on, to the verse end or,
    with `upto_mark`, to the first pause sign after it. The prefix only finds the place; the text is the
    package's."""
    ws = quran.words(surah, ayah)
    bare = strip_marks(start_word_prefix)
    starts = [i for i, w in enumerate(ws) if strip_marks(w).startswith(bare)]
    if len(starts) <= skip:
        raise KeyError(f"{surah}:{ayah} has no word {start_word_prefix!r}")
    i = starts[skip]
    j = len(ws)
    if upto_mark:
        for k in range(i, len(ws)):
            if any(m in ws[k] for m in quran.PAUSE_SIGNS):
                j = k + 1
                break
    return quran.passage(surah, ayah, i + 1, j)


# --- item buttons sized to their text

MARGIN = 24
GAP = 14
ROW_GAP = 30          # room for the pointer under a row
PAD = 26              # inner margin of a button, each side
LINE = QURAN_LINE     # the Quran font's line step, in font sizes (its line height)
GLYPHS = 1.5          # the height a line of vowelled text takes on the plate, in font sizes
NOTE_H = 40
MEASURE_PX = 100      # texts are shaped once at this size; widths scale with the size
WIDTH_SLACK = 1.03    # rounding of the program's shaping at other sizes


def base_len(text):
    """Letters and spaces, without the vowel signs (what takes room on the line)."""
    return sum(1 for c in text if not unicodedata.category(c).startswith("M"))


class Widths:
    """Widths of texts in the Quran font as the program draws them: shaped by HarfBuzz (hb-shape,
    the shaper the program's text engine uses), in font sizes."""

    def __init__(self, font_file):
        self.font_file = font_file
        self.known = {}

    def add(self, texts):
        self.known.setdefault("", 0)
        todo = sorted({t for t in texts if t not in self.known})
        if not todo:
            return
        if any("\n" in t for t in todo):
            raise BookError("a text of an item button holds a line break; give it as one line")
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
            f.write("\n".join(todo) + "\n")
            path = f.name
        try:
            r = subprocess.run(["hb-shape", f"--font-size={MEASURE_PX}", "--no-glyph-names", "--no-clusters",
                                "--direction=rtl", "--script=Arab",
                                f"--text-file={path}", self.font_file],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, check=False)
        except FileNotFoundError:
            raise BookError("measuring text: the program 'hb-shape' is not installed (libharfbuzz-bin)")
        finally:
            os.unlink(path)
        rows = r.stdout.splitlines()
        if r.returncode != 0 or len(rows) != len(todo):
            raise BookError(f"measuring text with hb-shape failed ({r.returncode}): {r.stderr.strip()}")
        for t, row in zip(todo, rows):
            # Glyphs read "gid@dx,dy+advance" (or "gid+advance"), the advance in pixels at MEASURE_PX.
            self.known[t] = sum(int(g.split("+")[1]) for g in row.strip("[]").split("|") if "+" in g)

    def of(self, text, size):
        self.add([text])
        return self.known[text] * size * FONT_SCALE["arabic"] / MEASURE_PX * WIDTH_SLACK


def line_count(widths, text, size, box_w):
    """How many lines the program's text engine breaks `text` into in a box `box_w` wide: greedily at
    spaces, a word wider than the box standing alone."""
    words = text.split(" ")
    space = widths.of(" ", size)
    lines, cur = 1, None
    for w in words:
        ww = widths.of(w, size)
        if cur is None:
            cur = ww
        elif cur + space + ww <= box_w:
            cur += space + ww
        else:
            lines += 1
            cur = ww
    return lines


class Item:
    def __init__(self, shown, spoken=None, note=None):
        self.shown = shown
        self.spoken = spoken or shown
        self.note = note


def as_items(seq):
    out = []
    for it in seq:
        if isinstance(it, Item):
            out.append(it)
        elif isinstance(it, tuple):
            out.append(Item(*it))
        else:
            out.append(Item(it))
    return out


def flow(items, size, cols, top, widths, min_h=None):
    """Places items right to left in rows of `cols` columns; an item takes as many columns as its
    text needs, and wraps onto more lines when wider than the row. Returns [(x, y, w, h, lines)]."""
    inner = STAGE_W - 2 * MARGIN
    col_w = (inner - (cols - 1) * GAP) / cols
    lh = LINE * size
    min_h = min_h or round(GLYPHS * size + 40)
    boxes, row, y = [], [], top

    def close_row():
        nonlocal y, row
        if not row:
            return
        h = max(r[3] for r in row)
        # centre the row's items across the page, right to left
        used = sum(r[1] for r in row) + GAP * (len(row) - 1)
        x = STAGE_W - (STAGE_W - used) / 2
        for (i, w, span, hh, lines) in row:
            x -= w
            boxes.append((i, round(x), round(y), round(w), round(h), lines))
            x -= GAP
        y += h + ROW_GAP
        row = []

    taken = 0
    for i, it in enumerate(items):
        need = widths.of(it.shown, size) + 2 * PAD
        span = min(cols, max(1, math.ceil((need + GAP) / (col_w + GAP) - 1e-6)))
        w = span * col_w + (span - 1) * GAP
        lines = line_count(widths, it.shown, size, text_box_w(w))
        h = max(min_h, (lines - 1) * lh + GLYPHS * size + 40 + (NOTE_H if it.note else 0))
        if taken + span > cols:
            close_row()
            taken = 0
        row.append((i, w, span, h, lines))
        taken += span
    close_row()
    boxes.sort()
    return [b[1:] for b in boxes], y - ROW_GAP


def text_button(book, sid, item, w, h, size, lines=1):
    """A text page's item button: its lines of text in the middle of the plate above the note, the
    note under them."""
    note_h = NOTE_H if item.note else 0
    note = (item.note, 20, "green", (10, h - NOTE_H - 12, w - 20, NOTE_H + 8)) if item.note else None
    return item_button(book, sid, item.shown, w, h, size, box=(PAD - 4, 0, text_box_w(w), h - note_h), note=note,
                       lines=lines)


def text_box_w(w):
    """The width of the text's box on a plate `w` wide."""
    return w - 2 * PAD + 8


# --- track ends

def text_ends(last, items):
    """Rising end frames up to `last`, each segment's length after its item's spoken length, kept
    within the bounds the book's tracks keep (first end, shortest and longest segment)."""
    return weighted_ends(last, [base_len(it.spoken) + 10 for it in items], bounds=(90, 600, 110, 1500))


def shifted(ends, start_k, gaps):
    """The partner's ends moved by gaps[k] frames from end `start_k` (1-based) on."""
    out = list(ends)
    for k in range(start_k, len(ends) + 1):
        out[k - 1] = ends[k - 1] + gaps[k - start_k]
    check_ends(out, len(ends), out[-1])
    return out


# --- a whole text page

POINTER = {"dot": 18, "inset": 14, "below": 14}


def text_page(book, frame, sid, cls, title, subtitle, items, track, ends, indi=None, indi_ends=None,
              heading=None, size=40, cols=3, top=GRID_TOP, min_h=None):
    """A lesson page of text items flowed right to left (see flow) with its item buttons, recitation
    track and, with `indi`, its indicator track. On a page that does not scroll the text shrinks
    until the items stand above the toolbar."""
    items = as_items(items)
    scroll = frame in SCROLLABLE_FRAMES
    widths = Widths(book.fonts["arabic"])
    widths.add([w for it in items for w in it.shown.split(" ")] + [it.shown for it in items] + [" "])
    while True:
        boxes, bottom = flow(items, size, cols, top, widths, min_h)
        if scroll or bottom <= TOOLBAR_TOP - 12 or size <= 24:
            break
        size -= 2
    assert scroll or bottom <= TOOLBAR_TOP - 12, (sid, bottom)
    rects = [b[:4] for b in boxes]

    def button(n, _, r):
        return text_button(book, f"{sid}_b{n}", items[n - 1], r[2], r[3], size, lines=boxes[n - 1][4])

    pairs = [(it.shown, it.spoken) for it in items]
    return lesson_page(book, frame, sid, cls, title, subtitle, pairs, track, ends, rects, button,
                       switches={"form": "with" if indi else "without", "heading": heading, "headingFirst": False},
                       indi=indi, indi_ends=indi_ends, pointer=POINTER, margin=40)
