"""Quranic text for the book, read from the quran-json package (the Uthmani text of the Noble Qur'an
Encyclopedia, CC BY 4.0), which `npm ci` installs into content/node_modules with the integrity that
package-lock.json records. Passages are never typed by hand: pages ask for a surah and its verses."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGE = os.path.join(HERE, "..", "node_modules", "quran-json", "dist", "quran.json")
ATTRIBUTION = "Quran text: quran-json 3.1.2 (Noble Qur'an Encyclopedia, quranenc.com), CC BY 4.0"

_surahs = None

# The package writes the open tanween (the staggered forms before certain letters) with three
# code points that fonts without those forms use as stand-ins: the inverted damma for the open
# fathatan, the fatha with two dots for the open dammatan and the subscript alef for the open
# kasratan. Amiri Quran has the real marks, and draws the stand-ins
# as the signs that the book teaches on their own pages (inverted paish, standing zair), so the
# text is given with the open tanween marks themselves.
OPEN_TANWEEN = {"\u0657": "\u08F0", "\u065E": "\u08F1", "\u0656": "\u08F2"}


def _marks(text):
    return "".join(OPEN_TANWEEN.get(c, c) for c in text)


def _load():
    global _surahs
    if _surahs is None:
        if not os.path.exists(PACKAGE):
            raise SystemExit("build.py: the Quran text package is missing: run `npm ci --prefix content` "
                             "(scripts/setup.sh does it)")
        with open(PACKAGE, encoding="utf-8") as f:
            data = json.load(f)
        _surahs = {s["id"]: s for s in data}
    return _surahs


def verse(surah, ayah):
    """The text of one verse, as the package gives it."""
    s = _load().get(surah)
    if not s:
        raise KeyError(f"no surah {surah}")
    for v in s["verses"]:
        if v["id"] == ayah:
            return _marks(v["text"])
    raise KeyError(f"no verse {surah}:{ayah}")


def verses(surah, first=1, last=None):
    """The verses first..last of a surah (the whole surah by default), in order."""
    s = _load()[surah]
    last = last or s["total_verses"]
    return [verse(surah, a) for a in range(first, last + 1)]


def words(surah, ayah):
    """The words of a verse, split on spaces, in reading order."""
    return verse(surah, ayah).split()
