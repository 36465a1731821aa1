"""The go-to-page dialog mcPageDialog on the main screen, placed hidden above the toolbar: a dimmed
backdrop (a tap on it closes the dialog), a card with the big number field, the page range and the
go button. The toolbar's page button shows and hides it. It is built last, so that the dialog and
its backdrop lie over every other control of the main screen, the top bar of links included."""
from book import PAGER_FRAMES, ROOT_ID, STAGE_H, STAGE_W, polygon, rect

MAIN = 12
CARD_W, CARD_H = 620, 560
CARD_X, CARD_Y = (STAGE_W - CARD_W) / 2, 300


def build(book):
    backdrop = book.clip("mcPageDialogBackdrop")
    backdrop.place(book.shape("mcPageDialogBackdrop_art", [rect(0, 0, STAGE_W, STAGE_H, fill="#99000000")]))

    dialog = book.clip("mcPageDialog", cls="mcPageDialog")
    dialog.place(backdrop, "mcPopBg")
    dialog.place(book.shape("mcPageDialog_card", [
        rect(CARD_X, CARD_Y, CARD_W, CARD_H, fill="white", radius=44, stroke="blue", stroke_width=6),
        rect(CARD_X, CARD_Y, CARD_W, 110, fill="blue", radius=44),
        rect(CARD_X, CARD_Y + 60, CARD_W, 50, fill="blue"),
        # the "#" of the toolbar's page button, in the card's head
        rect(STAGE_W / 2 - 12, CARD_Y + 20, 8, 70, fill="white", radius=3),
        rect(STAGE_W / 2 + 10, CARD_Y + 20, 8, 70, fill="white", radius=3),
        rect(STAGE_W / 2 - 32, CARD_Y + 38, 68, 8, fill="white", radius=3),
        rect(STAGE_W / 2 - 34, CARD_Y + 62, 68, 8, fill="white", radius=3),
        # the field's box
        rect(STAGE_W / 2 - 190, CARD_Y + 140, 380, 140, fill="lightBlue", radius=30, stroke="blue",
             stroke_width=4),
    ]))
    dialog.place(book.text("mcPageDialog_field", "", font="latin", size=88, color="ink", align="center",
                           width=380, height=140, input=True), "txtPage", x=STAGE_W / 2 - 190, y=CARD_Y + 140)
    # "1 - 92": the pages there are.
    dialog.place(book.text("mcPageDialog_from", "1  –", font="latin", size=44, color="grey", align="right",
                           width=150, height=64), x=STAGE_W / 2 - 160, y=CARD_Y + 296)
    dialog.place(book.text("mcPageDialog_max", str(PAGER_FRAMES), font="latin", size=44, color="grey",
                           align="left", width=150, height=64), "txtMax", x=STAGE_W / 2 + 10, y=CARD_Y + 296)
    go = book.rounded_button("btnGoButton", 320, 130, fill="green", radius=40,
                             icon=[polygon([(130, 30), (200, 65), (130, 100)], fill="white")])
    dialog.place(go, "btnGo", x=(STAGE_W - 320) / 2, y=CARD_Y + CARD_H - 130 - 36)

    # Hidden until the toolbar's page button shows it; above the toolbar.
    book.get(ROOT_ID).place(dialog, "mcPageDialog", MAIN, MAIN, visible=False)
