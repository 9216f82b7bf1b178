#!/usr/bin/python3
"""The art build refuses pictures whose drawing is cut flat at the canvas edge.

    test_art_edges.py ART_DIR
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../tools/art"))
import cairo  # noqa: E402
from artlib import draw as d  # noqa: E402
from artlib import edges, sheet  # noqa: E402


def disc(cx, cy, r, alpha=1.0, size=(60, 40)):
    surf, ctx = d.canvas(*size)
    d.ellipse(ctx, cx, cy, r)
    ctx.set_source_rgba(0.2, 0.3, 0.4, alpha)
    ctx.fill()
    return surf


class TouchedEdges(unittest.TestCase):
    def test_each_edge_a_drawing_crosses_is_named(self):
        cases = [((30, 20, 10), []), ((5, 20, 8), ["left"]), ((55, 20, 8), ["right"]), ((30, 3, 6), ["top"]),
                 ((30, 37, 6), ["bottom"]), ((2, 2, 6), ["top", "left"]), ((30, 20, 40), ["top", "bottom", "left", "right"])]
        for (cx, cy, r), expected in cases:
            with self.subTest(cx=cx, cy=cy, r=r):
                self.assertEqual(sorted(edges.touched_edges(disc(cx, cy, r))), sorted(expected))

    def test_a_faint_fringe_is_not_a_cut(self):
        self.assertEqual(edges.touched_edges(disc(30, 20, 40, alpha=0.04)), [])
        self.assertEqual(edges.touched_edges(disc(30, 20, 40, alpha=0.1)), ["top", "bottom", "left", "right"])

    def test_a_drawing_ending_one_pixel_short_of_the_edge_passes(self):
        surf, ctx = d.canvas(20, 20)
        ctx.rectangle(1, 1, 18, 18)
        ctx.set_source_rgb(0, 0, 0)
        ctx.fill()
        self.assertEqual(edges.touched_edges(surf), [])


class Refusal(unittest.TestCase):
    def test_saving_a_cut_picture_fails_naming_it_unless_it_fills_its_canvas(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "cut.png")
            with self.assertRaisesRegex(ValueError, r"cut\.png .*left"):
                d.save(disc(2, 20, 8), path)
            self.assertFalse(os.path.exists(path))
            d.save(disc(2, 20, 8), path, fills_canvas=True)
            self.assertTrue(os.path.exists(path))
            d.save(disc(30, 20, 8), os.path.join(tmp, "whole.png"))

    def test_a_sheet_frame_must_keep_its_drawing_inside(self):
        with self.assertRaisesRegex(ValueError, "enemy_9_0.png"):
            sheet.Frame("enemy_9_0.png", disc(58, 20, 8))
        self.assertEqual(sheet.Frame("enemy_9_1.png", disc(30, 20, 8)).name, "enemy_9_1.png")


if __name__ == "__main__":
    unittest.main()
