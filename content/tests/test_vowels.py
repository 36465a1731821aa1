"""The vowel and tanween lessons (pager frames 6 to 28) as the built book holds them: each frame's page,
its item buttons, its recitation and indicator tracks and the end frames the book fixes."""
import os
import sys
import unittest

from fast_book import fast_book

sys.dont_write_bytecode = True
CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(CONTENT, "lib"))

import quran  # noqa: E402

# frame: (page symbol, page class, recitation track, segments, items, indicator track or None)
PAGES = {
    6: ("mcZabarzairkipahchaan", "mcZabarzairkipahchaan", "zabar_zair_paish_snd", 22, 22, None),
    7: ("mcZabarwale", "mcZabarwale", "zabar_snd", 31, 31, "zabar_sndIndi"),
    8: ("m9zabarwaleRandom", "m9zabarwaleRandom", "zabar_random_snd", 30, 30, None),
    9: ("mcSalamaa", "mcSalamaa", "salama_snd", 24, 24, "salama_sndIndi"),
    10: ("mcZairClip", "mcZairClip", "snd_zair_wale1", 30, 30, "snd_zair_wale1indi"),
    11: ("mcRandmZairWale", "mcRandmZairWale", "snd_zair_wale_random_snd", 30, 30, None),
    12: ("zairExercise", "LessonPage", "zair_excer_snd", 23, 23, "zair_excer_sndIndi"),
    13: ("mcPaishClips", "mcPaishClips", "snd_paish_wale", 29, 29, None),
    14: ("mPaishRandom", "mPaishRandom", "snd_pais_random", 29, 29, None),
    15: ("paishExercise", "LessonPage", "aubulu_snd", 24, 24, "aubulu_sndindi"),
    16: ("mcHurufeMadda", "mcHurufeMadda", "mcHeadSndHurufeMaddah", 2, 2, None),
    17: ("mcAbIbUb", "mcAbIbUb", "sndAbIbUb", 21, 21, None),
    18: ("jazmExercise", "LessonPage", "sndAlamClips", 8, 8, "sndAlamClipsIndi"),
    19: ("tanween_ki_pahchaan", "tanween_ki_pahchaan", "sndTanweenKiPahchaan", 17, 17, "sndTanweenKiPahchaanIndi"),
    20: ("mcOnly_two_zabar", "mcOnly_two_zabar", "sndDoZabarDanWala", 29, 29, None),
    21: ("mcAnAnClip", "mcAnAnClip", "sndHamzaDoZabarAndAn", 11, 11, "sndHamzaDoZabarAndAnIndi"),
    22: ("tanweenNoonSakin2", "LessonPage", "sndQaafDoZabarAndQan", 23, 23, "sndQaafDoZabarAndQanIndi"),
    23: ("do_zair_clip", "do_zair_clip", "snd2zair", 30, 30, None),
    24: ("doZairNoonSakin", "LessonPage", "sndHamzaDoZairInanddin", 10, 10, None),
    25: ("doZairWords", "LessonPage", "sndNuskin_Fadlin", 26, 26, "sndNuskin_FadlinIndi"),
    26: ("mc_two_pais_wale", "mc_two_pais_wale", "snd2pais", 29, 29, None),
    27: ("m15", "m15", "sndHamzaDoPaishAndUn", 10, 10, None),
    28: ("mcQamarun", "mcQamarun", "sndQamarun", 30, 30, "sndQamarunIndi"),
}
INDICATOR_SEGMENTS = {"zabar_sndIndi": 30}

LAST_ENDS = {
    "zabar_zair_paish_snd": 3964, "zabar_snd": 8848, "zabar_random_snd": 8078, "salama_snd": 9583,
    "snd_zair_wale1": 8194, "snd_zair_wale_random_snd": 5941, "zair_excer_snd": 8444, "snd_paish_wale": 4789,
    "snd_pais_random": 4986, "aubulu_snd": 7794, "mcHeadSndHurufeMaddah": 1262, "sndAbIbUb": 6207,
    "sndAlamClips": 5465, "sndTanweenKiPahchaan": 3482, "sndDoZabarDanWala": 5440, "sndHamzaDoZabarAndAn": 3260,
    "sndQaafDoZabarAndQan": 7861, "snd2zair": 5928, "sndHamzaDoZairInanddin": 2277, "sndNuskin_Fadlin": 8919,
    "snd2pais": 6288, "sndHamzaDoPaishAndUn": 2597, "sndQamarun": 9062,
    "zabar_sndIndi": 7459, "salama_sndIndi": 8558, "snd_zair_wale1indi": 7270, "zair_excer_sndIndi": 7413,
    "aubulu_sndindi": 7076, "sndAlamClipsIndi": 5250, "sndTanweenKiPahchaanIndi": 3482,
    "sndHamzaDoZabarAndAnIndi": 2453, "sndQaafDoZabarAndQanIndi": 6977, "sndNuskin_FadlinIndi": 8961,
    "sndQamarunIndi": 9062,
}

# frame: (heading sound or None, starts it before the wiring)
HEADINGS = {
    6: ("ZABARZAIRKIPAHCHAAN", False), 7: ("zabar", False), 8: ("betarteeb_huruf", False), 9: ("Musk", False),
    10: ("zair", False), 11: ("betarteeb_huruf", False), 12: ("Musk", False), 13: ("paish", False),
    14: ("betarteeb_huruf", False), 15: ("Musk", False), 16: ("jazm_ki_pahchan_head", False),
    17: ("jazm_hading", False), 18: ("Musk", False), 19: ("tanween_ki_pahchaan", False), 20: ("do_zabar", False),
    21: ("tanween_wa_noon_sakin", False), 22: (None, False), 23: ("dozair_", True), 24: (None, False),
    25: (None, False), 28: ("Musk", False),
}

QURAN_WORD_PAGES = ["mcSalamaa", "zairExercise", "paishExercise", "doZairWords", "mcQamarun"]


class VowelPagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pack = fast_book()
        cls.sym = cls.pack["symbols"]

    def on_frame(self, frame, name):
        for c in self.sym["BookPager"]["children"]:
            if c.get("name") == name and c.get("from", 1) <= frame <= c.get("to", 10 ** 6):
                return c["symbol"]
        return None

    def child(self, sid, name):
        return next((c["symbol"] for c in self.sym[sid].get("children", []) if c.get("name") == name), None)

    def text(self, sid):
        t = self.sym[sid]["text"]
        return t["text"] if isinstance(t, dict) else t

    def ends(self, track):
        return self.sym[track]["track"]["ends"]

    def test_each_frame_holds_its_page_buttons_and_tracks(self):
        for frame, (page, cls, track, segs, items, indi) in PAGES.items():
            with self.subTest(frame=frame):
                self.assertEqual(self.on_frame(frame, "clip"), page)
                p = self.sym[page]
                self.assertEqual(p.get("class"), cls)
                self.assertEqual(self.on_frame(frame, "mcSound1"), track)
                self.assertEqual(self.sym[track]["track"]["kind"], "recitation")
                self.assertEqual(len(self.ends(track)), segs)
                self.assertEqual(self.ends(track)[-1], LAST_ENDS[track])
                con = self.child(page, "btnCon2" if cls == "mc_two_pais_wale" else "btnCon1")
                names = [c.get("name") for c in self.sym[con]["children"]]
                self.assertEqual(names, [f"btn{k}" for k in range(1, items + 1)])
                if cls not in ("m15", "mc_two_pais_wale"):
                    self.assertEqual(p["props"]["form"], "with" if indi else "without")
                self.assertEqual(self.child(page, "mcIndi1"), indi)
                if indi:
                    t = self.sym[indi]["track"]
                    self.assertEqual((t["kind"], t["forms"]), ("indicator", "plain"))
                    self.assertEqual(len(t["ends"]), INDICATOR_SEGMENTS.get(indi, segs))
                    self.assertEqual(t["ends"][-1], LAST_ENDS[indi])

    def test_exercise_pages_keep_their_lesson_name_beside_the_exercise_heading(self):
        names = {9: "زبر", 12: "زیر", 15: "پیش", 18: "جزم", 28: "تنوین", 27: "دو پیش اور نون ساکن"}
        for frame, name in names.items():
            with self.subTest(frame=frame):
                page = PAGES[frame][0]
                kids = [c["symbol"] for c in self.sym[page]["children"]]
                self.assertIn("excercise", kids)
                self.assertEqual(self.sym[f"{page}_title"]["text"]["text"], name)

    def test_headings(self):
        for frame, (page, cls, *_rest) in PAGES.items():
            if cls in ("m15", "mc_two_pais_wale"):
                continue
            with self.subTest(frame=frame):
                props = self.sym[page]["props"]
                heading, first = HEADINGS[frame]
                self.assertEqual((props["heading"], props["headingFirst"]), (heading, first))
                if heading:
                    self.assertIn(heading, self.pack["sounds"])
        for name in ("Neele_rung_wale", "dopaish_"):
            self.assertIn(name, self.pack["sounds"])

    def test_the_end_frames_the_book_fixes(self):
        salama = self.sym["salama_snd"]["track"]
        self.assertEqual(salama["ends"][20], 8101)
        self.assertEqual([k + 1 for k, f in enumerate(salama["forms"]) if f == "plain"], [21])
        self.assertEqual(self.ends("mcHeadSndHurufeMaddah"), [143, 1262])
        self.assertEqual(self.ends("snd_zair_wale_random_snd")[27:29], [5744, 5786])
        self.assertEqual(self.ends("sndTanweenKiPahchaan")[0], 86)
        self.assertEqual(self.ends("sndTanweenKiPahchaan"), self.ends("sndTanweenKiPahchaanIndi"))
        self.assertEqual(self.ends("sndQamarun"), self.ends("sndQamarunIndi"))
        zabar, zabar_indi = self.ends("zabar_snd"), self.ends("zabar_sndIndi")
        self.assertEqual((zabar[0], zabar[1] - zabar[0], zabar[29]), (214, 251, 8381))
        self.assertEqual(zabar_indi[:3], [214, 439, 679])
        for k in range(1, 30):  # the marker's segments span 0.83 to 0.95 of the voice's
            self.assertTrue(0.83 <= (zabar_indi[k] - zabar_indi[k - 1]) / (zabar[k] - zabar[k - 1]) <= 0.95, k)
        self.assertEqual(self.ends("aubulu_snd")[:2], [231, 533])
        self.assertEqual(self.ends("aubulu_sndindi")[:2], [231, 535])
        self.assertEqual(self.ends("zair_excer_snd")[0], 256)

    def test_the_zair_exercise_marker_never_reaches_its_stop(self):
        # The marker's one stop-only frame lies after segment 16's end; segment 17 starts after it,
        # so item 17 runs to its own end like every other item.
        t = self.sym["zair_excer_sndIndi"]
        self.assertEqual(t["track"]["stops"], [5175])
        self.assertEqual(t["track"]["ends"][15:17], [5123, 5439])
        self.assertGreater(t["labels"]["_17"], 5175)
        self.assertLess(t["labels"]["_17"], 5439)

    def test_labels_and_speech_lie_inside_their_segments(self):
        for frame, (_, _, track, *_rest) in PAGES.items():
            with self.subTest(track=track):
                s = self.sym[track]
                ends = s["track"]["ends"]
                starts = [2] + [e + 1 for e in ends[:-1]]
                self.assertEqual([s["labels"][f"_{k}"] for k in range(1, len(ends) + 1)], starts)
                spans = s["audio"]
                self.assertEqual([(a["from"], a["to"]) for a in spans], list(zip(starts, ends)))
                for a in spans:
                    self.assertIn(a["sound"], self.pack["sounds"])

    def test_exercise_words_are_words_of_the_quran(self):
        words = {w for s in range(1, 115) for v in quran.verses(s) for w in v.split()}
        for page in QURAN_WORD_PAGES:
            con = self.child(page, "btnCon1")
            for c in self.sym[con]["children"]:
                txt = self.text(c["symbol"] + "_txt")
                self.assertIn(txt, words, (page, c["name"]))
        sharh = [self.text(f"jazmExercise_item{k}_txt") for k in range(1, 9)]
        self.assertEqual(sharh, quran.verses(94))


if __name__ == "__main__":
    unittest.main()
