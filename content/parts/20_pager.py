"""The book pager: chapter index (frame 1), placeholder lesson pages (2-91), donation page (92).

Lesson modules set the real page of a frame with book.pager_page(n, symbol_id)."""
from book import (CHAPTER_FRAMES, GAME_FRAME, GAME_LABEL, LESSON_TITLES, PAGER_FRAMES, PAGER_ID,
                  SCROLLABLE_FRAMES, STAGE_H, STAGE_W, TOOLBAR_TOP, ellipse, rect)

# Chapter -> its name in Urdu (the index shows it with the English name of the plan beneath).
CHAPTER_NAMES_UR = {
    1: "حروفِ مفردات",
    2: "حروفِ مرکبات",
    3: "زبر، زیر، پیش کی پہچان",
    4: "حروفِ مدّہ",
    5: "تنوین کی پہچان",
    6: "کھڑا زبر",
    7: "کھڑی زیر",
    8: "الٹا پیش",
    9: "حروفِ لین",
    10: "مدّ",
    11: "تشدید",
    12: "نون غُنّہ",
    13: "حروفِ مقطّعات",
    14: "چھوٹا میم، نون قطنی",
    15: "رموزِ اوقاف",
    16: "چند خاص قاعدے",
    17: "اسمائے حسنیٰ",
    18: "اسمائے رسول",
    19: "پہلا کلمہ",
    20: "ایمانِ مجمل",
    21: "اذان",
    22: "نماز: نیت اور آغاز",
    23: "روزہ",
    24: "تراویح",
    25: "نمازِ جنازہ: نیت",
    26: "دعائے ختمِ قرآن",
}

ROW_H = 130
INDEX_TOP = 310
LONG_PAGE_H = 2400  # placeholder height of a scrollable page


def chapter_of(frame):
    return max((c for c, f in CHAPTER_FRAMES.items() if f <= frame), default=None)


def build(book):
    pager = book.clip(PAGER_ID, frames=PAGER_FRAMES, cls="BookPager")
    for ch, frame in CHAPTER_FRAMES.items():
        pager.label(f"_{ch}", frame)
    pager.label(GAME_LABEL, GAME_FRAME)

    build_index(book, pager)
    for n in range(2, PAGER_FRAMES):
        book.pager_page(n, placeholder_page(book, n))
    build_donation(book, pager)


def build_index(book, pager):
    rows = book.clip("mcChaptersBtn")
    for ch in range(1, 27):
        b = book.button(f"btnChapter{ch}")
        b.data["children"] = []
        b.place(book.panel(f"btnChapter{ch}_bg", 690, 120, fill="white", radius=26, stroke="green",
                           stroke_width=4))
        b.place(book.shape(f"btnChapter{ch}_disc", [ellipse(0, 0, 92, 92, fill="green")]), x=582, y=14)
        b.place(book.caption(f"btnChapter{ch}_num", str(ch), font="latin", size=40, color="white", width=92,
                             height=60), x=582, y=30)
        b.place(book.text(f"btnChapter{ch}_ur", CHAPTER_NAMES_UR[ch], font="urdu", size=34, color="ink",
                          align="right", width=530, height=76, valign="middle"), x=36, y=5)
        b.place(book.text(f"btnChapter{ch}_en", LESSON_TITLES[CHAPTER_FRAMES[ch]], font="latin", size=22,
                          color="grey", align="right", width=530, height=32), x=36, y=80)
        rows.place(b, f"btn{ch}", y=(ch - 1) * ROW_H)

    height = INDEX_TOP + 26 * ROW_H + (STAGE_H - TOOLBAR_TOP) + 40
    index = book.clip("mcChapterIndex")
    index.place(book.shape("mcChapterIndex_bg", [rect(0, 0, STAGE_W, height, fill="paper"),
                                                 rect(0, -60, STAGE_W, 340, fill="darkGreen", radius=60)]))
    # The titles stand below the shell's top bar (y 0..95).
    index.place(book.caption("mcChapterIndex_title", "فہرست", font="urdu", size=80, color="white",
                             width=STAGE_W, height=140), y=95)
    index.place(book.caption("mcChapterIndex_sub", "Contents", font="latin", size=28, color="gold",
                             width=STAGE_W), y=238)
    index.place(rows, "mcChaptersBtn", x=30, y=INDEX_TOP)
    book.pager_page(1, index)

    mask = book.clip("mcChapterMask")
    mask.place(book.shape("mcChapterMask_art", [rect(0, 0, STAGE_W, 40, fill="#66FFFFFF")]))
    book.pager_place(1, mask, "mcMask")


def placeholder_page(book, n):
    """A stand-in page showing the page number and the lesson; taller where the page scrolls."""
    sid = f"mcPagePlaceholder{n:02d}"
    long = n in SCROLLABLE_FRAMES
    h = LONG_PAGE_H if long else STAGE_H
    shapes = [rect(0, 0, STAGE_W, h, fill="paper"),
              rect(40, 60, STAGE_W - 80, 300, fill="lightGreen", radius=40, stroke="green", stroke_width=4)]
    # Grey lines where the lesson's rows will stand, down to the end of the page, under the chapter's
    # name where the page opens a chapter.
    ch = chapter_of(n)
    opens = ch is not None and CHAPTER_FRAMES[ch] == n
    y = 520 if opens else 420
    while y + 90 < h - (STAGE_H - TOOLBAR_TOP):
        shapes.append(rect(70, y, STAGE_W - 140, 70, fill="lightGrey", radius=20))
        y += 110
    page = book.clip(sid)
    page.place(book.shape(f"{sid}_art", shapes))
    page.place(book.caption(f"{sid}_num", f"{n:02d}", font="latin", size=110, color="darkGreen",
                            width=STAGE_W), y=70)
    page.place(book.caption(f"{sid}_title", LESSON_TITLES.get(n, ""), font="latin", size=36, color="ink",
                            width=STAGE_W - 100), x=50, y=250)
    if opens:
        page.place(book.caption(f"{sid}_chapter", CHAPTER_NAMES_UR[ch], font="urdu", size=40,
                                color="darkGreen", width=STAGE_W - 140), x=70, y=420)
    return page


def build_donation(book, pager):
    page = book.clip("mcDonationPage")
    page.place(book.shape("mcDonationPage_art", [
        rect(0, 0, STAGE_W, STAGE_H, fill="paper"),
        rect(0, -60, STAGE_W, 360, fill="darkGreen", radius=60),
        ellipse(315, 320, 120, 120, fill="gold"),
        rect(40, 480, STAGE_W - 80, 260, fill="white", radius=30, stroke="gold", stroke_width=4),
    ]))
    page.place(book.language_caption("mcDonationPage_title", "عطیہ", "दान", STAGE_W, 120, ur_size=70, hi_size=64,
                                     color="white"), y=95)
    page.place(book.caption("mcDonationPage_sub", "Support our work", font="latin", size=30, color="gold",
                            width=STAGE_W), y=220)
    page.place(book.language_caption("mcDonationPage_text", "یہ ایپ مفت ہے۔ اس کام کو جاری رکھنے میں ہماری مدد کریں۔",
                                     "यह ऐप मुफ़्त है। इस काम को जारी रखने में हमारी मदद करें।", STAGE_W - 120, 220,
                                     ur_size=38, hi_size=38), x=60, y=500)
    book.pager_page(PAGER_FRAMES, page)
    paypal = book.rounded_button("btnPaypalButton", 500, 120, caption="PayPal", font="latin", size=48,
                                 fill="blue")
    bank = book.rounded_button("btnBankTransferButton", 500, 120, fill="green")
    bank.place(book.language_caption("btnBankTransferButton_cap", "بینک ٹرانسفر", "बैंक ट्रांसफ़र", 500, 120,
                                     ur_size=44, hi_size=44, color="white"))
    book.pager_place(PAGER_FRAMES, paypal, "btnPaypal", x=125, y=780)
    book.pager_place(PAGER_FRAMES, bank, "btnBankTransfer", x=125, y=940)
