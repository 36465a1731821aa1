#!/usr/bin/env python3
"""A rough picture of one frame of a symbol of a built pack, drawn with ImageMagick (text set by
Pango), for looking at art and captions without the app:

  python3 content/tools/preview.py PACK SYMBOL [--frame N] [--lang ur|hi] [--scale 0.5] -o out.png

Children show their frame 1 (label clips their language frame); scripts do not run, so
clips that a class hides or moves are drawn as the content places them."""
import argparse
import html
import json
import subprocess
import sys

FAMILIES = {"arabic": "Amiri Quran", "urdu": "Noto Nastaliq Urdu", "hindi": "Noto Sans Devanagari",
            "latin": "Noto Sans"}


def im_color(c):
    if not c:
        return "none"
    if len(c) == 9:  # #AARRGGBB -> #RRGGBBAA
        return "#" + c[3:] + c[1:3]
    return c


class Painter:
    def __init__(self, pack, scale, lang, skip):
        self.pack = pack
        self.scale = scale
        self.lang = lang
        self.skip = set(skip)
        self.args = []

    def symbol(self, sid, frame, ox, oy, sx, sy):
        s = self.pack["symbols"][sid]
        kind = s["kind"]
        if kind == "shape":
            for it in s.get("shapes", []):
                self.shape(it, ox, oy, sx, sy)
        elif kind == "text":
            self.text(s["text"], ox, oy, sx, sy)
        elif kind in ("clip", "button"):
            frames = s.get("frames", 1)
            for p in s.get("children", []):
                if p.get("name") in self.skip:
                    continue
                if not p.get("from", 1) <= frame <= p.get("to", frames) or p.get("visible") is False:
                    continue
                child = self.pack["symbols"][p["symbol"]]
                cf = 1
                labels = child.get("labels", {})
                if "ur" in labels and "hi" in labels:
                    cf = labels[self.lang]
                psx, psy = p.get("scaleX", 1), p.get("scaleY", 1)
                self.symbol(p["symbol"], cf, ox + p.get("x", 0) * sx, oy + p.get("y", 0) * sy, sx * psx, sy * psy)

    def pt(self, x, y, ox, oy, sx, sy):
        return f"{(ox + x * sx) * self.scale:.1f},{(oy + y * sy) * self.scale:.1f}"

    def shape(self, it, ox, oy, sx, sy):
        fill = im_color(it.get("fill"))
        stroke = im_color(it.get("stroke"))
        sw = it.get("strokeWidth", 0) * self.scale * sx
        self.args += ["-fill", fill, "-stroke", stroke, "-strokewidth", f"{sw:.1f}"]
        t = it["type"]
        x, y, w, h = it.get("x", 0), it.get("y", 0), it.get("w", 0), it.get("h", 0)
        if t == "rect":
            r = it.get("radius", 0) * self.scale * sx
            prim = "roundrectangle" if r > 0 else "rectangle"
            self.args += ["-draw", f"{prim} {self.pt(x, y, ox, oy, sx, sy)} "
                                   f"{self.pt(x + w, y + h, ox, oy, sx, sy)}" + (f" {r:.1f},{r:.1f}" if r > 0 else "")]
        elif t == "ellipse":
            cx, cy = self.pt(x + w / 2, y + h / 2, ox, oy, sx, sy).split(",")
            self.args += ["-draw", f"ellipse {cx},{cy} {w / 2 * sx * self.scale:.1f},"
                                   f"{h / 2 * sy * self.scale:.1f} 0,360"]
        else:
            pts = it.get("points", [])
            coords = " ".join(self.pt(pts[i], pts[i + 1], ox, oy, sx, sy) for i in range(0, len(pts), 2))
            if t == "line":
                self.args += ["-fill", "none", "-draw", f"polyline {coords}"]
            else:
                self.args += ["-draw", f"polygon {coords}"]

    def text(self, t, ox, oy, sx, sy):
        size = t.get("size", 32) * sy * self.scale
        fam = FAMILIES.get(t.get("font", "latin"), "Noto Sans")
        markup = (f'<span font_family="{fam}" size="{int(size * 1024 * 0.75)}" '
                  f'foreground="{im_color(t.get("color", "#000000"))[:7]}">{html.escape(t.get("text", ""))}</span>')
        width = t.get("width", 0) * sx * self.scale
        sub = ["(", "-background", "none"]
        if width:
            sub += ["-size", f"{int(width)}x", "-define",
                    f"pango:align={t.get('align', 'left')}"]
        sub += [f"pango:{markup}", ")", "-geometry", f"+{int((ox) * self.scale)}+{int((oy) * self.scale)}",
                "-composite"]
        self.args += sub


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("pack")
    ap.add_argument("symbol")
    ap.add_argument("--frame", type=int, default=1)
    ap.add_argument("--lang", default="ur")
    ap.add_argument("--scale", type=float, default=0.5)
    ap.add_argument("--height", type=int, default=0, help="canvas height (default: the stage)")
    ap.add_argument("--skip", action="append", default=[], help="instance names not to draw")
    ap.add_argument("-o", "--out", required=True)
    a = ap.parse_args()
    with open(a.pack + "/book.json", encoding="utf-8") as f:
        pack = json.load(f)
    w = pack["stage"]["width"]
    h = a.height or pack["stage"]["height"]
    p = Painter(pack, a.scale, a.lang, a.skip)
    p.symbol(a.symbol, a.frame, 0, 0, 1, 1)
    cmd = ["convert", "-size", f"{int(w * a.scale)}x{int(h * a.scale)}", "xc:#808080"] + p.args + [a.out]
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode:
        print(r.stderr, file=sys.stderr)
    return r.returncode


if __name__ == "__main__":
    sys.exit(main())
