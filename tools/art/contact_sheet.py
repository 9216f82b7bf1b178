#!/usr/bin/env python3
"""Renders every picture of the built asset tree and every enemy kind into one PNG for review.

    contact_sheet.py ASSET_DIR OUT.png
"""
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import draw as d  # noqa: E402
from artlib import plist  # noqa: E402

WIDTH = 2400
LABEL_SIZE = 13
SHEETS = {"Enemy_1": "image/game", "Enemy_2": "image/game", "Player_1": "image/game/player"}


def sheet_frames(assets):
    """Frame name -> (texture surface, frame record), from the built sheets."""
    out = {}
    for name, folder in SHEETS.items():
        tex = cairo.ImageSurface.create_from_png(os.path.join(assets, folder, name + ".png"))
        for frame, rec in plist.read_frames(os.path.join(assets, folder, name + ".plist")).items():
            out[frame] = (tex, rec)
    return out


def frame_picture(tex, rec):
    """Rebuilds the untrimmed picture of a frame, as the game's sprite shows it."""
    sw, sh = (int(v) for v in rec["source"])
    x, y, w, h = (int(v) for v in rec["rect"])
    ox, oy = rec["offset"]
    surf, ctx = d.canvas(sw, sh)
    dx = (sw - w) / 2 + ox
    dy = (sh - h) / 2 - oy
    ctx.rectangle(dx, dy, w, h)
    ctx.clip()
    ctx.set_source_surface(tex, dx - x, dy - y)
    ctx.paint()
    return surf


class Sheet:
    def __init__(self):
        self.items = []  # (section, label, surface, scale)

    def add(self, section, label, surf, scale=1.0):
        self.items.append((section, label, surf, scale))

    def render(self, path):
        # lay out in rows, one section after another; each cell is as wide as its picture or its label
        placed, x, y, row, section = [], 20, 20, 0, None
        for sec, label, surf, scale in self.items:
            w, h = surf.get_width() * scale, surf.get_height() * scale
            w = max(w, label_width(label))
            if sec != section:
                y += row + (50 if section else 0)
                placed.append(("title", sec, 20, y))
                y += 50
                x, row, section = 20, 0, sec
            if x + w > WIDTH - 20:
                x, y, row = 20, y + row + 34, 0
            placed.append(("pic", (label, surf, scale), x, y))
            x += w + 16
            row = max(row, h)
        height = int(y + row + 60)
        out = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH, height)
        ctx = cairo.Context(out)
        ctx.set_source_rgb(0.93, 0.92, 0.95)
        ctx.paint()
        for kind, what, x, y in placed:
            if kind == "title":
                ctx.set_source_rgb(0.2, 0.15, 0.3)
                ctx.select_font_face(d.FONT_BOLD, 0, 1)
                ctx.set_font_size(30)
                ctx.move_to(x, y + 36)
                ctx.show_text(what)
                continue
            label, surf, scale = what
            w, h = surf.get_width() * scale, surf.get_height() * scale
            for i in range(0, int(w) + 1, 16):  # checkerboard shows transparency
                for j in range(0, int(h) + 1, 16):
                    ctx.rectangle(x + i, y + j, min(16, w - i), min(16, h - j))
                    ctx.set_source_rgb(*((0.82, 0.82, 0.86) if (i + j) // 16 % 2 else (0.9, 0.9, 0.93)))
                    ctx.fill()
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(scale, scale)
            ctx.set_source_surface(surf, 0, 0)
            ctx.paint()
            ctx.restore()
            ctx.set_source_rgb(0.25, 0.2, 0.3)
            ctx.select_font_face(d.FONT_BOLD, 0, 0)
            ctx.set_font_size(LABEL_SIZE)
            ctx.move_to(x, y + h + 16)
            ctx.show_text(label)
        out.write_to_png(path)


def label_width(label):
    surf = cairo.ImageSurface(cairo.FORMAT_A8, 1, 1)
    ctx = cairo.Context(surf)
    ctx.select_font_face(d.FONT_BOLD, 0, 0)
    ctx.set_font_size(LABEL_SIZE)
    return ctx.text_extents(label).x_advance


def build(assets, path):
    sheet = Sheet()
    frames = sheet_frames(assets)
    for n in range(1, 16):
        sheet.add("Backgrounds BG1..BG15 (each holds the one before in its middle)", f"BG{n}.png",
                  cairo.ImageSurface.create_from_png(os.path.join(assets, "image/background", f"BG{n}.png")), 0.28)
    kinds = sorted({int(f.split("_")[1]) for f in frames if f.startswith("enemy_")})
    for k in kinds:
        for i in range(2):
            name = f"enemy_{k}_{i}.png"
            if name in frames:
                sheet.add("Enemies, two flip frames per kind (facing left)", name, frame_picture(*frames[name]), 0.6)
    nose = cairo.ImageSurface.create_from_png(os.path.join(assets, "image/game/player/chara_0_nose1.png"))
    for name in sorted((f for f in frames if f.startswith("chara")), key=_natural):
        pic = frame_picture(*frames[name])
        if not name.startswith("chara_0_ef"):
            ctx = cairo.Context(pic)
            for nx, ny in ((55, 145), (85, 155)):  # the two nose nodes, as the player places them
                ctx.set_source_surface(nose, nx - nose.get_width() / 2, ny - nose.get_height() / 2)
                ctx.paint()
        sheet.add("Player frames (noses drawn where the game puts them)", name, pic, 0.5)
    skip = {"Enemy_1.png", "Enemy_2.png", "Player_1.png"}
    for root, _, files in sorted(os.walk(assets)):
        for f in sorted(files):
            if f.endswith(".png") and f not in skip and not (f.startswith("BG") and root.endswith("background")):
                surf = cairo.ImageSurface.create_from_png(os.path.join(root, f))
                big = max(surf.get_width() / 400, surf.get_height() / 300, 1.0)
                sheet.add("Every other picture", f, surf, 1 / big)
    sheet.render(path)


def _natural(name):
    import re
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", name)]


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build(sys.argv[1], sys.argv[2])
