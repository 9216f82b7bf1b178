"""Shared parts for the enemy drawings: 200 x 200 frames, centre (100, 100), facing left (-x)."""
import math

from artlib import draw as d

SIZE = 200
C = 100


def face(ctx, x, y, s=1.0, mood="smile", look=-0.35, eye=None, gap=None, blink=False, cheeks=True):
    """Two eyes side by side looking left with a mouth under them; s scales the whole face."""
    r = (eye or 9.0) * s
    g = (gap or 17.0) * s
    for ex in (x - g, x + g):
        d.bean_eye(ctx, ex, y, r, (look, 0.1), 1.0 if blink else 0.0)
    if cheeks:
        d.cheek(ctx, x - g - r * 1.2, y + r * 1.9, r * 1.5, 0.5)
        d.cheek(ctx, x + g + r * 1.2, y + r * 1.9, r * 1.5, 0.5)
    mx, my = x - 2 * s, y + r * 2.1
    if mood == "smile":
        d.smile(ctx, mx, my, 14 * s, 6 * s, max(2.5, 3.5 * s))
    elif mood == "open":
        d.open_mouth(ctx, mx, my - 2 * s, 16 * s, 9 * s, max(2.5, 3.2 * s))
    elif mood == "o":
        d.ellipse(ctx, mx, my + 2 * s, 4.5 * s, 4 * s)
        d.fill_outline(ctx, d.rgb("#7a2231"), max(2, 2.8 * s))
    elif mood == "grr":
        # a toothy frown for the kinds that bite
        ctx.move_to(mx - 9 * s, my + 4 * s)
        ctx.curve_to(mx - 4 * s, my - 2 * s, mx + 4 * s, my - 2 * s, mx + 9 * s, my + 4 * s)
        d.source(ctx, d.BLACK)
        ctx.set_line_width(max(2.5, 3.5 * s))
        ctx.stroke()
    elif mood == "cat":
        ctx.set_line_width(max(2.5, 3.2 * s))
        d.source(ctx, d.BLACK)
        ctx.arc(mx - 4 * s, my, 4 * s, 0, math.pi)
        ctx.stroke()
        ctx.arc(mx + 4 * s, my, 4 * s, 0, math.pi)
        ctx.stroke()


def leg(ctx, x0, y0, x1, y1, width=6.0, colour=d.OUTLINE):
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    d.source(ctx, colour)
    ctx.set_line_width(width)
    ctx.stroke()


def ball(ctx, cx, cy, r, colour, width=6.0, ry=None, angle=0.0, shine=0.4):
    d.ellipse(ctx, cx, cy, r, ry or r, angle)
    d.fill_outline(ctx, d.ball_gradient(cx, cy, max(r, ry or r), colour, shine), width)


def shine(ctx, cx, cy, r, alpha=0.55):
    d.gloss(ctx, cx - r * 0.35, cy - r * 0.5, r * 0.32, r * 0.16, alpha, -0.5)


def antenna(ctx, x0, y0, x1, y1, tip, width=4.5):
    ctx.move_to(x0, y0)
    ctx.curve_to(x0 - 4, y0 - 10, x1 + 6, y1 + 6, x1, y1)
    d.source(ctx, d.OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()
    ball(ctx, x1, y1, 6, tip, 3.5)


def wobble_circle(cx, cy, r, n, amp, phase=0.0):
    return [(cx + (r + amp * math.sin(k * 2 * math.pi / n * 3 + phase)) * math.cos(k * 2 * math.pi / n),
             cy + (r + amp * math.sin(k * 2 * math.pi / n * 3 + phase)) * math.sin(k * 2 * math.pi / n))
            for k in range(n)]
