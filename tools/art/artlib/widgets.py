"""Buttons, panels and icons shared by the HUD and menu pictures."""
import math

from artlib import draw as d

GREEN = d.rgb("#5cc96b")
ORANGE = d.rgb("#ffa23a")
BLUE = d.rgb("#4fa8ff")
PINK = d.rgb("#ff77a8")
PURPLE = d.rgb("#a78bfa")
YELLOW = d.rgb("#ffd23f")
RED = d.rgb("#ff5a5f")
GREY = d.rgb("#b8b4c4")
CREAM = d.rgb("#fff6e6")


def pill(w, h, colour, radius=None):
    """A chunky 3D button: outline, a darker lip underneath and a gloss on top."""
    surf, ctx = d.canvas(w, h)
    r = radius if radius is not None else (h - 10) / 2
    d.rounded_rect(ctx, 4, 10, w - 8, h - 14, r)
    d.fill_outline(ctx, d.darken(colour, 0.3), 5)
    d.rounded_rect(ctx, 4, 4, w - 8, h - 16, r)
    d.fill_outline(ctx, d.vertical_gradient(4, h - 12, d.lighten(colour, 0.25), colour), 5)
    d.rounded_rect(ctx, 14, 10, w - 28, (h - 16) * 0.38, r * 0.6)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()
    return surf, ctx


def round_button(size, colour):
    surf, ctx = d.canvas(size, size)
    c = size / 2
    d.ellipse(ctx, c, c + 3, c - 5, c - 7)
    d.fill_outline(ctx, d.darken(colour, 0.3), 5)
    d.ellipse(ctx, c, c - 1, c - 5, c - 7)
    d.fill_outline(ctx, d.vertical_gradient(0, size, d.lighten(colour, 0.3), colour), 5)
    d.ellipse(ctx, c - size * 0.08, c - size * 0.22, size * 0.26, size * 0.12)
    ctx.set_source_rgba(1, 1, 1, 0.4)
    ctx.fill()
    return surf, ctx


def panel(w, h, colour=CREAM, rim=d.rgb("#ffb86b"), radius=36):
    surf, ctx = d.canvas(w, h)
    d.rounded_rect(ctx, 6, 10, w - 12, h - 14, radius)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.fill()
    d.rounded_rect(ctx, 4, 4, w - 8, h - 12, radius)
    d.fill_outline(ctx, rim, 6)
    d.rounded_rect(ctx, 18, 18, w - 36, h - 40, radius * 0.7)
    d.fill_outline(ctx, d.vertical_gradient(18, h - 22, d.lighten(colour, 0.4), colour), 3, d.darken(rim, 0.25))
    return surf, ctx


def grey_out(surf):
    """Disabled look: the picture desaturated and dimmed."""
    import cairo
    out, ctx = d.canvas(surf.get_width(), surf.get_height())
    ctx.set_source_surface(surf, 0, 0)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_HSL_SATURATION)
    ctx.set_source_rgb(0.5, 0.5, 0.5)
    ctx.mask_surface(surf, 0, 0)
    ctx.set_operator(cairo.OPERATOR_ATOP)
    ctx.set_source_rgba(0.35, 0.33, 0.4, 0.35)
    ctx.paint()
    return out


# ---- icons, drawn into a box centred on (cx, cy) of size s ----------------------------------------------

def icon_crown(ctx, cx, cy, s):
    pts = [(cx - s * 0.45, cy + s * 0.3), (cx - s * 0.5, cy - s * 0.25), (cx - s * 0.22, cy),
           (cx, cy - s * 0.4), (cx + s * 0.22, cy), (cx + s * 0.5, cy - s * 0.25), (cx + s * 0.45, cy + s * 0.3)]
    d.rounded_polygon(ctx, pts, s * 0.06)
    d.fill_outline(ctx, d.ball_gradient(cx, cy, s * 0.5, YELLOW), s * 0.08)
    for x in (-0.22, 0, 0.22):
        d.ellipse(ctx, cx + x * s, cy + s * 0.15, s * 0.06, s * 0.06)
        d.source(ctx, RED)
        ctx.fill()


def icon_speaker(ctx, cx, cy, s, on):
    pts = [(cx - s * 0.45, cy - s * 0.15), (cx - s * 0.2, cy - s * 0.15), (cx + s * 0.08, cy - s * 0.4),
           (cx + s * 0.08, cy + s * 0.4), (cx - s * 0.2, cy + s * 0.15), (cx - s * 0.45, cy + s * 0.15)]
    d.rounded_polygon(ctx, pts, s * 0.05)
    d.fill_outline(ctx, d.WHITE, s * 0.08)
    ctx.set_line_width(s * 0.09)
    d.source(ctx, d.WHITE if on else RED)
    if on:
        for r in (0.22, 0.38):
            ctx.arc(cx + s * 0.1, cy, s * r, -0.8, 0.8)
            ctx.stroke()
    else:
        for a, b in (((0.2, -0.2), (0.5, 0.2)), ((0.2, 0.2), (0.5, -0.2))):
            ctx.move_to(cx + a[0] * s, cy + a[1] * s)
            ctx.line_to(cx + b[0] * s, cy + b[1] * s)
            ctx.stroke()


def icon_grid(ctx, cx, cy, s):
    for i in (-1, 1):
        for j in (-1, 1):
            d.rounded_rect(ctx, cx + i * s * 0.2 - s * 0.16, cy + j * s * 0.2 - s * 0.16, s * 0.32, s * 0.32, s * 0.08)
            d.fill_outline(ctx, d.WHITE, s * 0.05)


def icon_bird(ctx, cx, cy, s):
    d.ellipse(ctx, cx, cy + s * 0.05, s * 0.36, s * 0.3)
    d.fill_outline(ctx, d.WHITE, s * 0.06)
    d.ellipse(ctx, cx + s * 0.05, cy + s * 0.1, s * 0.18, s * 0.12, -0.4)
    d.fill_outline(ctx, d.lighten(BLUE, 0.6), s * 0.04)
    d.polygon(ctx, [(cx - s * 0.34, cy - s * 0.02), (cx - s * 0.5, cy + s * 0.05), (cx - s * 0.34, cy + s * 0.1)])
    d.fill_outline(ctx, YELLOW, s * 0.04)
    d.ellipse(ctx, cx - s * 0.16, cy - s * 0.06, s * 0.05, s * 0.06)
    d.source(ctx, d.BLACK)
    ctx.fill()


def icon_gift(ctx, cx, cy, s):
    d.rounded_rect(ctx, cx - s * 0.4, cy - s * 0.1, s * 0.8, s * 0.5, s * 0.06)
    d.fill_outline(ctx, PINK, s * 0.07)
    d.rounded_rect(ctx, cx - s * 0.46, cy - s * 0.28, s * 0.92, s * 0.2, s * 0.06)
    d.fill_outline(ctx, d.lighten(PINK, 0.2), s * 0.07)
    ctx.rectangle(cx - s * 0.08, cy - s * 0.28, s * 0.16, s * 0.68)
    d.fill_outline(ctx, YELLOW, s * 0.05)
    for sgn in (-1, 1):
        d.ellipse(ctx, cx + sgn * s * 0.16, cy - s * 0.38, s * 0.16, s * 0.09, sgn * 0.5)
        d.fill_outline(ctx, YELLOW, s * 0.05)


def icon_play(ctx, cx, cy, s):
    d.ellipse(ctx, cx, cy, s * 0.42, s * 0.42)
    d.fill_outline(ctx, RED, s * 0.07)
    d.rounded_polygon(ctx, [(cx - s * 0.12, cy - s * 0.2), (cx + s * 0.22, cy), (cx - s * 0.12, cy + s * 0.2)], s * 0.04)
    d.source(ctx, d.WHITE)
    ctx.fill()


def icon_arrow(ctx, cx, cy, s, left=True):
    k = -1 if left else 1
    pts = [(cx + k * s * 0.4, cy), (cx - k * s * 0.05, cy - s * 0.4), (cx - k * s * 0.05, cy - s * 0.16),
           (cx - k * s * 0.4, cy - s * 0.16), (cx - k * s * 0.4, cy + s * 0.16), (cx - k * s * 0.05, cy + s * 0.16),
           (cx - k * s * 0.05, cy + s * 0.4)]
    d.rounded_polygon(ctx, pts, s * 0.06)
    d.fill_outline(ctx, d.WHITE, s * 0.07)


def icon_cross(ctx, cx, cy, s):
    ctx.set_line_width(s * 0.3)
    d.source(ctx, d.OUTLINE)
    for sgn in (-1, 1):
        ctx.move_to(cx - s * 0.28, cy - sgn * s * 0.28)
        ctx.line_to(cx + s * 0.28, cy + sgn * s * 0.28)
    ctx.stroke()
    ctx.set_line_width(s * 0.16)
    d.source(ctx, d.WHITE)
    for sgn in (-1, 1):
        ctx.move_to(cx - s * 0.28, cy - sgn * s * 0.28)
        ctx.line_to(cx + s * 0.28, cy + sgn * s * 0.28)
    ctx.stroke()


def icon_hourglass(ctx, cx, cy, s):
    for sgn in (-1, 1):
        d.rounded_rect(ctx, cx - s * 0.36, cy + sgn * s * 0.4 - s * 0.07, s * 0.72, s * 0.14, s * 0.05)
        d.fill_outline(ctx, d.rgb("#c98a4b"), s * 0.05)
    ctx.move_to(cx - s * 0.28, cy - s * 0.33)
    ctx.curve_to(cx - s * 0.28, cy - s * 0.05, cx - s * 0.05, cy, cx - s * 0.05, cy)
    ctx.curve_to(cx - s * 0.05, cy, cx - s * 0.28, cy + s * 0.05, cx - s * 0.28, cy + s * 0.33)
    ctx.line_to(cx + s * 0.28, cy + s * 0.33)
    ctx.curve_to(cx + s * 0.28, cy + s * 0.05, cx + s * 0.05, cy, cx + s * 0.05, cy)
    ctx.curve_to(cx + s * 0.05, cy, cx + s * 0.28, cy - s * 0.05, cx + s * 0.28, cy - s * 0.33)
    ctx.close_path()
    d.fill_outline(ctx, d.rgb("#d9f3ff"), s * 0.06)
    d.polygon(ctx, [(cx - s * 0.2, cy + s * 0.31), (cx, cy + s * 0.12), (cx + s * 0.2, cy + s * 0.31)])
    d.source(ctx, YELLOW)
    ctx.fill()


def icon_flashlight(ctx, cx, cy, s):
    d.polygon(ctx, [(cx - s * 0.05, cy - s * 0.12), (cx - s * 0.48, cy - s * 0.42), (cx - s * 0.48, cy + s * 0.22)])
    ctx.set_source_rgba(1, 0.95, 0.5, 0.75)
    ctx.fill()
    ctx.save()
    ctx.translate(cx + s * 0.12, cy + s * 0.1)
    ctx.rotate(0.35)
    d.rounded_rect(ctx, -s * 0.05, -s * 0.11, s * 0.42, s * 0.22, s * 0.06)
    d.fill_outline(ctx, d.rgb("#7e8cff"), s * 0.06)
    d.rounded_rect(ctx, -s * 0.2, -s * 0.17, s * 0.18, s * 0.34, s * 0.05)
    d.fill_outline(ctx, YELLOW, s * 0.06)
    ctx.restore()


def icon_nose(ctx, cx, cy, s):
    ctx.set_line_width(s * 0.06)
    d.source(ctx, d.WHITE)
    for k in (-1, 0, 1):
        ctx.move_to(cx + s * 0.2, cy + k * s * 0.18)
        ctx.line_to(cx + s * 0.46, cy + k * s * 0.22)
    ctx.stroke()
    for dx in (-0.2, 0.05):
        d.ellipse(ctx, cx + dx * s, cy, s * 0.17, s * 0.15)
        d.fill_outline(ctx, d.ball_gradient(cx + dx * s, cy, s * 0.17, d.rgb("#ff5f7a")), s * 0.05)
        d.gloss(ctx, cx + dx * s - s * 0.05, cy - s * 0.05, s * 0.05, s * 0.03, 0.8)


def icon_stomach(ctx, cx, cy, s):
    d.smooth_closed(ctx, [(cx - s * 0.1, cy - s * 0.45), (cx + s * 0.05, cy - s * 0.3), (cx + s * 0.4, cy - s * 0.1),
                          (cx + s * 0.38, cy + s * 0.3), (cx, cy + s * 0.45), (cx - s * 0.35, cy + s * 0.3),
                          (cx - s * 0.2, cy), (cx - s * 0.3, cy - s * 0.3)])


def coin(ctx, cx, cy, r):
    d.ellipse(ctx, cx, cy, r, r)
    d.fill_outline(ctx, d.ball_gradient(cx, cy, r, YELLOW), max(2, r * 0.14))
    d.sparkle(ctx, cx, cy, r * 0.55, d.lighten(YELLOW, 0.7))
