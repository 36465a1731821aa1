"""The main screen (frame 12): the alphabet track, the pager and the toolbar band at the bottom."""
from book import PAGER_ID, ROOT_ID, STAGE_H, STAGE_W, TOOLBAR_TOP, ellipse, line, polygon, rect

MAIN = 12
TOOL = 112                      # every toolbar control is TOOL x TOOL canvas units
TOOL_Y = TOOLBAR_TOP + 60       # controls stand below a strip with the heading and page number
GAP = (STAGE_W - 6 * TOOL) / 7  # six controls across the canvas


def slot(i):
    return round(GAP + i * (TOOL + GAP))


def plate(fill):
    return [rect(0, 0, TOOL, TOOL, fill=fill, radius=26, stroke="white", stroke_width=4)]


def loop_ring(col):
    return [ellipse(26, 26, 60, 60, stroke=col, stroke_width=10),
            polygon([(66, 12), (92, 26), (68, 44)], fill=col)]


def build(book):
    root = book.get(ROOT_ID)

    # The alphabet track lies below the pager; the letter tiles of the game page play it.
    root.place("mcAlifSnd", "mcAlifBaTaSnd", MAIN, MAIN)
    root.place(PAGER_ID, "mcCon", MAIN, MAIN)

    root.place(book.shape("toolbarBand", [
        rect(0, TOOLBAR_TOP, STAGE_W, STAGE_H - TOOLBAR_TOP + 40, fill="darkGreen", radius=30),
        rect(STAGE_W / 2 - 60, TOOLBAR_TOP + 8, 120, 44, fill="white", radius=22),
        rect(6, TOOLBAR_TOP + 6, 282, 48, fill="paper", radius=24),
    ]), frm=MAIN, to=MAIN)
    # A second instance of the heading, created with the main screen so it shows the language chosen.
    # It stands in the middle of the paper pill at the left of the strip.
    heading_h = book.get("tiravelheading2_ur").data["text"]["height"] * 0.38
    root.place("tiravelheading2", "tiravelheading2", MAIN, MAIN, x=14, y=round(TOOLBAR_TOP + 6 + (48 - heading_h) / 2, 1),
               scaleX=0.38, scaleY=0.38)
    root.place(book.text("txtPageField", "01", font="latin", size=32, color="darkGreen", align="center",
                         width=120, height=44), "txtPage", MAIN, MAIN, x=STAGE_W / 2 - 60, y=TOOLBAR_TOP + 8)

    root.place("mcNext", "btnNext", MAIN, MAIN, x=slot(0), y=TOOL_Y)

    hash_icon = [line([(46, 26), (38, 86)], "white", 9), line([(76, 26), (68, 86)], "white", 9),
                 line([(26, 46), (90, 46)], "white", 9), line([(22, 68), (86, 68)], "white", 9)]
    page = book.button("btnPageButton")
    page.data["children"] = []
    page.place(book.shape("btnPage_art", plate("blue") + hash_icon))
    root.place(page, "btnPage", MAIN, MAIN, x=slot(1), y=TOOL_Y)

    pause = book.clip("mcPauseButton")
    pause.place(book.shape("btnPause_art", plate("orange") + [rect(32, 28, 18, 56, fill="white", radius=4),
                                                              rect(62, 28, 18, 56, fill="white", radius=4)]))
    root.place(pause, "btnPause", MAIN, MAIN, x=slot(2), y=TOOL_Y)

    loop = book.clip("mcLoop", frames=2, cls="mcLoop")
    loop.place(book.shape("mcLoop_on", plate("green") + loop_ring("white")), frm=1, to=1)
    loop.place(book.shape("mcLoop_off", plate("grey") + loop_ring("lightGrey")
                          + [line([(20, 92), (92, 20)], "red", 10)]), frm=2, to=2)
    root.place(loop, "mcLoop", MAIN, MAIN, x=slot(3), y=TOOL_Y)

    back = book.button("btnBackButton")
    back.data["children"] = []
    back.place(book.shape("btnBack_art", plate("red") + [
        polygon([(18, 58), (56, 20), (94, 58)], fill="white"),   # a house: back to the index
        rect(32, 54, 48, 38, fill="white"),
        rect(49, 68, 15, 24, fill="red"),
    ]))
    root.place(back, "btnBack", MAIN, MAIN, x=slot(4), y=TOOL_Y)

    prev = book.clip("mcPrevButton")
    prev.place(book.shape("btnPrev_art", plate("green") + [polygon([(34, 26), (84, 56), (34, 86)], fill="white")]))
    root.place(prev, "btnPrev", MAIN, MAIN, x=slot(5), y=TOOL_Y)
