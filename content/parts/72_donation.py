"""The donation page's popups on pager frame 92, placed hidden: the PayPal form (mcPopup, class
mcPaypal) with six amounts in one radio group, and the bank-details panel (mcPopup2, class
mcBankDetails). The pager shows them only in a build without the Google Play flag."""
from book import PAGER_FRAMES, STAGE_W, ellipse, rect

AMOUNTS = ["5 USD", "10 USD", "20 USD", "50 USD", "100 USD", "200 USD"]
W, H = 640, 900
X = (STAGE_W - W) / 2
RB_W, RB_H = 280, 96


def _radio(book, i, amount):
    sid = f"rbAmount{i}"
    rb = book.clip(sid, frames=2, cls="RadioButton", props={"value": amount, "label": amount})
    for frame, fill, dot in ((1, "white", None), (2, "lightGreen", "green")):
        art = [rect(0, 0, RB_W, RB_H, fill=fill, radius=24, stroke="green", stroke_width=4),
               ellipse(20, 28, 40, 40, fill="white", stroke="green", stroke_width=4)]
        if dot:
            art.append(ellipse(30, 38, 20, 20, fill=dot))
        rb.place(book.shape(f"{sid}_art{frame}", art), frm=frame, to=frame)
    rb.place(book.caption(f"{sid}_cap", amount, font="latin", size=36, color="ink", width=RB_W - 70,
                          height=RB_H), x=66)
    return rb


def build(book):
    paypal = book.clip("mcPaypal", cls="mcPaypal")
    paypal.place(book.panel("mcPaypal_bg", W, H, fill="white", radius=36, stroke="blue", stroke_width=6))
    paypal.place(book.caption("mcPaypal_title", "Donate with PayPal", font="latin", size=44, color="blue",
                              width=W), y=40)
    paypal.place(book.caption("mcPaypal_sub", "Choose an amount", font="latin", size=30, color="ink",
                              width=W), y=110)
    for i, amount in enumerate(AMOUNTS):
        col, row = i % 2, i // 2
        paypal.place(_radio(book, i + 1, amount), f"rb{i + 1}", x=30 + col * (RB_W + 20), y=190 + row * 120)
    paypal.place(book.rounded_button("mcPaypal_submit", 400, 110, caption="Donate", font="latin", size=44,
                                     fill="blue"), "submit", x=(W - 400) / 2, y=580)
    paypal.place(book.rounded_button("mcPaypal_close", 400, 100, caption="Close", font="latin", size=38,
                                     fill="grey"), "btnClose", x=(W - 400) / 2, y=730)
    book.pager_place(PAGER_FRAMES, paypal, "mcPopup", x=X, y=200, visible=False)

    bank = book.clip("mcBankDetails", cls="mcBankDetails")
    bank.place(book.panel("mcBankDetails_bg", W, 700, fill="white", radius=36, stroke="green", stroke_width=6))
    lines = ["Bank transfer", "Account name: Tiravel Trust", "Account no.: 0000 0000 0000",
             "IBAN: XX00 EXMP 0000 0000 0000", "Tap anywhere to close"]
    for i, text in enumerate(lines):
        bank.place(book.caption(f"mcBankDetails_line{i}", text, font="latin", size=44 if i == 0 else 32,
                                color="green" if i == 0 else "ink", width=W), y=60 + i * 120)
    book.pager_place(PAGER_FRAMES, bank, "mcPopup2", x=X, y=300, visible=False)
