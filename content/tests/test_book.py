"""Tests of the content tool: python3 -m unittest discover -s content/tests"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(CONTENT, "lib"))

import book as bk  # noqa: E402
from validate import validate  # noqa: E402

FONTS = {"latin": "/x/latin.ttf", "urdu": "/x/urdu.ttf", "hindi": "/x/hindi.ttf", "arabic": "/x/ar.ttf"}


def audio_info(path):
    """(rate, channels, samples) of a sound file of the pack, WAV or Ogg, read by soxi."""
    out = subprocess.run(["soxi", path], capture_output=True, text=True, check=True).stdout
    fields = {k.strip(): v for k, v in (line.split(":", 1) for line in out.splitlines() if ":" in line)}
    rate = int(fields["Sample Rate"].strip())
    samples = int(fields["Duration"].split("=")[1].split("samples")[0].strip())
    return rate, int(fields["Channels"].strip()), samples


class Temp(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="tiravel-content-test-")
        self.addCleanup(shutil.rmtree, self.tmp, True)

    def new_book(self, fast=False, source_dir=None, name="out"):
        b = bk.Book(os.path.join(self.tmp, name), os.path.join(self.tmp, "cache"), fast=fast,
                    source_dir=source_dir or os.path.join(self.tmp, "src"), jobs=2, fonts=FONTS)
        self.addCleanup(b.abandon)
        return b


class SpeechTest(Temp):
    def test_fit_keeps_speech_within_its_length_without_padding(self):
        b = self.new_book()
        long_ = b.speech("long", "This sentence is much too long to fit into half a second", "en", fit_seconds=0.5)
        short = b.speech("short", "a", "en", fit_seconds=3.0)
        free = b.speech("free", "hello there", "en")
        rate, ch, n = audio_info(os.path.join(b.out_dir, long_.file))
        self.assertEqual((rate, ch, n), (22050, 1, round(0.5 * 22050)))
        self.assertAlmostEqual(long_.duration, 0.5, places=4)
        rate, ch, n = audio_info(os.path.join(b.out_dir, short.file))
        self.assertEqual((rate, ch), (22050, 1))
        self.assertLess(n, 2 * 22050, "a short word is not padded out to its segment")
        self.assertAlmostEqual(short.duration, n / 22050)
        rate, ch, n = audio_info(os.path.join(b.out_dir, free.file))
        self.assertEqual((rate, ch), (22050, 1))
        self.assertAlmostEqual(free.duration, n / 22050)
        self.assertGreater(free.duration, 0.3)
        self.assertEqual(b.stats["synthesised"], 3)

    def test_cache_is_keyed_by_text_voice_and_fit(self):
        b = self.new_book()
        b.speech("a", "one two", "en").duration
        b2 = self.new_book(name="out2")
        b2.speech("a", "one two", "en").duration           # same: from the cache
        b2.speech("b", "one two", "en", fit_seconds=2).duration  # other fit: new
        b2.speech("c", "one two", "hi").duration           # other voice: new
        self.assertEqual((b2.stats["cached"], b2.stats["synthesised"]), (1, 2))

    def test_recording_wins_over_synthesis_and_silence(self):
        src = os.path.join(self.tmp, "src")
        os.makedirs(os.path.join(src, "recordings"))
        bk.write_silence(os.path.join(src, "recordings", "HEAD.wav"), 1.25)
        for fast in (False, True):
            b = self.new_book(fast=fast, source_dir=src, name=f"out{fast}")
            s = b.speech("HEAD", "ignored", "ur", fit_seconds=2.0)
            self.assertAlmostEqual(s.duration, 1.25, places=4)
            self.assertEqual(b.stats["synthesised"] + b.stats["silent"], 0)

    def test_fast_writes_short_silence_within_the_fit(self):
        b = self.new_book(fast=True)
        self.assertAlmostEqual(b.speech("x", "text", "ar", fit_seconds=0.3).duration, 0.3, places=4)
        self.assertAlmostEqual(b.speech("y", "text", "ar", fit_seconds=30).duration, 0.5, places=4)

    def test_bad_names_and_voices_are_refused(self):
        b = self.new_book(fast=True)
        for name, voice in (("../evil", "en"), ("a b", "en"), ("", "en"), ("ok", "fr")):
            with self.assertRaises(bk.BookError, msg=(name, voice)):
                b.speech(name, "t", voice)
        b.speech("twice", "t", "en")
        with self.assertRaises(bk.BookError):
            b.speech("twice", "t", "en")

    def test_pack_audio_is_vorbis_and_a_wav_recording_is_encoded(self):
        src = os.path.join(self.tmp, "src")
        os.makedirs(os.path.join(src, "recordings"))
        bk.write_silence(os.path.join(src, "recordings", "REC.wav"), 0.75)
        b = self.new_book(source_dir=src)
        sounds = [b.speech("said", "hello", "en"), b.speech("REC", "ignored", "ur"), b.silence("quiet", 0.4)]
        for s in sounds:
            with open(os.path.join(b.out_dir, s.file), "rb") as f:
                head = f.read(64)
            self.assertEqual((head[:4], head[28:35]), (b"OggS", b"\x01vorbis"), s.name)
            rate, ch, n = audio_info(os.path.join(b.out_dir, s.file))
            self.assertEqual((rate, ch), (22050, 1), s.name)
            self.assertAlmostEqual(s.duration, n / rate, places=4, msg=s.name)
        self.assertAlmostEqual(sounds[1].duration, 0.75, places=4)
        self.assertAlmostEqual(sounds[2].duration, 0.4, places=4)

    def test_equal_requests_share_one_synthesis(self):
        b = self.new_book()
        same = [b.speech(f"s{i}", "the same words", "en", fit_seconds=0.4) for i in range(6)]
        files = set()
        for s in same:
            with open(os.path.join(b.out_dir, s.file), "rb") as f:
                files.add(f.read())
        self.assertEqual(len(files), 1)
        self.assertEqual((b.stats["synthesised"], b.stats["cached"]), (1, 5))

    def test_text_cannot_act_as_an_option(self):
        b = self.new_book()
        s = b.speech("dash", "--version", "en")
        self.assertGreater(s.duration, 0.2)  # spoken, not taken as espeak-ng's --version


class FontTest(unittest.TestCase):
    def test_missing_font_is_named(self):
        old = bk.FONT_FAMILIES
        bk.FONT_FAMILIES = {"urdu": ["No Such Family Anywhere"]}
        try:
            with self.assertRaisesRegex(bk.BookError, "No Such Family Anywhere"):
                bk.find_font("urdu")
        finally:
            bk.FONT_FAMILIES = old


class SymbolTest(Temp):
    def test_pager_page_replaces_one_frame_only(self):
        b = self.new_book(fast=True)
        pg = b.clip(bk.PAGER_ID, frames=5)
        b.clip("A")
        b.clip("B")
        b.clip("T")
        pg.place("A", "clip")                 # one placement over all frames
        pg.place("T", "mcSound1", 3, 3)
        b.pager_page(3, "B")
        on = {f: [p["symbol"] for p in pg.children if p.get("name") == "clip"
                  and p.get("from", 1) <= f <= p.get("to", 5)] for f in range(1, 6)}
        self.assertEqual(on, {1: ["A"], 2: ["A"], 3: ["B"], 4: ["A"], 5: ["A"]})
        b.pager_place(3, "T", "mcSound1", below="clip")
        names3 = [p.get("name") for p in pg.children if p.get("from", 1) <= 3 <= p.get("to", 5)]
        self.assertEqual(names3, ["mcSound1", "clip"])
        with self.assertRaises(bk.BookError):
            b.pager_page(6, "B")

    def test_track_labels_follow_the_ends(self):
        b = self.new_book(fast=True)
        t = b.track("trk", "recitation", [10, 20, 35], "plain")
        self.assertEqual(t.data["labels"], {"_1": 2, "_2": 11, "_3": 21})
        self.assertEqual(t.frames, 35)

    def test_kind_conflict_is_refused(self):
        b = self.new_book(fast=True)
        b.clip("X")
        with self.assertRaises(bk.BookError):
            b.button("X")


class ValidateTest(Temp):
    def base(self):
        return {
            "root": "R", "fonts": {"latin": __file__}, "sounds": {}, "images": {},
            "symbols": {
                "R": {"kind": "clip", "frames": 3, "children": [{"symbol": "S", "name": "a", "from": 1, "to": 2}]},
                "S": {"kind": "shape", "shapes": []},
                "T": {"kind": "clip", "frames": 10, "track": {"kind": "recitation", "ends": [4, 8],
                                                              "forms": "plain"}},
            },
        }

    def test_a_good_book_passes(self):
        self.assertEqual(validate(self.base(), self.tmp), [])

    def test_faults_are_found(self):
        def child(**kw):
            return lambda p: p["symbols"]["R"]["children"].append(dict({"symbol": "S"}, **kw))

        def sym(sid, **kw):
            return lambda p: p["symbols"][sid].update(kw)

        cases = [
            ("unknown symbol", child(symbol="Nope"), "unknown symbol"),
            ("frame past the end", child(to=4), "outside 1..3"),
            ("name twice on a frame", child(name="a", **{"from": 2, "to": 3}), "already stands"),
            ("ends not rising", sym("T", track={"kind": "recitation", "ends": [5, 5], "forms": "plain"}),
             "not above"),
            ("forms count", sym("T", track={"kind": "recitation", "ends": [5], "forms": ["plain", "stop"]}),
             "one per end"),
            ("unknown sound", sym("T", audio=[{"sound": "zz"}]), "unknown sound"),
            ("field of another kind", sym("S", frames=2), "not used by a shape"),
            ("cycle", child(symbol="R"), "cycle"),
            ("missing font key", lambda p: p["symbols"].update(X={"kind": "text", "text": {"font": "urdu"}}),
             "not a key of fonts"),
            ("missing sound file", lambda p: p["sounds"].update(s={"file": "audio/s.wav", "duration": 1}),
             "not found"),
        ]
        for what, change, expected in cases:
            with self.subTest(what):
                p = self.base()
                change(p)
                errors = validate(p, self.tmp)
                self.assertTrue(any(expected in e for e in errors), errors)


class BuildToolTest(Temp):
    def run_tool(self, *args):
        return subprocess.run([sys.executable, os.path.join(CONTENT, "build.py"), *args],
                              capture_output=True, text=True)

    def test_builds_the_book_and_keeps_the_old_pack_on_failure(self):
        out = os.path.join(self.tmp, "pack")
        r = self.run_tool("--out", out, "--fast", "--cache", os.path.join(self.tmp, "c"))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(out, "book.json"), encoding="utf-8") as f:
            pack = json.load(f)
        self.assertEqual(pack["root"], "Tiravel")
        self.assertIn("QAIDA_TIRAVEL", pack["sounds"])

        parts = os.path.join(self.tmp, "parts")
        os.makedirs(parts)
        with open(os.path.join(parts, "10_bad.py"), "w") as f:
            f.write("def build(book):\n    book.clip('Tiravel').place('Missing', 'x')\n")
        r = self.run_tool("--out", out, "--fast", "--parts", parts)
        self.assertEqual(r.returncode, 1)
        self.assertRegex(r.stderr, r"pack/book\.json: symbol 'Tiravel': children\[0\] \(placed at \S*/parts/10_bad\.py:2\): "
                                   r"unknown symbol 'Missing'")
        with open(os.path.join(out, "book.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f), pack)

    def test_two_clean_builds_are_identical(self):
        # Speech fitted into a shorter span goes through a tempo change (and its dither); the same
        # text asked for by several sounds at once; a silence; a recording dropped in as WAV.
        parts = os.path.join(self.tmp, "parts")
        os.makedirs(parts)
        with open(os.path.join(parts, "10_small.py"), "w") as f:
            f.write(
                "def build(book):\n"
                "    root = book.clip('Tiravel', frames=40)\n"
                "    spans = []\n"
                "    for i in range(8):\n"
                "        s = book.speech(f'said{i}', 'a long sentence said quickly', 'en', fit_seconds=0.6)\n"
                "        spans.append({'sound': s.name, 'from': 1, 'to': 20})\n"
                "    book.speech('other', 'something else', 'hi', fit_seconds=0.5)\n"
                "    book.silence('quiet', 0.3)\n"
                "    root.data['audio'] = spans\n")
        packs = []
        for n in range(2):
            out = os.path.join(self.tmp, f"pack{n}")
            r = self.run_tool("--out", out, "--parts", parts, "--jobs", "4", "--cache", os.path.join(self.tmp, f"cache{n}"))
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("sounds 10 of 10 ready", r.stdout)
            files = {}
            for d, _, names in os.walk(out):
                for name in names:
                    with open(os.path.join(d, name), "rb") as f:
                        files[os.path.relpath(os.path.join(d, name), out)] = f.read()
            packs.append(files)
        self.assertEqual(sorted(packs[0]), sorted(packs[1]))
        differ = [k for k in packs[0] if packs[0][k] != packs[1][k]]
        self.assertEqual(differ, [])


if __name__ == "__main__":
    unittest.main()
