"""The top bar of the main screen (frame 12): the exit button on the left, the help button on the
right and the link buttons between them. Which of them show is decided by their classes (build flag
and platform)."""
from book import ROOT_ID, STAGE_W, ellipse, line, polygon, rect

MAIN = 12
BAR_H = 96
ICON = 80
Y = (BAR_H - ICON) / 2


def _icon_button(book, sid, fill, art):
    b = book.button(sid)
    b.data["children"] = []
    b.place(book.shape(f"{sid}_art", [rect(0, 0, ICON, ICON, fill=fill, radius=20, stroke="white",
                                           stroke_width=3)] + art))
    return b


def _link_clip(book, cls, button, fill, art):
    clip = book.clip(cls, cls=cls)
    clip.place(_icon_button(book, f"{cls}_{button}", fill, art), button)
    return clip


def build(book):
    root = book.get(ROOT_ID)
    root.place(book.shape("topBar", [rect(0, -30, STAGE_W, BAR_H + 30, fill="darkGreen", radius=24)]),
               frm=MAIN, to=MAIN)

    grid = [rect(18 + 26 * (i % 2), 18 + 26 * (i // 2), 18, 18, fill="white", radius=4) for i in range(4)]
    clips = [
        ("islamicApps", "btnIslamicApps", "green", grid),
        ("mcSiblingAppPromo", "btn", "orange", [polygon([(28, 20), (28, 60), (60, 40)], fill="white")]),
        ("mcPlus", "btnOtherIslamicApps", "blue", [rect(36, 18, 8, 44, fill="white"),
                                                    rect(18, 36, 44, 8, fill="white")]),
        ("mcYouTube", "btnYoutube", "red", [rect(14, 22, 52, 36, fill="white", radius=10),
                                            polygon([(34, 30), (34, 50), (50, 40)], fill="red")]),
        ("paraApps", "btnParaApps", "gold", [rect(20, 18, 40, 44, fill="white", radius=4),
                                             line([(40, 20), (40, 60)], "gold", 3)]),
    ]
    x = 110
    for cls, button, fill, art in clips:
        root.place(_link_clip(book, cls, button, fill, art), cls, MAIN, MAIN, x=x, y=Y)
        x += ICON + 12

    # The exit button: the whole clip takes the tap (held by the document class as btnClose).
    close = book.clip("CloseClip", cls="CloseClip")
    close.place(book.shape("CloseClip_art", [
        ellipse(0, 0, ICON, ICON, fill="red", stroke="white", stroke_width=3),
        line([(24, 24), (56, 56)], "white", 9), line([(56, 24), (24, 56)], "white", 9),
    ]))
    root.place(close, "btnClose", MAIN, MAIN, x=14, y=Y)

    # The help button: opens the credits overlay.
    help_ = book.clip("mcHelp", cls="mcHelp")
    help_.place(_icon_button(book, "mcHelp_btnHelp", "orange", [
        ellipse(22, 10, 36, 36, stroke="white", stroke_width=8),
        rect(22, 10, 18, 30, fill="orange"),
        rect(36, 42, 9, 14, fill="white"), ellipse(35, 60, 11, 11, fill="white"),
    ]), "btnHelp")
    root.place(help_, "mcHelp", MAIN, MAIN, x=STAGE_W - ICON - 14, y=Y)
