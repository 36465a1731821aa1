"""What the lesson pages share: the page art with its title band, item buttons, the grid they stand
in, and the two kinds of track built from a list of items (a recitation track with one fitted
sound per segment, an indicator track whose pointer runs over each item during its segment)."""
from book import FRAME_RATE, STAGE_W, TOOLBAR_TOP, ellipse, rect

# --- layout: a grid of item buttons, read right to left, top to bottom
COLS = 5
CELL = 140
BTN = 120
GRID_TOP = 255
TITLE_Y = 84
TITLE_W = 540   # left of the shell's bookmark controls at the top right
ALIF_CELL = 126   # the alphabet page's 34 letters: 5 across, 7 down
ALIF_BTN = 110
GLYPH_LIFT = 0.45


def cell_xy(i, cols=COLS, top=GRID_TOP, cell=CELL):
    row, col = divmod(i, cols)
    left = (STAGE_W - cols * cell) / 2
    x = left + (cols - 1 - col) * cell + (cell - BTN) / 2
    return round(x), top + row * cell


def page_art(book, sid, title, subtitle, height=TOOLBAR_TOP):
    page = book.clip(sid)
    # The shell's top bar covers y 0..95: the title band starts under it.
    page.place(book.shape(f"{sid}_bg", [rect(0, 0, STAGE_W, height, fill="paper"),
                                        rect(0, -60, STAGE_W, 300, fill="darkGreen", radius=60)]))
    if title:
        page.place(book.caption(f"{sid}_title", title, font="urdu", size=46, color="white", width=TITLE_W,
                                height=100), y=TITLE_Y)
    page.place(book.caption(f"{sid}_sub", subtitle, font="latin", size=24, color="gold", width=TITLE_W), y=192)
    return page


def item_button(book, sid, text, size=72, w=BTN, h=BTN):
    b = book.button(sid)
    b.data["children"] = []
    b.place(book.panel(f"{sid}_bg", w, h, fill="white", radius=24, stroke="green", stroke_width=4))
    # The glyphs, vowel signs included, stand in the middle of the plate whatever the font's
    # line box (Amiri Quran's is tall).
    b.place(book.caption(f"{sid}_txt", text, font="arabic", size=size, color="ink", width=w,
                         height=h, valign="middle"))
    return b


def recitation(book, track_id, items, ends, forms, frame1_stops_all=False):
    """A recitation track whose segment k speaks items[k-1] (Arabic), fitted inside the segment."""
    trk = book.track(track_id, "recitation", ends, forms, frame1_stops_all=frame1_stops_all)
    labels = [2] + [e + 1 for e in ends[:-1]]
    spans = []
    for k, ((_, spoken), start, end) in enumerate(zip(items, labels, ends), 1):
        name = f"{track_id}_{k}"
        book.speech(name, spoken, "ar", fit_seconds=(end - start + 1) / FRAME_RATE)
        spans.append({"sound": name, "from": start, "to": end})
    trk.data["audio"] = spans
    return trk


def segment_starts(ends):
    """The frame of each segment's label: frame 2 for the first, the frame after the end before."""
    return [2] + [e + 1 for e in ends[:-1]]


def indicator(book, track_id, spots, ends, forms="plain", btn_w=BTN, btn_h=BTN, below_gap=8):
    """An indicator track: a dot that runs right to left under item k during segment k.
    `spots` are the items' top-left corners in the page clip, in segment order."""
    trk = book.track(track_id, "indicator", ends, forms, frames=ends[-1])
    dot = book.shape(f"{track_id}_dot", [ellipse(-8, -8, 16, 16, fill="orange")])
    keys = []
    for (x, y), start, end in zip(spots, segment_starts(ends), ends):
        keys.append([start, x + btn_w - 10, y + btn_h + below_gap])
        keys.append([end, x + 10, y + btn_h + below_gap])
    trk.place(dot, "pointer", 2, ends[-1], motion=keys)
    return trk


def spread_ends(last_end, count, first=None):
    """`count` rising end frames spread evenly up to `last_end` (for the tracks whose inner ends
    the book leaves to the content)."""
    return [round(last_end * k / count) for k in range(1, count + 1)]
