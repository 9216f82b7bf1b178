"""Catches drawings cut flat at their canvas: a picture keeps its whole drawing, outline included, inside.

Pictures meant to fill their canvas (backgrounds, screen tints, the field's box) say so and are not checked.
"""
import sys

# Byte of the alpha in a native-endian ARGB32 pixel.
ALPHA_BYTE = 3 if sys.byteorder == "little" else 0
# An antialiased fringe below this alpha is not a cut drawing.
MIN_ALPHA = 16


def touched_edges(surf, min_alpha=MIN_ALPHA):
    """The canvas edges ("top", "bottom", "left", "right") that hold a pixel of at least min_alpha."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    data = surf.get_data()

    def alpha(x, y):
        return data[y * stride + 4 * x + ALPHA_BYTE]

    rows = {"top": 0, "bottom": h - 1}
    cols = {"left": 0, "right": w - 1}
    found = [name for name, y in rows.items() if any(alpha(x, y) >= min_alpha for x in range(w))]
    found += [name for name, x in cols.items() if any(alpha(x, y) >= min_alpha for y in range(h))]
    return found


def check_inside(surf, name):
    """Raises ValueError naming the picture and the edges its drawing is cut at."""
    edges = touched_edges(surf)
    if edges:
        raise ValueError(f"picture {name} is drawn past its {surf.get_width()}x{surf.get_height()} canvas at the "
                         f"{', '.join(edges)} edge; shrink or move the drawing, or widen the canvas")
