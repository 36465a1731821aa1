"""The exercise pages carry the exercise heading (the label clip `excercise`, "مشق" or "अभ्यास" on a
ribbon, following the reader's language) beside their title, and the title keeps the lesson's name:
"مشق: زبر" becomes the ribbon and "زبر". The exercise pages are those that open with the exercise
heading sound `Musk`, and the two exercises of their own class (the letters with dots, and the
tanween exercise)."""
from book import BookError, PAGER_FRAMES, PAGER_ID
from lessons import TITLE_Y

EXERCISE_CLASSES = {"mcNukteExcercise", "m15"}
EXERCISE_WORD = "مشق"
RIBBON_SCALE = 0.5    # of the ribbon, EXERCISE_W x EXERCISE_H: 180 x 40
RIBBON_X, RIBBON_Y = 12, TITLE_Y + 26
# The title stands right of the ribbon and left of the bookmark list button (x 504 on).
TITLE_X, TITLE_RIGHT = 200, 496
# Widths of the lesson names in Noto Nastaliq Urdu at the title's size (46), as hb-shape gives them:
# a name wider than its room is set smaller.
NAME_WIDTHS_46 = {"دو پیش اور نون ساکن": 331, "نقطے والے حروف": 283}


def is_exercise(page):
    props = page.data.get("props") or {}
    return props.get("heading") == "Musk" or page.data.get("class") in EXERCISE_CLASSES


def lesson_name(title):
    """The title without the exercise word: "مشق: زبر" and "کھڑی زیر: مشق" give "زبر" and "کھڑی زیر"."""
    parts = [p.strip() for p in title.split(":") if p.strip() != EXERCISE_WORD]
    name = ": ".join(p for p in parts if p)
    if not name:
        raise BookError(f"exercise heading: the title '{title}' names no lesson")
    return name


def build(book):
    pager = book.get(PAGER_ID)
    for n in range(1, PAGER_FRAMES + 1):
        slot = pager.find("clip", n)
        if slot is None:
            continue
        page = book.get(slot["symbol"])
        if not is_exercise(page):
            continue
        titles = [p for p in page.children if p["symbol"] == f"{page.id}_title"]
        if len(titles) != 1:
            raise BookError(f"exercise heading: page '{page.id}' has {len(titles)} titles, not one")
        at = page.children.index(titles[0])
        text = book.get(titles[0]["symbol"]).data["text"]
        text["text"] = lesson_name(text["text"])
        room = TITLE_RIGHT - TITLE_X
        text["width"] = room
        wide = NAME_WIDTHS_46.get(text["text"], 0)
        if wide > room - 40:
            text["size"] = round(text["size"] * (room - 40) / wide, 1)
        titles[0]["x"] = TITLE_X
        p = page.place("excercise", "excercise", x=RIBBON_X, y=RIBBON_Y, scaleX=RIBBON_SCALE,
                       scaleY=RIBBON_SCALE)
        page.children.remove(p)
        page.children.insert(at + 1, p)
