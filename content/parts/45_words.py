"""Lessons of Quranic words, pager frames 29 to 58: standing zabar, standing zair, inverted paish and
waw madda, the leen letters, small and big madd, tashdeed, Surah Al-Fatiha as an exercise, noon
ghunna, the disjoined letters, small meem and noon qutni, the signs of the verses and the special
cases of reading, and the extra alif.

Every Quranic word or passage on these pages is read from the Quran package by its place (surah,
verse, word positions counted from 1); only the letter pages of the standing signs (frames 30, 34,
38) and the two leen syllables of frame 41 are written here, since they are letters, not Quran.

A word or phrase cut out of its verse leaves off the stop sign after its last word; every other
sign stays as the package has it (the saktah always). The open tanween is shown with the code
points that lib/quran.py gives it.

A further page of a lesson ("like MAJREEEHA", "like alhamdo_mc" in the book's plan) follows the
catalogue row it equals: the row of its form that plays no heading (MAJREEEHA2 with indicator,
namaz5_mc without), so that a page on leen letters does not open with the heading of the extra alif.
"""
import math
import re

import catalogue
import quran
from book import STAGE_W
from lessons import grid, item_button, lesson_page, weighted_ends
from text_pages import GLYPHS, LINE, Widths, line_count

# ---------------------------------------------------------------- text

_WAQF = "\u06D6\u06D7\u06D8\u06D9\u06DA\u06DB\u06DC\u06DE\u06E9"


def spoken(text):
    """Text for the Arabic speech voice: silent letters dropped, the Uthmani signs in plain forms."""
    t = text
    t = re.sub(".[\u0652\u06E0]", "", t)             # a letter under the "not read" circle
    t = t.translate(str.maketrans({"\u0671": "\u0627", "\u06E1": "\u0652", "\u0670": "\u0627",
                                   "\u06E5": "\u0648", "\u06E6": "\u064A", "\u06E7": "\u064A",
                                   "\u0657": "\u064B", "\u065E": "\u064C", "\u0656": "\u064D"}))
    t = re.sub("[\u0653\u0654\u0655\u065C\u06E2\u06E8\u06EC\u06ED\u0640" + _WAQF + "]", "", t)
    return re.sub(r"\s+", " ", t).strip()


def word(s, a, i):
    """Word i (from 1) of verse s:a, without a stop sign after it."""
    return quran.passage(s, a, i, i, end_sign=False)


def phrase(s, a, i=None, j=None):
    """Words i..j (from 1) of verse s:a, without a stop sign after the last; the whole verse with i=None."""
    return quran.passage(s, a, i or 1, j, end_sign=False)


def q_items(refs):
    """(shown, spoken) items for word references (s, a, i) or phrases (s, a, i, j)."""
    out = []
    for r in refs:
        t = word(*r) if len(r) == 3 and r[2] is not None else phrase(*r)
        out.append((t, spoken(t)))
    return out


# The letters that carry a vowel sign on the letter pages, in the order of the primer.
PRIMER_LETTERS = ["ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص", "ض", "ط", "ظ",
                  "ع", "غ", "ف", "ق", "ك", "ل", "م", "ن", "و", "ه", "ء", "ي"]


def letter_items(sign, vowel_spoken):
    """29 letters with a standing sign; each is read as the letter with its long vowel."""
    items = []
    for ch in PRIMER_LETTERS:
        base = "أ" if ch in ("ا", "ء") else ch
        items.append((ch + sign, base + vowel_spoken))
    return items


# Names of the letters, for reading the disjoined letters as they are recited.
LETTER_NAMES = {"ا": "أَلِفْ", "ل": "لَامْ", "م": "مِيمْ", "ص": "صَادْ", "ر": "رَا", "ك": "كَافْ",
                "ه": "هَا", "ي": "يَا", "ع": "عَيْنْ", "ط": "طَا", "س": "سِينْ", "ح": "حَا",
                "ق": "قَافْ", "ن": "نُونْ"}


def disjoined_spoken(text):
    return " ".join(LETTER_NAMES[c] for c in text if c in LETTER_NAMES)


# ---------------------------------------------------------------- end frames

def spoken_ends(last, items, fixed=None, first=None):
    """Rising end frames up to `last`, one per item, each segment sized to its item's spoken length;
    `fixed` maps segment numbers (from 1) to end frames that must stand as given, `first` is the
    (lowest, highest) frame of the first end."""
    bounds = tuple(first) + (None, None) if first else None
    return weighted_ends(last, [1.0 + len(spoken) / 14.0 for _, spoken in items], fixed, bounds)


def partner_ends(ends, last, first_diff=None):
    """An indicator's end frames against its recitation partner's: equal before end `first_diff`,
    from there drifting evenly to `last` (None: equal throughout)."""
    if first_diff is None:
        assert last == ends[-1]
        return list(ends)
    n = len(ends)
    d = last - ends[-1]
    out = list(ends[:first_diff - 1])
    steps = n - first_diff + 1
    for k in range(first_diff, n + 1):
        off = math.copysign(math.floor(abs(d) * (k - first_diff + 1) / steps + 0.5), d)
        out.append(ends[k - 1] + int(off))
    for a, b in zip(out, out[1:]):
        assert b > a, out
    return out


# ---------------------------------------------------------------- layout

CELL_GAP = 18


_WIDTHS = {}


def widths_of(book):
    """The Quran font's text widths, measured once per build."""
    font = book.fonts["arabic"]
    if font not in _WIDTHS:
        _WIDTHS[font] = Widths(font)
    return _WIDTHS[font]


def button(book, sid, text, w, h, size, caption=None):
    """An item button; a caption (the rule the item shows) takes the plate's lower 44 units."""
    text_h = h - (44 if caption else 0)
    note = (caption, 20, "darkGreen", (12, h - 56, w - 24, 50)) if caption else None
    widths = widths_of(book)
    widths.add(text.split(" ") + [text, " "])
    return item_button(book, sid, text, w, h, size, box=(12, 4, w - 24, text_h - 8), note=note,
                       lines=line_count(widths, text, size, w - 24))


def grid_rects(n, cols, h, gap=CELL_GAP):
    """`cols` buttons across the page, 20 units in from its edges, right to left and down."""
    w = (STAGE_W - 40 - (cols - 1) * gap) // cols
    return grid(n, cols, w, h, gap_x=gap, gap_y=gap, left=20)


def text_heights(book, items, w, size):
    """The height each item's text needs on a plate `w` wide, as the program wraps it (a line whose
    marks reach deep stands a little lower than the font's line step)."""
    widths = widths_of(book)
    widths.add([word for text, _ in items for word in text.split(" ")] + [" "])
    return [round((line_count(widths, text, size, w - 24) - 1) * (LINE * size + 8) + GLYPHS * size + 40)
            for text, _ in items]


def column_rects(book, items, size, captions=False, gap=CELL_GAP, min_h=110):
    """One item per row across the page; the button's height follows the text as the program wraps it."""
    w = STAGE_W - 40
    heights = [max(min_h, t) + (44 if captions else 0) for t in text_heights(book, items, w, size)]
    return grid(len(items), 1, w, heights, gap_y=gap, left=20)


def wrapped_grid_rects(book, items, cols, h, size, captions=False, gap=CELL_GAP):
    """grid_rects whose rows grow where an item's text (and its caption) needs more than `h`."""
    w = (STAGE_W - 40 - (cols - 1) * gap) // cols
    need = [max(h, t + (44 if captions else 0)) for t in text_heights(book, items, w, size)]
    rows = [max(need[i:i + cols]) for i in range(0, len(items), cols)]
    return grid(len(items), cols, w, rows, gap_x=gap, gap_y=gap, left=20)


# The pointer runs in the gap under its item, nearer to it than to the row below.
POINTER = {"dot": 16, "inset": 14, "below": CELL_GAP // 2 - 2}


# ---------------------------------------------------------------- headings

HEADINGS = {
    "khadazabar": "کھڑا زبر۔ کھڑا زبر لمبا کر کے پڑھا جاتا ہے، جیسے الف کے ساتھ زبر۔",
    "khada_zair": "کھڑی زیر۔ کھڑی زیر لمبا کر کے پڑھی جاتی ہے، جیسے یا کے ساتھ زیر۔",
    "Musk": "مشق",
    "ultapais": "الٹا پیش۔ الٹا پیش لمبا کر کے پڑھا جاتا ہے، جیسے واؤ کے ساتھ پیش۔",
    "waw_madda_head": "واؤ مدّہ اور الٹا پیش کی مشق",
    "hurufe_leen_head": "حروفِ لین۔ واؤ ساکن اور یا ساکن سے پہلے زبر ہو تو وہ لین ہیں، نرمی سے پڑھیں۔",
    "choti_mad_and_badi_mad": "چھوٹی مد اور بڑی مد۔ مد والے حرف کو کھینچ کر پڑھیں۔",
    "tashdeed": "تشدید۔ تشدید والے حرف کو دو بار پڑھیں، ایک بار پہلے حرف سے ملا کر۔",
    "noon_gunna": "نون غنّہ۔ نون کو ناک میں چھپا کر پڑھیں۔",
    "hurufe_mukattaaat": "حروفِ مقطّعات۔ یہ حروف الگ الگ ان کے نام سے پڑھے جاتے ہیں۔",
    "choti_meem_or_noon_qatni": "چھوٹا میم اور نون قطنی",
    "ayat_ki_alamate": "آیت کی علامتیں۔ ان نشانوں پر ٹھہرنے اور ملانے کا طریقہ سیکھیں۔",
    "kuch_cheeje": "کچھ خاص چیزیں، جو لکھی کچھ اور پڑھی کچھ جاتی ہیں۔",
    "jayed_alif": "زائد الف۔ یہ الف لکھا جاتا ہے مگر پڑھا نہیں جاتا۔",
}

# The rows of the page catalogue a further page follows: by its form, the row without a heading.
ROWS = {
    "alhamdo_mc": ("namaz5_mc", {"form": "without", "heading": None, "headingFirst": False}),
    "MAJREEEHA": ("MAJREEEHA2", {"form": "with", "heading": None, "headingFirst": False}),
}


# ---------------------------------------------------------------- the pages
# Each: frame, symbol id, class, (form, heading, headingFirst) or a ROWS key, Urdu title,
# the recitation track, its items, its end frames (or how to make them), end forms, indicator.

def pages():
    P = []

    def add(frame, sid, cls, title, track, items, ends, forms="stopAll", indi=None, layout=("grid", 3, 120, 56),
            form=None, heading=None, heading_first=False, captions=None, musk=False, fixed=None):
        row = ROWS.get(cls) if sid != cls else None
        if row:
            cls = row[0]
        sw = dict(row[1]) if row else {"form": form or "without", "heading": heading, "headingFirst": heading_first}
        if musk:
            sw["replay"] = "btnMusk"
        P.append(dict(frame=frame, sid=sid, cls=cls, title=title, track=track, items=items, ends=ends,
                      forms=forms, indi=indi, layout=layout, switches=sw, captions=captions, musk=musk,
                      fixed=fixed))

    # --- chapter 6: standing zabar
    rule = q_items([(1, 3, 1), (1, 2, 4), (1, 4, 1)])
    add(29, "khadaZabarRule", "alhamdo_mc", "کھڑا زبر", "mcHeadSndkaha", rule, catalogue.ends("mcHeadSndkaha"),
        layout=("grid", 1, 170, 80))
    add(30, "khada_zabar_clip", "khada_zabar_clip", "کھڑا زبر", "khada_zabar_idica",
        letter_items("\u0670", "َا"), 7561, layout=("letters",), heading="khadazabar", heading_first=True)
    add(31, "khadaZabarWords", "alhamdo_mc", "کھڑا زبر", "sndAAAAAaa",
        q_items([(2, 2, 1), (2, 25, 20), (2, 35, 14), (2, 163, 5), (2, 101, 16), (1, 7, 1), (2, 5, 2),
                 (2, 14, 9), (2, 54, 3), (2, 55, 7), (2, 75, 10), (2, 83, 3), (2, 196, 49)]), 4172,
        layout=("grid", 3, 124, 52))
    add(32, "khadaZabarQala", "MAJREEEHA", "کھڑا زبر", "sndQala",
        q_items([(79, 15, 2), (79, 16, 2), (79, 17, 5), (79, 18, 6), (79, 19, 4), (79, 21, 2), (79, 22, 3),
                 (79, 27, 6), (79, 29, 4), (79, 36, 4), (79, 40, 9), (80, 6, 3), (80, 10, 3), (82, 11, 2),
                 (83, 13, 6), (83, 33, 4), (85, 4, 2), (87, 2, 3), (87, 3, 3), (87, 5, 3), (87, 13, 6),
                 (87, 15, 4), (87, 18, 5), (89, 8, 6), (89, 29, 3), (91, 7, 3)]), 11054,
        indi=("sndQalaIndi", 10965, 2), layout=("grid", 2, 124, 56))

    # --- chapter 7: standing zair
    add(33, "khadaZairRule", "alhamdo_mc", "کھڑی زیر", "mcHeadSndkhadazair", q_items([(78, 15, 2), (78, 39, 8)]),
        [331, 593], layout=("grid", 1, 170, 80))
    add(34, "khada_zair_clip", "khada_zair_clip", "کھڑی زیر", "hamza_kahada_zair_snd",
        letter_items("\u0656", "ِي"), 6231, layout=("letters",), heading="khada_zair")
    add(35, "khada_zair2", "khada_zair2", "کھڑی زیر: مشق", "sndEeEee2",
        q_items([(80, 35, 1), (84, 9, 3), (84, 10, 6), (86, 8, 3), (100, 6, 3), (2, 23, 12), (2, 51, 10),
                 (2, 90, 15), (2, 198, 24), (2, 217, 42)]), 2818,
        layout=("grid", 2, 124, 56), heading="Musk", musk=True)
    add(36, "khada_zair3", "khada_zair3", "کھڑی زیر: مشق", "sndBihi",
        q_items([(2, 237, 20), (3, 93, 12), (3, 119, 8), (4, 100, 15), (4, 136, 11), (5, 35, 11), (5, 52, 21),
                 (6, 51, 12), (7, 59, 5), (9, 104, 9), (12, 18, 3), (12, 21, 27), (12, 75, 6), (12, 96, 7),
                 (13, 11, 7), (14, 47, 5), (24, 35, 6), (24, 40, 9), (2, 204, 14)]), 7392,
        indi=("sndBihiIndi", 7392, None), layout=("grid", 2, 124, 56), form="with", heading="Musk", musk=True)

    # --- chapter 8: inverted paish, waw madda
    add(37, "m17", "m17", "الٹا پیش", "mcHeadSndultapais", q_items([(80, 6, 2), (79, 17, 4)]), [138, 563],
        layout=("grid", 1, 170, 80), heading="ultapais")
    add(38, "ulta_pais_clip", "ulta_pais_clip", "الٹا پیش", "ulta_pais_snd", letter_items("\u0657", "ُو"), 7583,
        layout=("letters",), heading="ultapais", heading_first=True)
    add(39, "ulta_pais1", "ulta_pais1", "واؤ مدّہ: مشق", "sndHamzaUntaexcercise",
        q_items([(79, 16, 3), (80, 3, 3), (80, 12, 3), (80, 17, 4), (80, 18, 4), (80, 20, 3), (80, 21, 2),
                 (80, 22, 4), (80, 23, 5), (83, 26, 1), (84, 7, 4)]), 4031,
        layout=("grid", 2, 124, 56), heading="waw_madda_head")
    add(40, "wawMaddaLahu", "MAJREEEHA", "واؤ مدّہ", "sndLahuLahu",
        q_items([(84, 15, 3), (87, 5, 1), (89, 16, 7), (92, 18, 3), (92, 19, 3), (96, 17, 2), (99, 7, 6),
                 (100, 7, 1), (101, 9, 1), (104, 3, 4), (111, 2, 4), (2, 112, 9), (2, 114, 10), (2, 181, 7),
                 (2, 204, 5), (5, 5, 38), (5, 30, 3), (6, 122, 13), (8, 39, 8), (10, 50, 5), (11, 7, 10),
                 (18, 37, 3)]), 10015,
        indi=("sndLahuLahuIndi", 9337, 2), layout=("grid", 2, 124, 56))

    # --- chapter 9: leen letters
    add(41, "mcHurufeLeen", "mcHurufeLeen", "حروفِ لین", "snd_hurufeleen", [("اَوْ", "أَوْ"), ("اَيْ", "أَيْ")],
        [193, 892], layout=("grid", 1, 170, 90), heading="hurufe_leen_head")
    auBau = [(79, 46, 8), (78, 17, 2), (78, 9, 2), (78, 12, 2), (79, 17, 3), (81, 19, 2), (84, 8, 1),
             (85, 11, 13), (89, 13, 4), (102, 5, 2), (108, 1, 3), (78, 7, 2), (83, 25, 1), (83, 32, 2),
             (99, 5, 3), (79, 46, 3),
             (78, 10, 2), (78, 29, 2), (78, 37, 5), (80, 7, 2), (80, 15, 1), (81, 24, 4), (81, 26, 1), (83, 1, 1),
             (83, 28, 1), (84, 25, 8), (87, 17, 2), (88, 6, 1), (88, 17, 5), (95, 8, 1), (96, 9, 1), (97, 1, 4),
             (88, 25, 2)]
    add(42, "leenAuBau", "MAJREEEHA", "حروفِ لین", "sndAuBau", q_items(auBau),
        catalogue.ends("sndAuBau"),
        forms=["stopAll"] + ["plain"] + ["stopAll"] * 30 + ["plain"],
        indi=("sndAuBauIndi", 8781, 2), layout=("grid", 3, 120, 50))
    add(43, "leenNooruhum", "MAJREEEHA", "حروفِ لین", "sndNooruhum",
        q_items([(2, 3, 3), (2, 4, 5), (2, 6, 5), (2, 14, 8), (2, 17, 4), (2, 17, 9), (2, 20, 8), (2, 20, 14),
                 (2, 20, 24), (2, 23, 4), (2, 28, 1), (2, 28, 12), (2, 33, 14), (2, 35, 5), (2, 35, 10),
                 (2, 36, 2), (2, 38, 13), (2, 40, 7), (2, 40, 8), (106, 1, 2), (106, 2, 4)]), 9530,
        indi=("sndNooruhumIndi", 8607, 2), layout=("grid", 2, 124, 56))
    # Madd and leen side by side: baa, bii, buu, baw, bay for four letters.
    bt = []
    for ch in ("ب", "ت", "ث", "ج"):
        bt += [(ch + "َا", ch + "َا"), (ch + "ِي", ch + "ِي"), (ch + "ُو", ch + "ُو"), (ch + "َوْ", ch + "َوْ"),
               (ch + "َيْ", ch + "َيْ")]
    add(44, "leenBaaaTaaa", "MAJREEEHA", "مدّہ اور لین", "sndBaaaTaaa", bt, 6703,
        indi=("sndBaaaTaaaIndi", 6703, None), layout=("grid", 5, 120, 58))
    add(45, "falaismuhu", "falaismuhu", "مختصر سورتیں", "sndFalaismuhu",
        q_items([(106, a, None) for a in range(1, 5)] + [(103, a, None) for a in range(1, 4)]
                + [(108, a, None) for a in range(1, 4)] + [(112, a, None) for a in range(1, 5)]
                + [(113, a, None) for a in range(1, 6)]), 11677,
        indi=("sndFalaismuhuIndi", 10291, 2), layout=("column", 44), form="with", heading="Musk")

    # --- chapter 10: small and big madd
    madd = [(2, 4, 3), (2, 4, 6), (2, 6, 4), (2, 7, 7), (2, 8, 8), (2, 9, 7), (2, 11, 8), (2, 12, 1), (2, 13, 5),
            (2, 17, 6), (2, 17, 7), (2, 19, 4), (2, 19, 11), (2, 20, 5), (2, 20, 6), (2, 20, 10), (2, 20, 15),
            (2, 22, 7), (2, 22, 11), (2, 25, 29), (2, 26, 24), (1, 7, 9), (78, 36, 4)]
    add(46, "mc_aabaaa", "mc_aabaaa", "چھوٹی مد اور بڑی مد", "sndAAbaaa", q_items(madd), 10012,
        indi=("sndAAbaaaIndi", 10024, 22), layout=("grid", 3, 120, 50), form="with",
        heading="choti_mad_and_badi_mad")
    munfasil = [(4, 11, 3, 4), (2, 4, 3, 4), (2, 26, 24, 25), (2, 27, 9, 10), (2, 27, 12, 13), (2, 32, 5, 6),
                (2, 85, 42, 43), (2, 90, 7, 8), (2, 99, 8, 9), (2, 106, 9, 10), (2, 117, 5, 6), (2, 136, 15, 16),
                (2, 145, 11, 12), (2, 159, 4, 5), (2, 163, 4, 5), (2, 173, 8, 9), (2, 173, 19, 20),
                (2, 26, 37, 38), (2, 70, 13, 14), (2, 4, 6, 7), (2, 170, 5, 6), (2, 164, 17, 18)]
    add(47, "maddFiAwladikum", "MAJREEEHA", "چھوٹی مد اور بڑی مد", "sndFiAwladikum", q_items(munfasil), 13280,
        indi=("sndFiAwladikumIndi", 13280, None), layout=("grid", 2, 124, 50))

    # --- chapter 11: tashdeed, and Al-Fatiha as the exercise
    shadda = [(1, 2, 2), (1, 2, 3), (1, 5, 1), (2, 3, 6), (2, 5, 4), (2, 6, 1), (2, 10, 3), (2, 11, 9), (2, 12, 6),
              (2, 14, 12), (2, 19, 3), (2, 20, 23), (2, 23, 5), (2, 24, 2), (2, 25, 6), (2, 25, 13), (2, 25, 18),
              (2, 26, 8), (2, 26, 12), (2, 26, 16), (2, 26, 20), (2, 26, 29), (2, 26, 38), (2, 28, 7), (2, 29, 17)]
    add(48, "mc_abbaaa", "mc_abbaaa", "تشدید", "sndAbBaAbba", q_items(shadda), 11087,
        indi=("sndAbBaAbbaIndi", 9938, 2), layout=("grid", 3, 120, 54), form="with", heading="tashdeed")
    fatiha = [(1, a, None) for a in range(1, 7)] + [(1, 7, 1, 4), (1, 7, 5, 7), (1, 7, 8, 9)]
    add(49, "alhamdo_mc", "alhamdo_mc", "سورۃ الفاتحہ: مشق", "sndPage31", q_items(fatiha), 8106,
        layout=("column", 32, 80, 10), heading="Musk", fixed={1: 1285})

    # --- chapter 12: noon ghunna
    add(50, "mc_MUNWAN", "mc_MUNWAN", "نون غنّہ", "sndMuwwa",
        q_items([(2, 32, 10), (2, 23, 2), (2, 65, 5), (2, 4, 4), (2, 54, 19), (2, 164, 15)]), 3677,
        indi=("sndMuwwaIndi", 3887, 5), layout=("grid", 2, 130, 58), form="with", heading="noon_gunna")
    add(51, "ghunnaMuwwa2", "MAJREEEHA", "نون غنّہ", "sndMuwwa2",
        q_items([(2, 22, 8), (2, 22, 21), (2, 22, 22), (2, 28, 4), (2, 41, 3), (2, 52, 3), (2, 64, 11),
                 (2, 79, 10), (2, 83, 27), (2, 85, 2), (2, 104, 8), (2, 106, 2), (2, 106, 6), (2, 120, 3),
                 (2, 137, 5), (2, 143, 17), (2, 143, 25)]), 7605,
        indi=("sndMuwwa2Indi", 7605, None), layout=("grid", 2, 124, 56))
    add(52, "ghunnaWasatal", "MAJREEEHA", "نون غنّہ", "sndWasatal",
        q_items([(2, 143, 3, 4), (2, 19, 2, 3), (2, 23, 10, 11), (2, 26, 7, 8), (2, 49, 15, 16), (2, 59, 13, 14),
                 (2, 61, 42, 43), (2, 72, 8, 9), (2, 85, 7, 8), (2, 88, 8, 9), (2, 90, 26, 27), (2, 94, 9, 10),
                 (2, 105, 14, 15)]), 9517,
        indi=("sndWasatalIndi", 9517, None), layout=("grid", 1, 124, 56), fixed={10: 7234, 11: 8749})

    # --- chapter 13: the disjoined letters that open surahs, as they stand, then in their verse
    dj = [(2, 1, 1), (7, 1, 1), (10, 1, 1), (13, 1, 1), (19, 1, 1), (20, 1, 1), (26, 1, 1), (27, 1, 1), (36, 1, 1),
          (38, 1, 1), (40, 1, 1), (42, 2, 1), (50, 1, 1), (68, 1, 1)]
    dj_items = [(word(*r), disjoined_spoken(word(*r))) for r in dj]
    combined = quran.join([phrase(42, 1), phrase(42, 2)])
    dj_items.append((combined, disjoined_spoken(combined)))
    nun = phrase(68, 1)
    dj_items.append((nun, disjoined_spoken(word(68, 1, 1)) + " " + spoken(phrase(68, 1, 2))))
    add(53, "naaaaaaa", "naaaaaaa", "حروفِ مقطّعات", "sndNooon", dj_items, 6607,
        indi=("sndNooonIndi", 6602, 15), layout=("grid", 2, 130, 60), form="with", heading="hurufe_mukattaaat")

    # --- chapter 14: small meem (iqlab) and noon qutni
    km = [(17, 17, 12, 13), (2, 10, 9, 10), (2, 18, 1, 2), (2, 27, 5, 6), (2, 61, 17, 18), (2, 68, 18, 19),
          (2, 87, 19, 20), (2, 51, 9, 10), (3, 34, 1, 2), (2, 99, 4, 5),
          (2, 180, 9, 10), (9, 30, 3, 4), (11, 42, 8, 9), (19, 7, 4, 5), (22, 11, 10, 11), (23, 38, 4, 5),
          (53, 50, 3, 4), (26, 123, 2, 3)]
    km = [(s, a, i, j) if j else (s, a, i) for s, a, i, j in km]
    caps = ["چھوٹا میم"] * 10 + ["نون قطنی"] * 8
    add(54, "mc_khabirumbasirum", "mc_khabirumbasirum", "چھوٹا میم، نون قطنی", "sndKhabirambasiran", q_items(km),
        8271, indi=("sndKhabirambasiranIndi", 8147, 17), layout=("grid", 2, 150, 50), form="with",
        heading="choti_meem_or_noon_qatni", captions=caps, fixed={1: 621})

    # --- chapter 15: the signs of the verses
    signs, sign_caps = sign_items()
    add(55, "mc_fattaqoon", "mc_fattaqoon", "آیت کی علامتیں", "sndFattaqoon", signs, 13101,
        indi=("sndFattaqoonIndi", 13091, 13), layout=("column", 42, 114, CELL_GAP), form="with",
        heading="ayat_ki_alamate",
        captions=sign_caps)

    # --- chapter 16: special cases, and the extra alif
    special = [(11, 41, 6), (12, 11, 6), (41, 44, 9), (18, 1, 11), (36, 52, 6), (75, 27, 2, 3), (83, 14, 2, 3),
               (69, 28, 4), (2, 245, 14), (7, 69, 22), (52, 37, 7), (30, 54, 5), (49, 11, 30)]
    sp_caps = ["امالہ", "اشمام", "تسہیل", "سکتہ", "سکتہ", "سکتہ", "سکتہ", "سکتہ", "س پڑھیں", "س پڑھیں",
               "ص یا س", "ضَعف / ضُعف", "ہمزۂ وصل"]
    add(56, "mcmajreeha", "mcmajreeha", "چند خاص قاعدے", "sndTamaam", q_items(special), 6487,
        indi=("sndTamaamIndi", 6487, None), layout=("grid", 2, 176, 52), form="with", heading="kuch_cheeje",
        captions=sp_caps)
    add(57, "MAJREEEHA", "MAJREEEHA", "زائد الف", "sndAfaimmataa",
        q_items([(3, 144, 10, 11), (2, 259, 19), (18, 23, 3), (27, 21, 5), (2, 5, 1), (49, 11, 37)]), 4222,
        indi=("sndAfaimmataaIndi", 4298, 1), layout=("grid", 2, 140, 54), form="with", heading="jayed_alif",
        fixed={1: 540})
    add(58, "MAJREEEHA2", "MAJREEEHA2", "زائد الف", "sndLaawdahu",
        q_items([(2, 6, 3), (2, 9, 4), (2, 10, 11), (2, 11, 8), (2, 14, 2), (2, 16, 3), (2, 21, 3), (2, 24, 6),
                 (2, 25, 19), (2, 40, 8), (2, 57, 8), (2, 61, 57), (18, 34, 8), (18, 38, 1), (33, 10, 16),
                 (76, 4, 4), (9, 47, 2), (49, 11, 27)]), 11876,
        indi=("sndLaawdahuIndi", 11770, 9), layout=("grid", 2, 124, 56), form="with", heading=None,
        fixed={1: 600})
    return P


def sign_items():
    """Phrases that end on a sign of the verses, with the sign's rule in Urdu beneath."""
    rules = {
        "\u06DD": "آیت کا نشان: یہاں ٹھہریں",
        "\u06D8": "م: یہاں ٹھہرنا لازم ہے",
        "\u06D7": "قلے: ٹھہرنا بہتر ہے",
        "\u06DA": "ج: ٹھہرنا جائز ہے",
        "\u06D6": "صلے: ملا کر پڑھنا بہتر ہے",
        "\u06DB": "معانقہ: دونوں میں سے ایک پر ٹھہریں",
        "\u06DC": "سکتہ: سانس توڑے بغیر ذرا رکیں",
    }
    # (surah, verse, first word, last word): the last word carries the sign; (s, a, -k): the last k
    # words of the verse, which ends there.
    refs = [
        (2, 41, -2), (1, 2, -4), (112, 1, -4), (108, 1, -4), (103, 1, -1), (1, 5, -4),
        (4, 118, 1, 2), (6, 36, 1, 4), (10, 65, 1, 3), (36, 76, 1, 3), (54, 6, 1, 2),
        (2, 2, 1, 4), (2, 2, 5, 5),
        (2, 116, 1, 4), (2, 220, 1, 3), (3, 19, 1, 5), (3, 74, 1, 4),
        (2, 5, 1, 5), (2, 20, 1, 4), (2, 38, 1, 4), (2, 64, 1, 5),
        (2, 45, 1, 3), (2, 73, 1, 3), (2, 81, 1, 1), (2, 110, 1, 4),
        (69, 28, 1, 4),
    ]
    items, caps = [], []
    for r in refs:
        if len(r) == 3:
            text = quran.passage(r[0], r[1], max(1, len(quran.words(r[0], r[1])) + r[2] + 1))
            sign = quran.VERSE_END
            drawn = quran.with_verse_number(text)
        else:
            text = drawn = quran.passage(*r)
            sign = text[-1]
        if sign not in rules:
            raise ValueError(f"{r}: the phrase ends on no sign of the verses ({text})")
        items.append((drawn, spoken(text)))
        caps.append(rules[sign])
    return items, caps


def build(book):
    for name, text in HEADINGS.items():
        if name not in book.sounds:   # a heading another lesson module already made is shared
            book.speech(name, text, "ur")
    for p in pages():
        build_page(book, p)


def build_page(book, p):
    n, sid, items = p["frame"], p["sid"], p["items"]
    ends = p["ends"]
    if isinstance(ends, int):
        # the first end within the bounds of both tracks of the page
        tracks = [p["track"]] + ([p["indi"][0]] if p["indi"] else [])
        first = (max(catalogue.first_end(t)[0] for t in tracks), min(catalogue.first_end(t)[1] for t in tracks))
        ends = spoken_ends(ends, items, p.get("fixed"), first)
    kind = p["layout"][0]
    caps = p["captions"]
    if kind == "letters":
        rects, size = grid_rects(len(items), 5, 116, gap=22), 56
    elif kind == "grid":
        _, cols, h, size = p["layout"]
        rects = wrapped_grid_rects(book, items, cols, h, size, captions=bool(caps))
    else:
        size, min_h, gap = (list(p["layout"][1:]) + [110, CELL_GAP])[:3]
        rects = column_rects(book, items, size, captions=bool(caps), gap=gap, min_h=min_h)

    def make_button(k, item, r):
        return button(book, f"{sid}_btns_{k}", item[0], r[2], r[3], size, caps[k - 1] if caps else None)

    indi, indi_ends = None, None
    if p["indi"]:
        indi, indi_last, first_diff = p["indi"]
        indi_ends = partner_ends(ends, indi_last, first_diff)
    page = lesson_page(book, n, sid, p["cls"], p["title"], book_title(n), items, p["track"], ends, rects,
                       make_button, forms=p["forms"], switches=p["switches"], indi=indi, indi_ends=indi_ends,
                       pointer=POINTER)
    if p["musk"]:
        # The heading button of the exercise pages: a tap replays the page's heading.
        page.place("mcMuskButton", "btnMusk", x=30, y=150)


def book_title(n):
    from book import LESSON_TITLES
    t = LESSON_TITLES.get(n, "")
    return t[:1].upper() + t[1:]
