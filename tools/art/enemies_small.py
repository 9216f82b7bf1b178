"""Enemy kinds 1-14: the leaf, the garden and the town (bugs to buses). f is the flip frame, 0 or 1."""
import math

from artlib import draw as d
from enemy_kit import antenna, ball, face, leg, shine

O = d.OUTLINE


def seed(ctx, f):
    sway = -0.25 if f else 0.12
    ctx.save()
    ctx.translate(128, 58)
    ctx.rotate(sway)
    ctx.move_to(0, 8)
    ctx.curve_to(-2, -10, 4, -22, 8, -30)
    d.source(ctx, O)
    ctx.set_line_width(11)
    ctx.stroke_preserve()
    d.source(ctx, d.rgb("#7bc74d"))
    ctx.set_line_width(5)
    ctx.stroke()
    for sgn in (-1, 1):
        ctx.save()
        ctx.translate(7, -28)
        ctx.rotate(sgn * 0.9 - 0.2)
        d.ellipse(ctx, 0, -18, 11, 19)
        d.fill_outline(ctx, d.ball_gradient(0, -18, 18, d.rgb("#8fdc5a")), 4.5)
        ctx.restore()
    ctx.restore()
    pts = [(28, 118), (45, 78), (90, 62), (150, 78), (178, 112), (150, 150), (90, 160), (45, 150)]
    d.smooth_closed(ctx, pts)
    path = ctx.copy_path()
    d.fill_outline(ctx, d.ball_gradient(95, 105, 80, d.rgb("#e0a45c")), 6)
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    for k in range(3):
        y = 88 + k * 22
        ctx.move_to(60, y)
        ctx.curve_to(100, y - 8, 140, y - 6, 180, y + 4)
    ctx.set_source_rgba(0.55, 0.33, 0.15, 0.35)
    ctx.set_line_width(6)
    ctx.stroke()
    ctx.restore()
    shine(ctx, 95, 100, 70)
    face(ctx, 68, 106, 1.2, "smile")


def aphid(ctx, f):
    # the legs step in pairs and the antennae sweep, so the two frames read as a crawl
    for k, x in enumerate((85, 108, 131)):
        swing = (14 if (k + f) % 2 else -14)
        leg(ctx, x, 92, x + swing, 52 + 4 * f, 6)
        leg(ctx, x, 112, x - swing, 152 - 4 * f, 6)
    ball(ctx, 112, 102, 56 - 3 * f, d.rgb("#a7e07a"), 6, 46 + 2 * f)
    shine(ctx, 112, 102, 50)
    antenna(ctx, 62, 80, 30 + 16 * f, 46 - 8 * f, d.rgb("#a7e07a"))
    antenna(ctx, 62, 124, 30 + 16 * f, 156 + 8 * f, d.rgb("#a7e07a"))
    ball(ctx, 66, 102, 32, d.rgb("#c7f29b"), 6)
    d.bean_eye(ctx, 56, 92, 7, (-0.4, 0))
    d.bean_eye(ctx, 56, 114, 7, (-0.4, 0))
    ctx.move_to(44, 97)
    ctx.curve_to(39, 101, 39, 105, 44, 109)
    d.source(ctx, d.BLACK)
    ctx.set_line_width(3.5)
    ctx.stroke()


def ant(ctx, f):
    body = d.rgb("#d8573b")
    for k, x in enumerate((88, 102, 116)):
        a = 22 if (k + f) % 2 else -22
        for sgn in (-1, 1):
            ctx.move_to(x, 100)
            ctx.line_to(x + a * sgn * 0.2 - 6 + k * 6, 100 + sgn * 38)
            ctx.line_to(x + a - 14 + k * 14, 100 + sgn * 62)
            d.source(ctx, O)
            ctx.set_line_width(6)
            ctx.stroke()
    # the abdomen swings against the stepping legs
    tail = -6 if f else 6
    ball(ctx, 148, 100 + tail, 40, body, 6, 34)
    shine(ctx, 148, 100 + tail, 36)
    ball(ctx, 102, 100 + tail * 0.4, 20, body, 6, 17)
    antenna(ctx, 52, 82, 22 + 14 * f, 46 + 6 * f, body)
    antenna(ctx, 52, 118, 22 + 14 * f, 154 - 6 * f, body)
    ball(ctx, 62, 100, 32, d.lighten(body, 0.1), 6)
    shine(ctx, 62, 100, 28)
    face(ctx, 56, 96, 0.8, "smile", gap=14)


def ladybug(ctx, f):
    for k, x in enumerate((90, 118, 146)):
        s = 6 if (k + f) % 2 else -6
        leg(ctx, x, 100, x + s, 30, 6)
        leg(ctx, x, 100, x - s, 170, 6)
    ball(ctx, 118, 100, 66, d.rgb("#ff4b4b"), 6)
    ctx.move_to(64, 100)
    ctx.line_to(184, 100)
    d.source(ctx, O)
    ctx.set_line_width(5)
    ctx.stroke()
    for x, y, r in ((100, 68, 12), (145, 72, 10), (110, 132, 12), (152, 126, 11), (170, 100, 7)):
        d.ellipse(ctx, x, y, r, r)
        d.source(ctx, d.rgb("#2b1d2b"))
        ctx.fill()
    shine(ctx, 118, 100, 60)
    ball(ctx, 58, 100, 34, d.rgb("#3b2c3d"), 6)
    for ey in (87, 113):
        d.round_eye(ctx, 50, ey, 9, (-0.5, 0), outline_w=2.5)
    d.smile(ctx, 32, 100, 0.1, 0, 1)


def caterpillar(ctx, f):
    green = d.rgb("#7ed957")
    segs = []
    for k in range(5):
        x = 168 - k * 27
        y = 104 + math.sin(k * 1.3 + f * 1.6) * 10
        segs.append((x, y))
    for k, (x, y) in enumerate(segs[:-1]):
        for sgn in (-1, 1):
            leg(ctx, x, y, x - 2, y + sgn * 34, 6)
        ball(ctx, x, y, 27 - k * 0.5, d.mix(green, d.rgb("#5cc45a"), k % 2), 6)
        shine(ctx, x, y, 24, 0.45)
    hx, hy = segs[-1][0] - 14, segs[-1][1] - 4
    antenna(ctx, hx + 6, hy - 28, hx - 14, hy - 58, d.rgb("#ffcf4a"))
    antenna(ctx, hx + 18, hy - 28, hx + 16, hy - 62, d.rgb("#ffcf4a"))
    ball(ctx, hx, hy, 38, d.rgb("#9be36c"), 6)
    shine(ctx, hx, hy, 34)
    face(ctx, hx - 6, hy - 4, 1.0, "open" if f else "smile", gap=14)


def snail(ctx, f):
    stretch = 10 if f else 0
    body = d.rgb("#ffe08a")
    pts = [(20 - stretch, 120), (40 - stretch, 96), (90, 104), (170, 128), (180, 146), (120, 150), (30 - stretch, 146)]
    d.smooth_closed(ctx, pts)
    d.fill_outline(ctx, d.ball_gradient(90, 125, 80, body), 6)
    for ex, ey in ((28 - stretch, 62), (50 - stretch, 56)):
        ctx.move_to(40 - stretch, 104)
        ctx.line_to(ex, ey)
        d.source(ctx, O)
        ctx.set_line_width(11)
        ctx.stroke_preserve()
        d.source(ctx, body)
        ctx.set_line_width(5)
        ctx.stroke()
        ball(ctx, ex, ey, 10, d.WHITE, 4)
        d.ellipse(ctx, ex - 3, ey, 5, 6)
        d.source(ctx, d.BLACK)
        ctx.fill()
    d.smile(ctx, 34 - stretch, 126, 14, 6, 4)
    ball(ctx, 118, 92, 56, d.rgb("#ff9f43"), 6)
    ctx.move_to(118, 92)
    for k in range(1, 60):
        a = k * 0.21
        r = k * 0.78
        ctx.line_to(118 + r * math.cos(a), 92 + r * math.sin(a))
    d.source(ctx, d.darken(d.rgb("#ff9f43"), 0.35))
    ctx.set_line_width(5)
    ctx.stroke()
    shine(ctx, 118, 92, 50)


def bee(ctx, f):
    for sgn in (-1, 1):
        ctx.save()
        ctx.translate(112, 100 + sgn * 30)
        ctx.rotate(sgn * (0.5 if f else 0.2))
        d.ellipse(ctx, 8, sgn * 28, 26, 34)
        ctx.set_source_rgba(0.85, 0.95, 1.0, 0.85)
        ctx.fill_preserve()
        d.source(ctx, O)
        ctx.set_line_width(5)
        ctx.stroke()
        ctx.restore()
    ctx.move_to(176, 100)
    ctx.line_to(192, 100)
    d.source(ctx, O)
    ctx.set_line_width(7)
    ctx.stroke()
    d.ellipse(ctx, 108, 100, 70, 56)
    path = ctx.copy_path()
    d.fill_outline(ctx, d.ball_gradient(108, 100, 70, d.rgb("#ffd23f")), 6)
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    for x in (110, 146):
        ctx.rectangle(x, 30, 18, 140)
    d.source(ctx, d.rgb("#3a2b2f"))
    ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    d.source(ctx, O)
    ctx.set_line_width(6)
    ctx.stroke()
    shine(ctx, 100, 100, 60)
    antenna(ctx, 54, 70, 30, 38, d.rgb("#3a2b2f"))
    face(ctx, 72, 96, 1.05, "smile")


def butterfly(ctx, f):
    k = 0.6 if f else 1.0
    for sgn in (-1, 1):
        for cx, r, col in ((96, 40, d.rgb("#ff8ac2")), (136, 30, d.rgb("#ffb547"))):
            cy = 100 + sgn * (r * k + 10)
            d.ellipse(ctx, cx, cy, r * 0.95, r * k)
            d.fill_outline(ctx, d.ball_gradient(cx, cy, r, col), 6)
            d.ellipse(ctx, cx + 4, cy + sgn * r * 0.2 * k, r * 0.32, r * 0.32 * k)
            ctx.set_source_rgba(1, 1, 1, 0.85)
            ctx.fill()
    ball(ctx, 122, 100, 50, d.rgb("#6b4f7a"), 6, 13)
    antenna(ctx, 62, 94, 34, 68, d.rgb("#ffd23f"), 4)
    antenna(ctx, 62, 106, 34, 132, d.rgb("#ffd23f"), 4)
    ball(ctx, 66, 100, 22, d.rgb("#7d5f8c"), 5)
    d.bean_eye(ctx, 60, 93, 5, (-0.4, 0))
    d.bean_eye(ctx, 60, 107, 5, (-0.4, 0))


def frog(ctx, f):
    green = d.rgb("#5fd068")
    hop = 16 if f else 0
    for sgn in (-1, 1):
        # back legs (right) and front legs (left)
        ball(ctx, 150 + hop, 100 + sgn * (56 + hop * 0.6), 22, d.darken(green, 0.08), 6, 15, sgn * 0.6)
        ball(ctx, 62 - hop * 0.3, 100 + sgn * 52, 15, d.darken(green, 0.08), 6, 11, -sgn * 0.5)
    ball(ctx, 108, 100, 68, green, 6, 58)
    shine(ctx, 108, 100, 60)
    for sgn in (-1, 1):
        ball(ctx, 66, 100 + sgn * 30, 22, green, 6)
        d.round_eye(ctx, 64, 100 + sgn * 30, 13, (-0.6, 0), outline_w=3)
    d.smile(ctx, 44, 100, 0.1, 0, 1)
    ctx.move_to(50, 86)
    ctx.curve_to(38, 94, 38, 106, 50, 114)
    d.source(ctx, d.BLACK)
    ctx.set_line_width(4)
    ctx.stroke()
    d.cheek(ctx, 80, 64, 12)
    d.cheek(ctx, 80, 136, 12)


def mouse(ctx, f):
    grey = d.rgb("#b7b3c9")
    ctx.move_to(160, 104)
    if f:
        ctx.curve_to(184, 82, 190, 140, 170, 170)
    else:
        ctx.curve_to(186, 112, 164, 156, 184, 176)
    d.source(ctx, O)
    ctx.set_line_width(9)
    ctx.stroke_preserve()
    d.source(ctx, d.rgb("#ff9fb4"))
    ctx.set_line_width(4)
    ctx.stroke()
    pts = [(22, 104), (50, 72), (110, 58), (165, 78), (176, 104), (165, 132), (110, 150), (50, 136)]
    d.smooth_closed(ctx, pts)
    d.fill_outline(ctx, d.ball_gradient(100, 100, 80, grey), 6)
    shine(ctx, 110, 100, 60)
    for sgn in (-1, 1):
        ball(ctx, 86, 100 + sgn * 50, 26, grey, 6)
        ball(ctx, 86, 100 + sgn * 50, 15, d.rgb("#ffb3c4"), 0)
    ball(ctx, 22, 104, 8, d.rgb("#ff7a9a"), 4)
    face(ctx, 62, 96, 0.9, "smile", gap=13)
    for sgn in (-1, 1):
        ctx.move_to(32, 104 + sgn * 4)
        ctx.line_to(12, 100 + sgn * 17)
    d.source(ctx, O)
    ctx.set_line_width(2.5)
    ctx.stroke()


def cat(ctx, f):
    orange = d.rgb("#ffa94d")
    tail_y = 52 if f else 74
    ctx.move_to(150, 140)
    ctx.curve_to(196, 140, 196, tail_y + 30, 176, tail_y)
    d.source(ctx, O)
    ctx.set_line_width(22)
    ctx.stroke_preserve()
    d.source(ctx, orange)
    ctx.set_line_width(12)
    ctx.stroke()
    for ex in (52, 120):
        d.rounded_polygon(ctx, [(ex, 64), (ex + 8, 14), (ex + 44, 50)], 9)
        d.fill_outline(ctx, orange, 6)
        d.rounded_polygon(ctx, [(ex + 10, 54), (ex + 14, 30), (ex + 32, 48)], 4)
        d.source(ctx, d.rgb("#ffc2cf"))
        ctx.fill()
    ball(ctx, 100, 108, 76, orange, 6, 66)
    ctx.save()
    d.ellipse(ctx, 100, 108, 76, 66)
    ctx.clip()
    for k in range(3):
        x = 132 + k * 16
        ctx.move_to(x, 44)
        ctx.curve_to(x - 8, 80, x - 8, 140, x, 176)
    d.source(ctx, d.darken(orange, 0.2))
    ctx.set_line_width(7)
    ctx.stroke()
    ctx.restore()
    shine(ctx, 100, 108, 66)
    ball(ctx, 66, 124, 26, d.rgb("#fff2e0"), 0, 20)
    face(ctx, 72, 104, 1.15, "cat", blink=bool(f))
    ball(ctx, 62, 120, 5, d.rgb("#ff7a9a"), 2.5)
    for sgn in (-1, 1):
        ctx.move_to(44, 126 + sgn * 3)
        ctx.line_to(14, 122 + sgn * 12)
    d.source(ctx, O)
    ctx.set_line_width(2.5)
    ctx.stroke()


def dog(ctx, f):
    tan = d.rgb("#f0a45a")
    ctx.save()
    ctx.translate(176, 96)
    ctx.rotate(0.5 if f else 0)
    d.ellipse(ctx, 0, 0, 20, 17)
    d.fill_outline(ctx, d.ball_gradient(0, 0, 20, tan), 6)
    d.ellipse(ctx, 0, 0, 8, 6)
    d.source(ctx, d.rgb("#fff4e6"))
    ctx.fill()
    ctx.restore()
    for ex, tilt in ((58, -0.35), (128, 0.35)):
        ctx.save()
        ctx.translate(ex, 52)
        ctx.rotate(tilt)
        d.rounded_polygon(ctx, [(-22, 14), (0, -36), (22, 14)], 10)
        d.fill_outline(ctx, d.darken(tan, 0.05), 6)
        d.rounded_polygon(ctx, [(-10, 6), (0, -18), (10, 6)], 4)
        d.source(ctx, d.rgb("#fff4e6"))
        ctx.fill()
        ctx.restore()
    ball(ctx, 100, 110, 74, tan, 6, 64)
    shine(ctx, 100, 110, 64)
    ball(ctx, 64, 130, 36, d.rgb("#fff4e6"), 0, 28)
    face(ctx, 80, 102, 1.15, "smile", gap=16)
    ball(ctx, 52, 120, 9, d.rgb("#3a2b2f"), 3)
    if f:
        ball(ctx, 60, 150, 9, d.rgb("#ff7a8f"), 4, 12)


def wheel(ctx, x, y, w, h, f):
    """A tyre seen from above; its tread marks move on between the two frames."""
    d.rounded_rect(ctx, x - w / 2, y - h / 2, w, h, h * 0.42)
    d.fill_outline(ctx, d.rgb("#3b3340"), 5)
    ctx.save()
    d.rounded_rect(ctx, x - w / 2, y - h / 2, w, h, h * 0.42)
    ctx.clip()
    for k in range(-2, 4):
        tx = x - w / 2 + (k + 0.5 * f) * w / 3
        ctx.move_to(tx, y - h / 2)
        ctx.line_to(tx - 4, y + h / 2)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.restore()


def exhaust(ctx, x, y, f):
    """Puffs behind a vehicle: one small puff, then two bigger ones drifting away."""
    puffs = [(x + 4, y - 4, 9), (x + 8, y - 20, 6)] if f else [(x, y, 7)]
    for px, py, r in puffs:
        ball(ctx, px, py, r, d.rgb("#e9e6f2"), 3.5)


def car(ctx, f):
    red = d.rgb("#ff5a5f")
    ctx.save()
    # the body rocks on its springs between the two frames
    ctx.translate(100, 100)
    ctx.rotate(-0.05 if f else 0.05)
    ctx.translate(-100, -100)
    for x in (60, 150):
        for y in (38, 162):
            wheel(ctx, x, y, 36, 24, f)
    exhaust(ctx, 182, 88, f)
    d.rounded_rect(ctx, 22, 40, 162, 120, 44)
    d.fill_outline(ctx, d.ball_gradient(100, 100, 90, red), 6)
    d.rounded_rect(ctx, 74, 52, 80, 96, 24)
    d.fill_outline(ctx, d.ball_gradient(110, 90, 50, d.rgb("#aee3ff")), 5)
    d.gloss(ctx, 100, 64, 18, 6, 0.7, -0.3)
    shine(ctx, 90, 100, 70, 0.4)
    for y in (62, 138):
        ball(ctx, 38, y, 11, d.rgb("#fff6c2") if f else d.rgb("#ffe27a"), 4)
    face(ctx, 112, 90, 1.05, "open" if f else "smile", gap=16)
    ctx.restore()


def bus(ctx, f):
    yellow = d.rgb("#ffc93c")
    ctx.save()
    ctx.translate(100, 100)
    ctx.rotate(0.045 if f else -0.045)
    ctx.translate(-100, -100)
    for x in (46, 150):
        for y in (44, 156):
            wheel(ctx, x, y, 32, 22, f)
    exhaust(ctx, 180, 138, f)
    d.rounded_rect(ctx, 12, 46, 176, 108, 30)
    d.fill_outline(ctx, d.ball_gradient(100, 100, 95, yellow), 6)
    d.rounded_rect(ctx, 24, 60, 24, 80, 10)
    d.fill_outline(ctx, d.rgb("#aee3ff"), 4)
    for k in range(4):
        for y in (56, 134):
            d.rounded_rect(ctx, 62 + k * 29, y, 21, 10, 4)
            d.fill_outline(ctx, d.rgb("#aee3ff"), 3)
    d.rounded_rect(ctx, 60, 72, 118, 56, 18)
    d.fill_outline(ctx, d.lighten(yellow, 0.3), 4)
    face(ctx, 118, 88, 1.05, "open" if f else "smile", gap=18)
    ctx.restore()


KINDS = {1: seed, 2: aphid, 3: ant, 4: ladybug, 5: caterpillar, 6: snail, 7: bee, 8: butterfly, 9: frog,
         10: mouse, 11: cat, 12: dog, 13: car, 14: bus}
