"""The teacher's recordings going into the book: the pack follows the recordings folder, takes are
checked against the room their items give them, and the list of what to record."""
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(CONTENT, "lib"))

import book as bk  # noqa: E402


def tone(path, seconds, rate=22050, channels=1, silence_after=0.0):
    """A 440 Hz take of `seconds`, then `silence_after` seconds of silence."""
    subprocess.run(["sox", "-R", "-n", "-r", str(rate), "-c", str(channels), "-b", "16", path,
                    "synth", f"{seconds}", "sine", "440", "pad", "0", f"{silence_after}"], check=True)


class BookWithRecordings(unittest.TestCase):
    """Builds the whole book (silent speech, --fast) against a recordings folder of the test's own."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="tiravel-recordings-test-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        self.rec = os.path.join(self.tmp, "recordings")
        os.makedirs(self.rec)
        self.out = os.path.join(self.tmp, "build", "pack")

    def build(self, *more):
        r = subprocess.run([sys.executable, os.path.join(CONTENT, "build.py"), "--out", self.out, "--fast",
                            "--cache", os.path.join(self.tmp, "cache"), "--recordings", self.rec, *more],
                           capture_output=True, text=True)
        return r

    def built(self):
        r = self.build()
        self.assertEqual(r.returncode, 0, r.stderr)
        return r

    def sound(self, name):
        """(duration, bytes of the file) of sound `name` in the built pack."""
        with open(os.path.join(self.out, "book.json"), encoding="utf-8") as f:
            s = json.load(f)["sounds"][name]
        with open(os.path.join(self.out, s["file"]), "rb") as f:
            return s["duration"], f.read()

    def listed(self, name):
        with open(os.path.join(self.tmp, "build", "sounds-to-record.csv"), encoding="utf-8-sig", newline="") as f:
            return next(row for row in csv.DictReader(f) if row["sound"] == name)


class PackFollowsRecordings(BookWithRecordings):
    def test_added_replaced_and_removed_takes_rebuild_the_pack_and_nothing_else_does(self):
        book_json = os.path.join(self.out, "book.json")
        self.built()
        synthetic = self.sound("sndDots_1")
        self.assertEqual(self.listed("sndDots_1")["recorded"], "")

        take = os.path.join(self.rec, "sndDots_1.wav")
        tone(take, 0.6)
        self.assertIn("1 recorded", self.built().stdout)
        with open(take, "rb") as f:
            self.assertEqual(self.sound("sndDots_1"), (0.6, f.read()))
        self.assertEqual(self.listed("sndDots_1")["recorded"], "yes")

        stamp = os.stat(book_json).st_mtime_ns
        r = self.built()
        self.assertIn("up to date", r.stdout)
        self.assertEqual(os.stat(book_json).st_mtime_ns, stamp, "an unchanged build leaves the pack alone")

        # A new take with a file time older than the pack (copied with its time kept, unpacked, synced).
        tone(take, 0.4)
        os.utime(take, (946684800, 946684800))
        self.assertNotIn("up to date", self.built().stdout)
        self.assertEqual(self.sound("sndDots_1")[0], 0.4)

        os.remove(take)
        self.assertIn("0 recorded", self.built().stdout)
        self.assertEqual(self.sound("sndDots_1"), synthetic)
        self.assertEqual(self.listed("sndDots_1")["recorded"], "")

    def test_the_list_names_each_sound_with_its_page_item_text_and_room(self):
        r = self.built()
        row = self.listed("mcAlifSnd_1")
        self.assertEqual((row["page"], row["item"], row["recites"], row["longest take (s)"]),
                         ("2", "mcAlifSnd item 1", "\u0627", "3.33"))
        heading = self.listed(self.heading_of_page_4())
        self.assertEqual((heading["page"], heading["longest take (s)"]), ("4", ""), "a heading plays whole")
        r = self.build("--list")
        self.assertIn("up to date", r.stdout)
        self.assertIn("mcAlifSnd_1\t2\tmcAlifSnd item 1\t\u0627\t3.33", r.stdout)
        self.assertIn("sounds-to-record.csv", r.stdout)

    def heading_of_page_4(self):
        with open(os.path.join(self.out, "book.json"), encoding="utf-8") as f:
            pack = json.load(f)
        page = next(p["symbol"] for p in pack["symbols"][bk.PAGER_ID]["children"]
                    if p.get("name") == "clip" and p.get("from") == 4)
        return pack["symbols"][page]["props"]["heading"]


class TakesAreChecked(BookWithRecordings):
    def test_takes_that_name_no_sound_or_overrun_their_item_are_refused(self):
        cases = [
            ("misspelled", "mcAlfiSnd_1.wav", 1.0, 0.0,
             ["recordings/mcAlfiSnd_1.wav", "no sound of the book is named 'mcAlfiSnd_1'", "mcAlifSnd_1"]),
            ("too long", "mcAlifSnd_1.wav", 8.2, 0.0,
             ["recordings/mcAlifSnd_1.wav", "8.20 s", "3.33 s", "mcAlifSnd item 1, page 2"]),
            ("too long even without its silence", "mcAlifSnd_1.wav", 3.5, 1.0, ["3.33 s", "4.50 s"]),
            ("not named .wav", "mcAlifSnd_1.WAV", 1.0, 0.0, ["recordings/mcAlifSnd_1.WAV", "WAV file"]),
        ]
        for what, name, seconds, silence, expected in cases:
            with self.subTest(what):
                for f in os.listdir(self.rec):
                    os.remove(os.path.join(self.rec, f))
                tone(os.path.join(self.tmp, "take.wav"), seconds, silence_after=silence)
                os.replace(os.path.join(self.tmp, "take.wav"), os.path.join(self.rec, name))
                r = self.build()
                self.assertEqual(r.returncode, 1, r.stdout)
                for text in expected:
                    self.assertIn(text, r.stderr)
                self.assertIn("the pack was not written", r.stderr)

    def test_silence_at_the_end_is_cut_to_fit_and_said(self):
        # 3 s of voice and 2 s of silence, at another rate and in stereo, into the 3.33 s of alif.
        tone(os.path.join(self.rec, "mcAlifSnd_1.wav"), 3.0, rate=44100, channels=2, silence_after=2.0)
        r = self.built()
        self.assertIn("recordings/mcAlifSnd_1.wav: 1.67 s of silence cut from its end to fit the 3.33 s of "
                      "mcAlifSnd item 1, page 2", r.stdout)
        duration, _ = self.sound("mcAlifSnd_1")
        self.assertLessEqual(duration, 80 / 24)
        self.assertGreater(duration, 3.3)
        self.assertEqual(os.listdir(os.path.join(self.out, "audio")).count("mcAlifSnd_1.take.wav"), 0)


class ProgressTotal(unittest.TestCase):
    def test_the_total_is_known_before_the_first_line(self):
        tmp = tempfile.mkdtemp(prefix="tiravel-progress-test-")
        self.addCleanup(shutil.rmtree, tmp, True)
        b = bk.Book(os.path.join(tmp, "out"), os.path.join(tmp, "cache"), source_dir=tmp, jobs=2,
                    fonts={"latin": "/x/latin.ttf"})
        self.addCleanup(b.abandon)
        totals = []
        b.progress = lambda ready, asked, synthesised, final=False: totals.append(asked)
        b.silence("first", 0.1).duration   # a module waiting for one sound before asking for more
        b.silence("second", 0.1).duration
        b.silence("third", 0.1)
        b.finish()
        self.assertTrue(totals)
        self.assertEqual(set(totals), {3})


if __name__ == "__main__":
    unittest.main()
