#!/usr/bin/python3
"""Texts the game colours itself read on the pictures behind them (contrast of at least 4.5:1).

    test_text_contrast.py ASSET_ROOT

The shop colours the level and price texts of its buttons (250, 250, 250) when a button is enabled and
white when not, so every pixel of both button faces under those texts must be dark enough.
"""
import json
import sys
import unittest
from pathlib import Path

import cairo

ROOT = None
SHOP_TEXT = (250, 250, 250)
LEAST_CONTRAST = 4.5
HALF_WIDTH = 54  # "LV.99999" and the longest prices the shop shows


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def pixels(png, box):
    """The opaque pixels of a picture within box (x0, y0, x1, y1; y down), as RGB."""
    surf = cairo.ImageSurface.create_from_png(str(png))
    data, stride = surf.get_data(), surf.get_stride()
    x0, y0, x1, y1 = (int(round(v)) for v in box)
    for y in range(max(0, y0), min(surf.get_height(), y1)):
        for x in range(max(0, x0), min(surf.get_width(), x1)):
            b, g, r, a = data[y * stride + 4 * x:y * stride + 4 * x + 4]  # premultiplied, little-endian
            if a == 255:
                yield r, g, b


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


class ShopButtonContrastTest(unittest.TestCase):
    def test_the_level_and_price_read_on_both_faces(self):
        layout = json.loads((ROOT / "res" / "ShopLayer.csb").read_text(encoding="utf-8"))
        button = find(layout["root"], "BodySizeButton")
        height = button["size"][1]
        for face in (button["normal"], button["disabled"]):
            png = ROOT / "image" / "game" / "other" / face
            for text in ("Text_Level", "Text_Score"):
                with self.subTest(face=face, text=text):
                    node = find(button, text)
                    (x, y), half = node["position"], node["fontSize"] / 2
                    box = (x - HALF_WIDTH, height - y - half, x + HALF_WIDTH, height - y + half)
                    under = list(pixels(png, box))
                    self.assertGreater(len(under), 500, "the text sits on the face")
                    lightest = max(under, key=luminance)
                    self.assertGreaterEqual(contrast(SHOP_TEXT, lightest), LEAST_CONTRAST, f"behind it: {lightest}")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ROOT = Path(sys.argv[1])
    unittest.main(argv=sys.argv[:1] + sys.argv[2:])
