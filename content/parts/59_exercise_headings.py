"""The exercise pages take the exercise heading (the label clip `excercise`, "مشق" or "अभ्यास" on a
ribbon) in place of their Urdu title, so that the heading follows the reader's language."""
from book import BookError, PAGER_ID
from lessons import EXERCISE_H, EXERCISE_W, TITLE_H, TITLE_W, TITLE_Y

# Pager frames of the exercise pages: of the short vowels, jazm, tanween, the standing zair, the waw
# madda, the leen letters and Al-Fatiha.
EXERCISE_FRAMES = [9, 12, 15, 18, 27, 28, 35, 36, 39, 45, 49]


def build(book):
    pager = book.get(PAGER_ID)
    for n in EXERCISE_FRAMES:
        slot = pager.find("clip", n)
        if slot is None:
            raise BookError(f"exercise heading: pager frame {n} has no page clip")
        page = book.get(slot["symbol"])
        titles = [p for p in page.children if p["symbol"] == f"{page.id}_title"]
        if len(titles) != 1:
            raise BookError(f"exercise heading: page '{page.id}' has {len(titles)} titles, not one")
        at = page.children.index(titles[0])
        page.children.remove(titles[0])
        del book.symbols[titles[0]["symbol"]]  # shown nowhere else
        p = page.place("excercise", "excercise", x=(TITLE_W - EXERCISE_W) / 2,
                       y=TITLE_Y + (TITLE_H - EXERCISE_H) / 2)
        page.children.remove(p)
        page.children.insert(at, p)
