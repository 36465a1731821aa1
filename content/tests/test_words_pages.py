"""The word lessons' helpers: end frames against the catalogue's rules, and the text they show."""
import importlib.util
import os
import sys
import unittest

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(CONTENT, "lib"))
_spec = importlib.util.spec_from_file_location("words45", os.path.join(CONTENT, "parts", "45_words.py"))
words45 = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(words45)


class EndFramesTest(unittest.TestCase):
    def test_indicator_ends_follow_the_partner_until_the_named_end(self):
        # (segments, partner's last end, indicator's last end, first differing end)
        cases = [(26, 11054, 10965, 2), (23, 10012, 10024, 22), (16, 6607, 6602, 15), (26, 13101, 13091, 13),
                 (6, 4222, 4298, 1), (18, 11876, 11770, 9), (6, 3677, 3887, 5)]
        for n, last, indi_last, first in cases:
            with self.subTest(n=n, last=last):
                ends = words45.spoken_ends(last, [("x", "ab" * k) for k in range(n)])
                ind = words45.partner_ends(ends, indi_last, first)
                self.assertEqual(len(ind), n)
                self.assertEqual(ind[:first - 1], ends[:first - 1])
                self.assertNotEqual(ind[first - 1], ends[first - 1])
                self.assertEqual(ind[-1], indi_last)
                self.assertEqual(max(abs(a - b) for a, b in zip(ind, ends)), abs(indi_last - last))
                self.assertTrue(all(b > a for a, b in zip(ind, ind[1:])))

    def test_fixed_ends_stand_as_given(self):
        ends = words45.spoken_ends(9517, [("x", "a" * k) for k in range(13)], {10: 7234, 11: 8749})
        self.assertEqual((ends[9], ends[10], ends[12]), (7234, 8749, 9517))
        self.assertTrue(all(b > a for a, b in zip(ends, ends[1:])))


class TextTest(unittest.TestCase):
    def test_open_tanween_is_shown_as_tanween_not_as_the_standing_signs(self):
        t = words45.phrase(17, 17, 12, 13)   # khabiran basira, with open fathatan
        self.assertNotIn("\u0657", t)
        self.assertIn("\u08F0", t)

    def test_speech_drops_the_letters_that_are_not_read(self):
        self.assertNotIn("ا", words45.spoken(words45.word(2, 6, 3))[-2:])  # kafaru: the last alif is silent
        self.assertEqual(words45.disjoined_spoken(words45.word(36, 1, 1)), "يَا سِينْ")


if __name__ == "__main__":
    unittest.main()
