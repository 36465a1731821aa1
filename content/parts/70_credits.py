"""The credits overlay (symbol and class CreditsScreen), laid over the main timeline by the help button.

The heading, the first picture, the credited name, the credits text and the four captioned buttons have
frames "ur" (1) and "hi" (2); the second picture, the background and the mail button have one look."""
from book import STAGE_H, STAGE_W, ellipse, line, polygon, rect

HEAD = ("کریڈٹس", "श्रेय")
NAME = ("تیراول ٹیم", "तीरावल टीम")
CREDITS = (
    "یہ قاعدہ بچوں کو قرآن پڑھنا سکھانے کے لیے بنایا گیا ہے۔ آواز، تصویریں اور پروگرام: تیراول ٹیم۔",
    "यह क़ायदा बच्चों को क़ुरआन पढ़ना सिखाने के लिए बनाया गया है। आवाज़, चित्र और प्रोग्राम: तीरावल टीम।",
)
BUTTONS = [("mcShareToFriends", "btnShareToFriends"), ("mcRateUs", "btnRateUs"),
           ("mcSendFeedback", "btnSendFeedback"), ("mcOurWork", "btnOurWork")]
BTN_W, BTN_H = 460, 110


def _language_clip(book, sid, ur, hi):
    """A clip with an "ur" and a "hi" frame, each holding one symbol."""
    c = book.clip(sid, frames=2, labels={"ur": 1, "hi": 2})
    c.place(ur, frm=1, to=1)
    c.place(hi, frm=2, to=2)
    return c


def _book_picture(col):
    return [rect(20, 30, 160, 120, fill="white", radius=10, stroke=col, stroke_width=6),
            line([(100, 36), (100, 150)], col, 4),
            rect(36, 56, 50, 8, fill=col), rect(36, 80, 50, 8, fill=col), rect(36, 104, 50, 8, fill=col),
            rect(114, 56, 50, 8, fill=col), rect(114, 80, 50, 8, fill=col), rect(114, 104, 50, 8, fill=col)]


def build(book):
    cs = book.clip("CreditsScreen", cls="CreditsScreen")

    # The background takes taps (a clip: a bare shape hands its taps on to the overlay).
    bg = book.clip("mcCreditsBg")
    bg.place(book.shape("mcCreditsBg_art", [rect(0, 0, STAGE_W, STAGE_H, fill="paper"),
                                            rect(0, 0, STAGE_W, 150, fill="darkGreen")]))
    cs.place(bg, "mcBg")

    head = _language_clip(book, "mcCreditsHead",
                          book.caption("mcCreditsHead_ur", HEAD[0], font="urdu", size=64, color="white",
                                       width=STAGE_W, height=150),
                          book.caption("mcCreditsHead_hi", HEAD[1], font="hindi", size=64, color="white",
                                       width=STAGE_W, height=150))
    cs.place(head, "mcHead")

    pic1 = _language_clip(book, "mcCreditsPic1",
                          book.shape("mcCreditsPic1_ur", _book_picture("green")),
                          book.shape("mcCreditsPic1_hi", _book_picture("blue")))
    cs.place(pic1, "pic1", x=110, y=165)
    pic2 = book.clip("mcCreditsPic2")
    pic2.place(book.shape("mcCreditsPic2_art", [
        ellipse(20, 20, 150, 150, fill="gold"),
        ellipse(45, 45, 100, 100, fill="paper"),
        polygon([(95, 60), (108, 90), (140, 92), (115, 112), (124, 142), (95, 124), (66, 142), (75, 112),
                 (50, 92), (82, 90)], fill="darkGreen"),
    ]))
    cs.place(pic2, "pic2", x=450, y=165)

    name = _language_clip(book, "mcCreditsName",
                          book.caption("mcCreditsName_ur", NAME[0], font="urdu", size=48, color="darkGreen",
                                       width=STAGE_W - 80),
                          book.caption("mcCreditsName_hi", NAME[1], font="hindi", size=48, color="darkGreen",
                                       width=STAGE_W - 80))
    cs.place(name, "nameCredit", x=40, y=360)

    text = _language_clip(book, "mcCreditsText",
                          book.caption("mcCreditsText_ur", CREDITS[0], font="urdu", size=32, color="ink",
                                       width=STAGE_W - 100, height=250),
                          book.caption("mcCreditsText_hi", CREDITS[1], font="hindi", size=32, color="ink",
                                       width=STAGE_W - 100, height=250))
    cs.place(text, "mcContants", x=50, y=470)

    # The four captioned buttons (label clips of 15_labels), one under the other.
    for i, (cls, name_) in enumerate(BUTTONS):
        cs.place(cls, name_, x=(STAGE_W - BTN_W) / 2, y=735 + i * (BTN_H + 12))

    # The mail button: an envelope and the word "mail".
    mail = book.rounded_button("btnMailCredits", 300, 90, caption="E-mail", font="latin", size=34,
                               fill="darkGreen", caption_y=22)
    cs.place(mail, "btnMail", x=(STAGE_W - 300) / 2, y=1226)

    # The app's picture, loaded from the pack by the image loader clip (shown at 120 x 120).
    icon = book.clip("mcIcon", cls="mcIcon", props={"source": _app_icon(book)})
    cs.place(icon, "mcIcon", x=20, y=15)


def _app_icon(book):
    """Writes the app's picture (a green tile with a gold crescent) into the pack; returns its path."""
    import os
    import struct
    import tempfile
    import zlib

    size = 96
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            dx, dy = x - 48, y - 48
            inner = (x - 60) ** 2 + (y - 42) ** 2
            if dx * dx + dy * dy < 34 * 34 and inner >= 28 * 28:
                row += bytes((0xC9, 0xA2, 0x27, 0xFF))
            else:
                row += bytes((0x1F, 0x5F, 0x3A, 0xFF))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", raw) + chunk(b"IEND", b""))
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "appIcon.png")
        with open(path, "wb") as f:
            f.write(png)
        book.image("appIconPicture", path, key="appIcon")
    return "images/appIcon.png"
