"""The main timeline (root symbol Tiravel) and its start screen on frame 2."""
from book import ROOT_ID, STAGE_H, STAGE_W, ellipse, polygon, rect

TITLE_UR = "قاعدہ"
TITLE_SPOKEN = "قاعدہ تیراول"

START_FROM, START_TO = 2, 11  # the start screen's span; frame 2 is the one shown


def build(book):
    root = book.clip(ROOT_ID, frames=12, cls="Tiravel", labels={"play": 2, "main": 12})
    root.place(book.shape("bgPaper", [rect(0, 0, STAGE_W, STAGE_H, fill="paper")]))

    # The banner at the top of the start screen, with a row of little stars.
    stars = [ellipse(60 + i * 90, 470, 18, 18, fill="gold") for i in range(8)]
    banner = book.shape("startBanner", [rect(0, -80, STAGE_W, 600, fill="darkGreen", radius=80)] + stars)
    root.place(banner, frm=START_FROM, to=START_TO)

    # The heading: a tap plays QAIDA_TIRAVEL.
    heading = book.clip("mcHeadingStart")
    heading.place(book.panel("mcHeading_plate", 560, 330, fill="#26FFFFFF", radius=60), x=95, y=0)
    heading.place(book.caption("mcHeading_title", TITLE_UR, font="urdu", size=140, color="white", width=560,
                               height=280), x=95, y=0)
    heading.place(book.caption("mcHeading_latin", "Tiravel", font="latin", size=40, color="gold", width=560),
                  x=95, y=280)
    root.place(heading, "mcHeading", START_FROM, START_TO, y=70)
    book.speech("QAIDA_TIRAVEL", TITLE_SPOKEN, "ur")

    # The app's heading in the chosen language, under the banner.
    root.place("tiravelheading2", "tiravelheading2", START_FROM, START_TO, x=25, y=540)

    # The big play button.
    play = book.button("btnPlayStart")
    play.place(book.shape("btnPlay_art", [
        ellipse(0, 0, 300, 300, fill="#33000000"),
        ellipse(0, -8, 300, 300, fill="orange", stroke="white", stroke_width=10),
        polygon([(115, 75), (115, 217), (230, 146)], fill="white"),
    ]))
    root.place(play, "btnPlay", START_FROM, START_TO, x=225, y=680)

    # The language chooser.
    langs = book.clip("mcLangs", cls="mcLangs")
    langs.place(book.rounded_button("btnUrduLang", 300, 130, caption="اردو", font="urdu", size=52,
                                    fill="green", stroke="white", stroke_width=6), "btnUrdu", x=395)
    langs.place(book.rounded_button("btnHindiLang", 300, 130, caption="हिंदी", font="hindi", size=56,
                                    fill="blue", stroke="white", stroke_width=6), "btnHindi", x=55)
    root.place(langs, "mcLang", START_FROM, START_TO, y=1060)

    # The dedication: its class takes it off the screen at once.
    ded = book.clip("mcDedicate", cls="mcDedicate")
    ded.place(book.panel("mcDedicate_plate", 600, 300, fill="white", radius=40, stroke="gold", stroke_width=6))
    ded.place(book.caption("mcDedicate_text", "اپنے والدین کے نام", font="urdu", size=54, color="darkGreen",
                           width=600, height=200), y=50)
    root.place(ded, "mcDedicate", START_FROM, START_TO, x=75, y=500)
