"""The kit of the lesson pages: the page art with its title band, item buttons, the grid they stand
in, the two kinds of track built from a list of items (a recitation track with one fitted sound per
segment, an indicator track whose pointer runs under each item during its segment), end frames
weighted by the items, and the whole lesson page made of these.

A page's items are laid out as rectangles (x, y, w, h) in its button container, in segment order;
the pointer and the page's height follow those rectangles whatever made them."""
from book import (FONT_SCALE, FRAME_RATE, SCROLLABLE_FRAMES, STAGE_H, STAGE_W, TOOLBAR_TOP, BookError, ellipse,
                  rect)

# --- layout: a grid of item buttons, read right to left, top to bottom
CELL = 140
BTN = 120
GRID_TOP = 255
TITLE_Y = 78
TITLE_H = 112
EXERCISE_W, EXERCISE_H = 360, 80   # the exercise heading's ribbon (the label clip `excercise`)
TITLE_W = 540   # left of the shell's bookmark controls at the top right
ALIF_CELL = 118   # the alphabet page's 34 letters: 5 across, 7 down, the caption about ain under them
ALIF_BTN = 106
# The Quran font's line box, in the sizes the parts give: Lateef's ascent (0.95) and descent (0.50)
# at the scale the book sets it at.
QURAN_LINE = 1.45 * FONT_SCALE["arabic"]
DEEP_MARK = 0.15 * FONT_SCALE["arabic"]   # how far a mark under a deep letter may pass the descent


def grid(n, cols, w, h, top=GRID_TOP, gap_x=0, gap_y=0, left=None):
    """Rectangles (x, y, w, h) of n items read right to left, top to bottom. `h` is one height for
    every row or a list of row heights; the columns stand centred on the stage unless `left` is given."""
    rows = -(-n // cols)
    heights = list(h) if isinstance(h, (list, tuple)) else [h] * rows
    if left is None:
        left = (STAGE_W - (cols * w + (cols - 1) * gap_x)) / 2
    tops = [top]
    for rh in heights[:-1]:
        tops.append(tops[-1] + rh + gap_y)
    out = []
    for i in range(n):
        row, col = divmod(i, cols)
        out.append((round(left + (cols - 1 - col) * (w + gap_x)), tops[row], w, heights[row]))
    return out


def cells(n, cols, cell, top=GRID_TOP, btn=BTN):
    """A grid of square cells `cell` wide, a button of `btn` centred in each."""
    return grid(n, cols, btn, btn, top=top, gap_x=cell - btn, gap_y=cell - btn)


def page_art(book, sid, title, subtitle, height=TOOLBAR_TOP):
    page = book.clip(sid)
    # The shell's top bar covers y 0..95: the title band starts under it.
    page.place(book.shape(f"{sid}_bg", [rect(0, 0, STAGE_W, height, fill="paper"),
                                        rect(0, -60, STAGE_W, 300, fill="darkGreen", radius=60)]))
    if title:
        page.place(book.caption(f"{sid}_title", title, font="urdu", size=46, color="white", width=TITLE_W,
                                height=TITLE_H), y=TITLE_Y)
    page.place(book.caption(f"{sid}_sub", subtitle, font="latin", size=24, color="gold", width=TITLE_W), y=192)
    return page


def on_line(book, sid, text, size, width, height, color="ink", lines=1):
    """A text in the Quran font, centred across `width`, whose `lines` line boxes stand in the middle
    of a box `height` high: texts of one size set side by side (a row of letters, a grid, a line of
    items) share a baseline whatever marks each carries. Returns the symbol and the y to place it at
    in the box."""
    # The line boxes and, under the last, the room a kasra under a deep letter takes past the descent.
    lh = round((QURAN_LINE * lines + DEEP_MARK) * size, 1)
    t = book.text(sid, text, font="arabic", size=size, color=color, align="center", width=width, height=lh)
    return t, round((height - lh) / 2, 1)


def item_button(book, sid, text, w, h, size, color="ink", box=None, note=None, lines=None):
    """An item's button: a white plate w x h with a green rim, the item's text in the Quran font, its
    `lines` line boxes (by default one per line of the text) in the middle of `box` (x, y, w, h; the
    whole plate by default). `note` (text, size, colour, (x, y, w, h)) adds an Urdu line on the
    plate."""
    lines = lines or text.count("\n") + 1
    b = book.button(sid)
    b.data["children"] = []
    b.place(book.panel(f"{sid}_bg", w, h, fill="white", radius=24, stroke="green", stroke_width=4))
    x, y, tw, th = box or (0, 0, w, h)
    t, dy = on_line(book, f"{sid}_txt", text, size, tw, th, color=color, lines=lines)
    b.place(t, x=x, y=y + dy)
    if note:
        ntext, nsize, ncolor, (nx, ny, nw, nh) = note
        b.place(book.text(f"{sid}_note", ntext, font="urdu", size=nsize, color=ncolor, align="center",
                          width=nw, height=nh, valign="middle"), x=nx, y=ny)
    return b


def segment_starts(ends):
    """The frame of each segment's label: frame 2 for the first, the frame after the end before."""
    return [2] + [e + 1 for e in ends[:-1]]


def recitation(book, track_id, items, ends, forms, frame1_stops_all=False):
    """A recitation track whose segment k speaks items[k-1] (Arabic), fitted inside the segment."""
    trk = book.track(track_id, "recitation", ends, forms, frame1_stops_all=frame1_stops_all)
    spans = []
    for k, ((shown, spoken), start, end) in enumerate(zip(items, segment_starts(ends), ends), 1):
        name = f"{track_id}_{k}"
        book.speech(name, spoken, "ar", fit_seconds=(end - start + 1) / FRAME_RATE, recites=shown)
        spans.append({"sound": name, "from": start, "to": end})
    trk.data["audio"] = spans
    return trk


def indicator(book, track_id, rects, ends, forms="plain", *, dot=18, inset=14, below=14, starts=None,
              stops=None):
    """An indicator track: a dot `dot` units across that runs right to left under item k during
    segment k, `below` units under the item's lower edge, from `inset` inside its right edge to
    `inset` inside its left. `starts` {k: frame} moves a segment's label later than the frame after
    the end before it; `stops` are frames of the track that only stop."""
    trk = book.track(track_id, "indicator", ends, forms, frames=ends[-1], stops=stops)
    labels = segment_starts(ends)
    for k, f in (starts or {}).items():
        labels[k - 1] = f
        trk.label(f"_{k}", f)
    r = dot // 2
    pointer = book.shape(f"{track_id}_dot", [ellipse(-r, -r, dot, dot, fill="orange")])
    keys = []
    for (x, y, w, h), start, end in zip(rects, labels, ends):
        keys.append([start, x + w - inset, y + h + below])
        keys.append([end, x + inset, y + h + below])
    trk.place(pointer, "pointer", 2, ends[-1], motion=keys)
    return trk


def lesson_page(book, frame, sid, cls, title, subtitle, items, track, ends, rects, button, *,
                forms="stopAll", switches=None, container="btnCon1", indi=None, indi_ends=None, pointer=None,
                margin=60):
    """One lesson page on pager frame `frame`: the page clip (class `cls`) with its item buttons
    btn1..btnN in `container` at `rects`, made by button(n, item, (x, y, w, h)), its recitation track
    in the pager's mcSound1 and, with `indi`, the indicator track as mcIndi1 over the items (its
    ends `indi_ends`, the recitation's by default; `pointer` the indicator's dot and offsets).
    `switches` are the page's props (form, heading, headingFirst) for the lesson page protocol;
    None leaves them to the page's own class. A page that scrolls is as tall as its items and
    `margin` below them, clear of the toolbar; the items of any other page must stand above it."""
    if len(items) != len(ends) or len(rects) != len(items):
        raise BookError(f"{sid}: {len(items)} items, {len(ends)} ends, {len(rects)} places")
    scroll = frame in SCROLLABLE_FRAMES
    bottom = max(y + h for _, y, _, h in rects)
    if not scroll and bottom > TOOLBAR_TOP - 8:
        raise BookError(f"{sid}: items reach y {bottom}, under the toolbar")
    height = max(STAGE_H, bottom + margin + (STAGE_H - TOOLBAR_TOP)) if scroll else TOOLBAR_TOP
    page = page_art(book, sid, title, subtitle, height=height)
    if cls:
        page.data["class"] = cls
    if switches is not None:
        page.set_props(container=container, **switches)
    con = book.clip(f"{sid}_btns")
    for n, (it, r) in enumerate(zip(items, rects), 1):
        con.place(button(n, it, r), f"btn{n}", x=r[0], y=r[1])
    page.place(con, container)
    if indi:
        page.place(indicator(book, indi, rects, indi_ends or ends, **(pointer or {})), "mcIndi1")
    recitation(book, track, items, ends, forms)
    book.pager_page(frame, page)
    book.pager_place(frame, track, "mcSound1", below="clip")
    return page


# --- end frames

def check_ends(ends, n, last):
    assert len(ends) == n, (len(ends), n)
    assert ends[-1] == last, (ends[-1], last)
    assert all(b > a for a, b in zip([1] + ends, ends)), ends


def _shares(total, weights, lo, hi):
    """`total` frames shared out after `weights`, each share kept within lo[i]..hi[i] where it can be."""
    n = len(weights)
    spans = [total * x / sum(weights) for x in weights]
    for _ in range(50):
        fixed = [min(max(s, a), b) for s, a, b in zip(spans, lo, hi)]
        free = [i for i in range(n) if lo[i] < spans[i] < hi[i]]
        rest = total - sum(fixed[i] for i in range(n) if i not in free)
        tot = sum(spans[i] for i in free)
        if not free or tot <= 0:
            return fixed
        spans = [spans[i] * rest / tot if i in free else fixed[i] for i in range(n)]
        if all(a - 0.5 <= s <= b + 0.5 for s, a, b in zip(spans, lo, hi)):
            break
    return spans


def weighted_ends(last, weights, fixed=None, bounds=None):
    """Rising end frames up to `last`, one per weight: segment k (from the frame after end k-1, frame
    2 for the first, up to end k) takes its weight's share of the frames. `fixed` maps segment numbers
    (from 1) to ends that stand as given; the segments between them share what lies between.
    `bounds` (first_min, first_max, span_min, span_max) keeps the first end and the other segments'
    lengths within those frames (None: no bound)."""
    n = len(weights)
    fixed = dict(fixed or {})
    fixed[n] = last
    inf = float("inf")
    first_min, first_max, span_min, span_max = (
        default if b is None else b for b, default in zip(bounds or (None,) * 4, (-inf, inf, -inf, inf)))
    ends = [0] * n
    prev_k, prev_f = 0, 1
    for k in sorted(fixed):
        f = fixed[k]
        run = range(prev_k, k)
        # the first segment's length is its end less frame 1
        lo = [first_min - 1 if j == 0 else span_min for j in run]
        hi = [first_max - 1 if j == 0 else span_max for j in run]
        total = sum(weights[prev_k:k])
        shares = [(f - prev_f) * weights[j] / total for j in run]
        if all(a <= x <= b for x, a, b in zip(shares, lo, hi)):
            acc = 0.0
            for j in run:
                acc += weights[j]
                ends[j] = round(prev_f + (f - prev_f) * acc / total)
        else:
            acc = float(prev_f)
            for j, x in zip(run, _shares(f - prev_f, weights[prev_k:k], lo, hi)):
                acc += x
                ends[j] = round(acc)
        ends[k - 1] = f
        prev_k, prev_f = k, f
    check_ends(ends, n, last)
    return ends


def spread_ends(last_end, count):
    """`count` rising end frames spread evenly up to `last_end` (for the tracks whose inner ends
    the book leaves to the content)."""
    return [round(last_end * k / count) for k in range(1, count + 1)]
