"""The short vowels and tanween, pager frames 6 to 28: recognising zabar, zair and paish, each vowel
alone, out of order and in an exercise of Quranic words; the madd letters, jazm and its exercise;
recognising tanween, two zabar, two zair and two paish, tanween beside noon sakin, and the tanween
exercises.

Items are (shown, spoken): the shown text in the Quran font, the spoken text read by the Arabic
voice. Single letters are spoken as the teacher says them (the letter's name, then its sound),
groups as their syllables, words syllable by syllable and then whole. Every Quranic word comes from
the Quran text package by (surah, verse, word index); its spoken form only swaps the Uthmani signs
for the plain ones the voice knows.

End frames: where the book gives them they are used as given; the others rise evenly to the given
last end. An indicator whose ends differ from its recitation keeps the first end (or first two)
and stretches the rest to its own last end, so the two part more on every segment, as in the book.
"""
import random

import catalogue
import quran
from book import STAGE_W, ellipse
from lessons import grid, item_button, lesson_page, spread_ends, weighted_ends

# --- letters: (shown, Arabic letter for the syllable's sound, spoken name). The Quran font has no
# Urdu kaf, heh or yeh barree: kaf and heh are shown in their Arabic form, yeh in the dotless form.
LETTERS = [
    ("ا", "أ", "أَلِفْ"), ("ب", "ب", "بَاءْ"), ("ت", "ت", "تَاءْ"), ("ث", "ث", "ثَاءْ"), ("ج", "ج", "جِيمْ"),
    ("ح", "ح", "حَاءْ"), ("خ", "خ", "خَاءْ"), ("د", "د", "دَالْ"), ("ذ", "ذ", "ذَالْ"), ("ر", "ر", "رَاءْ"),
    ("ز", "ز", "زَايْ"), ("س", "س", "سِينْ"), ("ش", "ش", "شِينْ"), ("ص", "ص", "صَادْ"), ("ض", "ض", "ضَادْ"),
    ("ط", "ط", "طَاءْ"), ("ظ", "ظ", "ظَاءْ"), ("ع", "ع", "عَيْنْ"), ("غ", "غ", "غَيْنْ"), ("ف", "ف", "فَاءْ"),
    ("ق", "ق", "قَافْ"), ("ك", "ك", "كَافْ"), ("ل", "ل", "لَامْ"), ("م", "م", "مِيمْ"), ("ن", "ن", "نُونْ"),
    ("و", "و", "وَاوْ"), ("ه", "ه", "هَاءْ"), ("ء", "ء", "هَمْزَةْ"), ("ی", "ي", "يَاءْ"),
]
TA_MARBUTA = ("ة", "ة", "تَاءْ مَرْبُوطَةْ")
# The heavy letters, read with a full mouth: blue on the zabar page, which the legend explains.
HEAVY = set("خصضطظغق")

FATHA, KASRA, DAMMA, SUKUN = "\u064e", "\u0650", "\u064f", "\u0652"
FATHATAN, KASRATAN, DAMMATAN = "\u064b", "\u064d", "\u064c"
SPOKEN_TANWEEN = {FATHATAN: FATHA + "نْ", KASRATAN: KASRA + "نْ", DAMMATAN: DAMMA + "نْ"}


def seat(sound, vowel):
    """Alif carries its hamza below under zair: إِ, above otherwise: أَ أُ."""
    return "إ" if sound == "أ" and vowel in (KASRA, KASRATAN) else sound


def vowelled(vowel, letters=LETTERS):
    """Each letter with the vowel: spoken as its name and then its sound."""
    return [(shown + vowel, f"{name}، {seat(sound, vowel)}{vowel}") for shown, sound, name in letters]


def shuffled(items, seed):
    """A fixed mixed order: the page of letters out of order is the same book on every build."""
    out = list(items)
    random.Random(seed).shuffle(out)
    return out


def tanween_shown(shown, mark):
    """A letter with tanween as it is written: two zabar take an alif after every letter but alif,
    hamza and ta marbuta."""
    if mark == FATHATAN and shown not in ("ا", "ء", "ة"):
        return shown + FATHATAN + "ا"
    return shown + mark


def tanween_spoken(sound, mark):
    return seat(sound, mark) + SPOKEN_TANWEEN[mark]


def tanween_letters(mark, letters=LETTERS):
    return [(tanween_shown(shown, mark), f"{name}، {tanween_spoken(sound, mark)}")
            for shown, sound, name in letters]


def tanween_pairs(mark, letters):
    """Tanween beside the noon sakin it sounds as: بًا  بَنْ."""
    vowel = SPOKEN_TANWEEN[mark][0]
    out = []
    for shown, sound, _ in letters:
        if shown in ("ا", "ء"):
            shown, sound = "ء", "ء"
            noon = "ا" + vowel + "نۡ"
        else:
            noon = shown + vowel + "نۡ"
        out.append((f"{tanween_shown(shown, mark)}   {noon}", f"{tanween_spoken(sound, mark)}، {sound}{vowel}نْ"))
    return out


# --- Quranic words: spoken forms and syllables

UTHMANI_TO_PLAIN = {"\u06e1": SUKUN, "\u0671": "ا"}
SMALL_SIGNS = {chr(c) for c in range(0x06D6, 0x06EE)} - {"\u06e1"}
HARAKAT = {FATHA, KASRA, DAMMA, SUKUN, FATHATAN, KASRATAN, DAMMATAN, "\u0651", "\u0670"}


def speakable(text):
    """The Uthmani text with the signs the Arabic voice reads: plain sukun, no small signs."""
    return "".join(UTHMANI_TO_PLAIN.get(c, c) for c in text if c not in SMALL_SIGNS)


def syllables(word):
    """A word cut into the syllables a child spells: a letter with its vowel, a silent letter
    joining the syllable before it."""
    units, cur = [], ""
    for c in speakable(word):
        if c in HARAKAT:
            cur += c
        else:
            if cur:
                units.append(cur)
            cur = c
    if cur:
        units.append(cur)
    out = []
    for u in units:
        if out and (u.endswith(SUKUN) or (len(u) == 1 and u == "ا")):
            out[-1] += u
        else:
            out.append(u)
    return out


def spelled(word):
    """Spoken: the syllables one by one, then the word."""
    plain = speakable(word)
    parts = syllables(word)
    return "، ".join(parts + [plain]) if len(parts) > 1 else plain


def quran_words(refs):
    """(shown, spoken) for each (surah, verse, word index from 0), the word as the package gives it."""
    return [(w, spelled(w)) for w in (quran.passage(s, a, i + 1, i + 1) for s, a, i in refs)]


# Words of fatha alone (the zabar exercise).
ZABAR_WORDS = [
    (2, 7, 0), (2, 17, 9), (2, 22, 1), (2, 27, 9), (2, 29, 2), (2, 76, 14), (2, 81, 2), (2, 101, 9),
    (2, 102, 8), (2, 133, 4), (2, 180, 7), (2, 187, 27), (2, 197, 4), (2, 231, 18), (2, 247, 6),
    (3, 37, 10), (3, 37, 14), (3, 81, 1), (3, 95, 1), (4, 92, 9), (4, 95, 23), (5, 3, 16), (6, 13, 2),
    (7, 150, 1),
]
# Words of zabar and zair (the zair exercise).
ZAIR_WORDS = [
    (2, 38, 9), (2, 60, 14), (2, 130, 7), (2, 177, 5), (2, 185, 13), (2, 249, 10), (2, 255, 40),
    (2, 278, 7), (2, 283, 10), (3, 181, 1), (3, 183, 4), (4, 25, 48), (4, 34, 19), (4, 119, 18),
    (5, 3, 31), (5, 5, 36), (5, 80, 12), (6, 54, 15), (6, 104, 9), (7, 40, 15), (8, 8, 5), (3, 73, 24),
    (5, 90, 10),
]
# Words with paish among zabar and zair (the paish exercise).
PAISH_WORDS = [
    (2, 29, 0), (2, 206, 2), (5, 64, 2), (3, 117, 0), (3, 30, 1), (2, 178, 3), (2, 178, 15), (3, 144, 12),
    (3, 96, 3), (3, 101, 13), (4, 26, 5), (5, 3, 22), (5, 16, 6), (5, 78, 0), (5, 107, 1), (6, 35, 2),
    (6, 118, 2), (6, 124, 11), (7, 58, 7), (7, 149, 1), (8, 70, 17), (9, 61, 8), (9, 70, 2), (12, 63, 6),
]
# Words ending in two zabar, after the letters of the second tanween and noon sakin page.
DO_ZABAR_WORDS = [(18, 19, 37), (24, 17, 5), (19, 92, 5), (11, 3, 8), (18, 30, 11), (2, 126, 6)]
# Words ending in two zair, with jazm inside some of them.
DO_ZAIR_WORDS = [
    (2, 102, 26), (2, 243, 20), (3, 195, 10), (4, 43, 24), (4, 92, 25), (4, 157, 27), (5, 32, 12),
    (6, 15, 7), (7, 135, 5), (9, 127, 7), (10, 2, 17), (10, 61, 12), (14, 26, 1), (14, 37, 8),
    (18, 86, 8), (19, 74, 4), (22, 2, 10), (29, 14, 8), (36, 79, 8), (43, 53, 5), (44, 4, 3), (50, 18, 3),
    (69, 7, 13), (90, 4, 4), (96, 2, 3), (103, 2, 3),
]
# The tanween exercise: two paish and two zabar in turn.
TANWEEN_WORDS = [
    (2, 38, 12), (2, 59, 3), (2, 48, 4), (2, 180, 8), (3, 172, 13), (2, 259, 27), (4, 12, 57), (2, 286, 3),
    (5, 11, 9), (4, 40, 13), (6, 38, 10), (7, 177, 1), (9, 7, 3), (10, 2, 2), (9, 91, 13), (12, 31, 26),
    (9, 109, 8), (18, 23, 6), (11, 46, 7), (18, 78, 11), (11, 77, 11), (18, 83, 8), (11, 81, 16),
    (27, 84, 9), (12, 43, 8), (23, 38, 3), (24, 37, 5), (27, 23, 9), (43, 59, 3), (50, 37, 7),
]

# --- heading sounds (Urdu stand-ins for the teacher's headings)
HEADINGS = {
    "ZABARZAIRKIPAHCHAAN": "زبر، زیر اور پیش کی پہچان۔ زبر حرف کے اوپر، زیر حرف کے نیچے اور پیش حرف کے اوپر ہوتا ہے۔",
    "zabar": "زبر والے حروف۔ زبر کی آواز اَ ہوتی ہے۔",
    "Musk": "مشق",
    "zair": "زیر والے حروف۔ زیر کی آواز اِ ہوتی ہے۔",
    "paish": "پیش والے حروف۔ پیش کی آواز اُ ہوتی ہے۔",
    # The madd-letter page opens with this heading: it names the madd letters and the jazm that follows.
    "jazm_ki_pahchan_head": "حروفِ مدّہ اور جزم کی پہچان۔ الف، واؤ اور یاء حروفِ مدّہ ہیں۔",
    "jazm_hading": "جزم والے حروف۔ جزم والا حرف اپنے سے پہلے حرف کے ساتھ ملا کر پڑھا جاتا ہے۔",
    "tanween_ki_pahchaan": "تنوین کی پہچان۔ دو زبر، دو زیر اور دو پیش کو تنوین کہتے ہیں۔",
    "do_zabar": "دو زبر",
    "tanween_wa_noon_sakin": "تنوین اور نون ساکن۔ تنوین نون ساکن کی آواز دیتی ہے۔",
    "dozair_": "دو زیر",
}


def headings(book):
    """Synthesises the headings not made by another module already (a name is one sound)."""
    for name, text in HEADINGS.items():
        if name not in book.sounds:
            book.speech(name, text, "ur")


# --- layout

TOP = 280           # under the title band and clear of the shell's bookmark ribbon
GAP = 28            # between rows: room for the indicator's dot under each item
LEGEND_H = 96       # the zabar page's legend of the blue letters, under its items


# The pointer runs in the gap under its item, nearer to it than to the row below.
POINTER = {"dot": 18, "inset": 12, "below": GAP // 2 - 2}


def vowel_page(book, frame, sid, cls, title, subtitle, items, track, ends, *, cols, w, h, size,
               form="without", heading=None, heading_first=False, container="btnCon1", color=None,
               indi=None, indi_ends=None, indi_starts=None, indi_stops=None, forms="stopAll",
               gap_x=None, gap_y=GAP, below=0):
    """A lesson page of these chapters: its items in a grid of w x h buttons, `cols` across, centred
    under the title band (`h` one height or the rows' heights), `color(text)` the colour of an item's
    text. Returns the page and the items' rectangles."""
    rects = grid(len(items), cols, w, h, top=TOP, gap_x=gap_y if gap_x is None else gap_x, gap_y=gap_y)

    def button(n, item, r):
        return item_button(book, f"{sid}_item{n}", item[0], r[2], r[3], size,
                           color=color(item[0]) if color else "ink")

    # Two pages wire their buttons in their own class and keep no lesson page switches.
    switches = None if cls in ("m15", "mc_two_pais_wale") else {
        "form": form, "heading": heading, "headingFirst": heading_first}
    pointer = dict(POINTER, starts=indi_starts, stops=indi_stops)
    page = lesson_page(book, frame, sid, cls, title, subtitle, items, track, ends, rects, button, forms=forms,
                       switches=switches, container=container, indi=indi, indi_ends=indi_ends, pointer=pointer,
                       margin=60 + below)
    return page, rects


# --- end frames

def rise(first, last, count):
    """`count` ends: `first`, then evenly up to `last`."""
    return [first] + [round(first + (last - first) * k / (count - 1)) for k in range(1, count)]


def stretch(ends, last, keep=1):
    """The ends with the first `keep` as they are and the rest stretched (or shrunk) so that the
    last lands on `last`: each later segment keeps its share of the span."""
    base = ends[keep - 1]
    scale = (last - base) / (ends[-1] - base)
    return ends[:keep] + [round(base + (e - base) * scale) for e in ends[keep:]]


def follow(ends, fixed, last):
    """The partner of a track with `ends`: its first ends are `fixed`, and each later segment keeps
    its share of the rest of the span up to `last`."""
    m = len(fixed)
    base, own = fixed[-1], ends[m - 1]
    scale = (last - base) / (ends[-1] - own)
    return list(fixed) + [round(base + (e - own) * scale) for e in ends[m:]]


# zabar: the indicator's ends are the book's; the voice's segment 2 spans 251 frames, its
# segment 30 ends at 8381 and it has a segment 31 of its own.
ZABAR_INDI_ENDS = catalogue.ends("zabar_sndIndi")
ZABAR_ENDS = follow(ZABAR_INDI_ENDS, [214, 465], 8381) + [8848]
SALAMA_ENDS = catalogue.ends("salama_snd")
SALAMA_FORMS = ["plain" if k == 21 else "stopAll" for k in range(1, 25)]
ZAIR1_ENDS = spread_ends(8194, 30)
ZAIR_RANDOM_ENDS = spread_ends(5744, 28) + [5786, 5941]
ZAIR_EXER_INDI_ENDS = catalogue.ends("zair_excer_sndIndi")
# The indicator's stop-only frame 5175 stands after segment 16's end; segment 17's label is put
# after it, so no start reaches the stop and item 17's pointer runs to its own end.
ZAIR_EXER_INDI_STOP = 5175
ZAIR_EXER_INDI_START17 = ZAIR_EXER_INDI_STOP + 1
ZAIR_EXER_ENDS = stretch(ZAIR_EXER_INDI_ENDS, 8444)
AUBULU_INDI_ENDS = [231, 535, 836, 1133, 1427, 1747, 2060, 2372, 2681, 2961, 3239, 3555, 3845, 4142, 4446,
                    4747, 5058, 5373, 5679, 5992, 6283, 6585, 6893, 7076]
AUBULU_ENDS = follow(AUBULU_INDI_ENDS, [231, 533], 7794)
MADDA_ENDS = [143, 1262]
TANWEEN_ENDS = rise(86, 3482, 17)
NUSKIN_ENDS = spread_ends(8919, 26)


def nuskin_indi_ends():
    """The marker runs later than the voice from end 2 on, by up to 118 frames mid-page and by 42
    at the last end."""
    n = len(NUSKIN_ENDS)
    out = [NUSKIN_ENDS[0]]
    for k in range(2, n + 1):
        if k <= 13:
            off = round(118 * (k - 1) / 12)
        else:
            off = round(118 - (118 - 42) * (k - 13) / (n - 13))
        out.append(NUSKIN_ENDS[k - 1] + off)
    return out


# --- the pages

def build(book):
    headings(book)
    blue = lambda text: "blue" if len(text) == 2 and text[0] in HEAVY else "ink"  # single letters only

    # frame 6: recognising zabar, zair and paish
    alif = [("اَ", "أَ"), ("اِ", "إِ"), ("اُ", "أُ")]
    triplets = [(f"{s}{FATHA} {s}{KASRA} {s}{DAMMA}", f"{a}{FATHA}، {a}{KASRA}، {a}{DAMMA}")
                for s, a, _ in LETTERS[1:20]]
    vowel_page(book, 6, "mcZabarzairkipahchaan", "mcZabarzairkipahchaan", "زبر، زیر، پیش کی پہچان",
               "Recognising zabar, zair and paish", alif + triplets, "zabar_zair_paish_snd",
               spread_ends(3964, 22), cols=3, w=216, h=97, size=50, gap_y=9,
               heading="ZABARZAIRKIPAHCHAAN")

    # frame 7: zabar, with the legend of the blue letters
    zabar_items = vowelled(FATHA) + vowelled(FATHA, [TA_MARBUTA]) + quran_words([(96, 2, 0)])
    page, spots = vowel_page(book, 7, "mcZabarwale", "mcZabarwale", "زبر", "Zabar", zabar_items, "zabar_snd",
                             ZABAR_ENDS, cols=5, w=120, h=120, size=68, form="with", heading="zabar",
                             indi="zabar_sndIndi", indi_ends=ZABAR_INDI_ENDS, color=blue,
                             below=LEGEND_H + 40)
    legend_y = max(y + h for _, y, _, h in spots) + 40
    gem = book.clip("gem", cls="gem")
    gem.place(book.panel("gem_bg", 560, LEGEND_H, fill="lightBlue", radius=30, stroke="blue", stroke_width=4))
    gem.place(book.shape("gem_dot", [ellipse(0, 0, 56, 56, fill="blue")]), x=480, y=20)
    gem.place(book.caption("gem_txt", "نیلے رنگ والے حروف پُر پڑھیں", font="urdu", size=32, color="ink",
                           width=440, height=96), x=24)
    page.place(gem, "gem", x=(STAGE_W - 560) // 2, y=legend_y)

    # frame 8: zabar, out of order
    vowel_page(book, 8, "m9zabarwaleRandom", "m9zabarwaleRandom", "بے ترتیب زبر", "Zabar, out of order",
               shuffled(vowelled(FATHA) + vowelled(FATHA, [TA_MARBUTA]), 8), "zabar_random_snd",
               spread_ends(8078, 30), cols=5, w=120, h=120, size=68, gap_y=20, heading="betarteeb_huruf")

    # frame 9: the zabar exercise
    vowel_page(book, 9, "mcSalamaa", "mcSalamaa", "مشق: زبر", "Zabar exercise", quran_words(ZABAR_WORDS),
               "salama_snd", SALAMA_ENDS, forms=SALAMA_FORMS, cols=3, w=210, h=120, size=60, form="with",
               heading="Musk", indi="salama_sndIndi", indi_ends=stretch(SALAMA_ENDS, 8558))

    # frame 10: zair
    zair_items = vowelled(KASRA) + vowelled(KASRA, [TA_MARBUTA])
    vowel_page(book, 10, "mcZairClip", "mcZairClip", "زیر", "Zair", zair_items, "snd_zair_wale1", ZAIR1_ENDS,
               cols=5, w=120, h=120, size=62, form="with", heading="zair", indi="snd_zair_wale1indi",
               indi_ends=stretch(ZAIR1_ENDS, 7270))

    # frame 11: zair, out of order
    vowel_page(book, 11, "mcRandmZairWale", "mcRandmZairWale", "بے ترتیب زیر", "Zair, out of order",
               shuffled(zair_items, 11), "snd_zair_wale_random_snd", ZAIR_RANDOM_ENDS, cols=5, w=120, h=120,
               size=62, gap_y=20, heading="betarteeb_huruf")

    # frame 12: the zair exercise
    vowel_page(book, 12, "zairExercise", "LessonPage", "مشق: زیر", "Zair exercise", quran_words(ZAIR_WORDS),
               "zair_excer_snd", ZAIR_EXER_ENDS, cols=3, w=210, h=120, size=60, form="with", heading="Musk",
               indi="zair_excer_sndIndi", indi_ends=ZAIR_EXER_INDI_ENDS,
               indi_starts={17: ZAIR_EXER_INDI_START17}, indi_stops=[ZAIR_EXER_INDI_STOP])

    # frame 13: paish; frame 14: paish, out of order (29 letters)
    paish_items = vowelled(DAMMA)
    vowel_page(book, 13, "mcPaishClips", "mcPaishClips", "پیش", "Paish", paish_items, "snd_paish_wale",
               spread_ends(4789, 29), cols=5, w=120, h=120, size=62, gap_y=20, heading="paish")
    vowel_page(book, 14, "mPaishRandom", "mPaishRandom", "بے ترتیب پیش", "Paish, out of order",
               shuffled(paish_items, 14), "snd_pais_random", spread_ends(4986, 29), cols=5, w=120, h=120,
               size=62, gap_y=20, heading="betarteeb_huruf")

    # frame 15: the paish exercise
    vowel_page(book, 15, "paishExercise", "LessonPage", "مشق: پیش", "Paish exercise", quran_words(PAISH_WORDS),
               "aubulu_snd", AUBULU_ENDS, cols=3, w=210, h=120, size=54, form="with", heading="Musk",
               indi="aubulu_sndindi", indi_ends=AUBULU_INDI_ENDS)

    # frame 16: the madd letters: the three letters, then the long vowels they make
    madda = [("ا  و  ی", "أَلِفْ، وَاوْ، يَاءْ"),
             ("بَا  بِیْ  بُوْ\nتَا  تِیْ  تُوْ\nثَا  ثِیْ  ثُوْ",
              "بَا، بِي، بُو، تَا، تِي، تُو، ثَا، ثِي، ثُو")]
    vowel_page(book, 16, "mcHurufeMadda", "mcHurufeMadda", "حروفِ مدّہ", "Madd letters", madda,
               "mcHeadSndHurufeMaddah", MADDA_ENDS, cols=1, w=640, h=[170, 420], size=60, gap_y=40,
               heading="jazm_ki_pahchan_head")

    # frame 17: jazm: a letter with jazm after alif with each vowel
    jazm = [(f"اَ{s}ۡ اِ{s}ۡ اُ{s}ۡ", f"أَ{a}ْ، إِ{a}ْ، أُ{a}ْ") for s, a, _ in LETTERS[1:22]]
    vowel_page(book, 17, "mcAbIbUb", "mcAbIbUb", "جزم", "Jazm", jazm, "sndAbIbUb", spread_ends(6207, 21),
               cols=3, w=230, h=104, size=40, gap_x=10, gap_y=18, heading="jazm_hading")

    # frame 18: the jazm exercise: the eight verses of Surah Ash-Sharh, one item each
    sharh = [(v, speakable(v)) for v in quran.verses(94)]
    alam_ends = weighted_ends(5465, [len(spoken) for _, spoken in sharh],
                              bounds=catalogue.first_end("sndAlamClipsIndi") + (None, None))
    vowel_page(book, 18, "jazmExercise", "LessonPage", "مشق: جزم", "Jazm exercise: Surah Ash-Sharh", sharh,
               "sndAlamClips", alam_ends, cols=1, w=660, h=120, size=50, form="with", heading="Musk",
               indi="sndAlamClipsIndi", indi_ends=stretch(alam_ends, 5250))

    # frame 19: recognising tanween
    tanween = [(" ".join(tanween_shown(s, m) for m in (FATHATAN, KASRATAN, DAMMATAN)),
                "، ".join(tanween_spoken(a, m) for m in (FATHATAN, KASRATAN, DAMMATAN)))
               for s, a, _ in LETTERS[1:18]]
    vowel_page(book, 19, "tanween_ki_pahchaan", "tanween_ki_pahchaan", "تنوین کی پہچان", "Recognising tanween",
               tanween, "sndTanweenKiPahchaan", TANWEEN_ENDS, cols=3, w=216, h=110, size=50, form="with",
               heading="tanween_ki_pahchaan", indi="sndTanweenKiPahchaanIndi", indi_ends=TANWEEN_ENDS)

    # frame 20: two zabar
    vowel_page(book, 20, "mcOnly_two_zabar", "mcOnly_two_zabar", "دو زبر", "Two zabar",
               tanween_letters(FATHATAN), "sndDoZabarDanWala", spread_ends(5440, 29), cols=5, w=120, h=120,
               size=60, gap_y=20, heading="do_zabar")

    # frames 21 and 22: two zabar beside noon sakin
    an_ends = spread_ends(3260, 11)
    vowel_page(book, 21, "mcAnAnClip", "mcAnAnClip", "تنوین اور نون ساکن", "Tanween and noon sakin",
               tanween_pairs(FATHATAN, [LETTERS[27]] + LETTERS[1:11]), "sndHamzaDoZabarAndAn", an_ends,
               cols=2, w=320, h=120, size=56, form="with", heading="tanween_wa_noon_sakin",
               indi="sndHamzaDoZabarAndAnIndi", indi_ends=stretch(an_ends, 2453))
    qan_ends = spread_ends(7861, 23)
    qan_items = tanween_pairs(FATHATAN, LETTERS[11:27] + LETTERS[28:]) + quran_words(DO_ZABAR_WORDS)
    vowel_page(book, 22, "tanweenNoonSakin2", "LessonPage", "تنوین اور نون ساکن", "Tanween and noon sakin 2",
               qan_items, "sndQaafDoZabarAndQan", qan_ends, cols=2, w=320, h=120, size=56, form="with",
               indi="sndQaafDoZabarAndQanIndi", indi_ends=stretch(qan_ends, 6977))

    # frames 23 to 25: two zair
    vowel_page(book, 23, "do_zair_clip", "do_zair_clip", "دو زیر", "Two zair",
               tanween_letters(KASRATAN) + tanween_letters(KASRATAN, [TA_MARBUTA]), "snd2zair",
               spread_ends(5928, 30), cols=5, w=120, h=120, size=56, gap_y=20, heading="dozair_",
               heading_first=True)
    vowel_page(book, 24, "doZairNoonSakin", "LessonPage", "دو زیر اور نون ساکن", "Two zair and noon sakin",
               tanween_pairs(KASRATAN, [LETTERS[27]] + LETTERS[1:10]), "sndHamzaDoZairInanddin",
               spread_ends(2277, 10), cols=2, w=320, h=120, size=56, gap_y=36)
    vowel_page(book, 25, "doZairWords", "LessonPage", "دو زیر والے الفاظ", "Two zair: words",
               quran_words(DO_ZAIR_WORDS), "sndNuskin_Fadlin", NUSKIN_ENDS, cols=3, w=210, h=120, size=56,
               form="with", indi="sndNuskin_FadlinIndi", indi_ends=nuskin_indi_ends())

    # frame 26: two paish (its own class: buttons in btnCon2, heading dopaish_ before the wiring)
    vowel_page(book, 26, "mc_two_pais_wale", "mc_two_pais_wale", "دو پیش", "Two paish",
               tanween_letters(DAMMATAN), "snd2pais", spread_ends(6288, 29), cols=5, w=120, h=120, size=60,
               gap_y=20, container="btnCon2")

    # frame 27: two paish beside noon sakin; the page starts item 3 on arrival
    vowel_page(book, 27, "m15", "m15", "دو پیش اور نون ساکن", "Two paish and noon sakin",
               tanween_pairs(DAMMATAN, [LETTERS[27]] + LETTERS[1:10]), "sndHamzaDoPaishAndUn",
               spread_ends(2597, 10), cols=2, w=320, h=120, size=56, gap_y=36)

    # frame 28: the tanween exercise
    vowel_page(book, 28, "mcQamarun", "mcQamarun", "مشق: تنوین", "Tanween exercise", quran_words(TANWEEN_WORDS),
               "sndQamarun", spread_ends(9062, 30), cols=3, w=210, h=120, size=54, form="with", heading="Musk",
               indi="sndQamarunIndi", indi_ends=spread_ends(9062, 30))
