"""The bookmark clip mcBookMe, on every pager frame: the ribbon hanging from the main screen's top
bar at the right, the list button beside it, and the list window, a sheet over the page (between the
top bar and the toolbar) with one row per marked page.

The rows (BarBgBookRow, made by the app) stand from y 162 of the row container down; the list
scrolls through a window 610 high, so rows show between y 162 and 772 of the sheet. The sheet's
header and footer are drawn above the rows and cover them where they scroll out of that band
(the runtime has no masks)."""
from book import PAGER_FRAMES, STAGE_W, TOOLBAR_TOP, BookError, ellipse, line, polygon, rect
from lessons import GRID_TOP

ROW_H = 110           # a row's height: rows stand one under another
ROWS_TOP = 162        # the first row's y in the row container
ROWS_BOTTOM = ROWS_TOP + 610
RIBBON_W, RIBBON_H = 104, 150
RIBBON_Y = 92         # from the top bar's lower edge, less its white rim
RIBBON_CLEAR = 8      # room kept between the ribbon's tips and the first row of items
BTN = 112             # round controls, as big as the toolbar's
TOP_BAR_H = 96        # the main screen's top bar (links, exit, help) stands above the pager


def ribbon_art(fill, mark):
    """A hanging ribbon with a notched end; `mark` shapes sit on it."""
    w, h = RIBBON_W, RIBBON_H
    return [polygon([(0, 0), (w, 0), (w, h), (w / 2, h - 34), (0, h)], fill=fill, stroke="white",
                    stroke_width=4)] + mark


def star(cx, cy, r, fill):
    import math
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((round(cx + rr * math.cos(a), 1), round(cy - rr * math.sin(a), 1)))
    return polygon(pts, fill=fill)


def plus(cx, cy, s, col, width=12):
    return [line([(cx - s, cy), (cx + s, cy)], col, width), line([(cx, cy - s), (cx, cy + s)], col, width)]


def build(book):
    # The ribbon: "gray" (frame 1, the page is not marked) and "red" (frame 2, it is). The class
    # stops it on both; playing it from either goes to the other.
    ribbon = book.clip("mcBookMark", frames=2, cls="mcBookMark", labels={"gray": 1, "red": 2})
    ribbon.place(book.shape("mcBookMark_gray", ribbon_art("grey", plus(RIBBON_W / 2, 64, 26, "white"))),
                 frm=1, to=1)
    ribbon.place(book.shape("mcBookMark_red", ribbon_art("red", [star(RIBBON_W / 2, 66, 38, "gold")])),
                 frm=2, to=2)

    # The button that opens and closes the list: a blue disc with list lines.
    lines = []
    for i, y in enumerate((34, 56, 78)):
        lines.append(ellipse(24, y - 6, 12, 12, fill="white"))
        lines.append(line([(44, y), (88, y)], "white", 9))
    open_list = book.button("btnBookmarksButton")
    open_list.data["children"] = []
    open_list.place(book.shape("btnBookmarks_art", [ellipse(0, 0, BTN, BTN, fill="blue", stroke="white",
                                                            stroke_width=4)] + lines))

    build_row(book)
    window = build_window(book)

    me = book.clip("mcBookMe", cls="mcBookMe")
    me.place(window, "mcWinBookList", x=0, y=TOP_BAR_H)
    me.place(open_list, "btnBookmarks", x=STAGE_W - RIBBON_W - 16 - BTN - 14, y=TOP_BAR_H + 14)
    # The ribbon hangs over the top right of every page: its tips (and their rim) stay clear of the items.
    if RIBBON_Y + RIBBON_H + 2 > GRID_TOP - RIBBON_CLEAR:
        raise BookError(f"the bookmark ribbon reaches y {RIBBON_Y + RIBBON_H + 2}, into the items at {GRID_TOP}")
    me.place(ribbon, "mcBookMark", x=STAGE_W - RIBBON_W - 16, y=RIBBON_Y)

    # On every page, above the page and its tracks.
    book.pager().place(me, "mcBookMe", 1, PAGER_FRAMES)


def build_row(book):
    row = book.clip("BarBgBookRow", cls="BarBgBookRow")
    row.place(book.shape("BarBgBookRow_art", [
        rect(0, 0, STAGE_W, ROW_H),   # no paint: keeps the rows ROW_H apart
        rect(36, 6, STAGE_W - 72, ROW_H - 12, fill="white", radius=28, stroke="green", stroke_width=4),
        polygon([(64, 24), (104, 24), (104, 88), (84, 74), (64, 88)], fill="red"),
    ]))
    row.place(book.text("BarBgBookRow_num", "", font="latin", size=56, color="darkGreen", align="left",
                        width=200, height=80), "txtPageNumber", x=124, y=14)

    go = book.rounded_button("btnOpenBookRow", 190, 86, fill="green", radius=24,
                             icon=[polygon([(74, 18), (122, 43), (74, 68)], fill="white")])
    row.place(go, "btnOpen", x=346, y=12)

    bin_icon = [rect(34, 30, 38, 42, fill="white", radius=6), rect(28, 20, 50, 8, fill="white", radius=3),
                rect(45, 13, 16, 8, fill="white", radius=3)]
    delete = book.rounded_button("btnDeleteBookRow", 106, 86, fill="red", radius=24, icon=bin_icon)
    row.place(delete, "btnDeleteBook", x=STAGE_W - 36 - 20 - 106, y=12)


def build_window(book):
    win = book.clip("mcWinBookList")
    band_h = ROWS_BOTTOM - ROWS_TOP + 12
    # Under the rows: the sheet and the band the rows scroll in.
    win.place(book.shape("mcWinBookList_sheet", [
        rect(0, 0, STAGE_W, TOOLBAR_TOP - TOP_BAR_H, fill="paper"),
        rect(20, ROWS_TOP - 6, STAGE_W - 40, band_h, fill="lightGreen", radius=30),
    ]))
    win.place(book.clip("mcWinBookListRows"), "mcCon")
    # Over the rows: the header above the band and the footer below it.
    # Two shapes, not one: a shape takes taps over the whole box around its items.
    win.place(book.shape("mcWinBookList_header", [
        rect(0, -TOP_BAR_H, STAGE_W, ROWS_TOP - 6 + TOP_BAR_H, fill="paper"),
        rect(0, -40, STAGE_W, 180, fill="darkGreen", radius=40),
    ]))
    win.place(book.shape("mcWinBookList_footer", [
        rect(0, ROWS_TOP - 6 + band_h, STAGE_W, TOOLBAR_TOP - TOP_BAR_H - (ROWS_TOP - 6 + band_h), fill="paper"),
    ]))
    # A red ribbon in the header says what the list holds.
    win.place(book.shape("mcWinBookList_badge", ribbon_art("red", [star(RIBBON_W / 2, 66, 38, "gold")])),
              x=24 + BTN + 30, y=-12, scaleX=0.7, scaleY=0.7)

    close_icon = [line([(34, 34), (78, 78)], "white", 12), line([(78, 34), (34, 78)], "white", 12)]
    close = book.button("btnCloseBookMarkWinButton")
    close.data["children"] = []
    close.place(book.shape("btnCloseBookMarkWin_art", [ellipse(0, 0, BTN, BTN, fill="red", stroke="white",
                                                               stroke_width=4)] + close_icon))
    # On the left: the top right corner holds the ribbon and the list button.
    win.place(close, "btnCloseBookMarkWin", x=24, y=20)

    # The footer: the invitation to mark the page, and the add or the remove button under it.
    footer_y = ROWS_TOP - 6 + band_h + 16
    win.place("lblBookmarkThisPage", "lblBookmarkThisPage", x=(STAGE_W - 500) / 2, y=footer_y)
    add = book.rounded_button("btnAddBookMarkButton", 300, 120, fill="green", radius=36,
                              icon=ribbon_icon("white") + plus(212, 60, 22, "white", 10))
    remove = book.rounded_button("btnRemoveBookmarkButton", 300, 120, fill="red", radius=36,
                                 icon=ribbon_icon("white") + [line([(190, 60), (234, 60)], "white", 12)])
    buttons_y = footer_y + 90
    win.place(add, "btnAddBookMark", x=(STAGE_W - 300) / 2, y=buttons_y)
    win.place(remove, "btnRemoveBookmark", x=(STAGE_W - 300) / 2, y=buttons_y)
    return win


def ribbon_icon(col):
    return [polygon([(70, 22), (130, 22), (130, 98), (100, 80), (70, 98)], fill=col)]
