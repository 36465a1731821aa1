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
# kasratan. The Quran font has the real marks, and draws the stand-ins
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


# The signs of pausing that may follow a word (U+06DC, the saktah, is read as part of the reading).
PAUSE_SIGNS = "\u06d6\u06d7\u06d8\u06d9\u06da\u06db\u06dc"
STOP_SIGNS = PAUSE_SIGNS.replace("\u06dc", "")
VERSE_END = "\u06dd"


class Passage(str):
    """Quranic text read from the package. `refs` names each run of words it was read as,
    "surah:verse:first-last" (words counted from 1); a text symbol made from it carries them
    in its "quran" field, by which the built pack is checked against the package."""
    refs = ()

    @staticmethod
    def of(text, refs):
        p = Passage(text)
        p.refs = tuple(refs)
        return p


def _verse_text(surah, ayah):
    s = _load().get(surah)
    if not s:
        raise KeyError(f"no surah {surah}")
    for v in s["verses"]:
        if v["id"] == ayah:
            return _marks(v["text"])
    raise KeyError(f"no verse {surah}:{ayah}")


def words(surah, ayah):
    """The words of a verse, split on spaces, in reading order."""
    return _verse_text(surah, ayah).split()


def passage(surah, ayah, first=1, last=None, end_sign=True):
    """Words first..last of a verse (counted from 1, `last` included; to the verse end by default).
    Without `end_sign` a stop sign that follows the last word is left off (an excerpt that does not
    end where the verse pauses); the saktah always stays."""
    ws = words(surah, ayah)
    last = last or len(ws)
    if not 1 <= first <= last <= len(ws):
        raise KeyError(f"{surah}:{ayah} has no words {first}..{last} (it has {len(ws)})")
    run = ws[first - 1:last]
    if not end_sign:
        run[-1] = run[-1].rstrip(STOP_SIGNS)
    return Passage.of(" ".join(run), [f"{surah}:{ayah}:{first}-{last}"])


def join(parts, sep=" "):
    """Passages shown as one text, in order."""
    for p in parts:
        if not isinstance(p, Passage):
            raise TypeError(f"not a passage read from the package: {p!r}")
    return Passage.of(sep.join(parts), [r for p in parts for r in p.refs])


def arabic_digits(n):
    return "".join("٠١٢٣٤٥٦٧٨٩"[int(d)] for d in str(n))


def with_verse_number(p):
    """A passage that ends its verse, followed by the sign of the verse with the verse's number."""
    surah, ayah, span = p.refs[-1].split(":")
    if int(span.split("-")[1]) != len(words(int(surah), int(ayah))):
        raise ValueError(f"{p.refs[-1]} does not end its verse")
    return Passage.of(f"{p} {VERSE_END}{arabic_digits(int(ayah))}", p.refs)


def verse(surah, ayah):
    """One whole verse, as the package gives it."""
    return passage(surah, ayah)


def verses(surah, first=1, last=None):
    """The verses first..last of a surah (the whole surah by default), in order."""
    s = _load()[surah]
    last = last or s["total_verses"]
    return [verse(surah, a) for a in range(first, last + 1)]
