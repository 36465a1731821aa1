"""The label clips: each shows its caption in Urdu on frame "ur" (1) and in Hindi on "hi" (2)."""
from book import polygon, rect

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
    clip = book.label_clip(cls)
    clip.place(book.caption(f"{cls}_ur", ur, font="urdu", size=ur_size, color=color, width=width), frm=1, to=1)
    clip.place(book.caption(f"{cls}_hi", hi, font="hindi", size=hi_size, color=color, width=width), frm=2, to=2)
    return clip


def build(book):
    _texts(book, "AEIN_TXT_h", *CAPTIONS["AEIN_TXT_h"], width=650, ur_size=40, hi_size=40, color="darkGreen")
    _texts(book, "lblBookmarkThisPage", *CAPTIONS["lblBookmarkThisPage"], width=500, ur_size=34, hi_size=34,
           color="ink")
    _texts(book, "tiravelheading2", *CAPTIONS["tiravelheading2"], width=700, ur_size=56, hi_size=56,
           color="darkGreen")

    # The exercise heading: a ribbon (mcHead) under the caption.
    ex = book.label_clip("excercise")
    head = book.clip("excercise_mcHead")
    head.place(book.shape("excercise_ribbon", [
        polygon([(0, 0), (40, 55), (0, 110), (60, 110), (60, 0)], fill="gold"),
        polygon([(400, 0), (360, 55), (400, 110), (340, 110), (340, 0)], fill="gold"),
        rect(30, 0, 340, 110, fill="darkGreen", radius=20),
    ]))
    ex.place(head, "mcHead")
    ur, hi = CAPTIONS["excercise"]
    ex.place(book.caption("excercise_ur", ur, font="urdu", size=48, color="white", width=400, height=110),
             frm=1, to=1, y=-6)
    ex.place(book.caption("excercise_hi", hi, font="hindi", size=48, color="white", width=400, height=110),
             frm=2, to=2, y=20)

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
