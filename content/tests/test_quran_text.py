"""Every Quranic text of the built book against the Quran text package.

A text read from the package names its runs of words in its "quran" field ("surah:verse:first-last",
words counted from 1). It must hold those runs in order, each equal to the package's words character
for character, with only these differences:
- the open tanween may stand on U+08F0..U+08F2 where the package writes U+0657, U+065E, U+0656;
- a run may leave off the stop signs (U+06D6..U+06DB) after its last word; the saktah (U+06DC) and
  every sign inside a run always stay;
- a run that ends its verse may be followed by the sign of the verse (U+06DD) with the verse's number.
Between the runs there is only white space. The package's Uthmani text is nowhere else in the book."""
import json
import os
import unittest

from fast_book import fast_book

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE = os.path.join(CONTENT, "node_modules", "quran-json", "dist", "quran.json")

OPEN_TANWEEN = str.maketrans({"\u0657": "\u08F0", "\u065E": "\u08F1", "\u0656": "\u08F2"})
STOP_SIGNS = "\u06D6\u06D7\u06D8\u06D9\u06DA\u06DB"
VERSE_END = "\u06DD"
DIGITS = "٠١٢٣٤٥٦٧٨٩"


def load_package():
    with open(PACKAGE, encoding="utf-8") as f:
        return {(s["id"], v["id"]): v["text"].translate(OPEN_TANWEEN).split() for s in json.load(f)
                for v in s["verses"]}


def check_passage(text, refs, verses):
    """None when `text` is exactly the runs `refs` names, else what differs."""
    text = text.translate(OPEN_TANWEEN)
    pos = 0
    for ref in refs:
        try:
            s, a, span = ref.split(":")
            i, j = (int(n) for n in span.split("-"))
            ws = verses[(int(s), int(a))]
        except (ValueError, KeyError):
            return f"{ref}: no such verse"
        if not 1 <= i <= j <= len(ws):
            return f"{ref}: the verse has {len(ws)} words"
        while text[pos:pos + 1].isspace():
            pos += 1
        run = " ".join(ws[i - 1:j])
        short = " ".join(ws[i - 1:j - 1] + [ws[j - 1].rstrip(STOP_SIGNS)])
        for candidate in (run, short):
            end = pos + len(candidate)
            if text.startswith(candidate, pos) and (end == len(text) or text[end].isspace()):
                pos = end
                break
        else:
            return f"{ref}: expected {run!r}, found {text[pos:pos + len(run) + 2]!r}"
        number = f" {VERSE_END}" + "".join(DIGITS[int(d)] for d in a)
        if j == len(ws) and text.startswith(number, pos):
            pos += len(number)
    if text[pos:].strip():
        return f"{text[pos:]!r} stands after the runs {refs}"
    return None


class PassageCheckTest(unittest.TestCase):
    """The check itself, on verses of the package."""

    def test_cases(self):
        verses = load_package()
        ok, bad = None, "differs"
        cases = [  # (text, refs, outcome)
            ("مَنۡۜ رَاقࣲ", ["75:27:2-3"], ok),                          # open tanween on its own code point
            ("مَنۡۜ رَاقٖ", ["75:27:2-3"], ok),                            # or on the package's
            ("مَنۡ رَاقࣲ", ["75:27:2-3"], bad),                           # the saktah dropped inside
            ("عِوَجَا", ["18:1:11-11"], bad),                              # the saktah dropped at the end
            ("نٓ", ["68:1:1-1"], ok),                                      # a stop sign left off the end
            ("نٓ وَٱلۡقَلَمِ وَمَا يَسۡطُرُونَ", ["68:1:1-4"], bad),         # ... but not inside
            ("نٓۚ وَٱلۡقَلَمِ", ["68:1:1-3"], bad),                         # a word short
            ("نٓۚ وَٱلۡقَلَمِ وَمَا يَسۡطُرُونَ ۝١", ["68:1:1-4"], ok),      # the sign of the verse, its number
            ("نٓۚ وَٱلۡقَلَمِ وَمَا يَسۡطُرُونَ ۝٢", ["68:1:1-4"], bad),     # another number
            ("نٓۚ  وَٱلۡقَلَمِ وَمَا يَسۡطُرُونَ", ["68:1:1-1", "68:1:2-4"], ok),
            ("نٓۚ وَٱلۡقَلَمِ وَمَا يَسۡطُرُونَ", ["68:1:2-4"], bad),
            ("نٓۚ", ["68:1:1-9"], bad),
            ("نٓۚ", ["68:999:1-1"], bad),
        ]
        for text, refs, outcome in cases:
            with self.subTest(text=text, refs=refs):
                self.assertEqual(check_passage(text, refs, verses) is None, outcome is None,
                                 check_passage(text, refs, verses))


class BookQuranTextTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.texts = {sid: s["text"] for sid, s in fast_book()["symbols"].items() if s["kind"] == "text"}
        cls.verses = load_package()

    def test_every_quranic_text_is_the_package_text_of_its_verses(self):
        passages = {sid: t for sid, t in self.texts.items() if "quran" in t}
        self.assertGreater(len(passages), 500)
        faults = [f"{sid}: {err}" for sid, t in sorted(passages.items())
                  if (err := check_passage(t["text"], t["quran"], self.verses))]
        self.assertEqual(faults, [])

    def test_no_other_text_holds_the_package_text(self):
        # The package's text is Uthmani: its alef wasla, or three of its words in a row, in a text
        # that names no verse is Quranic text that lost its reference on the way.
        runs = set()
        for ws in self.verses.values():
            runs.update(zip(ws, ws[1:], ws[2:]))
        faults = []
        for sid, t in sorted(self.texts.items()):
            if "quran" in t:
                continue
            ws = t.get("text", "").translate(OPEN_TANWEEN).split()
            if "\u0671" in t.get("text", "") or any(r in runs for r in zip(ws, ws[1:], ws[2:])):
                faults.append(f"{sid}: {t['text']}")
        self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main()
