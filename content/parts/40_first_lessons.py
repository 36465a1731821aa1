"""The first lessons, pager frames 2 to 5: the single letters, the letters out of order (the game
page), the letters with dots and the joined letters, with their recitation and indicator tracks.

Every item's recitation is its own short sound on the track's timeline, one audio span per segment
(label "_k" on the frame after end k-1, the speech from the label on, silence to the end frame);
a recording content/recordings/<track>_<k>.wav wins over the synthesised speech.

Letters 1 to 30 of mcAlifSnd are the letters dealt to the tiles of the game page; segments 31 to 34
are the alphabet page's further items: lam-alif, ta marbuta, alif madda and alif maqsura.
"""
import catalogue
from book import STAGE_W, TOOLBAR_TOP, polygon, rect
from lessons import (ALIF_BTN, ALIF_CELL, BTN, CELL, GRID_TOP, TITLE_H, TITLE_W, TITLE_Y, cells, indicator,
                     item_button, on_line, page_art, recitation)

# --- the letters: (shown, spoken name in Arabic)
LETTERS = [
    ("ا", "أَلِفْ"), ("ب", "بَاءْ"), ("ت", "تَاءْ"), ("ث", "ثَاءْ"), ("ج", "جِيمْ"), ("ح", "حَاءْ"),
    ("خ", "خَاءْ"), ("د", "دَالْ"), ("ذ", "ذَالْ"), ("ر", "رَاءْ"), ("ز", "زَايْ"), ("س", "سِينْ"),
    ("ش", "شِينْ"), ("ص", "صَادْ"), ("ض", "ضَادْ"), ("ط", "طَاءْ"), ("ظ", "ظَاءْ"), ("ع", "عَيْنْ"),
    ("غ", "غَيْنْ"), ("ف", "فَاءْ"), ("ق", "قَافْ"), ("ک", "كَافْ"), ("ل", "لَامْ"), ("م", "مِيمْ"),
    ("ن", "نُونْ"), ("و", "وَاوْ"), ("ہ", "هَاءْ"), ("ء", "هَمْزَةْ"), ("ی", "يَاءْ"), ("ے", "يَاءْ"),
]
EXTRA_ITEMS = [("لا", "لَامْ أَلِفْ"), ("ة", "تَاءْ مَرْبُوطَةْ"), ("آ", "أَلِفْ مَمْدُودَةْ"),
               ("ى", "أَلِفْ مَقْصُورَةْ")]
ALPHABET_ITEMS = LETTERS + EXTRA_ITEMS  # 34 items, one per segment

ALIF_ENDS = catalogue.ends("mcAlifSnd")
# The circle ends segments 33 and 34 earlier than the voice does.
CIRCLE_ENDS = catalogue.ends("mcAlifCircle")

# Letters with dots: the dotted letters, then groups that differ only by their dots.
DOTS_ITEMS = [
    ("ب", "بَاءْ"), ("ت", "تَاءْ"), ("ث", "ثَاءْ"), ("ج", "جِيمْ"), ("خ", "خَاءْ"), ("ذ", "ذَالْ"),
    ("ز", "زَايْ"), ("ش", "شِينْ"), ("ض", "ضَادْ"), ("ظ", "ظَاءْ"), ("غ", "غَيْنْ"), ("ف", "فَاءْ"),
    ("ق", "قَافْ"), ("ن", "نُونْ"), ("ی", "يَاءْ"), ("ة", "تَاءْ مَرْبُوطَةْ"),
    ("ح ج خ", "حَاءْ، جِيمْ، خَاءْ"), ("د ذ", "دَالْ، ذَالْ"), ("ر ز", "رَاءْ، زَايْ"),
    ("س ش", "سِينْ، شِينْ"), ("ص ض", "صَادْ، ضَادْ"), ("ع غ", "عَيْنْ، غَيْنْ"),
]
DOTS_LAST_END = 4669
DOTS_ENDS = [round(DOTS_LAST_END * k / len(DOTS_ITEMS)) for k in range(1, len(DOTS_ITEMS) + 1)]

# Joined letters: two letters written together, recited letter by letter.
JOINED_ITEMS = [
    ("با", "بَاءْ أَلِفْ"), ("بت", "بَاءْ تَاءْ"), ("تب", "تَاءْ بَاءْ"), ("ثم", "ثَاءْ مِيمْ"),
    ("جب", "جِيمْ بَاءْ"), ("حج", "حَاءْ جِيمْ"), ("خط", "خَاءْ طَاءْ"), ("سب", "سِينْ بَاءْ"),
    ("شم", "شِينْ مِيمْ"), ("صف", "صَادْ فَاءْ"), ("طب", "طَاءْ بَاءْ"), ("عم", "عَيْنْ مِيمْ"),
    ("فن", "فَاءْ نُونْ"), ("قل", "قَافْ لَامْ"),
]
JOINED_ENDS = catalogue.ends("mcSnd2Sakal")

# Heading sounds (Urdu stand-ins for the teacher's headings).
HEADINGS = {
    "mufradaat": "حروفِ مفردات",
    "betarteeb_huruf": "بے ترتیب حروف",
    "bismillahirrahmanirrahim": "بسم اللہ الرحمن الرحیم",
    "milihuisakle_only": "ملی ہوئی شکلیں۔ " + "، ".join(t for t, _ in JOINED_ITEMS),
    "Neele_rung_wale": "نیلے رنگ والے حروف",
    "dopaish_": "دو پیش",
}

def build(book):
    for name, text in HEADINGS.items():
        book.speech(name, text, "ur")
    build_alphabet_page(book)
    build_random_letters(book)
    build_dots_page(book)
    build_joined_page(book)


# --- frame 2: the single letters

def build_alphabet_page(book):
    recitation(book, "mcAlifSnd", ALPHABET_ITEMS, ALIF_ENDS, "alphabet", frame1_stops_all=True)

    page = page_art(book, "mcWardmala", "حروفِ مفردات", "Single letters")
    con = book.clip("mcWardmala_btns")
    rects = cells(len(ALPHABET_ITEMS), 5, ALIF_CELL)
    for i, ((text, _), (x, y, _, _)) in enumerate(zip(ALPHABET_ITEMS, rects)):
        con.place(item_button(book, f"btnAlif{i + 1}", text, ALIF_BTN, ALIF_BTN, 64), f"btn{i + 1}", x=x, y=y)

    # The circle: a dot that runs right to left in the gap under the letter of the segment, nearer
    # to it than to the row below. It stands below the letters, so that a tap always reaches the
    # letter it is on.
    letters = [(x, y, ALIF_BTN, ALIF_BTN) for x, y, _, _ in rects]
    circle = indicator(book, "mcAlifCircle", letters, CIRCLE_ENDS, "gamePage", dot=16, inset=10,
                       below=(ALIF_CELL - ALIF_BTN) // 2 - 2)
    page.place(circle, "mcIndicator")
    page.place(con, "mcBtnCon")

    # Under the letters, how ain is said (the label clip AEIN_TXT_h), scaled into the room left above
    # the toolbar.
    bottom = max(y for _, y, _, _ in rects) + ALIF_BTN
    caption = book.get("AEIN_TXT_h_ur").data["text"]
    scale = min(1, (TOOLBAR_TOP - 4 - bottom) / caption["height"])
    page.place("AEIN_TXT_h", "AEIN_TXT_h", x=round((STAGE_W - caption["width"] * scale) / 2, 1),
               y=round(bottom + 2, 1), scaleX=round(scale, 3), scaleY=round(scale, 3))

    book.pager_page(2, page)
    book.pager_place(2, "mcAlifSnd", "mcSound1", below="clip")


# --- frame 3: the letters out of order (the game page)

def build_random_letters(book):
    tile = book.clip("mcLetterTile", frames=len(LETTERS))
    tile.place(book.panel("mcLetterTile_bg", BTN, BTN, fill="lightBlue", radius=24, stroke="blue",
                          stroke_width=4))
    for n, (text, _) in enumerate(LETTERS, 1):
        letter, dy = on_line(book, f"mcLetterTile_{n}", text, 72, BTN, BTN)
        tile.place(letter, frm=n, to=n, y=dy)

    page = page_art(book, "mcRandomWormala", "بے ترتیب حروف", "Letters out of order")
    alim = book.clip("mcRandomAlim_grid")
    for i, (x, y, _, _) in enumerate(cells(len(LETTERS), 5, CELL, top=0)):
        alim.place(tile, f"tile{i + 1}", x=x, y=y)
    page.place(alim, "mcRandomAlim", y=GRID_TOP + 30)

    musk = book.clip("mcMuskButton")
    musk.place(book.shape("mcMuskButton_art", [
        rect(0, 0, 96, 96, fill="orange", radius=48),
        polygon([(22, 38), (40, 38), (60, 20), (60, 76), (40, 58), (22, 58)], fill="white"),
        rect(68, 34, 6, 28, fill="white", radius=3),
    ]))
    page.place(musk, "btnMusk", x=30, y=150)

    book.pager_page(3, page)


# --- frame 4: the letters with dots

def build_dots_page(book):
    recitation(book, "sndDots", DOTS_ITEMS, DOTS_ENDS, "stopAll")
    page = page_art(book, "mcNukteExcercise", "نقطے والے حروف", "Letters with dots")
    page.data["class"] = "mcNukteExcercise"
    page.set_props(form="without", container="btnCon1", heading="bismillahirrahmanirrahim", headingFirst=False,
                   replay="btn_takhtino")
    con = book.clip("mcNukteExcercise_btns")
    singles = cells(16, 4, 150)
    for i, (text, _) in enumerate(DOTS_ITEMS):
        if i < 16:
            x, y, _, _ = singles[i]
            b = item_button(book, f"btnDots{i + 1}", text, 130, 130, 72)
        else:
            j = i - 16
            row, col = divmod(j, 2)
            x = 390 - col * 340 + 20
            y = GRID_TOP + 4 * 150 + row * 96
            b = item_button(book, f"btnDots{i + 1}", text, 300, 88, 44)
        con.place(b, f"btn{i + 1}", x=x, y=y)
    page.place(con, "btnCon1")
    # The heading button: replays the basmala, as the exercise pages' heading button does theirs.
    heading = book.button("btnDotsHeading")
    heading.place("mcMuskButton_art")
    page.place(heading, "btn_takhtino", x=30, y=150)
    book.pager_page(4, page)
    book.pager_place(4, "sndDots", "mcSound1", below="clip")


# --- frame 5: the joined letters

def build_joined_page(book):
    recitation(book, "mcSnd2Sakal", JOINED_ITEMS, JOINED_ENDS, "plain")
    page = page_art(book, "mcMurakkabaad", "", "Joined letters")
    # The heading clip: the title fades in over ten frames, then the whole board is recited.
    head = book.clip("shape244", frames=10)
    title = book.caption("shape244_title", "حروفِ مرکبات", font="urdu", size=46, color="white",
                         width=TITLE_W, height=TITLE_H)
    for f in range(1, 11):
        head.place(title, "title", frm=f, to=f, y=TITLE_Y, alpha=round(f / 10, 2))
    page.place(head, "heading")

    con = book.clip("mcMurakkabaad_btns")
    for i, ((text, _), (x, y, _, _)) in enumerate(zip(JOINED_ITEMS, cells(len(JOINED_ITEMS), 4, 160))):
        con.place(item_button(book, f"btnJoined{i + 1}", text, 140, 130, 72), f"btn{i + 1}", x=x, y=y)
    page.place(con, "btnCon1")

    board = book.rounded_button("btnTakhtiButton", 420, 100, fill="orange")
    board.place(book.language_caption("btnTakhtiButton_cap", "پوری تختی سنیں", "पूरी तख़्ती सुनें", 420, 100,
                                      ur_size=40, hi_size=40, color="white"))
    page.place(board, "btn_takhtino11", x=(STAGE_W - 420) // 2, y=GRID_TOP + 4 * 160 + 20)
    book.pager_page(5, page)
    book.pager_place(5, "mcSnd2Sakal", "mcSound1", below="clip")
