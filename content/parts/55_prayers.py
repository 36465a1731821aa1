"""The kalimas, Iman-e-Mujmal, the azan, the prayer, fasting, taraweeh, the funeral prayer and the duas
(pager frames 69 to 90), and the chart of every sign the book teaches (frame 91).

Quranic passages (Al-Fatiha, Al-Ikhlas, Ayat-ul-Kursi, the Rabbana duas) come from lib/quran.py; the
other texts are written out with full vowel signs, in phrases a child can repeat.
"""
import catalogue
import quran
from book import STAGE_W, TOOLBAR_TOP
from lessons import on_line, page_art
import text_pages as kit
from text_pages import Item, q_from, q_phrases, q_words

# --- the six kalimas over four pages

KALIMA_1_2 = [  # frame 69: kalima tayyib, kalima shahadat
    "لَا إِلَٰهَ", "إِلَّا اللَّهُ", "مُحَمَّدٌ", "رَسُولُ اللَّهِ",
    "لَا إِلَٰهَ إِلَّا اللَّهُ مُحَمَّدٌ رَسُولُ اللَّهِ",
    "أَشْهَدُ", "أَنْ لَا إِلَٰهَ", "إِلَّا اللَّهُ", "وَحْدَهُ", "لَا شَرِيكَ", "لَهُ",
    "وَأَشْهَدُ", "أَنَّ مُحَمَّدًا", "عَبْدُهُ", "وَرَسُولُهُ",
    "أَشْهَدُ أَنْ لَا إِلَٰهَ إِلَّا اللَّهُ وَحْدَهُ لَا شَرِيكَ لَهُ",
    "وَأَشْهَدُ أَنَّ مُحَمَّدًا عَبْدُهُ وَرَسُولُهُ",
]
KALIMA_3_4 = [  # frame 70: kalima tamjeed, kalima tawheed
    "سُبْحَانَ اللَّهِ", "وَالْحَمْدُ لِلَّهِ", "وَلَا إِلَٰهَ", "إِلَّا اللَّهُ", "وَاللَّهُ أَكْبَرُ",
    "وَلَا حَوْلَ", "وَلَا قُوَّةَ", "إِلَّا بِاللَّهِ", "الْعَلِيِّ الْعَظِيمِ",
    "لَا إِلَٰهَ إِلَّا اللَّهُ", "وَحْدَهُ", "لَا شَرِيكَ لَهُ", "لَهُ الْمُلْكُ", "وَلَهُ الْحَمْدُ",
    "يُحْيِي", "وَيُمِيتُ", "وَهُوَ حَيٌّ", "لَا يَمُوتُ", "أَبَدًا أَبَدًا", "ذُو الْجَلَالِ",
    "وَالْإِكْرَامِ", "بِيَدِهِ الْخَيْرُ", "وَهُوَ عَلَىٰ", "كُلِّ شَيْءٍ", "قَدِيرٌ",
]
KALIMA_5 = [  # frame 71: kalima astaghfar
    "أَسْتَغْفِرُ اللَّهَ رَبِّي", "مِنْ كُلِّ ذَنْبٍ", "أَذْنَبْتُهُ", "عَمْدًا أَوْ خَطَأً",
    "سِرًّا أَوْ عَلَانِيَةً", "وَأَتُوبُ إِلَيْهِ", "مِنَ الذَّنْبِ", "الَّذِي أَعْلَمُ", "وَمِنَ الذَّنْبِ",
    "الَّذِي لَا أَعْلَمُ", "إِنَّكَ أَنْتَ", "عَلَّامُ الْغُيُوبِ", "وَسَتَّارُ الْعُيُوبِ",
    "وَغَفَّارُ الذُّنُوبِ", "وَلَا حَوْلَ", "وَلَا قُوَّةَ", "إِلَّا بِاللَّهِ", "الْعَلِيِّ الْعَظِيمِ",
]
KALIMA_6 = [  # frame 72: kalima radd-e-kufr
    "اللَّهُمَّ", "إِنِّي أَعُوذُ بِكَ", "مِنْ أَنْ أُشْرِكَ بِكَ شَيْئًا", "وَأَنَا أَعْلَمُ بِهِ",
    "وَأَسْتَغْفِرُكَ", "لِمَا لَا أَعْلَمُ بِهِ", "تُبْتُ عَنْهُ", "وَتَبَرَّأْتُ", "مِنَ الْكُفْرِ",
    "وَالشِّرْكِ", "وَالْكِذْبِ", "وَالْغِيبَةِ", "وَالْبِدْعَةِ", "وَالنَّمِيمَةِ", "وَالْفَوَاحِشِ",
    "وَالْبُهْتَانِ", "وَالْمَعَاصِي كُلِّهَا", "وَأَسْلَمْتُ", "وَأَقُولُ", "لَا إِلَٰهَ إِلَّا اللَّهُ",
    "مُحَمَّدٌ رَسُولُ اللَّهِ",
]

IMAN_MUJMAL = [
    "آمَنْتُ", "بِاللَّهِ", "كَمَا هُوَ", "بِأَسْمَائِهِ", "وَصِفَاتِهِ", "وَقَبِلْتُ", "جَمِيعَ أَحْكَامِهِ",
    "إِقْرَارٌ بِاللِّسَانِ", "وَتَصْدِيقٌ بِالْقَلْبِ",
    "آمَنْتُ بِاللَّهِ كَمَا هُوَ بِأَسْمَائِهِ وَصِفَاتِهِ وَقَبِلْتُ جَمِيعَ أَحْكَامِهِ",
    "إِقْرَارٌ بِاللِّسَانِ وَتَصْدِيقٌ بِالْقَلْبِ",
]
IMAN_ENDS = catalogue.ends("sndImaniMujammal")
IMAN_INDI_ENDS = catalogue.ends("sndImaniMujammalIndi")

_AKBAR2 = "اللَّهُ أَكْبَرُ اللَّهُ أَكْبَرُ"
_SHAHADA1 = "أَشْهَدُ أَنْ لَا إِلَٰهَ إِلَّا اللَّهُ"
_SHAHADA2 = "أَشْهَدُ أَنَّ مُحَمَّدًا رَسُولُ اللَّهِ"
_SALAH = "حَيَّ عَلَى الصَّلَاةِ"
_FALAH = "حَيَّ عَلَى الْفَلَاحِ"
AZAN = [
    _AKBAR2, _AKBAR2, _SHAHADA1, _SHAHADA1, _SHAHADA2, _SHAHADA2,
    Item(_SALAH, _SALAH + "، " + _SALAH, "دو بار"), Item(_FALAH, _FALAH + "، " + _FALAH, "دو بار"),
    _AKBAR2, "لَا إِلَٰهَ إِلَّا اللَّهُ",
]
DUA_AFTER_AZAN = [
    "اللَّهُمَّ رَبَّ هَٰذِهِ الدَّعْوَةِ التَّامَّةِ", "وَالصَّلَاةِ الْقَائِمَةِ", "آتِ مُحَمَّدًا الْوَسِيلَةَ",
    "وَالْفَضِيلَةَ", "وَالدَّرَجَةَ الرَّفِيعَةَ", "وَابْعَثْهُ مَقَامًا مَحْمُودًا", "الَّذِي وَعَدْتَهُ",
    "وَارْزُقْنَا شَفَاعَتَهُ يَوْمَ الْقِيَامَةِ", "إِنَّكَ لَا تُخْلِفُ الْمِيعَادَ",
]

AKBAR = "اللَّهُ أَكْبَرُ"


def prayer_start():  # frame 76: takbir, thana, ta'awwudh, then Al-Fatiha from the package
    fatiha = quran.verses(1, 1, 7)
    return [
        Item(AKBAR, note="تکبیرِ تحریمہ"), "سُبْحَانَكَ اللَّهُمَّ", "وَبِحَمْدِكَ", "وَتَبَارَكَ اسْمُكَ",
        "وَتَعَالَىٰ جَدُّكَ", "وَلَا إِلَٰهَ غَيْرُكَ", "أَعُوذُ بِاللَّهِ مِنَ الشَّيْطَانِ الرَّجِيمِ",
        fatiha[0], fatiha[1], fatiha[2], fatiha[3], q_words(1, 5, 0, 2), q_words(1, 5, 2), fatiha[5],
        q_words(1, 7, 0, 4), q_words(1, 7, 4), Item("آمِينَ", note="آہستہ"),
    ]


def prayer_ikhlas():  # frame 77: the basmala and Al-Ikhlas, then the bow
    ikhlas = quran.verses(112)
    return [quran.verse(1, 1), ikhlas[0], ikhlas[1], q_words(112, 3, 0, 2), q_words(112, 3, 2),
            q_words(112, 4, 0, 3), q_words(112, 4, 3)] + [
        Item(AKBAR, note="رکوع میں جاتے ہوئے"), Item("سُبْحَانَ رَبِّيَ الْعَظِيمِ", note="رکوع میں تین بار"),
        quran.join([quran.verse(1, 1)] + ikhlas, "  "),
    ]


TASMIA = [
    Item("سَمِعَ اللَّهُ لِمَنْ حَمِدَهُ", note="رکوع سے اٹھتے ہوئے"), Item("رَبَّنَا لَكَ الْحَمْدُ", note="کھڑے ہو کر"),
    Item(AKBAR, note="سجدے میں جاتے ہوئے"), Item("سُبْحَانَ رَبِّيَ الْأَعْلَىٰ", note="سجدے میں تین بار"),
    Item(AKBAR, note="سجدے سے اٹھتے ہوئے"),
]
TASHAHHUD = [
    "التَّحِيَّاتُ لِلَّهِ", "وَالصَّلَوَاتُ", "وَالطَّيِّبَاتُ", "السَّلَامُ عَلَيْكَ", "أَيُّهَا النَّبِيُّ",
    "وَرَحْمَةُ اللَّهِ", "وَبَرَكَاتُهُ", "السَّلَامُ عَلَيْنَا", "وَعَلَىٰ عِبَادِ اللَّهِ الصَّالِحِينَ",
    "أَشْهَدُ أَنْ لَا إِلَٰهَ", "إِلَّا اللَّهُ", "وَأَشْهَدُ أَنَّ مُحَمَّدًا", "عَبْدُهُ", "وَرَسُولُهُ",
]
_SALAM = "السَّلَامُ عَلَيْكُمْ وَرَحْمَةُ اللَّهِ"
DUROOD_IBRAHIMI = [
    "اللَّهُمَّ صَلِّ عَلَىٰ مُحَمَّدٍ", "وَعَلَىٰ آلِ مُحَمَّدٍ", "كَمَا صَلَّيْتَ عَلَىٰ إِبْرَاهِيمَ",
    "وَعَلَىٰ آلِ إِبْرَاهِيمَ", "إِنَّكَ حَمِيدٌ مَجِيدٌ",
    "اللَّهُمَّ بَارِكْ عَلَىٰ مُحَمَّدٍ", "وَعَلَىٰ آلِ مُحَمَّدٍ", "كَمَا بَارَكْتَ عَلَىٰ إِبْرَاهِيمَ",
    "وَعَلَىٰ آلِ إِبْرَاهِيمَ", "إِنَّكَ حَمِيدٌ مَجِيدٌ",
]
DUA_SALAM = DUROOD_IBRAHIMI + [  # the durood, the dua before the salam, the salam
    "اللَّهُمَّ إِنِّي ظَلَمْتُ نَفْسِي ظُلْمًا كَثِيرًا", "وَلَا يَغْفِرُ الذُّنُوبَ إِلَّا أَنْتَ",
    "فَاغْفِرْ لِي مَغْفِرَةً مِنْ عِنْدِكَ", "وَارْحَمْنِي إِنَّكَ أَنْتَ الْغَفُورُ الرَّحِيمُ",
    Item(_SALAM, note="دائیں طرف"), Item(_SALAM, note="بائیں طرف"),
]
QUNOOT = [
    "اللَّهُمَّ إِنَّا نَسْتَعِينُكَ وَنَسْتَغْفِرُكَ", "وَنُؤْمِنُ بِكَ وَنَتَوَكَّلُ عَلَيْكَ",
    "وَنُثْنِي عَلَيْكَ الْخَيْرَ وَنَشْكُرُكَ", "وَلَا نَكْفُرُكَ وَنَخْلَعُ وَنَتْرُكُ مَنْ يَفْجُرُكَ",
    "اللَّهُمَّ إِيَّاكَ نَعْبُدُ", "وَلَكَ نُصَلِّي وَنَسْجُدُ", "وَإِلَيْكَ نَسْعَىٰ وَنَحْفِدُ",
    "وَنَرْجُو رَحْمَتَكَ وَنَخْشَىٰ عَذَابَكَ", "إِنَّ عَذَابَكَ بِالْكُفَّارِ مُلْحِقٌ",
]


def qunoot_kursi():
    return QUNOOT + q_phrases(2, 255)   # Ayat-ul-Kursi in its nine phrases


DUA_AFTER_PRAYER = [
    Item("أَسْتَغْفِرُ اللَّهَ", note="تین بار"), "اللَّهُمَّ أَنْتَ السَّلَامُ", "وَمِنْكَ السَّلَامُ",
    "تَبَارَكْتَ يَا ذَا الْجَلَالِ وَالْإِكْرَامِ",
    Item("سُبْحَانَ اللَّهِ", note="۳۳ بار"), Item("الْحَمْدُ لِلَّهِ", note="۳۳ بار"),
    Item("اللَّهُ أَكْبَرُ", note="۳۴ بار"),
    "لَا إِلَٰهَ إِلَّا اللَّهُ وَحْدَهُ لَا شَرِيكَ لَهُ", "لَهُ الْمُلْكُ وَلَهُ الْحَمْدُ",
    "وَهُوَ عَلَىٰ كُلِّ شَيْءٍ قَدِيرٌ", "اللَّهُمَّ أَعِنِّي عَلَىٰ ذِكْرِكَ", "وَشُكْرِكَ وَحُسْنِ عِبَادَتِكَ",
]
ROZA = [
    Item("وَبِصَوْمِ غَدٍ", note="سحری: روزے کی نیت"), "نَوَيْتُ مِنْ شَهْرِ رَمَضَانَ",
    Item("اللَّهُمَّ لَكَ صُمْتُ", note="افطار کی دعا"), "وَبِكَ آمَنْتُ", "وَعَلَيْكَ تَوَكَّلْتُ",
    "وَعَلَىٰ رِزْقِكَ أَفْطَرْتُ",
    "ذَهَبَ الظَّمَأُ وَابْتَلَّتِ الْعُرُوقُ وَثَبَتَ الْأَجْرُ إِنْ شَاءَ اللَّهُ",
]
ROZA_ENDS = catalogue.ends("sndRoza")

_TARAWEEH = [
    "سُبْحَانَ ذِي الْمُلْكِ", "وَالْمَلَكُوتِ", "سُبْحَانَ ذِي الْعِزَّةِ", "وَالْعَظَمَةِ وَالْهَيْبَةِ",
    "وَالْقُدْرَةِ وَالْكِبْرِيَاءِ", "وَالْجَبَرُوتِ", "سُبْحَانَ الْمَلِكِ الْحَيِّ", "الَّذِي لَا يَنَامُ وَلَا يَمُوتُ",
    "سُبُّوحٌ قُدُّوسٌ", "رَبُّنَا وَرَبُّ الْمَلَائِكَةِ وَالرُّوحِ", "اللَّهُمَّ أَجِرْنَا مِنَ النَّارِ",
    "يَا مُجِيرُ يَا مُجِيرُ يَا مُجِيرُ",
]
TARAWEEH = _TARAWEEH + [" ".join(_TARAWEEH)]   # the whole tasbih last, in the long segment 13
TARAWEEH_ENDS = catalogue.ends("sndtaraweeh")

FUNERAL_START = [  # frame 85: the first takbir and the thana of the funeral prayer, the second takbir
    Item(AKBAR, note="پہلی تکبیر"), "سُبْحَانَكَ اللَّهُمَّ", "وَبِحَمْدِكَ", "وَتَبَارَكَ اسْمُكَ",
    "وَتَعَالَىٰ جَدُّكَ", "وَجَلَّ ثَنَاؤُكَ", "وَلَا إِلَٰهَ غَيْرُكَ", Item(AKBAR, note="دوسری تکبیر، پھر درود ابراہیمی"),
    Item(" ".join(DUROOD_IBRAHIMI), note="درود ابراہیمی"),
]
FUNERAL_ADULT = [  # frame 86: after the third takbir, for a grown-up
    Item("اللَّهُمَّ اغْفِرْ لِحَيِّنَا وَمَيِّتِنَا", note="اگر میت بالغ ہو"), "وَشَاهِدِنَا وَغَائِبِنَا",
    "وَصَغِيرِنَا وَكَبِيرِنَا", "وَذَكَرِنَا وَأُنْثَانَا", "اللَّهُمَّ مَنْ أَحْيَيْتَهُ مِنَّا",
    "فَأَحْيِهِ عَلَى الْإِسْلَامِ", "وَمَنْ تَوَفَّيْتَهُ مِنَّا", "فَتَوَفَّهُ عَلَى الْإِيمَانِ",
    Item(AKBAR, note="چوتھی تکبیر"), Item(_SALAM, note="دونوں طرف سلام"),
]
_BOY = ["اللَّهُمَّ اجْعَلْهُ لَنَا فَرَطًا", "وَاجْعَلْهُ لَنَا أَجْرًا", "وَذُخْرًا", "وَاجْعَلْهُ لَنَا شَافِعًا",
        "وَمُشَفَّعًا"]
FUNERAL_BOY = [Item(_BOY[0], note="اگر میت نابالغ لڑکا ہو")] + _BOY[1:] + [
    " ".join(_BOY), Item(AKBAR, note="چوتھی تکبیر"), Item(_SALAM, note="دائیں طرف"), Item(_SALAM, note="بائیں طرف")]
_GIRL = ["اللَّهُمَّ", "اجْعَلْهَا لَنَا فَرَطًا", "وَاجْعَلْهَا لَنَا أَجْرًا", "وَذُخْرًا",
         "وَاجْعَلْهَا لَنَا شَافِعَةً", "وَمُشَفَّعَةً"]
FUNERAL_GIRL = [Item(_GIRL[0], note="اگر میت نابالغ لڑکی ہو")] + _GIRL[1:] + [
    " ".join(_GIRL), Item(AKBAR, note="چوتھی تکبیر"), Item(_SALAM, note="دائیں طرف"), Item(_SALAM, note="بائیں طرف")]

KHATAM_QURAN = [
    "اللَّهُمَّ آنِسْ وَحْشَتِي فِي قَبْرِي", "اللَّهُمَّ ارْحَمْنِي بِالْقُرْآنِ الْعَظِيمِ",
    "وَاجْعَلْهُ لِي إِمَامًا وَنُورًا وَهُدًى وَرَحْمَةً",
    "اللَّهُمَّ ذَكِّرْنِي مِنْهُ مَا نَسِيتُ وَعَلِّمْنِي مِنْهُ مَا جَهِلْتُ",
    "وَارْزُقْنِي تِلَاوَتَهُ آنَاءَ اللَّيْلِ وَآنَاءَ النَّهَارِ", "وَاجْعَلْهُ لِي حُجَّةً يَا رَبَّ الْعَالَمِينَ",
]


def rabbana():
    """Fifteen duas of the Quran that begin with Rabbana (or Rabbi), from the package."""
    p286 = q_from(2, 286, "ربنا")
    parts = [q_from(2, 286, "ربنا", upto_mark=True, skip=k) for k in range(3)]
    assert p286.startswith(parts[0])
    last = q_from(2, 286, "ربنا", skip=2)
    return [
        q_from(2, 127, "ربنا"), q_from(2, 201, "ربنا"), q_from(2, 250, "ربنا"),
        parts[0], parts[1], last, quran.verse(3, 8), q_from(3, 16, "ربنا"), q_from(3, 147, "ربنا"),
        quran.verse(3, 193), q_from(7, 23, "ربنا"), quran.verse(14, 40), quran.verse(14, 41),
        q_from(25, 74, "ربنا"), q_from(59, 10, "ربنا"),
    ]


HEADINGS = {
    "_1_sas_kalima": "چھ کلمے",
    "_2_imane_mujmal": "ایمانِ مجمل",
    "_1_tarika_azan": "اذان کا طریقہ",
    "_1_dua_azan": "اذان کے بعد کی دعا",
    "_1_namaz_me_niyat_band_kar": "نماز میں نیت باندھ کر اللہ اکبر کہیں، ہاتھ باندھیں اور یہ پڑھیں",
    "_1_roza_rakhne": "روزہ رکھنے کی نیت اور افطار کی دعا",
    "_3_tarabi": "تراویح کی تسبیح",
    "_5_niyat_zanaza": "نمازِ جنازہ کی نیت اور طریقہ",
    "_1_dua_quran": "ختمِ قرآن کی دعا",
}


def _ramp(n, top, first=1):
    """Gaps rising from small to `top` over n ends."""
    return [max(first, round(top * k / n)) for k in range(1, n + 1)]


def build(book):
    for name, text in HEADINGS.items():
        book.speech(name, text, "ur")
    W, A, L = kit.text_ends, kit.as_items, kit.text_page

    def page(frame, sid, cls, title, sub, items, track, last, indi=None, indi_ends=None, ends=None, **kw):
        items = A(items)
        ends = ends or W(last, items)
        ie = indi_ends(ends) if callable(indi_ends) else (indi_ends or ends)
        L(book, frame, sid, cls, title, sub, items, track, ends, indi=indi, indi_ends=ie if indi else None, **kw)

    # kalimas
    page(69, "namaz12_mc", "namaz12_mc", "پہلا اور دوسرا کلمہ", "Kalima Tayyib, Kalima Shahadat", KALIMA_1_2,
         "sndKalima1", 5553, indi="sndKalima1Indi", heading="_1_sas_kalima", cols=3,
         indi_ends=lambda e: kit.shifted(e, 5, [-g for g in _ramp(13, 474)]))
    page(70, "mcKalima34", "LessonPage", "تیسرا اور چوتھا کلمہ", "Kalima Tamjeed, Kalima Tawheed", KALIMA_3_4,
         "sndKalima2", 8684, indi="sndKalimaIndi", cols=3,
         indi_ends=lambda e: kit.shifted(e, 4, [-g for g in _ramp(21, 514)] + [-500]))
    page(71, "mcKalima5", "LessonPage", "پانچواں کلمہ", "Kalima Astaghfar", KALIMA_5, "sndKalima3", 6503,
         indi="sndKalima3Indi", cols=2, indi_ends=lambda e: kit.shifted(e, 3, [35] * 15 + [5]))
    page(72, "mcKalima6", "LessonPage", "چھٹا کلمہ", "Kalima Radd-e-Kufr", KALIMA_6, "sndKalima4", 7922,
         indi="sndKalima4Indi", cols=2, indi_ends=lambda e: kit.shifted(e, 3, _ramp(19, 30)))
    page(73, "namaz16_mc", "namaz16_mc", "ایمانِ مجمل", "Iman-e-Mujmal", IMAN_MUJMAL, "sndImaniMujammal", 5281,
         ends=IMAN_ENDS, indi="sndImaniMujammalIndi", indi_ends=IMAN_INDI_ENDS, heading="_2_imane_mujmal",
         cols=3)

    # azan
    page(74, "azan_mc", "azan_mc", "اذان", "The azan", AZAN, "snd_namaz", 4584, indi="snd_namazIndi",
         heading="_1_tarika_azan", cols=1, size=44)
    page(75, "azan_mc2", "azan_mc2", "اذان کے بعد کی دعا", "Dua after the azan", DUA_AFTER_AZAN,
         "snd_duaBaadazan", 3910, heading="_1_dua_azan", cols=1, size=44)

    # the prayer
    page(76, "namaz1_mc", "namaz1_mc", "نماز: نیت اور آغاز", "Prayer: takbir, thana, Al-Fatiha",
         prayer_start(), "snd_namazSuru", 7398, indi="snd_namazSuruIndi",
         heading="_1_namaz_me_niyat_band_kar", cols=2)
    page(77, "namaz4_mc", "namaz4_mc", "سورۂ اخلاص اور رکوع", "Prayer: Al-Ikhlas and the bow", prayer_ikhlas(),
         "snd_iKHLASS", 3635, indi="snd_iKHLASSIndi", cols=2,
         indi_ends=lambda e: e[:3] + [x - 3 for x in e[3:6]] + e[6:])
    page(78, "namaz5_mc", "namaz5_mc", "قومہ اور سجدہ", "Prayer: rising and prostrating", TASMIA,
         "snd_tasmia", 1834, cols=1, size=44)
    page(79, "namaz6_mc", "namaz6_mc", "تشہد", "Prayer: tashahhud", TASHAHHUD, "snd_tashuddad", 6659,
         indi="snd_tashuddadIndi", cols=2, size=42)
    page(80, "mcNamazDuaSalam", "LessonPage", "درود، دعا اور سلام", "Prayer: durood, dua and salam", DUA_SALAM,
         "sndDuaSalam", 6046, indi="sndDuaSalamIndi", cols=2)
    page(81, "mcQunootKursi", "LessonPage", "دعائے قنوت، آیت الکرسی", "Dua-e-Qunoot, Ayat-ul-Kursi",
         qunoot_kursi(), "sndDuaEQunootAyatulKursi", 8491, indi="sndDuaEQunootAyatulKursiIndi", cols=1,
         indi_ends=lambda e: kit.shifted(e, 1, _ramp(17, 72) + [52]))
    page(82, "mcDuaBaadNamaz", "LessonPage", "نماز کے بعد کی دعائیں", "Duas after the prayer",
         DUA_AFTER_PRAYER, "sndDuaBaadNamaz", 6371,
         ends=W(4373, A(DUA_AFTER_PRAYER[:11])) + [6371], indi="sndDuaBaadNamazIndi",
         indi_ends=lambda e: e[:10] + [4371, 6369], cols=2)

    # fasting, taraweeh
    page(83, "roza_mc", "roza_mc", "روزہ", "Fasting: intention and iftar", ROZA, "sndRoza", 2492, ends=ROZA_ENDS,
         heading="_1_roza_rakhne", cols=1)
    page(84, "taraweeh_mc", "taraweeh_mc", "تراویح", "The taraweeh tasbih", TARAWEEH, "sndtaraweeh", 5244,
         ends=TARAWEEH_ENDS, indi="sndTaraweehIndi", heading="_3_tarabi", cols=2)

    # the funeral prayer
    page(85, "zanazah1_mc", "zanazah1_mc", "نمازِ جنازہ", "Funeral prayer: first takbirs", FUNERAL_START,
         "sndNawaitu", 2910, heading="_5_niyat_zanaza", cols=2)
    page(86, "zanazah2_mc", "zanazah2_mc", "نمازِ جنازہ: بالغ کے لیے", "Funeral prayer: for a grown-up",
         FUNERAL_ADULT, "agar_snd", 2857, ends=catalogue.ends("agar_snd"), cols=1)
    page(87, "mcZanazahBoy", "LessonPage", "نمازِ جنازہ: لڑکے کے لیے", "Funeral prayer: for a boy",
         FUNERAL_BOY, "sndLee", 2961, cols=2)
    page(88, "mcZanazahGirl", "LessonPage", "نمازِ جنازہ: لڑکی کے لیے", "Funeral prayer: for a girl",
         FUNERAL_GIRL, "sndAllaha", 3437, indi="sndAllahaIndi", cols=2)

    # duas
    page(89, "zanazah22_mc", "zanazah22_mc", "ختمِ قرآن کی دعا", "Dua on completing the Quran", KHATAM_QURAN,
         "sndKhatamQuran", 2736, heading="_1_dua_quran", cols=1)
    page(90, "mcRabbana", "LessonPage", "قرآنی دعائیں", "Duas of the Quran", rabbana(), "sndRabbana", 4319,
         indi="sndRabbanaIndi", cols=1, size=38)

    build_signs_chart(book)


# --- frame 91: every sign of the book at a glance

SIGNS = [
    ("بَ", "زبر", "zabar"), ("بِ", "زیر", "zair"), ("بُ", "پیش", "paish"),
    (("بً", "بٍ", "بٌ"), "تنوین", "tanween"), ("بْ", "جزم", "jazm"), ("بَّ", "تشدید", "tashdeed"),
    ("بٰ", "کھڑا زبر", "standing zabar"), ("بٖ", "کھڑی زیر", "standing zair"), ("بٗ", "الٹا پیش", "inverted paish"),
    ("بَآ", "مدّ", "madd"), ("\u06dd", "آیت کا نشان", "end of a verse"),
    ("\u0640\u06d8  \u0640\u06d7  \u0640\u06da  \u0640\u06d6", "وقف کی علامتیں", "signs of pausing"),
]


def build_signs_chart(book):
    page = page_art(book, "mcSignsChart", "علامات ایک نظر میں", "The signs at a glance")
    cols, cw, ch, top = 3, 224, 196, 262
    left = (STAGE_W - cols * cw - (cols - 1) * 12) / 2
    for i, (glyph, ur, en) in enumerate(SIGNS):
        r, c = divmod(i, cols)
        x = round(left + (cols - 1 - c) * (cw + 12))
        y = top + r * (ch + 14)
        sid = f"mcSignsChart_{i + 1}"
        cell = book.clip(sid)
        cell.place(book.panel(f"{sid}_bg", cw, ch, fill="white", radius=24, stroke="gold", stroke_width=4))
        if isinstance(glyph, tuple):   # one text each: marks of later letters would stray in one line
            for k, g in enumerate(glyph):
                t, dy = on_line(book, f"{sid}_glyph{k + 1}", g, 60, cw // 3, 120, color="darkGreen")
                cell.place(t, x=cw - (k + 1) * (cw // 3), y=dy - 6)
        else:
            t, dy = on_line(book, f"{sid}_glyph", glyph, 56, cw, 120, color="darkGreen")
            cell.place(t, y=dy - 6)
        cell.place(book.caption(f"{sid}_ur", ur, font="urdu", size=26, color="ink", width=cw, height=60), y=98)
        cell.place(book.caption(f"{sid}_en", en, font="latin", size=18, color="grey", width=cw, height=28),
                   y=160)
        page.place(cell, f"sign{i + 1}", x=x, y=y)
    page.place(book.text("mcSignsChart_credit", quran.ATTRIBUTION, font="latin", size=16, color="grey",
                         align="center", width=STAGE_W - 60, height=56), x=30, y=TOOLBAR_TOP - 60)
    book.pager_page(91, page)
