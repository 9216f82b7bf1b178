#!/usr/bin/env python3
"""Draws a layout file roughly as the game shows it, to review positions without running the game.

    layout_preview.py ASSET_DIR LAYOUT.csb OUT.png [HEIGHT] [ORIGIN_Y]
HEIGHT is the visible screen height (1136 or 960); ORIGIN_Y where the layout's root sits on screen.
"""
import json
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import draw as d  # noqa: E402
from check_assets import SEARCH  # noqa: E402


def find_picture(assets, name):
    for folder in SEARCH:
        path = os.path.join(assets, folder, name)
        if os.path.exists(path) and name.endswith(".png"):
            return cairo.ImageSurface.create_from_png(path)
    return None


def draw(ctx, assets, node, height):
    if not node.get("visible", True):
        return
    kind = node["type"]
    pic_name = node.get("picture") or node.get("normal")
    pic = find_picture(assets, pic_name) if pic_name else None
    w, h = node.get("size") or ([pic.get_width(), pic.get_height()] if pic else [0, 0])
    ax, ay = node.get("anchor", [0, 0] if kind == "node" else [0.5, 0.5])
    x, y = node.get("position", [0, 0])
    sc = node.get("scale", 1)
    sx, sy = (sc, sc) if isinstance(sc, (int, float)) else sc
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(sx, sy)
    ctx.translate(-ax * w, -ay * h)  # now at the node's bottom-left, y up
    alpha = node.get("opacity", 255) / 255
    if pic:
        ctx.save()
        ctx.translate(0, h)
        ctx.scale(1, -1)
        ctx.set_source_surface(pic, 0, 0)
        ctx.paint_with_alpha(alpha)
        ctx.restore()
    label = node.get("text") if kind == "text" else node.get("title")
    if label:
        size = node.get("fontSize", 24)
        colour = [c / 255 for c in node.get("color" if kind == "text" else "titleColor", [255, 255, 255])]
        ctx.save()
        ctx.select_font_face(d.FONT_BOLD, 0, 1 if "EB" in node.get("font", "") else 0)
        ctx.set_font_size(size)
        xb, yb, tw, th, _, _ = ctx.text_extents(label)
        halign = node.get("hAlign", "center")
        tx = {"left": 0, "center": (w - tw) / 2, "right": w - tw}[halign] if kind == "text" and w else (w - tw) / 2
        if kind == "text" and not w:
            tx = -ax * tw
        ty = h / 2 if h else 0
        ctx.translate(tx - xb, ty)
        ctx.scale(1, -1)
        ctx.move_to(0, th / 2 + yb + th)
        ctx.set_source_rgba(*colour, alpha)
        ctx.show_text(label)
        ctx.restore()
    for child in node.get("children", []):
        draw(ctx, assets, child, height)
    ctx.restore()


def main():
    assets, layout, out = sys.argv[1:4]
    height = int(sys.argv[4]) if len(sys.argv) > 4 else 1136
    origin = float(sys.argv[5]) if len(sys.argv) > 5 else 0
    with open(layout, encoding="utf-8") as f:
        doc = json.load(f)
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, 640, height)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.1, 0.1, 0.12)
    ctx.paint()
    ctx.translate(0, height)
    ctx.scale(1, -1)  # y up, origin bottom-left
    ctx.rectangle(0, 0, 640, 900)
    ctx.set_source_rgba(0.3, 0.5, 0.3, 0.25)
    ctx.fill()
    ctx.translate(0, origin)
    draw(ctx, assets, doc["root"], height)
    surf.write_to_png(out)


if __name__ == "__main__":
    main()
