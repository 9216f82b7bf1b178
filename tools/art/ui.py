"""Every picture of the HUD, the buttons and the menus (result, shop, picture book, dialogs)."""
import math
import sys

import cairo

from artlib import draw as d
from artlib import output as o
from artlib import widgets as w
import player


def black_background():
    """The strip above the field. Its lower 240 points are what a 1136-point screen shows; taller
    screens show more of it, up to 700 points, so nothing above the field is left bare."""
    extra = 460  # a whole number of the dot pattern's 46-point rows, so the lower part stays as it was
    height = 240 + extra
    surf, ctx = d.canvas(640, height)
    ctx.set_source(d.vertical_gradient(extra, height, d.rgb("#2a2150"), d.rgb("#3b2f6e")))
    ctx.paint()
    for x in range(-40, 680, 46):
        for y in range(10 - extra, 240, 46):
            d.ellipse(ctx, x + (y // 46 % 2) * 23, y + extra, 6, 6)
            ctx.set_source_rgba(1, 1, 1, 0.05)
            ctx.fill()
    ctx.rectangle(0, height - 8, 640, 8)
    d.source(ctx, d.rgb("#ffb86b"))
    ctx.fill()
    ctx.rectangle(0, height - 12, 640, 4)
    d.source(ctx, d.rgb("#1b1436"))
    ctx.fill()
    return surf


def zorp(size):
    """The stomach orb: swallowed creatures fly into it as small orbs of the same kind."""
    surf, ctx = d.canvas(size, size)
    c = size / 2
    d.soft_glow(ctx, c, c, c, d.rgb("#ffe27a"), 0.5)
    r = c * 0.78
    d.ellipse(ctx, c, c, r, r)
    d.fill_outline(ctx, d.ball_gradient(c, c, r, d.rgb("#ffb547")), max(2.5, size * 0.06))
    d.gloss(ctx, c - r * 0.3, c - r * 0.4, r * 0.35, r * 0.18, 0.7)
    for sx in (-0.3, 0.3):
        d.bean_eye(ctx, c + sx * r, c - r * 0.02, r * 0.13)
    d.open_mouth(ctx, c, c + r * 0.25, r * 0.5, r * 0.22, max(1.5, size * 0.03))
    return surf


def plate(wd, ht, colour, icon):
    surf, ctx = d.canvas(wd, ht)
    d.rounded_rect(ctx, 3, 3, wd - 6, ht - 6, (ht - 6) / 2)
    d.fill_outline(ctx, d.vertical_gradient(0, ht, d.lighten(colour, 0.2), d.darken(colour, 0.1)), 3.5)
    # the icon keeps clear of the pill's rounded end and outline
    icon(ctx, ht / 2 + 6, ht / 2 + 1, ht * 0.56)
    return surf


def trophy(ctx, cx, cy, s):
    d.rounded_polygon(ctx, [(cx - s * 0.32, cy - s * 0.36), (cx + s * 0.32, cy - s * 0.36), (cx + s * 0.22, cy + s * 0.05),
                            (cx - s * 0.22, cy + s * 0.05)], s * 0.08)
    d.fill_outline(ctx, d.ball_gradient(cx, cy, s * 0.4, w.YELLOW), s * 0.07)
    d.rounded_rect(ctx, cx - s * 0.24, cy + s * 0.18, s * 0.48, s * 0.16, s * 0.04)
    d.fill_outline(ctx, w.YELLOW, s * 0.06)
    ctx.move_to(cx, cy + s * 0.05)
    ctx.line_to(cx, cy + s * 0.18)
    ctx.set_line_width(s * 0.1)
    d.source(ctx, d.OUTLINE)
    ctx.stroke()


def clock(ctx, cx, cy, s):
    d.ellipse(ctx, cx, cy, s * 0.42, s * 0.42)
    d.fill_outline(ctx, d.WHITE, s * 0.08)
    ctx.move_to(cx, cy - s * 0.26)
    ctx.line_to(cx, cy)
    ctx.line_to(cx + s * 0.18, cy + s * 0.08)
    ctx.set_line_width(s * 0.08)
    d.source(ctx, d.OUTLINE)
    ctx.stroke()


def hud_clock():
    surf, ctx = d.canvas(36, 36)
    clock(ctx, 18, 18, 34)
    return surf


def progress_marker():
    """The player's face in miniature, riding along the stage bar."""
    body = player.draw_body(player.Pose())
    nose = player.nose_picture()
    surf, ctx = d.canvas(40, 40)
    ctx.scale(0.2, 0.2)
    ctx.set_source_surface(body, 0, 0)
    ctx.paint()
    for nx, ny in ((55, 145), (85, 155)):
        ctx.set_source_surface(nose, nx - 20, ny - 18)
        ctx.paint()
    return surf


def dot(colour):
    surf, ctx = d.canvas(16, 16)
    d.ellipse(ctx, 8, 8, 5.5, 5.5)
    d.fill_outline(ctx, colour, 2.5)
    return surf


def balloon():
    surf, ctx = d.canvas(60, 36)
    ctx.move_to(14, 14)
    ctx.line_to(4, 18)
    ctx.line_to(14, 24)
    ctx.close_path()
    d.fill_outline(ctx, w.PINK, 3)
    d.rounded_rect(ctx, 10, 3, 47, 30, 12)
    d.fill_outline(ctx, w.PINK, 3)
    ctx.rectangle(11, 15, 5, 8)
    d.source(ctx, w.PINK)
    ctx.fill()
    return surf


def progress_bar():
    surf, ctx = d.canvas(344, 14)
    d.rounded_rect(ctx, 3, 3, 338, 8, 4)
    d.fill_outline(ctx, d.rgb("#4a3f80"), 2.5, d.rgb("#1b1436"))
    return surf


def progress_goal():
    surf, ctx = d.canvas(30, 30)
    d.polygon(ctx, d.star_points(15, 16, 13, 6, 5))
    d.fill_outline(ctx, w.YELLOW, 2.5)
    return surf


def joystick_circle():
    surf, ctx = d.canvas(170, 170)
    d.ellipse(ctx, 85, 85, 78, 78)
    ctx.set_source_rgba(1, 1, 1, 0.16)
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.set_line_width(5)
    ctx.stroke()
    for k in range(4):
        a = k * math.pi / 2
        d.polygon(ctx, [(85 + math.cos(a) * 70, 85 + math.sin(a) * 70), (85 + math.cos(a + 0.12) * 58, 85 + math.sin(a + 0.12) * 58),
                        (85 + math.cos(a - 0.12) * 58, 85 + math.sin(a - 0.12) * 58)])
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.fill()
    return surf


def joystick_dot():
    surf, ctx = d.canvas(60, 60)
    d.ellipse(ctx, 30, 30, 24, 24)
    d.fill_outline(ctx, d.ball_gradient(30, 30, 24, d.rgb("#ff9fc0")), 4)
    d.gloss(ctx, 23, 21, 8, 4, 0.7)
    return surf


def combo_word():
    surf, ctx = d.canvas(200, 60)
    g = d.vertical_gradient(8, 52, d.rgb("#fff27a"), d.rgb("#ff9f1a"))
    d.outlined_text(ctx, "COMBO", 44, 100, 30, g, width=9)
    return surf


def digit_strip(cell_w, cell_h, size, fill_top, fill_bottom, outline, alpha=1.0):
    """Glyph cells from '.' on: '.', '/', then '0'..'9', as the character-map text expects."""
    glyphs = "./0123456789"
    surf, ctx = d.canvas(cell_w * len(glyphs), cell_h)
    for k, ch in enumerate(glyphs):
        cx = cell_w * k + cell_w / 2
        ctx.push_group()
        g = d.vertical_gradient(cell_h * 0.15, cell_h * 0.85, fill_top, fill_bottom)
        # the slash is taller than the digits: smaller, so that its outline stays in the cell
        glyph = size * 0.78 if ch == "/" else size
        d.outlined_text(ctx, ch, glyph, cx, cell_h / 2, g, outline, width=size * 0.16)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(alpha)
    return surf


def attack_button(icon, colour):
    surf, ctx = w.round_button(124, colour)
    icon(ctx, 62, 60, 78)
    return surf


def bonus_frame():
    surf, ctx = w.panel(520, 440, w.CREAM, w.ORANGE)
    w.icon_gift(ctx, 260, 120, 120)
    for x, y in ((90, 80), (440, 90), (120, 330), (410, 340)):
        d.sparkle(ctx, x, y, 12, w.YELLOW)
    return surf


def bonus_button():
    surf, ctx = d.canvas(290, 120)
    inner, ictx = w.pill(280, 92, w.PINK)
    ctx.set_source_surface(inner, 5, 26)
    ctx.paint()
    for sgn in (-1, 1):
        d.ellipse(ctx, 145 + sgn * 24, 20, 24, 14, sgn * 0.4)
        d.fill_outline(ctx, w.YELLOW, 4.5)
    d.ellipse(ctx, 145, 24, 10, 10)
    d.fill_outline(ctx, w.YELLOW, 4.5)
    return surf


def background_1136(top, bottom, pattern):
    surf, ctx = d.canvas(640, 1136)
    ctx.set_source(d.vertical_gradient(0, 1136, top, bottom))
    ctx.paint()
    for y in range(0, 1136, 80):
        for x in range(0, 680, 80):
            px = x + (40 if (y // 80) % 2 else 0)
            pattern(ctx, px, y)
    return surf


def dots_pattern(colour, alpha):
    def draw(ctx, x, y):
        d.ellipse(ctx, x, y, 12, 12)
        ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha)
        ctx.fill()
    return draw


def stars_pattern(ctx, x, y):
    d.polygon(ctx, d.star_points(x, y, 12, 5, 5))
    ctx.set_source_rgba(1, 1, 1, 0.12)
    ctx.fill()


def dim():
    surf, ctx = d.canvas(640, 1136)
    ctx.set_source_rgba(0.05, 0.03, 0.12, 0.62)
    ctx.paint()
    return surf


def point_frame():
    surf, ctx = w.panel(580, 120, w.CREAM, w.YELLOW, 40)
    w.coin(ctx, 62, 54, 26)
    return surf


def round_icon(colour, icon, size=100):
    surf, ctx = w.round_button(size, colour)
    icon(ctx, size / 2, size / 2 - 2, size * 0.6)
    return surf


def present_button():
    surf, ctx = w.round_button(120, w.PINK)
    w.icon_gift(ctx, 56, 58, 66)
    w.icon_play(ctx, 86, 86, 36)
    return surf


def new_badge():
    surf, ctx = d.canvas(64, 44)
    ctx.save()
    ctx.translate(32, 22)
    ctx.scale(1, 0.64)
    d.rounded_polygon(ctx, d.star_points(0, 0, 29, 21, 12, 0), 2)
    ctx.restore()
    d.fill_outline(ctx, w.RED, 3)
    d.outlined_text(ctx, "NEW", 17, 32, 22, d.WHITE, d.darken(w.RED, 0.45), 3.5)
    return surf


def result_mascot():
    body = player.draw_body(player.Pose(eyes="happy", mouth="grin", blush=1.0))
    nose = player.nose_picture()
    surf, ctx = d.canvas(260, 260)
    for x, y, r in ((30, 60, 12), (230, 50, 9), (40, 210, 8), (225, 200, 12)):
        d.sparkle(ctx, x, y, r, w.YELLOW)
    ctx.translate(30, 30)
    ctx.set_source_surface(body, 0, 0)
    ctx.paint()
    for nx, ny in ((55, 145), (85, 155)):
        ctx.set_source_surface(nose, nx - 20, ny - 18)
        ctx.paint()
    return surf


def shop_frame():
    surf, ctx = w.panel(600, 150, w.CREAM, d.rgb("#7cc7ff"), 30)
    return surf


def shop_icon(kind):
    surf, ctx = d.canvas(96, 96)
    d.ellipse(ctx, 48, 48, 44, 44)
    d.fill_outline(ctx, d.lighten(w.BLUE, 0.6), 4)
    if kind == "body":
        for r, a in ((14, 0.5), (22, 0.75), (32, 1.0)):
            d.ellipse(ctx, 48, 60 - r * 0.5, r, r)
            ctx.set_source_rgba(1, 0.55, 0.7, a)
            ctx.fill()
        d.ellipse(ctx, 48, 44, 32, 32)
        d.source(ctx, d.OUTLINE)
        ctx.set_line_width(4)
        ctx.stroke()
    elif kind == "speed":
        for k, y in enumerate((32, 48, 64)):
            ctx.move_to(14 + k * 6, y)
            ctx.line_to(56, y)
            ctx.set_line_width(7)
            d.source(ctx, d.OUTLINE)
            ctx.stroke_preserve()
            ctx.set_line_width(3.5)
            d.source(ctx, d.WHITE)
            ctx.stroke()
        d.ellipse(ctx, 66, 48, 18, 18)
        d.fill_outline(ctx, d.ball_gradient(66, 48, 18, d.rgb("#ffa8c5")), 4)
    elif kind == "grow":
        d.rounded_polygon(ctx, [(48, 14), (78, 48), (60, 48), (60, 80), (36, 80), (36, 48), (18, 48)], 5)
        d.fill_outline(ctx, d.ball_gradient(48, 48, 40, w.GREEN), 5)
    else:
        d.rounded_polygon(ctx, d.star_points(48, 50, 38, 17, 5), 5)
        d.fill_outline(ctx, d.ball_gradient(48, 48, 40, w.YELLOW), 5)
        w.icon_nose(ctx, 46, 52, 40)
    return surf


SHOP_BUTTON_FACES = {True: d.rgb("#be4000"), False: d.rgb("#5e5a68")}


def shop_button(enabled):
    """The shop sets the level and price texts near white on both faces, so the faces are dark and flat
    where the texts sit; the price row starts with a coin, like the point total."""
    colour = SHOP_BUTTON_FACES[enabled]
    surf, ctx = d.canvas(176, 100)
    d.rounded_rect(ctx, 4, 10, 168, 86, 24)
    d.fill_outline(ctx, d.darken(colour, 0.35), 5)
    d.rounded_rect(ctx, 4, 4, 168, 84, 24)
    d.fill_outline(ctx, d.vertical_gradient(4, 88, d.lighten(colour, 0.04), colour), 5)
    d.rounded_rect(ctx, 22, 9, 132, 7, 3.5)
    ctx.set_source_rgba(1, 1, 1, 0.22)
    ctx.fill()
    ctx.move_to(22, 46)
    ctx.line_to(154, 46)
    ctx.set_source_rgba(1, 1, 1, 0.3)
    ctx.set_line_width(2)
    ctx.stroke()
    w.coin(ctx, 27, 61, 10)
    return surf


def library_box():
    """The picture book's box: walls at the edges and a floor that dips to an arch in the middle."""
    surf, ctx = d.canvas(640, 900)
    ctx.set_source(d.vertical_gradient(0, 900, d.rgb("#bfe9ff"), d.rgb("#e9f9ff")))
    ctx.paint()
    for k in range(7):
        y = 120 + k * 110
        ctx.move_to(0, y)
        ctx.curve_to(200, y - 30, 440, y + 30, 640, y)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.set_line_width(10)
        ctx.stroke()
    # floor (points of the frame wall, y flipped to picture rows)
    wall = [(320, 190), (290, 185), (250, 160), (235, 110), (235, 70), (0, 125), (0, 0), (640, 0), (640, 125),
            (410, 70), (410, 110), (390, 160), (350, 185)]
    ctx.move_to(0, 900 - 125)
    for x, y in [(235, 70), (235, 110), (250, 160), (290, 185), (320, 190), (350, 185), (390, 160), (410, 110),
                 (410, 70), (640, 125)]:
        ctx.line_to(x, 900 - y)
    ctx.line_to(640, 900)
    ctx.line_to(0, 900)
    ctx.close_path()
    d.fill_outline(ctx, d.vertical_gradient(700, 900, d.rgb("#8fd47a"), d.rgb("#5fb35a")), 6)
    ctx.save()
    ctx.move_to(0, 900 - 125)
    for x, y in [(235, 70), (235, 110), (250, 160), (290, 185), (320, 190), (350, 185), (390, 160), (410, 110),
                 (410, 70), (640, 125)]:
        ctx.line_to(x, 900 - y)
    ctx.line_to(640, 900)
    ctx.line_to(0, 900)
    ctx.close_path()
    ctx.clip()
    for x in range(0, 640, 22):
        ctx.move_to(x, 900)
        ctx.line_to(x + 6, 900 - 150)
    ctx.set_source_rgba(0.3, 0.6, 0.3, 0.25)
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.restore()
    del wall
    for x in (6, 634):
        ctx.rectangle(x - 6, 0, 12, 900)
    d.source(ctx, d.rgb("#c98a4b"))
    ctx.fill()
    ctx.rectangle(0, 0, 640, 10)
    ctx.fill()
    return surf


def library_header():
    """The sky above the picture book's box: bunting, clouds and the title ribbon just above the box,
    low enough to show on a 960-point screen too."""
    surf, ctx = d.canvas(640, 236)
    ctx.set_source(d.vertical_gradient(0, 236, d.rgb("#ffe3ef"), d.rgb("#bfe9ff")))
    ctx.paint()
    for x, y, r in ((80, 70, 34), (130, 60, 26), (500, 90, 30), (556, 80, 38), (330, 40, 22)):
        for dx, rr in ((-r * 0.9, 0.7), (0, 1.0), (r * 0.9, 0.75)):
            d.ellipse(ctx, x + dx, y, r * rr, r * rr * 0.8)
        ctx.set_source_rgba(1, 1, 1, 0.75)
        ctx.fill()
    # bunting across the sky
    ctx.move_to(-10, 118)
    ctx.curve_to(200, 160, 440, 160, 650, 118)
    d.source(ctx, d.rgb("#c98a4b"))
    ctx.set_line_width(3)
    ctx.stroke()
    flags = [w.PINK, w.YELLOW, w.BLUE, w.GREEN, w.PURPLE, w.ORANGE]
    for k in range(13):
        t = (k + 0.5) / 13
        x = -10 + 660 * t
        y = 118 + 4 * 42 * t * (1 - t) * 0.75 * 1.33
        d.polygon(ctx, [(x - 16, y), (x + 16, y), (x, y + 28)])
        d.fill_outline(ctx, flags[k % len(flags)], 2.5)
    for x, y, r in ((40, 30, 9), (250, 100, 7), (420, 30, 10), (610, 150, 8), (200, 20, 6)):
        d.sparkle(ctx, x, y, r, w.YELLOW)
    # the ribbon that carries the title, 30 points above the box
    cy = 206
    for sgn in (-1, 1):
        d.polygon(ctx, [(320 + sgn * 150, cy - 18), (320 + sgn * 190, cy - 14), (320 + sgn * 172, cy + 4),
                        (320 + sgn * 190, cy + 22), (320 + sgn * 150, cy + 20)])
        d.fill_outline(ctx, d.darken(w.PINK, 0.15), 3)
    d.rounded_rect(ctx, 150, cy - 26, 340, 50, 14)
    d.fill_outline(ctx, d.vertical_gradient(cy - 26, cy + 24, d.lighten(w.PINK, 0.2), w.PINK), 3.5)
    return surf


def stomach_gauge(fill):
    surf, ctx = d.canvas(130, 150)
    w.icon_stomach(ctx, 63, 75, 138)
    d.fill_outline(ctx, d.ball_gradient(63, 75, 66, fill), 6)
    d.gloss(ctx, 40, 40, 12, 6, 0.6)
    return surf


# The picture card on the picture book's detail frame (x, y from the top left, width, height): the strip
# of creatures is cut to it.
DETAIL_CARD = (40, 120, 520, 360)


def detail_frame():
    surf, ctx = w.panel(600, 760, w.CREAM, d.rgb("#7cc7ff"), 40)
    d.rounded_rect(ctx, *DETAIL_CARD, 30)
    ctx.set_source_rgba(0.75, 0.9, 1, 0.55)
    ctx.fill()
    return surf


def desc_frame():
    """A soft lavender slate under the white description text, in the pastel family of the frame."""
    surf, ctx = d.canvas(540, 206)
    d.rounded_rect(ctx, 4, 4, 532, 198, 26)
    d.fill_outline(ctx, d.vertical_gradient(4, 202, d.rgb("#8c86c6"), d.rgb("#6c66a6")), 4, d.rgb("#57528f"))
    d.rounded_rect(ctx, 10, 10, 520, 186, 21)
    ctx.set_source_rgba(1, 1, 1, 0.22)
    ctx.set_line_width(2)
    ctx.stroke()
    return surf


def desc_area():
    """Nothing to see: the area the description text fills, inset in its box so the text has a margin."""
    surf, _ = d.canvas(510, 180)
    return surf


def arrow(left):
    surf, ctx = d.canvas(74, 96)
    pts = [(64, 8), (10, 48), (64, 88)] if left else [(10, 8), (64, 48), (10, 88)]
    d.rounded_polygon(ctx, pts, 14)
    d.fill_outline(ctx, d.ball_gradient(37, 48, 40, w.ORANGE), 6)
    return surf


def scenario_frame():
    surf, ctx = w.panel(580, 640, d.rgb("#fff2d2"), d.rgb("#c98a4b"), 30)
    for y in range(110, 560, 55):
        ctx.move_to(70, y)
        ctx.line_to(510, y)
    ctx.set_source_rgba(0.6, 0.45, 0.3, 0.25)
    ctx.set_line_width(2)
    ctx.stroke()
    return surf


def movie_button():
    # the play icon sits well left of the centred title
    surf, ctx = w.pill(360, 104, w.RED)
    w.icon_play(ctx, 46, 46, 50)
    return surf


def splash(height):
    surf, ctx = d.canvas(640, height)
    ctx.set_source(d.vertical_gradient(0, height, d.rgb("#ffd6e8"), d.rgb("#bfe9ff")))
    ctx.paint()
    for k in range(10):
        a = k * math.pi / 5
        ctx.move_to(320, height * 0.45)
        ctx.arc(320, height * 0.45, 900, a, a + math.pi / 10)
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.25)
        ctx.fill()
    logo(ctx, 320, height * 0.26, 1.0)
    mascot = result_mascot()
    ctx.save()
    ctx.translate(320 - 195, height * 0.55 - 195)
    ctx.scale(1.5, 1.5)
    ctx.set_source_surface(mascot, 0, 0)
    ctx.paint()
    ctx.restore()
    return surf


def logo(ctx, cx, cy, s):
    g = d.vertical_gradient(cy - 60 * s, cy + 50 * s, d.rgb("#fff27a"), d.rgb("#ff8a3d"))
    d.outlined_text(ctx, "ハナタマ", 110 * s, cx, cy, g, d.rgb("#6b2a4a"), 20 * s)
    d.outlined_text(ctx, "HANATAMA", 34 * s, cx, cy + 90 * s, d.WHITE, d.rgb("#6b2a4a"), 8 * s)


def share_card():
    import enemies
    surf, ctx = d.canvas(1200, 630)
    ctx.set_source(d.vertical_gradient(0, 630, d.rgb("#ffd6e8"), d.rgb("#bfe9ff")))
    ctx.paint()
    logo(ctx, 760, 230, 1.3)
    mascot = result_mascot()
    ctx.save()
    ctx.translate(40, 120)
    ctx.scale(1.6, 1.6)
    ctx.set_source_surface(mascot, 0, 0)
    ctx.paint()
    ctx.restore()
    for k, kind in enumerate((4, 11, 19, 25, 30, 35)):
        pic, pctx = d.canvas(200, 200)
        enemies.draw_kind(pctx, kind, 0)
        ctx.save()
        ctx.translate(520 + k * 110, 440)
        ctx.scale(0.55, 0.55)
        ctx.set_source_surface(pic, 0, 0)
        ctx.paint()
        ctx.restore()
    return surf


def effect_disc():
    surf, ctx = d.canvas(520, 520)
    g = cairo.RadialGradient(260, 260, 0, 260, 260, 258)
    g.add_color_stop_rgba(0, 1, 1, 0.85, 0.85)
    g.add_color_stop_rgba(0.7, 1, 0.95, 0.55, 0.45)
    g.add_color_stop_rgba(0.93, 1, 0.9, 0.4, 0.6)
    g.add_color_stop_rgba(1, 1, 0.9, 0.4, 0)
    ctx.set_source(g)
    ctx.paint()
    return surf


def effect_ring(size, colour, width):
    surf, ctx = d.canvas(size, size)
    c = size / 2
    for k, a in ((2.2, 0.25), (1.0, 0.9)):
        ctx.arc(c, c, c - width * 1.5, 0, 2 * math.pi)
        ctx.set_source_rgba(colour[0], colour[1], colour[2], a)
        ctx.set_line_width(width * k)
        ctx.stroke()
    return surf


def effect_sparkle(size, colour):
    surf, ctx = d.canvas(size, size)
    c = size / 2
    d.soft_glow(ctx, c, c, c, colour, 0.6)
    d.sparkle(ctx, c, c, c * 0.9, d.lighten(colour, 0.7))
    return surf


def effect_streak():
    surf, ctx = d.canvas(40, 90)
    g = cairo.LinearGradient(0, 0, 0, 90)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.95)
    g.add_color_stop_rgba(1, 1, 0.6, 0.75, 0)
    d.ellipse(ctx, 20, 45, 9, 42)
    ctx.set_source(g)
    ctx.fill()
    return surf


def paku_star():
    surf, ctx = d.canvas(36, 36)
    d.rounded_polygon(ctx, d.star_points(18, 19, 16, 7, 5), 2)
    d.fill_outline(ctx, d.ball_gradient(18, 18, 16, w.YELLOW), 2.5)
    return surf


def bubble_bubble():
    surf, ctx = d.canvas(30, 30)
    d.ellipse(ctx, 15, 15, 11, 11)
    d.fill_outline(ctx, d.rgb("#ffd0e4"), 2.5)
    d.gloss(ctx, 11, 10, 4, 2, 0.8)
    return surf


def greyed(fn):
    return lambda: w.grey_out(fn())


def _attack(icon, colour):
    return lambda: attack_button(icon, colour)


def _round(colour, icon, size=100):
    return lambda: round_icon(colour, icon, size)


def _pill(wd, ht, colour):
    return lambda: w.pill(wd, ht, colour)[0]


PICTURES = {
    # the strip above the field, the HUD and the stage bar
    "Black_Background.png": (o.HEADER, black_background),
    "hud_zorp.png": (o.HEADER, lambda: zorp(80)),
    "icon_zp.png": (o.GAME, lambda: zorp(40)),
    "rank_plate.png": (o.HEADER, lambda: plate(170, 36, w.PURPLE, w.icon_crown)),
    "highscore_plate.png": (o.HEADER, lambda: plate(170, 36, w.ORANGE, trophy)),
    "hud_clock.png": (o.HEADER, hud_clock),
    "progress_prayer.png": (o.PROGRESS, progress_marker),
    "progress_dot_white.png": (o.PROGRESS, lambda: dot(d.WHITE)),
    "progress_dot_gray.png": (o.PROGRESS, lambda: dot(d.rgb("#7a7390"))),
    "highscore_fukidasi.png": (o.PROGRESS, balloon),
    "progress_bar.png": (o.PROGRESS, progress_bar),
    "progress_goal.png": (o.PROGRESS, progress_goal),
    # the field: joystick, combo, countdown, attack buttons, login bonus
    "circle.png": (o.GAME, joystick_circle),
    "dot.png": (o.GAME, joystick_dot),
    "count_combo.png": (o.GAME, combo_word),
    "count_combo_number.png": (o.GAME, lambda: digit_strip(48, 70, 62, d.rgb("#ffffff"), d.rgb("#ffe066"), d.OUTLINE)),
    "count.png": (o.GAME, lambda: digit_strip(244, 258, 250, d.rgb("#ffffff"), d.rgb("#ffc2d6"), d.rgb("#d6336c"), 0.85)),
    "deadly1_normal.png": (o.DEATHBLOW, _attack(w.icon_hourglass, w.BLUE)),
    "deadly2_normal.png": (o.DEATHBLOW, _attack(w.icon_flashlight, w.YELLOW)),
    "deadly3_normal.png": (o.DEATHBLOW, _attack(w.icon_nose, w.PINK)),
    "deadly1_disable.png": (o.DEATHBLOW, greyed(_attack(w.icon_hourglass, w.BLUE))),
    "deadly2_disable.png": (o.DEATHBLOW, greyed(_attack(w.icon_flashlight, w.YELLOW))),
    "deadly3_disable.png": (o.DEATHBLOW, greyed(_attack(w.icon_nose, w.PINK))),
    "bonus_frame.png": (o.OTHER, bonus_frame),
    "bonus_normal.png": (o.OTHER, bonus_button),
    # result screen
    "result_bg.png": (o.OTHER, lambda: background_1136(d.rgb("#ffcf8a"), d.rgb("#ff9fb8"), dots_pattern(d.WHITE, 0.18))),
    "point_frame.png": (o.OTHER, point_frame),
    "result_mascot.png": (o.OTHER, result_mascot),
    "btn_retry.png": (o.OTHER, _pill(420, 112, w.GREEN)),
    "btn_shop.png": (o.OTHER, _pill(260, 96, w.ORANGE)),
    "btn_library.png": (o.OTHER, _pill(260, 96, w.BLUE)),
    "btn_pill_disabled.png": (o.OTHER, _pill(260, 96, w.GREY)),
    "btn_retry_disabled.png": (o.OTHER, _pill(420, 112, w.GREY)),
    "btn_ranking.png": (o.OTHER, _round(w.PURPLE, w.icon_crown)),
    "btn_wall.png": (o.OTHER, _round(w.GREEN, w.icon_grid)),
    "btn_twitter.png": (o.OTHER, _round(w.BLUE, w.icon_bird)),
    "btn_round_disabled.png": (o.OTHER, _round(w.GREY, lambda ctx, x, y, s: None)),
    "sound_on_normal.png": (o.OTHER, _round(w.ORANGE, lambda ctx, x, y, s: w.icon_speaker(ctx, x, y, s, True))),
    "sound_off_normal.png": (o.OTHER, _round(w.GREY, lambda ctx, x, y, s: w.icon_speaker(ctx, x, y, s, False))),
    "btn_present.png": (o.OTHER, present_button),
    "icon_new.png": (o.OTHER, new_badge),
    # shop
    "shop_bg.png": (o.OTHER, lambda: background_1136(d.rgb("#a8e6ff"), d.rgb("#c9b6ff"), stars_pattern)),
    "shop_frame.png": (o.OTHER, shop_frame),
    "shop_button.png": (o.OTHER, lambda: shop_button(True)),
    "shop_button_disabled.png": (o.OTHER, lambda: shop_button(False)),
    "icon_body.png": (o.OTHER, lambda: shop_icon("body")),
    "icon_speed.png": (o.OTHER, lambda: shop_icon("speed")),
    "icon_grow.png": (o.OTHER, lambda: shop_icon("grow")),
    "icon_attack.png": (o.OTHER, lambda: shop_icon("attack")),
    "btn_back.png": (o.OTHER, _round(w.ORANGE, lambda ctx, x, y, s: w.icon_arrow(ctx, x, y, s, True))),
    "btn_green.png": (o.OTHER, _pill(260, 96, w.GREEN)),
    "btn_small.png": (o.OTHER, _pill(140, 70, w.GREY)),
    "btn_retry_small.png": (o.OTHER, _pill(180, 72, w.GREEN)),
    # picture book
    "library_box.png": (o.BARRIER, library_box),
    "library_header.png": (o.BARRIER, library_header),
    "dim.png": (o.BARRIER, dim),
    "stomach_gauge_blue.png": (o.BARRIER, lambda: stomach_gauge(d.rgb("#59b8ff"))),
    "stomach_gauge_back.png": (o.BARRIER, lambda: stomach_gauge(d.rgb("#e6e3ee"))),
    "detail_frame.png": (o.BARRIER, detail_frame),
    "detail_desc_frame.png": (o.BARRIER, desc_frame),
    "detail_desc_area.png": (o.BARRIER, desc_area),
    "arrow_left.png": (o.BARRIER, lambda: arrow(True)),
    "arrow_right.png": (o.BARRIER, lambda: arrow(False)),
    # dialogs and the movie offer
    "dialog_frame.png": (o.OTHER, lambda: w.panel(580, 640, w.CREAM, w.PINK, 40)[0]),
    "scenario_frame.png": (o.OTHER, scenario_frame),
    "movie_frame.png": (o.OTHER, lambda: w.panel(560, 540, w.CREAM, w.RED, 40)[0]),
    "btn_movie.png": (o.OTHER, movie_button),
    "btn_close.png": (o.OTHER, _round(w.RED, w.icon_cross, 84)),
    # splash and share
    "splash_640_960.png": (o.SPLASH, lambda: splash(960)),
    "splash_640_1136.png": (o.SPLASH, lambda: splash(1136)),
    # pictures of the sprite animations
    "effect_light.png": (o.DEATHBLOW, effect_disc),
    "effect_ring.png": (o.DEATHBLOW, lambda: effect_ring(200, d.rgb("#fff3a0"), 8)),
    "effect_sparkle.png": (o.DEATHBLOW, lambda: effect_sparkle(48, d.rgb("#ffe27a"))),
    "effect_nose_ring.png": (o.DEATHBLOW, lambda: effect_ring(80, d.rgb("#ffd0e4"), 5)),
    "effect_nose_streak.png": (o.DEATHBLOW, effect_streak),
    "effect_nose_sparkle.png": (o.DEATHBLOW, lambda: effect_sparkle(30, d.rgb("#ff9fc0"))),
    "paku_star.png": (o.OTHER, paku_star),
    "paku_bubble.png": (o.OTHER, bubble_bubble),
}
# Pictures that cover their whole canvas: screen backgrounds, tints and the picture book's box.
FILL_CANVAS = {"Black_Background.png", "result_bg.png", "shop_bg.png", "library_box.png", "library_header.png",
               "dim.png", "splash_640_960.png", "splash_640_1136.png"}
SHARE = f"{o.SPLASH}/Share.jpg"
OUTPUTS = [f"{folder}/{name}" for name, (folder, _) in PICTURES.items()] + [SHARE]


def build(out_dir):
    for name, (folder, fn) in PICTURES.items():
        d.save(fn(), o.path(out_dir, f"{folder}/{name}"), fills_canvas=name in FILL_CANVAS)
    write_jpeg(share_card(), o.path(out_dir, SHARE))


def write_jpeg(surf, path, quality=90):
    """Writes an opaque cairo picture as a baseline JPEG through Pillow."""
    from PIL import Image
    surf.flush()
    # cairo keeps native-endian ARGB32: bytes B, G, R, A on little-endian machines
    order = "BGRX" if sys.byteorder == "little" else "XRGB"
    image = Image.frombuffer("RGB", (surf.get_width(), surf.get_height()), bytes(surf.get_data()), "raw", order,
                             surf.get_stride(), 1)
    image.save(path, "JPEG", quality=quality, optimize=True)
