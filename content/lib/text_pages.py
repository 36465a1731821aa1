"""The page kit of the text pages (the names, the kalimas, the prayers and the duas): item buttons
sized to their text, laid out right to left in rows, a recitation track with one fitted sound per
item, and an indicator track whose pointer runs under each item during its segment.

Quranic phrases come from lib/quran.py (verse text split at its pause marks or by word positions).
"""
import math
import unicodedata

import quran
from book import FRAME_RATE, SCROLLABLE_FRAMES, STAGE_H, STAGE_W, TOOLBAR_TOP, ellipse
from lessons import GRID_TOP, page_art, recitation

# --- Quranic text, always read from the package

PAUSE_MARKS = "\u06d6\u06d7\u06d8\u06d9\u06da\u06db\u06dc"


def q_phrases(surah, ayah):
    """The verse cut after every word that carries a pause mark."""
    out, cur = [], []
    for w in quran.words(surah, ayah):
        cur.append(w)
        if any(m in w for m in PAUSE_MARKS):
            out.append(" ".join(cur))
            cur = []
    if cur:
        out.append(" ".join(cur))
    return out


def q_words(surah, ayah, first, last=None):
    """Words first..last-1 of a verse (Python slice positions), joined."""
    return " ".join(quran.words(surah, ayah)[first:last])


def strip_marks(text):
    return "".join(c for c in text if not unicodedata.category(c).startswith("M"))


def q_from(surah, ayah, start_word_prefix, upto_mark=False, skip=0):
    """The verse from the (skip+1)-th word that begins with `start_word_prefix` on, to the verse end or,
    with `upto_mark`, to the first pause mark after it. The prefix only finds the place; the text is the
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
            if any(m in ws[k] for m in PAUSE_MARKS):
                j = k + 1
                break
    return " ".join(ws[i:j])


# --- item buttons sized to their text

MARGIN = 24
GAP = 14
ROW_GAP = 30          # room for the pointer under a row
PAD = 26              # inner margin of a button, each side
LINE = 2.35           # Amiri Quran's line step, in font sizes
GLYPHS = 1.35         # the height a line of vowelled text takes on the plate, in font sizes
ADVANCE = 0.33        # mean advance of a letter, in font sizes
NOTE_H = 40


def base_len(text):
    """Letters and spaces, without the vowel signs (what takes room on the line)."""
    return sum(1 for c in text if not unicodedata.category(c).startswith("M"))


def text_width(text, size):
    return base_len(text) * ADVANCE * size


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


def flow(items, size, cols, top, min_h=None):
    """Places items right to left in rows of `cols` columns; an item takes as many columns as its
    text needs, and wraps onto more lines when wider than the row. Returns [(x, y, w, h, lines)]."""
    inner = STAGE_W - 2 * MARGIN
    col_w = (inner - (cols - 1) * GAP) / cols
    lh = LINE * size
    min_h = min_h or round(GLYPHS * size + 36)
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
        need = text_width(it.shown, size) + 2 * PAD
        span = min(cols, max(1, math.ceil((need + GAP) / (col_w + GAP) - 1e-6)))
        w = span * col_w + (span - 1) * GAP
        lines = max(1, math.ceil((text_width(it.shown, size) - 1e-6) / (w - 2 * PAD)))
        h = max(min_h, (lines - 1) * lh + GLYPHS * size + 36 + (NOTE_H if it.note else 0))
        if taken + span > cols:
            close_row()
            taken = 0
        row.append((i, w, span, h, lines))
        taken += span
    close_row()
    boxes.sort()
    return [b[1:] for b in boxes], y - ROW_GAP


def item_box(book, sid, item, w, h, size, lines):
    b = book.button(sid)
    b.data["children"] = []
    b.place(book.panel(f"{sid}_bg", w, h, fill="white", radius=24, stroke="green", stroke_width=4))
    note_h = NOTE_H if item.note else 0
    lh = LINE * size
    th = lines * lh
    # Amiri Quran's line box is tall, its glyphs sit low in it: lift them to the plate's middle.
    y = (h - note_h) / 2 - 1.16 * size - (lines - 1) * lh / 2
    b.place(book.text(f"{sid}_txt", item.shown, font="arabic", size=size, color="ink", align="center",
                      width=w - 2 * PAD + 8, height=round(th)), x=PAD - 4, y=round(y))
    if item.note:
        b.place(book.caption(f"{sid}_note", item.note, font="urdu", size=20, color="green", width=w - 20,
                             height=NOTE_H + 8), x=10, y=h - NOTE_H - 12)
    return b


# --- track ends

def weighted_ends(last, items, first_min=90, first_max=600, span_min=110, span_max=1500):
    """Rising end frames up to `last`, each segment's length after its item's spoken length, kept
    within the bounds the book's tracks keep (first end, shortest and longest segment)."""
    w = [base_len(it.spoken) + 10 for it in items]
    n = len(w)
    spans = [last * x / sum(w) for x in w]
    lo = [first_min] + [span_min] * (n - 1)
    hi = [first_max] + [span_max] * (n - 1)
    for _ in range(50):
        fixed = [min(max(s, a), b) for s, a, b in zip(spans, lo, hi)]
        free = [i for i in range(n) if lo[i] < spans[i] < hi[i]]
        rest = last - sum(fixed[i] for i in range(n) if i not in free)
        tot = sum(spans[i] for i in free)
        if not free or tot <= 0:
            spans = fixed
            break
        spans = [spans[i] * rest / tot if i in free else fixed[i] for i in range(n)]
        if all(a - 0.5 <= s <= b + 0.5 for s, a, b in zip(spans, lo, hi)):
            break
    ends, acc = [], 0.0
    for s in spans:
        acc += s
        ends.append(round(acc))
    ends[-1] = last
    check_ends(ends, n, last)
    return ends


def check_ends(ends, n, last):
    assert len(ends) == n, (len(ends), n)
    assert ends[-1] == last, (ends[-1], last)
    assert all(b > a for a, b in zip([1] + ends, ends)), ends


def shifted(ends, start_k, gaps):
    """The partner's ends moved by gaps[k] frames from end `start_k` (1-based) on."""
    out = list(ends)
    for k in range(start_k, len(ends) + 1):
        out[k - 1] = ends[k - 1] + gaps[k - start_k]
    check_ends(out, len(ends), out[-1])
    return out


# --- a whole lesson page

def indicator_boxes(book, track_id, boxes, ends, forms="plain"):
    trk = book.track(track_id, "indicator", ends, forms, frames=ends[-1])
    dot = book.shape(f"{track_id}_dot", [ellipse(-9, -9, 18, 18, fill="orange")])
    starts = [2] + [e + 1 for e in ends[:-1]]
    keys = []
    for (x, y, w, h, _), s, e in zip(boxes, starts, ends):
        keys.append([s, x + w - 14, y + h + 14])
        keys.append([e, x + 14, y + h + 14])
    trk.place(dot, "pointer", 2, ends[-1], motion=keys)
    return trk


def lesson_page(book, frame, sid, cls, title, subtitle, items, track, ends, indi=None, indi_ends=None,
                heading=None, size=40, cols=3, prefix=None, top=GRID_TOP, min_h=None):
    """Builds a lesson page with its item buttons btn1..btnN, its recitation track in the pager's
    mcSound1 and, with `indi`, its indicator track as mcIndi1. On a page that does not scroll the
    text shrinks until the items stand above the toolbar."""
    items = as_items(items)
    scroll = frame in SCROLLABLE_FRAMES
    while True:
        boxes, bottom = flow(items, size, cols, top, min_h)
        if scroll or bottom <= TOOLBAR_TOP - 12 or size <= 24:
            break
        size -= 2
    assert scroll or bottom <= TOOLBAR_TOP - 12, (sid, bottom)
    height = max(TOOLBAR_TOP, bottom + (STAGE_H - TOOLBAR_TOP) + 40) if scroll else TOOLBAR_TOP
    page = page_art(book, sid, title, subtitle, height=height)
    if cls:
        page.data["class"] = cls
    page.set_props(form="with" if indi else "without", container="btnCon1", heading=heading,
                   headingFirst=False)
    con = book.clip(f"{sid}_btns")
    prefix = prefix or f"{sid}_b"
    for n, (it, (x, y, w, h, lines)) in enumerate(zip(items, boxes), 1):
        con.place(item_box(book, f"{prefix}{n}", it, w, h, size, lines), f"btn{n}", x=x, y=y)
    page.place(con, "btnCon1")
    if indi:
        page.place(indicator_boxes(book, indi, boxes, indi_ends or ends), "mcIndi1")
    recitation(book, track, [(it.shown, it.spoken) for it in items], ends, "stopAll")
    book.pager_page(frame, page)
    book.pager_place(frame, track, "mcSound1", below="clip")
    return page


# --- the names of Allah
