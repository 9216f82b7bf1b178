"""Cairo helpers for the game's look: soft round shapes, a dark outline, light from the top left."""
import math
import os

import cairo

from artlib import edges

OUTLINE = (0.17, 0.12, 0.2)
WHITE = (1.0, 1.0, 1.0)
BLACK = (0.1, 0.08, 0.12)
FONT_BOLD = "Noto Sans CJK JP"


def rgb(hexcode):
    h = hexcode.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighten(c, t):
    return mix(c, WHITE, t)


def darken(c, t):
    return mix(c, (0.0, 0.0, 0.0), t)


def canvas(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(surf)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surf, ctx


def source(ctx, c, a=1.0):
    if len(c) == 4:
        ctx.set_source_rgba(*c)
    else:
        ctx.set_source_rgba(c[0], c[1], c[2], a)


# ---- paths -------------------------------------------------------------------------------------

def ellipse(ctx, cx, cy, rx, ry=None, angle=0.0):
    ry = rx if ry is None else ry
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def smooth_closed(ctx, pts):
    """Closed Catmull-Rom curve through the points: blobby outlines from a handful of points."""
    n = len(pts)
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    ctx.close_path()


def smooth_open(ctx, pts):
    ctx.move_to(*pts[0])
    n = len(pts)
    for i in range(n - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def polygon(ctx, pts):
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def rounded_polygon(ctx, pts, r):
    """Polygon with its corners rounded by radius r (clamped to half of the shorter side)."""
    n = len(pts)
    ctx.new_sub_path()
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        rr = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], b[0], b[1])
    ctx.close_path()


# ---- paint -------------------------------------------------------------------------------------

def ball_gradient(cx, cy, r, base, shine=0.38, shade=0.18):
    g = cairo.RadialGradient(cx - 0.35 * r, cy - 0.42 * r, r * 0.05, cx, cy, r * 1.15)
    g.add_color_stop_rgb(0.0, *lighten(base, shine))
    g.add_color_stop_rgb(0.55, *base)
    g.add_color_stop_rgb(1.0, *darken(base, shade))
    return g


def vertical_gradient(y0, y1, top, bottom):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    return g


def fill_outline(ctx, fill, width=6.0, outline=OUTLINE):
    """Fills the current path (colour or pattern) and strokes it with the outline colour."""
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        source(ctx, fill)
    ctx.fill_preserve()
    if width > 0:
        source(ctx, outline)
        ctx.set_line_width(width)
        ctx.stroke()
    else:
        ctx.new_path()


def shape(ctx, path_fn, base, width=6.0, outline=OUTLINE, box=None, shine=0.38, shade=0.18):
    """Draws path_fn() filled with a soft ball shading over its bounding box, outlined."""
    path_fn()
    x0, y0, x1, y1 = box if box else ctx.fill_extents()
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    r = max(x1 - x0, y1 - y0) / 2 or 1
    fill_outline(ctx, ball_gradient(cx, cy, r, base, shine, shade), width, outline)


def gloss(ctx, cx, cy, rx, ry, alpha=0.55, angle=-0.5):
    ellipse(ctx, cx, cy, rx, ry, angle)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


def cheek(ctx, cx, cy, r, alpha=0.45, colour=(1.0, 0.45, 0.55)):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, colour[0], colour[1], colour[2], alpha)
    g.add_color_stop_rgba(1, colour[0], colour[1], colour[2], 0)
    ctx.set_source(g)
    ellipse(ctx, cx, cy, r, r * 0.7)
    ctx.fill()


def bean_eye(ctx, cx, cy, r, look=(-0.25, 0.0), blink=0.0):
    """Kawaii dot eye: a dark oval with two sparkles; blink 1.0 draws a closed arc."""
    if blink >= 0.99:
        ctx.set_line_width(max(1.5, r * 0.45))
        source(ctx, BLACK)
        ctx.arc(cx, cy - r * 0.2, r * 0.9, math.pi * 0.15, math.pi * 0.85)
        ctx.stroke()
        return
    ry = r * 1.25 * (1 - blink)
    ellipse(ctx, cx, cy, r, ry)
    source(ctx, BLACK)
    ctx.fill()
    ellipse(ctx, cx + look[0] * r - r * 0.25, cy - ry * 0.35, r * 0.42, r * 0.42 * (1 - blink * 0.5))
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.fill()
    ellipse(ctx, cx + look[0] * r + r * 0.35, cy + ry * 0.35, r * 0.2, r * 0.2)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()


def round_eye(ctx, cx, cy, r, look=(-0.35, 0.0), lid=0.0, outline_w=None):
    """Big white eye with an outlined rim and a pupil looking towards `look`."""
    ow = outline_w if outline_w is not None else max(1.5, r * 0.22)
    ellipse(ctx, cx, cy, r, r * 1.08)
    fill_outline(ctx, WHITE, ow)
    pr = r * 0.58
    px, py = cx + look[0] * r * 0.45, cy + look[1] * r * 0.45
    ellipse(ctx, px, py, pr, pr * 1.1)
    source(ctx, BLACK)
    ctx.fill()
    ellipse(ctx, px - pr * 0.35, py - pr * 0.4, pr * 0.38, pr * 0.38)
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.fill()
    if lid > 0:
        ctx.save()
        ellipse(ctx, cx, cy, r, r * 1.08)
        ctx.clip()
        ctx.rectangle(cx - r * 1.2, cy - r * 1.2, r * 2.4, r * 2.4 * lid)
        source(ctx, lighten(BLACK, 0.3))
        ctx.fill()
        ctx.restore()


def smile(ctx, cx, cy, w, depth, width=3.0, colour=BLACK):
    ctx.move_to(cx - w / 2, cy)
    ctx.curve_to(cx - w / 4, cy + depth, cx + w / 4, cy + depth, cx + w / 2, cy)
    source(ctx, colour)
    ctx.set_line_width(width)
    ctx.stroke()


def open_mouth(ctx, cx, cy, w, h, width=3.0, tongue=True):
    ctx.move_to(cx - w / 2, cy)
    ctx.curve_to(cx - w / 2, cy + h * 1.3, cx + w / 2, cy + h * 1.3, cx + w / 2, cy)
    ctx.close_path()
    fill_outline(ctx, rgb("#7a2231"), width)
    if tongue and h > 4:
        ctx.save()
        ctx.move_to(cx - w / 2, cy)
        ctx.curve_to(cx - w / 2, cy + h * 1.3, cx + w / 2, cy + h * 1.3, cx + w / 2, cy)
        ctx.close_path()
        ctx.clip()
        ellipse(ctx, cx + w * 0.08, cy + h * 0.95, w * 0.3, h * 0.4)
        source(ctx, rgb("#ff7d8f"))
        ctx.fill()
        ctx.restore()


def sparkle(ctx, cx, cy, r, colour=WHITE, alpha=1.0):
    pts = star_points(cx, cy, r, r * 0.28, 4, 0)
    polygon(ctx, pts)
    source(ctx, colour, alpha)
    ctx.fill()


def soft_glow(ctx, cx, cy, r, colour, alpha):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, colour[0], colour[1], colour[2], alpha)
    g.add_color_stop_rgba(1, colour[0], colour[1], colour[2], 0)
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


# ---- text (logos and digits only; every other text comes from labels) ----------------------------

def text_path(ctx, text, size, cx, cy, bold=True, family=FONT_BOLD):
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    xb, yb, tw, th, _, _ = ctx.text_extents(text)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.text_path(text)


def outlined_text(ctx, text, size, cx, cy, fill, outline=OUTLINE, width=None, bold=True):
    width = width if width is not None else size * 0.18
    text_path(ctx, text, size, cx, cy, bold)
    source(ctx, outline)
    ctx.set_line_width(width)
    ctx.stroke_preserve()
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        source(ctx, fill)
    ctx.fill()


def save(surf, path, fills_canvas=False):
    """Writes the picture; unless it is meant to fill its canvas, fails when its drawing is cut at an edge."""
    if not fills_canvas:
        edges.check_inside(surf, os.path.basename(path))
    surf.flush()
    surf.write_to_png(path)
