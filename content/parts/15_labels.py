"""The label clips: each shows its caption in Urdu on frame "ur" (1) and in Hindi on "hi" (2)."""
from book import polygon, rect
from lessons import EXERCISE_H, EXERCISE_W

# class -> (Urdu, Hindi)
CAPTIONS = {
    "AEIN_TXT_h": ("عین کو حلق سے ادا کریں", "ऐन को हलक़ से अदा करें"),
    "excercise": ("مشق", "अभ्यास"),
    "lblBookmarkThisPage": ("اس صفحے کو نشان زد کریں", "इस पन्ने को बुकमार्क करें"),
    "tiravelheading2": ("بچوں کا قرآنی قاعدہ", "बच्चों का क़ुरआनी क़ायदा"),
}

# class -> (button name, Urdu, Hindi, plate colour)
BUTTONS = {
    "mcOurWork": ("btnOurWork", "ہمارے دوسرے کام", "हमारे दूसरे काम", "blue"),
    "mcRateUs": ("btnRateUs", "ہمیں ریٹ کریں", "हमें रेटिंग दें", "orange"),
    "mcSendFeedback": ("btnSendFeedback", "اپنی رائے بھیجیں", "अपनी राय भेजें", "green"),
    "mcShareToFriends": ("btnShareToFriends", "دوستوں کے ساتھ شیئر کریں", "दोस्तों के साथ शेयर करें", "darkGreen"),
}

NEXT_UR, NEXT_HI = "اگلا", "अगला"
TOOL = 112  # toolbar button size


def _texts(book, cls, ur, hi, width, ur_size, hi_size, color):
    """A caption label clip. Both languages share one box, as tall as the Nastaliq needs, so that
    either stands in the same place wherever the clip is put."""
    clip = book.label_clip(cls)
    h = round(max(ur_size * 2.2, hi_size * 1.5))
    clip.place(book.caption(f"{cls}_ur", ur, font="urdu", size=ur_size, color=color, width=width, height=h),
               frm=1, to=1)
    clip.place(book.caption(f"{cls}_hi", hi, font="hindi", size=hi_size, color=color, width=width, height=h),
               frm=2, to=2)
    return clip


def build(book):
    _texts(book, "AEIN_TXT_h", *CAPTIONS["AEIN_TXT_h"], width=650, ur_size=40, hi_size=40, color="darkGreen")
    _texts(book, "lblBookmarkThisPage", *CAPTIONS["lblBookmarkThisPage"], width=500, ur_size=34, hi_size=34,
           color="ink")
    _texts(book, "tiravelheading2", *CAPTIONS["tiravelheading2"], width=700, ur_size=56, hi_size=56,
           color="darkGreen")

    # The exercise heading: a ribbon (mcHead) under the caption, EXERCISE_W x EXERCISE_H; it stands in
    # the title band of every exercise page.
    ex = book.label_clip("excercise")
    head = book.clip("excercise_mcHead")
    w, h = EXERCISE_W, EXERCISE_H
    head.place(book.shape("excercise_ribbon", [
        polygon([(0, 0), (30, h / 2), (0, h), (50, h), (50, 0)], fill="gold"),
        polygon([(w, 0), (w - 30, h / 2), (w, h), (w - 50, h), (w - 50, 0)], fill="gold"),
        rect(24, 0, w - 48, h, fill="green", radius=16),
    ]))
    ex.place(head, "mcHead")
    ur, hi = CAPTIONS["excercise"]
    ex.place(book.caption("excercise_ur", ur, font="urdu", size=40, color="white", width=w, height=h), frm=1, to=1)
    ex.place(book.caption("excercise_hi", hi, font="hindi", size=40, color="white", width=w, height=h), frm=2, to=2)

    # Buttons with a caption, for the credits overlay.
    for cls, (name, ur, hi, fill) in BUTTONS.items():
        clip = book.label_clip(cls)
        clip.place(book.rounded_button(f"{name}_ur", 460, 110, caption=ur, font="urdu", size=36, fill=fill),
                   name, 1, 1)
        clip.place(book.rounded_button(f"{name}_hi", 460, 110, caption=hi, font="hindi", size=38, fill=fill),
                   name, 2, 2)

    # The next-page control of the toolbar: in this right-to-left book the next page lies to the left.
    nxt = book.label_clip("mcNext")
    arrow = [polygon([(30, 40), (78, 12), (78, 68)], fill="white")]
    nxt.place(book.rounded_button("btnNext_ur", TOOL, TOOL, caption=NEXT_UR, font="urdu", size=22,
                                  fill="green", icon=arrow, caption_y=62), "btnNext", 1, 1)
    nxt.place(book.rounded_button("btnNext_hi", TOOL, TOOL, caption=NEXT_HI, font="hindi", size=24,
                                  fill="green", icon=arrow, caption_y=70), "btnNext", 2, 2)
