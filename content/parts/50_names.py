"""The names of Allah (pager frames 59 to 63) and of the Prophet (64 to 68), and the page kit that
these pages share with the prayers and duas (55_prayers.py): item buttons sized to their text, laid
out right to left in rows, a recitation track with one fitted sound per item, and an indicator track
whose pointer runs under each item during its segment.

Quranic phrases come from lib/quran.py (verse text split at its pause marks or by word positions);
the 99 names and the other texts that are not verses are written out here.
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

ALLAH_INTRO = [  # frame 59: the verses that speak of the most beautiful names
    lambda: q_phrases(7, 180)[0],
    lambda: q_phrases(20, 8)[0], lambda: q_phrases(20, 8)[1],
    lambda: q_phrases(59, 22)[0], lambda: q_phrases(59, 22)[1], lambda: q_phrases(59, 22)[2],
    lambda: q_phrases(59, 23)[0],
    lambda: q_phrases(59, 24)[0], lambda: q_phrases(59, 24)[1], lambda: q_phrases(59, 24)[3],
]

NAMES_OF_ALLAH = [
    "الرَّحْمَٰنُ", "الرَّحِيمُ", "الْمَلِكُ", "الْقُدُّوسُ", "السَّلَامُ", "الْمُؤْمِنُ", "الْمُهَيْمِنُ",
    "الْعَزِيزُ", "الْجَبَّارُ", "الْمُتَكَبِّرُ", "الْخَالِقُ", "الْبَارِئُ", "الْمُصَوِّرُ", "الْغَفَّارُ",
    "الْقَهَّارُ", "الْوَهَّابُ", "الرَّزَّاقُ", "الْفَتَّاحُ", "الْعَلِيمُ", "الْقَابِضُ", "الْبَاسِطُ",
    "الْخَافِضُ", "الرَّافِعُ", "الْمُعِزُّ", "الْمُذِلُّ", "السَّمِيعُ", "الْبَصِيرُ", "الْحَكَمُ",
    "الْعَدْلُ", "اللَّطِيفُ", "الْخَبِيرُ", "الْحَلِيمُ", "الْعَظِيمُ",                      # 1-33
    "الْغَفُورُ", "الشَّكُورُ", "الْعَلِيُّ", "الْكَبِيرُ", "الْحَفِيظُ", "الْمُقِيتُ", "الْحَسِيبُ",
    "الْجَلِيلُ", "الْكَرِيمُ", "الرَّقِيبُ", "الْمُجِيبُ", "الْوَاسِعُ", "الْحَكِيمُ", "الْوَدُودُ",
    "الْمَجِيدُ", "الْبَاعِثُ", "الشَّهِيدُ", "الْحَقُّ", "الْوَكِيلُ", "الْقَوِيُّ", "الْمَتِينُ",
    "الْوَلِيُّ", "الْحَمِيدُ", "الْمُحْصِي", "الْمُبْدِئُ", "الْمُعِيدُ", "الْمُحْيِي", "الْمُمِيتُ",
    "الْحَيُّ", "الْقَيُّومُ",                                                               # 34-63
    "الْوَاجِدُ", "الْمَاجِدُ", "الْوَاحِدُ", "الْأَحَدُ", "الصَّمَدُ", "الْقَادِرُ", "الْمُقْتَدِرُ",
    "الْمُقَدِّمُ", "الْمُؤَخِّرُ", "الْأَوَّلُ", "الْآخِرُ", "الظَّاهِرُ", "الْبَاطِنُ", "الْوَالِي",
    "الْمُتَعَالِي", "الْبَرُّ", "التَّوَّابُ", "الْمُنْتَقِمُ", "الْعَفُوُّ", "الرَّءُوفُ",
    "مَالِكُ الْمُلْكِ", "ذُو الْجَلَالِ وَالْإِكْرَامِ", "الْمُقْسِطُ",                       # 64-86
    "الْجَامِعُ", "الْغَنِيُّ", "الْمُغْنِي", "الْمَانِعُ", "الضَّارُّ", "النَّافِعُ", "النُّورُ",
    "الْهَادِي", "الْبَدِيعُ", "الْبَاقِي", "الْوَارِثُ", "الرَّشِيدُ", "الصَّبُورُ",            # 87-99
]
assert len(NAMES_OF_ALLAH) == 99

ALLAH1_INDI_ENDS = [147, 505, 884, 1175, 1462, 1757, 2053, 2330, 2594, 2877, 3131, 3364, 3614, 3877, 4139,
                    4387, 4640, 4901, 5161, 5418, 5674, 5932, 6191, 6467, 6727, 6988, 7244, 7502, 7772,
                    8052, 8332, 8601, 8880, 9171]
# The voice ends segments 1 to 4 with the pointer, segment 5 seven frames later, the others six.
ALLAH1_ENDS = ALLAH1_INDI_ENDS[:4] + [1469] + [e + 6 for e in ALLAH1_INDI_ENDS[5:]]


def allah_pages():
    """(frame, page id, names) of the four pages of names; each opens with the verse's
    'He is Allah, there is no god but He' (59:22), the last closes with 20:8."""
    opener = q_phrases(59, 22)[0]
    n = NAMES_OF_ALLAH
    return [
        (60, "mcAllahNames1", [opener] + n[0:33], "snd_allah1", 9177, "1-33"),
        (61, "mcAllahNames2", [opener] + n[33:63], "snd_allah2", 8775, "34-63"),
        (62, "mcAllahNames3", [opener] + n[63:86], "snd_allah3", 6638, "64-86"),
        (63, "mcAllahNames4", [opener] + n[86:99] + q_phrases(20, 8), "snd_allah4", 4573, "87-99"),
    ]


# --- the names of the Prophet

PROPHET_INTRO = [  # frame 64: verses that name him
    lambda: q_phrases(48, 29)[0],
    lambda: q_words(3, 144, 0, 4),
    lambda: q_phrases(33, 40)[0],
    lambda: q_from(61, 6, "ومبشر", upto_mark=True),
    lambda: quran.verse(33, 45),
    lambda: quran.verse(33, 46),
    lambda: quran.verse(21, 107),
    lambda: q_phrases(33, 56)[0],
    lambda: q_phrases(33, 56)[1],
]

# Names of the Prophet, peace be upon him, as the books of blessings list them (98 of them here, one
# for each segment of the four pages after the verses).
NAMES_OF_PROPHET = [
    "مُحَمَّدٌ", "أَحْمَدُ", "حَامِدٌ", "مَحْمُودٌ", "قَاسِمٌ", "عَاقِبٌ", "فَاتِحٌ", "خَاتِمٌ", "حَاشِرٌ",
    "مَاحٍ", ("طٰهٰ", "طَاهَا"), ("يٰسٓ", "يَاسِينْ"), "طَاهِرٌ", "مُطَهَّرٌ", "طَيِّبٌ", "سَيِّدٌ",
    "رَسُولٌ", "نَبِيٌّ", "رَسُولُ الرَّحْمَةِ", "نَبِيُّ الرَّحْمَةِ", "نَبِيُّ التَّوْبَةِ", "قَيِّمٌ",   # 22
    "جَامِعٌ", "كَامِلٌ", "مُزَّمِّلٌ", "مُدَّثِّرٌ", "عَبْدُ اللَّهِ", "حَبِيبُ اللَّهِ", "صَفِيُّ اللَّهِ",
    "نَجِيُّ اللَّهِ", "خَاتَمُ الْأَنْبِيَاءِ", "خَاتَمُ الرُّسُلِ", "مُنْجٍ", "مُذَكِّرٌ", "نَاصِرٌ",
    "مَنْصُورٌ", "شَهِيرٌ", "شَاهِدٌ", "شَهِيدٌ", "مَشْهُودٌ", "بَشِيرٌ", "مُبَشِّرٌ", "نَذِيرٌ", "مُنْذِرٌ",
    "نُورٌ", "سِرَاجٌ", "مِصْبَاحٌ", "هُدًى", "مَهْدِيٌّ", "مُنِيرٌ", "دَاعٍ", "مَدْعُوٌّ",          # 30
    "مُجِيبٌ", "وَلِيٌّ", "حَقٌّ", "قَوِيٌّ", "أَمِينٌ", "مَأْمُونٌ", "كَرِيمٌ", "مُكَرَّمٌ", "مَكِينٌ",
    "مَتِينٌ", "مُبِينٌ", "مُؤَمَّلٌ", "وَصُولٌ", "ذُو قُوَّةٍ", "ذُو حُرْمَةٍ", "ذُو مَكَانَةٍ", "ذُو عِزٍّ",
    "ذُو فَضْلٍ", "مُطَاعٌ", "مُطِيعٌ", "رَحْمَةٌ", "بُشْرَى", "غَوْثٌ", "غَيْثٌ", "نِعْمَةُ اللَّهِ",  # 25
    "هَدِيَّةُ اللَّهِ", "عُرْوَةٌ وُثْقَى", "صِرَاطُ اللَّهِ", "صِرَاطٌ مُسْتَقِيمٌ", "ذِكْرُ اللَّهِ",
    "سَيْفُ اللَّهِ", "حِزْبُ اللَّهِ", "النَّجْمُ الثَّاقِبُ", "مُصْطَفًى", "مُجْتَبًى", "أُمِّيٌّ",
    "مُخْتَارٌ", "أَبُو الْقَاسِمِ", "شَفِيعٌ", "مُشَفَّعٌ", "صَادِقٌ", "مُصَدَّقٌ", "رَءُوفٌ", "رَحِيمٌ",
    "سَيِّدُ الْمُرْسَلِينَ", "إِمَامُ الْمُتَّقِينَ",                                              # 21
]
assert len(NAMES_OF_PROPHET) == 98


def prophet_pages():
    n = NAMES_OF_PROPHET
    return [
        (65, "mcRasulNames2", n[0:22], "snd_muhammad2", 6372),
        (66, "mcRasulNames3", n[22:52], "snd_muhammad3", 7949),
        (67, "mcRasulNames4", n[52:77], "snd_muhammad4", 6938),
        (68, "mcRasulNames5", n[77:98], "snd_muhammad5", 6136),
    ]


HEADINGS = {
    "allah99": "اللہ تعالیٰ کے ننانوے نام",
    "_1_ninnannabe99": "نبی کریم صلی اللہ علیہ وسلم کے مبارک نام",
}


def build(book):
    for name, text in HEADINGS.items():
        book.speech(name, text, "ur")

    intro = as_items([f() for f in ALLAH_INTRO])
    lesson_page(book, 59, "mcKilabin", "mcKilabin", "اسمائے حسنیٰ", "The most beautiful names of Allah",
                intro, "snd_allah0", weighted_ends(3664, intro), heading="allah99", size=40, cols=2)

    for frame, sid, names, track, last, which in allah_pages():
        items = as_items(names)
        ends = ALLAH1_ENDS if track == "snd_allah1" else weighted_ends(last, items)
        indi_ends = ALLAH1_INDI_ENDS if track == "snd_allah1" else ends
        lesson_page(book, frame, sid, "LessonPage", "اللہ تعالیٰ کے نام", f"Names of Allah {which}", items,
                    track, ends, indi=track + "Indi", indi_ends=indi_ends, size=40, cols=3)

    intro = as_items([f() for f in PROPHET_INTRO])
    ends = weighted_ends(3466, intro)
    lesson_page(book, 64, "RASUL99_1", "RASUL99_1", "اسمائے رسول ﷺ", "The names of the Prophet",
                intro, "snd_muhammad1", ends, indi="snd_muhammad1Indi", heading="_1_ninnannabe99",
                size=40, cols=2)

    first = 1
    for frame, sid, names, track, last in prophet_pages():
        items = as_items(names)
        ends = weighted_ends(last, items)
        lesson_page(book, frame, sid, "LessonPage", "نبی کریم ﷺ کے نام",
                    f"Names of the Prophet {first}-{first + len(items) - 1}", items, track, ends,
                    indi=track + "Indi", size=40, cols=3)
        first += len(items)
