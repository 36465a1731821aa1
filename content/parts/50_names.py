"""The names of Allah (pager frames 59 to 63) and of the Prophet (64 to 68), built with the page kit of
lib/text_pages.py. Quranic phrases come from lib/quran.py; the 99 names and the other texts that are
not verses are written out here.
"""
import catalogue
import quran
from text_pages import as_items, q_from, q_phrases, q_words, text_ends, text_page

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

ALLAH1_INDI_ENDS = catalogue.ends("snd_allah1Indi")
# The voice ends segments 1 to 4 with the pointer, segment 5 seven frames later, the others six.
ALLAH1_ENDS = catalogue.ends("snd_allah1")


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
    text_page(book, 59, "mcKilabin", "mcKilabin", "اسمائے حسنیٰ", "The most beautiful names of Allah",
              intro, "snd_allah0", text_ends(3664, intro), heading="allah99", size=40, cols=2)

    for frame, sid, names, track, last, which in allah_pages():
        items = as_items(names)
        ends = ALLAH1_ENDS if track == "snd_allah1" else text_ends(last, items)
        indi_ends = ALLAH1_INDI_ENDS if track == "snd_allah1" else ends
        text_page(book, frame, sid, "LessonPage", "اللہ تعالیٰ کے نام", f"Names of Allah {which}", items,
                  track, ends, indi=track + "Indi", indi_ends=indi_ends, size=40, cols=3)

    # The titles honour the Prophet with the sign written over his name (U+0610), as Urdu does: the
    # ligature U+FDFA stands half again as tall as the title band holds.
    intro = as_items([f() for f in PROPHET_INTRO])
    ends = text_ends(3466, intro)
    text_page(book, 64, "RASUL99_1", "RASUL99_1", "اسمائے رسولؐ", "The names of the Prophet",
              intro, "snd_muhammad1", ends, indi="snd_muhammad1Indi", heading="_1_ninnannabe99",
              size=40, cols=2)

    first = 1
    for frame, sid, names, track, last in prophet_pages():
        items = as_items(names)
        ends = text_ends(last, items)
        text_page(book, frame, sid, "LessonPage", "نبی کریمؐ کے نام",
                  f"Names of the Prophet {first}-{first + len(items) - 1}", items, track, ends,
                  indi=track + "Indi", size=40, cols=3)
        first += len(items)
