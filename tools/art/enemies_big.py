"""Enemy kinds 15-35: the country, the Earth and space (cows to the egg of the universe)."""
import math

from artlib import draw as d
from enemy_kit import antenna, ball, face, leg, shine, wobble_circle

O = d.OUTLINE


def cow(ctx, f):
    white = d.rgb("#fbf7f2")
    for sgn in (-1, 1):
        ctx.move_to(86, 100 + sgn * 44)
        ctx.curve_to(70, 100 + sgn * 76, 50, 100 + sgn * 70, 46, 100 + sgn * 58)
        d.source(ctx, O)
        ctx.set_line_width(15)
        ctx.stroke_preserve()
        d.source(ctx, d.rgb("#ffe9b0"))
        ctx.set_line_width(8)
        ctx.stroke()
        ball(ctx, 106, 100 + sgn * (64 + (6 if f and sgn < 0 else 0)), 18, white, 6, 12, sgn * 0.4)
    ball(ctx, 112, 100, 76, white, 6, 68)
    ctx.save()
    d.ellipse(ctx, 112, 100, 76, 68)
    ctx.clip()
    for x, y, r in ((150, 60, 26), (170, 130, 22), (112, 150, 16), (120, 50, 12)):
        d.smooth_closed(ctx, wobble_circle(x, y, r, 9, r * 0.2))
        d.source(ctx, d.rgb("#3b3340"))
        ctx.fill()
    ctx.restore()
    shine(ctx, 112, 100, 66)
    ball(ctx, 50, 112, 32, d.rgb("#ffb8c8"), 6, 26)
    for y in (102, 122):
        d.ellipse(ctx, 38, y, 4, 5)
        d.source(ctx, d.darken(d.rgb("#ffb8c8"), 0.5))
        ctx.fill()
    face(ctx, 86, 80, 1.1, "smile" if not f else "o", gap=16, cheeks=False)


def train(ctx, f):
    green = d.rgb("#3fb37f")
    puffs = [(66, 34, 15), (88, 18, 12), (112, 10, 9)] if f else [(70, 30, 12), (90, 16, 9)]
    for x, y, r in puffs:
        ball(ctx, x, y, r, d.rgb("#eef0f7"), 4)
    for x in (52, 92, 150):
        ball(ctx, x, 156, 20, d.rgb("#3b3340"), 5)
        ball(ctx, x, 156, 8, d.rgb("#ffd86b"), 3)
    ctx.move_to(52, 156)
    ctx.line_to(150, 156)
    d.source(ctx, d.rgb("#e94f64"))
    ctx.set_line_width(5)
    ctx.stroke()
    d.rounded_rect(ctx, 124, 52, 64, 96, 14)
    d.fill_outline(ctx, d.ball_gradient(156, 100, 60, d.rgb("#e94f64")), 6)
    d.rounded_rect(ctx, 138, 66, 36, 32, 8)
    d.fill_outline(ctx, d.rgb("#aee3ff"), 4)
    d.rounded_rect(ctx, 112, 44, 86, 18, 8)
    d.fill_outline(ctx, d.rgb("#3b3340"), 5)
    d.rounded_rect(ctx, 60, 40, 26, 40, 6)
    d.fill_outline(ctx, d.rgb("#3b3340"), 5)
    d.rounded_rect(ctx, 20, 72, 116, 70, 30)
    d.fill_outline(ctx, d.ball_gradient(76, 104, 64, green), 6)
    for x in (70, 100):
        ctx.move_to(x, 74)
        ctx.line_to(x, 140)
    d.source(ctx, d.darken(green, 0.3))
    ctx.set_line_width(5)
    ctx.stroke()
    shine(ctx, 80, 100, 50)
    ball(ctx, 34, 107, 30, d.rgb("#ffd86b"), 6)
    face(ctx, 30, 101, 0.8, "smile", gap=10, cheeks=False)


def tree(ctx, f):
    lean = 5 if f else -5
    d.rounded_polygon(ctx, [(84, 190), (90, 110), (112, 110), (118, 190)], 6)
    d.fill_outline(ctx, d.vertical_gradient(110, 190, d.rgb("#b07a4f"), d.rgb("#8a5a33")), 6)
    pts = wobble_circle(100 + lean, 86, 74, 16, 7, f * 0.8)
    d.smooth_closed(ctx, pts)
    d.fill_outline(ctx, d.ball_gradient(100, 86, 78, d.rgb("#58c45d")), 6)
    for x, y in ((138, 52), (150, 108), (118, 140), (84, 36)):
        ball(ctx, x + lean, y, 10, d.rgb("#ff5a5f"), 4)
        d.gloss(ctx, x + lean - 3, y - 4, 3, 2, 0.7)
    d.gloss(ctx, 70, 44, 22, 10, 0.4, -0.5)
    face(ctx, 72 + lean, 86, 1.3, "smile")


def mountain(ctx, f):
    pts = [(12, 182), (70, 40), (100, 22), (128, 40), (190, 182)]
    d.rounded_polygon(ctx, pts, 22)
    path = ctx.copy_path()
    d.fill_outline(ctx, d.vertical_gradient(20, 182, d.rgb("#9bd4a0"), d.rgb("#5aa66a")), 6)
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    ctx.move_to(40, 80)
    for k, x in enumerate(range(50, 170, 20)):
        ctx.line_to(x, 84 + (12 if k % 2 else -4))
    ctx.line_to(170, 80)
    ctx.line_to(110, 0)
    ctx.line_to(90, 0)
    ctx.close_path()
    d.source(ctx, d.WHITE)
    ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    d.source(ctx, O)
    ctx.set_line_width(6)
    ctx.stroke()
    d.gloss(ctx, 76, 70, 12, 24, 0.35, 0.4)
    face(ctx, 76, 128, 1.35, "smile", blink=bool(f))
    if f:
        ball(ctx, 168, 62, 16, d.WHITE, 4, 11)
        ball(ctx, 150, 66, 12, d.WHITE, 4, 9)


def whale(ctx, f):
    blue = d.rgb("#4f8fe8")
    ctx.save()
    ctx.translate(170, 96)
    ctx.rotate(-0.25 if f else 0.1)
    d.rounded_polygon(ctx, [(-14, 0), (26, -34), (20, 0), (26, 34)], 10)
    d.fill_outline(ctx, blue, 6)
    ctx.restore()
    pts = [(14, 110), (30, 62), (90, 40), (150, 60), (172, 100), (150, 142), (90, 160), (30, 150)]
    d.smooth_closed(ctx, pts)
    path = ctx.copy_path()
    d.fill_outline(ctx, d.ball_gradient(90, 100, 90, blue), 6)
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    d.ellipse(ctx, 80, 156, 80, 34)
    d.source(ctx, d.rgb("#c9e3ff"))
    ctx.fill()
    for k in range(4):
        ctx.move_to(40 + k * 22, 136)
        ctx.line_to(44 + k * 22, 156)
    d.source(ctx, d.rgb("#9cc4f0"))
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.restore()
    ctx.append_path(path)
    d.source(ctx, O)
    ctx.set_line_width(6)
    ctx.stroke()
    shine(ctx, 90, 90, 70)
    h = 34 if f else 18
    for k, sgn in enumerate((-1, 0, 1)):
        ctx.move_to(84, 44)
        ctx.curve_to(84 + sgn * 6, 44 - h * 0.6, 84 + sgn * 20, 44 - h, 84 + sgn * 26, 44 - h + 6)
    d.source(ctx, O)
    ctx.set_line_width(10)
    ctx.stroke_preserve()
    d.source(ctx, d.rgb("#bfe6ff"))
    ctx.set_line_width(5)
    ctx.stroke()
    face(ctx, 52, 96, 1.15, "smile")


def ship(ctx, f):
    d.smooth_closed(ctx, [(10, 100), (50, 52), (170, 48), (190, 100), (170, 152), (50, 148)])
    d.fill_outline(ctx, d.ball_gradient(100, 100, 90, d.rgb("#fdfdfd")), 6)
    d.rounded_rect(ctx, 62, 66, 100, 68, 20)
    d.fill_outline(ctx, d.rgb("#4aa3df"), 5)
    ball(ctx, 146, 100, 22, d.rgb("#ff5a5f"), 6)
    ball(ctx, 146, 100, 9, d.rgb("#3b3340"), 4)
    puff = [(170, 86, 16), (186, 70, 11)] if f else [(168, 84, 11)]
    for x, y, r in puff:
        ball(ctx, x, y, r, d.rgb("#eef0f7"), 4)
    d.rounded_rect(ctx, 72, 74, 52, 52, 16)
    d.fill_outline(ctx, d.rgb("#fff6e6"), 4)
    face(ctx, 98, 92, 0.85, "open" if f else "smile", gap=13, cheeks=False)


def island_turtle(ctx, f):
    green = d.rgb("#7cc96b")
    fl = 12 if f else -6
    for sgn in (-1, 1):
        ball(ctx, 68 + fl * 0.3, 100 + sgn * 66, 24, green, 6, 14, sgn * (0.9 + fl * 0.02))
        ball(ctx, 150 - fl * 0.3, 100 + sgn * 58, 18, green, 6, 11, -sgn * 0.7)
    ball(ctx, 36, 100, 28, green, 6, 24)
    face(ctx, 30, 94, 0.75, "smile", gap=10, cheeks=False)
    ball(ctx, 112, 100, 72, d.rgb("#c98a4b"), 6, 64)
    ctx.save()
    d.ellipse(ctx, 112, 100, 72, 64)
    ctx.clip()
    d.smooth_closed(ctx, wobble_circle(112, 100, 50, 12, 5))
    d.source(ctx, d.rgb("#f6dc8f"))
    ctx.fill()
    ctx.restore()
    ball(ctx, 112, 100, 34, d.rgb("#6fcf6a"), 4, 30)
    ctx.move_to(112, 100)
    ctx.curve_to(120, 80, 126, 70, 134, 62)
    d.source(ctx, d.rgb("#8a5a33"))
    ctx.set_line_width(6)
    ctx.stroke()
    for a in range(5):
        ang = -1.9 + a * 0.75
        ctx.save()
        ctx.translate(134, 62)
        ctx.rotate(ang)
        d.ellipse(ctx, 14, 0, 15, 5)
        d.fill_outline(ctx, d.rgb("#3fae4f"), 3)
        ctx.restore()


def typhoon(ctx, f):
    ctx.save()
    ctx.translate(100, 100)
    ctx.rotate(0.5 if f else 0.0)
    for arm in range(3):
        ctx.save()
        ctx.rotate(arm * 2 * math.pi / 3)
        ctx.move_to(18, 0)
        pts = []
        for k in range(40):
            a = k * 0.08
            r = 18 + k * 1.55
            pts.append((r * math.cos(a), r * math.sin(a)))
        for x, y in pts:
            ctx.line_to(x, y)
        d.source(ctx, O)
        ctx.set_line_width(34)
        ctx.stroke_preserve()
        d.source(ctx, d.rgb("#eaf3ff"))
        ctx.set_line_width(24)
        ctx.stroke()
        ctx.restore()
    ctx.restore()
    ball(ctx, 100, 100, 40, d.rgb("#bcd7f5"), 6)
    face(ctx, 96, 96, 0.95, "open" if f else "o", gap=13, cheeks=False)


def satellite(ctx, f):
    # the solar panels turn on their mast: seen flat in one frame, half edge-on in the other
    pw = 40 if f else 72
    px = 100 - pw / 2
    for sgn in (-1, 1):
        leg(ctx, 100, 100, 100, 100 + sgn * 40, 8)
        d.rounded_rect(ctx, px, 100 + sgn * 58 - 22, pw, 44, 6)
        d.fill_outline(ctx, d.rgb("#2f5cc0") if f else d.rgb("#3f6fd8"), 5)
        for k in range(1, 3):
            ctx.move_to(px + k * pw / 3, 100 + sgn * 58 - 22)
            ctx.line_to(px + k * pw / 3, 100 + sgn * 58 + 22)
        ctx.move_to(px, 100 + sgn * 58)
        ctx.line_to(px + pw, 100 + sgn * 58)
        d.source(ctx, d.rgb("#9cc4ff"))
        ctx.set_line_width(3)
        ctx.stroke()
    ctx.move_to(132, 100)
    ctx.line_to(170, 100)
    d.source(ctx, O)
    ctx.set_line_width(5)
    ctx.stroke()
    if f:
        d.soft_glow(ctx, 176, 100, 20, d.rgb("#ff5a5f"), 0.6)
    ball(ctx, 176, 100, 9, d.rgb("#ff5a5f") if f else d.rgb("#ffd86b"), 4)
    d.rounded_rect(ctx, 58, 66, 80, 68, 20)
    d.fill_outline(ctx, d.ball_gradient(98, 100, 50, d.rgb("#ffc94d")), 6)
    face(ctx, 88, 94, 0.9, "smile", gap=13, cheeks=False)


def rocket(ctx, f):
    flame = 24 if f else 10
    for k, (col, w) in enumerate(((d.rgb("#ff7a3d"), 1.0), (d.rgb("#ffe066"), 0.55))):
        ctx.move_to(160, 100 - 22 * w)
        ctx.curve_to(170 + flame * w, 100 - 16 * w, 176 + flame * w * 1.3, 100, 176 + flame * w * 1.3, 100)
        ctx.curve_to(176 + flame * w * 1.3, 100, 170 + flame * w, 100 + 16 * w, 160, 100 + 22 * w)
        ctx.close_path()
        d.fill_outline(ctx, col, 5 if k == 0 else 0)
    for sgn in (-1, 1):
        d.rounded_polygon(ctx, [(118, 100 + sgn * 24), (164, 100 + sgn * 62), (164, 100 + sgn * 20)], 8)
        d.fill_outline(ctx, d.rgb("#ff5a5f"), 6)
    d.smooth_closed(ctx, [(14, 100), (50, 70), (120, 64), (164, 76), (164, 124), (120, 136), (50, 130)])
    d.fill_outline(ctx, d.ball_gradient(90, 100, 80, d.rgb("#f2f4fb")), 6)
    ctx.save()
    d.smooth_closed(ctx, [(14, 100), (50, 70), (120, 64), (164, 76), (164, 124), (120, 136), (50, 130)])
    ctx.clip()
    ctx.rectangle(0, 0, 44, 200)
    d.source(ctx, d.rgb("#ff5a5f"))
    ctx.fill()
    ctx.restore()
    d.smooth_closed(ctx, [(14, 100), (50, 70), (120, 64), (164, 76), (164, 124), (120, 136), (50, 130)])
    d.source(ctx, O)
    ctx.set_line_width(6)
    ctx.stroke()
    ball(ctx, 82, 100, 22, d.rgb("#8fd3ff"), 6)
    face(ctx, 80, 96, 0.6, "smile", gap=8, cheeks=False)
    shine(ctx, 100, 100, 50, 0.5)


def moon(ctx, f):
    ball(ctx, 100, 100, 86, d.rgb("#f4e7b0"), 6)
    for x, y, r in ((138, 62, 16), (150, 124, 12), (112, 150, 10), (120, 40, 7), (166, 96, 8)):
        d.ellipse(ctx, x, y, r, r)
        d.source(ctx, d.darken(d.rgb("#f4e7b0"), 0.12))
        ctx.fill()
        d.ellipse(ctx, x + r * 0.15, y + r * 0.15, r * 0.8, r * 0.8)
        d.source(ctx, d.darken(d.rgb("#f4e7b0"), 0.06))
        ctx.fill()
    shine(ctx, 100, 100, 80)
    face(ctx, 72, 100, 1.4, "smile", blink=not f)


def ufo(ctx, f):
    d.ellipse(ctx, 100, 70, 44, 40)
    d.fill_outline(ctx, d.rgb("#c7f0ff"), 5)
    ball(ctx, 100, 76, 24, d.rgb("#8ee08a"), 4)
    face(ctx, 94, 74, 0.6, "smile", gap=8, cheeks=False)
    antenna(ctx, 96, 52, 88, 36, d.rgb("#ff6fa8"), 3.5)
    d.gloss(ctx, 84, 52, 14, 7, 0.7)
    d.ellipse(ctx, 100, 110, 92, 34)
    d.fill_outline(ctx, d.ball_gradient(100, 104, 90, d.rgb("#a58cff")), 6)
    for k in range(5):
        x = 40 + k * 30
        col = d.rgb("#ffe066") if (k + f) % 2 else d.rgb("#ff6fa8")
        ball(ctx, x, 116, 9, col, 3.5)
    ctx.move_to(56, 138)
    ctx.curve_to(80, 156, 120, 156, 144, 138)
    d.source(ctx, O)
    ctx.set_line_width(6)
    ctx.stroke()


def planet_bands(ctx, cx, cy, r, colours, tilt=0.0):
    ctx.save()
    d.ellipse(ctx, cx, cy, r, r)
    ctx.clip()
    ctx.translate(cx, cy)
    ctx.rotate(tilt)
    for k, col in enumerate(colours):
        y = -r + k * 2 * r / len(colours)
        ctx.rectangle(-r, y, 2 * r, 2 * r / len(colours) * 0.55)
        ctx.set_source_rgba(col[0], col[1], col[2], 0.55)
        ctx.fill()
    ctx.restore()


def mars(ctx, f):
    red = d.rgb("#ff7b54")
    ball(ctx, 100, 100, 86, red, 6)
    for x, y, r in ((140, 70, 14), (130, 140, 18), (160, 110, 9)):
        d.smooth_closed(ctx, wobble_circle(x, y, r, 8, r * 0.25))
        d.source(ctx, d.darken(red, 0.15))
        ctx.fill()
    ctx.save()
    d.ellipse(ctx, 100, 100, 86, 86)
    ctx.clip()
    d.smooth_closed(ctx, wobble_circle(100, 24, 28, 10, 3))
    d.source(ctx, d.WHITE)
    ctx.fill()
    ctx.restore()
    # the outline goes back over the polar cap
    d.ellipse(ctx, 100, 100, 86, 86)
    d.source(ctx, O)
    ctx.set_line_width(6)
    ctx.stroke()
    shine(ctx, 100, 100, 80)
    face(ctx, 70, 102, 1.35, "grr" if f else "smile")


def comet(ctx, f):
    for k, (w, col, a) in enumerate(((64, d.rgb("#8fd8ff"), 0.5), (40, d.rgb("#d6f3ff"), 0.8))):
        ctx.move_to(70, 100 - w * 0.55)
        ctx.curve_to(130, 100 - w * 0.7 + f * 8, 170, 100 - w * 0.4, 198, 100 - w * 0.2 + f * 10)
        ctx.curve_to(190, 100 + f * 6, 190, 100 + f * 6, 198, 100 + w * 0.2 + f * 4)
        ctx.curve_to(170, 100 + w * 0.4, 130, 100 + w * 0.7 - f * 6, 70, 100 + w * 0.55)
        ctx.close_path()
        ctx.set_source_rgba(col[0], col[1], col[2], a)
        ctx.fill()
    for x, y in ((150, 80), (176, 118), (130, 124)):
        d.sparkle(ctx, x + f * 6, y, 6)
    ball(ctx, 70, 100, 50, d.rgb("#bfeaff"), 6)
    shine(ctx, 70, 100, 46)
    face(ctx, 56, 98, 1.0, "smile", gap=14)


def sun(ctx, f):
    ctx.save()
    ctx.translate(100, 100)
    ctx.rotate(math.pi / 12 if f else 0)
    pts = []
    for k in range(24):
        r = 92 if k % 2 == 0 else 72
        a = k * math.pi / 12
        pts.append((r * math.cos(a), r * math.sin(a)))
    d.rounded_polygon(ctx, pts, 8)
    d.fill_outline(ctx, d.rgb("#ffb030"), 6)
    ctx.restore()
    ball(ctx, 100, 100, 66, d.rgb("#ffd93d"), 6)
    shine(ctx, 100, 100, 60)
    face(ctx, 80, 96, 1.35, "open" if f else "smile")


def saturn(ctx, f):
    ring = d.rgb("#ffd08a")

    def ring_path():
        d.ellipse(ctx, 100, 100, 96, 26, -0.3)
        d.ellipse(ctx, 100, 100, 70, 14, -0.3)
        ctx.set_fill_rule(1)

    ctx.save()
    ctx.rectangle(0, 0, 200, 100)
    ctx.clip()
    ring_path()
    d.fill_outline(ctx, ring, 5)
    ctx.restore()
    ctx.set_fill_rule(0)
    ball(ctx, 100, 100, 62, d.rgb("#f7b267"), 6)
    planet_bands(ctx, 100, 100, 59, [d.rgb("#e38b4f"), d.rgb("#ffe0a8"), d.rgb("#e38b4f"), d.rgb("#ffe0a8")], -0.3)
    shine(ctx, 100, 100, 56)
    ctx.save()
    ctx.rectangle(0, 100, 200, 100)
    ctx.clip()
    ring_path()
    d.fill_outline(ctx, ring, 5)
    ctx.restore()
    ctx.set_fill_rule(0)
    face(ctx, 78, 88, 1.05, "smile")
    if f:
        d.sparkle(ctx, 186, 72, 10)
        d.sparkle(ctx, 24, 140, 7)


def star(ctx, f):
    pts = d.star_points(100, 104, 94, 46, 5)
    d.rounded_polygon(ctx, pts, 16)
    d.fill_outline(ctx, d.ball_gradient(100, 100, 90, d.rgb("#ffe35c")), 6)
    shine(ctx, 100, 100, 60)
    face(ctx, 88, 106, 1.2, "open" if f else "smile")
    for x, y, r in ((30, 40, 8), (172, 160, 10)) if f else ((170, 36, 8), (26, 150, 7)):
        d.sparkle(ctx, x, y, r, d.rgb("#fff7c2"))


def space_jelly(ctx, f):
    purple = d.rgb("#c59bff")
    for k in range(5):
        y = 56 + k * 22
        ctx.move_to(110, y)
        for s in range(1, 7):
            ctx.line_to(110 + s * 13, y + math.sin(s * 1.1 + k + f * 1.7) * 8)
        d.source(ctx, O)
        ctx.set_line_width(11)
        ctx.stroke_preserve()
        d.source(ctx, d.rgb("#ffb3e6"))
        ctx.set_line_width(5)
        ctx.stroke()
    ctx.move_to(118, 36)
    ctx.curve_to(30, 20, 10, 100, 20, 100)
    ctx.curve_to(10, 100, 30, 180, 118, 164)
    ctx.curve_to(126, 140, 112, 120, 124, 100)
    ctx.curve_to(112, 80, 126, 60, 118, 36)
    ctx.close_path()
    ctx.push_group()
    d.fill_outline(ctx, d.ball_gradient(70, 100, 80, purple), 6)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.93)
    for x, y in ((70, 60), (88, 140), (96, 76)):
        d.soft_glow(ctx, x, y, 12, d.rgb("#fff2ff"), 0.8)
    shine(ctx, 70, 100, 60)
    face(ctx, 58, 98, 1.1, "smile", gap=15)


def black_hole(ctx, f):
    ctx.save()
    ctx.translate(100, 100)
    ctx.rotate(0.35 if f else 0.0)
    for k in range(12):
        a = k * math.pi / 6
        ctx.save()
        ctx.rotate(a)
        d.ellipse(ctx, 70, 0, 24, 9, 0.5)
        col = d.rgb("#ff9f43") if k % 2 else d.rgb("#ffd93d")
        ctx.set_source_rgba(col[0], col[1], col[2], 0.95)
        ctx.fill()
        ctx.restore()
    ctx.restore()
    d.ellipse(ctx, 100, 100, 92, 92)
    ctx.set_source_rgba(1, 0.6, 0.2, 0.0)
    ctx.fill()
    d.ellipse(ctx, 100, 100, 90, 90)
    d.source(ctx, O)
    ctx.set_line_width(6)
    ctx.stroke()
    ball(ctx, 100, 100, 56, d.rgb("#4a3a6b"), 6, shine=0.25)
    d.soft_glow(ctx, 100, 100, 30, d.rgb("#7b62c9"), 0.6)
    face(ctx, 90, 96, 1.05, "o" if f else "smile", eye=10)


def galaxy(ctx, f):
    ctx.save()
    ctx.translate(100, 100)
    ctx.rotate(0.3 if f else 0.0)
    d.ellipse(ctx, 0, 0, 92, 92)
    ctx.set_source_rgba(0.35, 0.3, 0.75, 0.35)
    ctx.fill()
    for arm in range(2):
        ctx.save()
        ctx.rotate(arm * math.pi)
        ctx.move_to(0, 0)
        for k in range(50):
            a = k * 0.1
            r = 8 + k * 1.7
            ctx.line_to(r * math.cos(a), r * math.sin(a))
        d.source(ctx, d.rgb("#f3e9ff"))
        ctx.set_line_width(20)
        ctx.stroke_preserve()
        d.source(ctx, d.rgb("#b79cff"))
        ctx.set_line_width(10)
        ctx.stroke()
        for k in range(6, 50, 7):
            a = k * 0.1
            r = 8 + k * 1.7
            d.sparkle(ctx, r * math.cos(a) + 6, r * math.sin(a) - 8, 5)
        ctx.restore()
    ctx.restore()
    d.ellipse(ctx, 100, 100, 92, 92)
    d.source(ctx, O)
    ctx.set_line_width(6)
    ctx.stroke()
    ball(ctx, 100, 100, 38, d.rgb("#fff2b8"), 6)
    face(ctx, 94, 96, 0.9, "smile", gap=13, cheeks=False)


def cosmic_egg(ctx, f):
    tilt = 0.08 if f else -0.08
    ctx.save()
    ctx.translate(100, 104)
    ctx.rotate(tilt)
    d.smooth_closed(ctx, [(-74, 10), (-60, -52), (0, -92), (60, -52), (74, 10), (50, 74), (0, 92), (-50, 74)])
    path = ctx.copy_path()
    d.fill_outline(ctx, d.ball_gradient(0, 0, 92, d.rgb("#5b4fb8"), 0.3), 6)
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    for x, y, r in ((-30, -50, 5), (30, -30, 4), (40, 40, 6), (-40, 30, 3), (10, 60, 4), (-10, -75, 3)):
        d.sparkle(ctx, x, y, r * 1.6, d.rgb("#fff7c2"))
    ctx.move_to(-74, -4)
    for k in range(9):
        ctx.line_to(-74 + k * 18.5, -4 + (14 if k % 2 else -10))
    ctx.line_to(80, 100)
    ctx.line_to(-80, 100)
    ctx.close_path()
    d.source(ctx, d.rgb("#ff9ecd"))
    ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    d.source(ctx, O)
    ctx.set_line_width(6)
    ctx.stroke()
    face(ctx, -14, 30, 1.2, "smile" if not f else "open")
    d.gloss(ctx, -30, -56, 16, 8, 0.45, -0.6)
    ctx.restore()


KINDS = {15: cow, 16: train, 17: tree, 18: mountain, 19: whale, 20: ship, 21: island_turtle, 22: typhoon,
         23: satellite, 24: rocket, 25: moon, 26: ufo, 27: mars, 28: comet, 29: sun, 30: saturn, 31: star,
         32: space_jelly, 33: black_hole, 34: galaxy, 35: cosmic_egg}
