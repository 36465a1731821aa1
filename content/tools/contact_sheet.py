#!/usr/bin/env python3
"""A contact sheet of the book: the program itself runs headless through all 92 pages in one
language, takes a screenshot of each, and the shots are laid out on one picture with ImageMagick's
montage.

  python3 content/tools/contact_sheet.py [--lang ur|hi] [-o sheet-ur.png] [--build build]
         [--pages 1-92] [--shots DIR] [--end] [--cols 10] [--tile-width 225]

Each shot is the page as a reader first sees it on the main screen, toolbar included. With --end a
second shot of every page is taken after dragging its content up as far as it goes, for the long
pages that scroll. --shots keeps the full-size screenshots (page-NN.png) in DIR; otherwise they
are written to a temporary folder and dropped."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

PAGES = 92
# Canvas places of the controls the run taps (the canvas is 750 x 1334).
LANG_BUTTON = {"hi": (205, 1125), "ur": (545, 1125)}
PLAY_BUTTON = (375, 820)
NEXT_BUTTON = (67, 1260)
SETTLE_MS = 400  # after a page turn: the page's deferred set-up and first frames have run
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def page_range(text):
    first, _, last = text.partition("-")
    a, b = int(first), int(last or first)
    if not 1 <= a <= b <= PAGES:
        raise argparse.ArgumentTypeError(f"pages must lie within 1-{PAGES}, got {text}")
    return a, b


def script(lang, first, last, end):
    """The headless run: choose the language, open the book, turn to each page and shoot it."""
    lines = ["wait 200", "tap %d %d" % LANG_BUTTON[lang], "wait 100", "tap %d %d" % PLAY_BUTTON,
             f"wait {SETTLE_MS}"]
    shots = []
    for page in range(1, last + 1):
        if page > 1:
            lines += ["tap %d %d" % NEXT_BUTTON, f"wait {SETTLE_MS}"]
        if page < first:
            continue
        name = f"page-{page:02d}.png"
        lines.append(f"shot {name}")
        shots.append((str(page), name))
        if end:
            # Drag the content up (vertically, so that it scrolls and does not turn the page),
            # then let the scroller come to rest.
            lines += ["drag 375 1050 375 150 300", "wait 100"] * 3 + ["wait 1500"]
            name = f"page-{page:02d}-end.png"
            lines.append(f"shot {name}")
            shots.append((f"{page} end", name))
    return "\n".join(lines) + "\n", shots


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--lang", choices=sorted(LANG_BUTTON), default="ur")
    ap.add_argument("-o", "--out", help="the sheet (default: sheet-LANG.png)")
    ap.add_argument("--build", default=os.path.join(root, "build"),
                    help="the build folder holding the program and its pack (default: build)")
    ap.add_argument("--pages", type=page_range, default=(1, PAGES), help="first-last, e.g. 10-20")
    ap.add_argument("--shots", help="keep the screenshots in this folder")
    ap.add_argument("--end", action="store_true", help="also shoot each page scrolled to its end")
    ap.add_argument("--cols", type=int, default=10)
    ap.add_argument("--tile-width", type=int, default=225, help="width of one page on the sheet")
    a = ap.parse_args()
    program = os.path.join(a.build, "tiravel")
    pack = os.path.join(a.build, "pack")
    for need, what in ((program, "the program"), (os.path.join(pack, "book.json"), "the content pack")):
        if not os.path.exists(need):
            sys.exit(f"{what} is missing ({need}): build first (cmake --build {a.build})")
    if not shutil.which("montage"):
        sys.exit("montage is missing: install imagemagick")
    out = a.out or f"sheet-{a.lang}.png"

    with tempfile.TemporaryDirectory(prefix="tiravel-sheet-") as tmp:
        shots_dir = a.shots or os.path.join(tmp, "shots")
        os.makedirs(shots_dir, exist_ok=True)
        text, shots = script(a.lang, *a.pages, a.end)
        script_path = os.path.join(tmp, "pages.txt")
        with open(script_path, "w", encoding="utf-8") as f:
            f.write(text)
        # A store of its own, so that the run neither reads nor changes the user's settings.
        run = subprocess.run([program, "--headless", script_path, "--shots", shots_dir, "--content", pack,
                              "--store", os.path.join(tmp, "store"), "--trace", os.path.join(tmp, "run.trace")],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            sys.exit(f"the headless run failed ({run.returncode}):\n{run.stdout}")
        missing = [n for _, n in shots if not os.path.isfile(os.path.join(shots_dir, n))]
        if missing:
            sys.exit(f"the run wrote no {', '.join(missing)}")
        tile_h = round(a.tile_width * 1334 / 750)
        cmd = ["montage", "-font", LABEL_FONT, "-pointsize", "14", "-background", "#D0D0D0",
               "-tile", f"{a.cols}x", "-geometry", f"{a.tile_width}x{tile_h}+6+6", "-depth", "8"]
        # Each shot is shrunk as it is read ("file[WxH]"), so that a sheet of many pages stays
        # within ImageMagick's memory limits.
        for label, name in shots:
            cmd += ["-label", label, os.path.join(shots_dir, name) + f"[{a.tile_width}x{tile_h}]"]
        cmd.append(out)
        m = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if m.returncode != 0:
            sys.exit(f"montage failed ({m.returncode}):\n{m.stdout}")
    print(f"{out}: {len(shots)} shots of pages {a.pages[0]}-{a.pages[1]} in {a.lang}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
