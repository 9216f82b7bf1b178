"""The fifteen nested worlds BG1..BG15 (640 x 900 each) and the stop-time veil.

World n+1 shows world n at half size in its middle: each picture is drawn around a half-size copy of
the previous one, whose edges are blended into the new surroundings, so that the game's nested zoom
(picture i at 2^i times the size of picture 0) reads as one continuous world:
a leaf, a garden, a town, the countryside, the Earth, the Earth and Moon, the inner planets, the solar
system, its outer reaches, the Sun's neighbours, a nebula, an arm of the galaxy, the galaxy, the Local
Group and the cosmic web, whose filaments branch like the veins of the first leaf.
"""
import math
import random

import cairo

from artlib import draw as d
from artlib import output

W, H = 640, 900
CX, CY = W / 2, H / 2
INSET = (W / 4, H / 4, W / 2, H / 2)
FEATHER = 6
# Around the middle picture a mirrored copy of its outer rows fades into the new world over this many
# pixels, so that the smaller world's edge meets its own continuation instead of a hard frame.
BLEND = 44
SPACE = d.rgb("#151a3d")
# The sky colour at the border of each space picture (5..15). A picture's sky turns from the colour of
# the picture it holds, at the inset, to its own at its border: each later world has its own palette and
# stays light enough for the darkest creatures of the last stages.
SKY = {5: SPACE, 6: d.rgb("#2a3582"), 7: d.rgb("#2d5596"), 8: d.rgb("#2c6b8e"), 9: d.rgb("#2f7d76"),
       10: d.rgb("#4b5fa8"), 11: d.rgb("#7a4e9e"), 12: d.rgb("#5560b2"), 13: d.rgb("#8d5aa8"),
       14: d.rgb("#4f80b8"), 15: d.rgb("#b07aa8")}
OUTPUTS = [f"{output.BACKGROUND}/BG{n}.png" for n in range(1, 16)] + [f"{output.BACKGROUND}/backgroundImage.png"]


def zoomed(ctx, factor):
    """Continues drawing in the coordinates of a world `factor` times smaller (same centre)."""
    ctx.translate(CX, CY)
    ctx.scale(factor, factor)
    ctx.translate(-CX, -CY)


def nest(ctx, inner):
    """Pastes the previous world at half size in the middle, its outermost pixels blending in."""
    x, y, w, h = INSET
    mask = cairo.ImageSurface(cairo.FORMAT_A8, W, H)
    m = cairo.Context(mask)
    for k in range(FEATHER + 1):
        m.set_source_rgba(0, 0, 0, min(1.0, k / FEATHER))
        m.rectangle(x + k, y + k, w - 2 * k, h - 2 * k)
        m.fill()
    pat = cairo.SurfacePattern(inner)
    pat.set_filter(cairo.FILTER_BEST)
    mat = cairo.Matrix()
    mat.translate(x, y)
    mat.scale(0.5, 0.5)
    mat.invert()
    pat.set_matrix(mat)
    ctx.save()
    ctx.identity_matrix()
    ctx.set_source(pat)
    ctx.mask_surface(mask, 0, 0)
    ctx.restore()


def blend_mask():
    """1 along the inset's border, falling to 0 at BLEND pixels outside it (rounded at the corners)."""
    x, y, w, h = INSET
    mask = cairo.ImageSurface(cairo.FORMAT_A8, W, H)
    m = cairo.Context(mask)
    m.set_operator(cairo.OPERATOR_SOURCE)
    for k in range(BLEND, -1, -1):
        t = 1 - k / BLEND
        m.set_source_rgba(0, 0, 0, t * t * (3 - 2 * t))
        d.rounded_rect(m, x - k, y - k, w + 2 * k, h + 2 * k, k)
        m.fill()
    return mask


def blend_around(ctx, inner):
    """Continues the previous world past its inset as its mirror image, fading into the new world."""
    x, y, _, _ = INSET
    pat = cairo.SurfacePattern(inner)
    pat.set_filter(cairo.FILTER_BEST)
    pat.set_extend(cairo.EXTEND_REFLECT)
    mat = cairo.Matrix()
    mat.translate(x, y)
    mat.scale(0.5, 0.5)
    mat.invert()
    pat.set_matrix(mat)
    ctx.save()
    ctx.identity_matrix()
    ctx.set_source(pat)
    ctx.mask_surface(blend_mask(), 0, 0)
    ctx.restore()


def sky(ctx, level):
    """The sky of space picture `level`: the held picture's colour round the inset, its own from the ellipse
    that touches the border's middles, so the whole border is one colour for the next picture to meet."""
    inner, outer = SKY[max(5, level - 1)], SKY[level]
    g = cairo.RadialGradient(0, 0, 0, 0, 0, W / 2)
    for k in range(9):
        t = k / 8
        e = t * t * (3 - 2 * t)
        g.add_color_stop_rgb(0.72 + 0.28 * t, *d.mix(inner, outer, e))
    g.add_color_stop_rgb(0, *inner)
    mat = cairo.Matrix()
    mat.translate(CX, CY)
    mat.scale(1, H / W)
    mat.invert()
    g.set_matrix(mat)
    ctx.set_source(g)
    ctx.paint()


def band_mask(inner=130, outer=110):
    """1 around the middle: 0 over an ellipse holding the middle picture and at the picture's border."""
    border = cairo.ImageSurface(cairo.FORMAT_A8, W, H)
    m = cairo.Context(border)
    m.set_operator(cairo.OPERATOR_SOURCE)
    for k in range(outer + 1):
        m.set_source_rgba(0, 0, 0, (k / outer) ** 1.5)
        m.rectangle(k, k, W - 2 * k, H - 2 * k)
        m.fill()
    hole = cairo.ImageSurface(cairo.FORMAT_A8, W, H)
    h = cairo.Context(hole)
    h.set_operator(cairo.OPERATOR_SOURCE)
    h.set_source_rgba(0, 0, 0, 1)
    h.paint()
    ax, ay = INSET[2] / 2 * 1.42, INSET[3] / 2 * 1.42
    for k in range(inner, -1, -2):
        t = k / inner
        h.set_source_rgba(0, 0, 0, t * t * (3 - 2 * t))
        d.ellipse(h, CX, CY, ax + k, ay + k)
        h.fill()
    m.set_operator(cairo.OPERATOR_IN)
    m.set_source_surface(hole, 0, 0)
    m.paint()
    return border


def in_band(ctx, draw_fn):
    """Draws new features of a world only in its band, so they never meet an edge of the nesting."""
    ctx.push_group()
    draw_fn()
    pat = ctx.pop_group()
    ctx.set_source(pat)
    ctx.mask_surface(band_mask(), 0, 0)


def speckle(ctx, rng, n, colour, alpha, rmin, rmax, box=(0, 0, W, H)):
    x0, y0, x1, y1 = box
    for _ in range(n):
        d.ellipse(ctx, rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(rmin, rmax))
        ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha * rng.uniform(0.4, 1.0))
        ctx.fill()


# ---- 1, 2: the leaf and the garden ----------------------------------------------------------------

LEAF = d.rgb("#86d35e")
VEIN = d.rgb("#c9f294")


def leaf_veins(ctx, width_scale=1.0, colour=VEIN, alpha=0.9, glow=None):
    """The leaf's veins in BG1 units: a midrib down the middle and side veins every 150 units."""
    def rib_x(y):
        return CX + 10 * math.sin(y / 320)

    ctx.save()
    if glow:
        ctx.set_source_rgba(glow[0], glow[1], glow[2], 0.25)
    pieces = []
    ys = [H * k / 60 for k in range(-70, 131)]
    pieces.append(([(rib_x(y), y) for y in ys], 22 * width_scale))
    for k in range(-9, 14):
        y0 = 40 + k * 150
        for side in (-1, 1):
            pts = []
            for s in range(16):
                t = s / 15
                pts.append((rib_x(y0) + side * t * 460, y0 - 120 * t - 170 * t * t))
            pieces.append((pts, 10 * width_scale))
            for j in range(1, 4):
                bx, by = pts[j * 4]
                pieces.append(([(bx, by), (bx + side * 30, by + 50), (bx + side * 40, by + 110)], 4 * width_scale))
    for pts, width in pieces:
        d.smooth_open(ctx, pts)
        if glow:
            ctx.set_source_rgba(glow[0], glow[1], glow[2], 0.22)
            ctx.set_line_width(width * 3.2)
            ctx.stroke_preserve()
        ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha)
        ctx.set_line_width(width)
        ctx.stroke()
    ctx.restore()


def leaf_surface(ctx, rng, box=(0, 0, W, H)):
    """The leaf's skin in BG1 units over `box`: the same shading and speckle wherever it is seen."""
    g = cairo.LinearGradient(0, 0, W, H)
    g.add_color_stop_rgb(0, *d.lighten(LEAF, 0.15))
    g.add_color_stop_rgb(1, *d.darken(LEAF, 0.08))
    ctx.set_source(g)
    x0, y0, x1, y1 = box
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.fill()
    area = (x1 - x0) * (y1 - y0) / (W * H)
    speckle(ctx, rng, int(900 * area), d.lighten(LEAF, 0.5), 0.08, 3, 9, box)
    speckle(ctx, rng, int(500 * area), d.darken(LEAF, 0.3), 0.05, 2, 6, box)
    leaf_veins(ctx)


def bg1(ctx):
    rng = random.Random(1)
    leaf_surface(ctx, rng)
    for x, y, r in ((120, 160, 26), (520, 250, 18), (460, 760, 30), (150, 690, 16), (560, 560, 12), (260, 90, 11)):
        d.ellipse(ctx, x + 3, y + 5, r, r * 0.92)
        ctx.set_source_rgba(0.2, 0.45, 0.15, 0.25)
        ctx.fill()
        d.ellipse(ctx, x, y, r, r * 0.92)
        gg = cairo.RadialGradient(x - r * 0.3, y - r * 0.3, 0, x, y, r)
        gg.add_color_stop_rgba(0, 1, 1, 1, 0.55)
        gg.add_color_stop_rgba(0.6, 0.75, 0.95, 0.65, 0.35)
        gg.add_color_stop_rgba(1, 0.5, 0.8, 0.4, 0.55)
        ctx.set_source(gg)
        ctx.fill()
        d.gloss(ctx, x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.16, 0.8, -0.6)


def leaf_shape(ctx, cx, cy, half_w, half_h, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.move_to(0, -half_h)
    ctx.curve_to(half_w * 0.9, -half_h * 0.55, half_w * 1.15, half_h * 0.45, 0, half_h)
    ctx.curve_to(-half_w * 1.15, half_h * 0.45, -half_w * 0.9, -half_h * 0.55, 0, -half_h)
    ctx.close_path()
    ctx.restore()


def flower(ctx, cx, cy, r, petal, centre, n=8, rot=0.0):
    for k in range(n):
        a = rot + k * 2 * math.pi / n
        d.ellipse(ctx, cx + math.cos(a) * r * 0.6, cy + math.sin(a) * r * 0.6, r * 0.52, r * 0.26, a)
        d.fill_outline(ctx, d.ball_gradient(cx, cy, r, petal, 0.3), 3, d.darken(petal, 0.35))
    d.ellipse(ctx, cx, cy, r * 0.3, r * 0.3)
    d.fill_outline(ctx, d.ball_gradient(cx, cy, r * 0.3, centre), 3, d.darken(centre, 0.4))


def bg2(ctx):
    rng = random.Random(2)
    ctx.set_source(d.vertical_gradient(0, H, d.rgb("#a5dc7a"), d.rgb("#86c766")))
    ctx.paint()
    speckle(ctx, rng, 400, d.rgb("#d6f5b0"), 0.15, 3, 8)
    # soil of the bed under the plant
    d.smooth_closed(ctx, [(60, 120), (320, 40), (590, 110), (620, 470), (580, 820), (320, 880), (50, 800), (20, 450)])
    ctx.set_source_rgb(*d.rgb("#b9895c"))
    ctx.fill()
    speckle(ctx, rng, 700, d.rgb("#8a5e3c"), 0.35, 2, 6, (20, 40, 620, 880))
    speckle(ctx, rng, 300, d.rgb("#e0b88a"), 0.35, 2, 5, (20, 40, 620, 880))
    for x, y, r in ((90, 420, 22), (560, 380, 18), (540, 700, 26), (110, 760, 16), (300, 60, 14)):
        d.ellipse(ctx, x, y, r, r * 0.75, 0.4)
        d.fill_outline(ctx, d.ball_gradient(x, y, r, d.rgb("#c9c3cf")), 3, d.rgb("#8f8796"))
    # the other leaves of the plant, then the stem, then our leaf on top
    for ang, (cx, cy) in ((-1.1, (120, 560)), (1.15, (540, 520)), (-0.45, (170, 200)), (0.5, (470, 170))):
        leaf_shape(ctx, cx, cy, 120, 220, ang)
        d.fill_outline(ctx, d.ball_gradient(cx, cy, 220, d.darken(LEAF, 0.08), 0.2), 4, d.darken(LEAF, 0.4))
        ctx.save()
        leaf_shape(ctx, cx, cy, 120, 220, ang)
        ctx.clip()
        ctx.translate(cx, cy)
        ctx.rotate(ang)
        ctx.move_to(0, -220)
        ctx.line_to(0, 220)
        ctx.set_source_rgba(*VEIN, 0.8)
        ctx.set_line_width(7)
        ctx.stroke()
        ctx.restore()
    ctx.move_to(CX, H + 20)
    ctx.curve_to(CX - 4, 820, CX + 6, 760, CX, 700)
    d.source(ctx, d.rgb("#5aa64a"))
    ctx.set_line_width(26)
    ctx.stroke()
    # big enough to hold the whole first picture, corners included: the leaf runs off the top and bottom
    leaf_shape(ctx, CX, 450, 300, 520)
    path = ctx.copy_path()
    ctx.save()
    ctx.clip()
    zoomed(ctx, 0.5)
    # our leaf is the first world seen from further away: its skin continues the first picture's
    leaf_surface(ctx, random.Random(21), (-W / 2, -H / 2, W * 1.5, H * 1.5))
    ctx.restore()
    ctx.append_path(path)
    d.source(ctx, d.darken(LEAF, 0.4))
    ctx.set_line_width(5)
    ctx.stroke()
    for (x, y, r, petal, centre, rot) in ((70, 90, 54, d.rgb("#ffffff"), d.rgb("#ffd23f"), 0.2),
                                          (575, 80, 46, d.rgb("#ff9ecd"), d.rgb("#ffe066"), 0.5),
                                          (590, 830, 58, d.rgb("#ffd23f"), d.rgb("#e08a2e"), 0.1),
                                          (60, 850, 48, d.rgb("#b39cff"), d.rgb("#ffe066"), 0.3)):
        flower(ctx, x, y, r, petal, centre, rot=rot)


# ---- 3, 4: the town and the countryside --------------------------------------------------------------

GRASS = d.rgb("#9bd679")
ROAD = d.rgb("#b9b4c2")


def house_roof(ctx, x, y, w, h, colour, angle=0.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.rectangle(-w / 2 + 3, -h / 2 + 5, w, h)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    d.rounded_rect(ctx, -w / 2, -h / 2, w, h, 4)
    d.fill_outline(ctx, colour, 2.5, d.darken(colour, 0.4))
    ctx.move_to(-w / 2, 0)
    ctx.line_to(w / 2, 0)
    d.source(ctx, d.darken(colour, 0.25))
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.rectangle(-w / 2, -h / 2, w, h / 2)
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.fill()
    ctx.restore()


def tree_top(ctx, x, y, r, colour=d.rgb("#55b34f")):
    d.ellipse(ctx, x + r * 0.2, y + r * 0.3, r, r)
    ctx.set_source_rgba(0, 0, 0, 0.15)
    ctx.fill()
    d.ellipse(ctx, x, y, r, r)
    d.fill_outline(ctx, d.ball_gradient(x, y, r, colour, 0.3), max(1.0, r * 0.12), d.darken(colour, 0.4))


def road(ctx, pts, width, dashes=True):
    d.smooth_open(ctx, pts)
    path = ctx.copy_path()
    d.source(ctx, d.darken(ROAD, 0.2))
    ctx.set_line_width(width + 4)
    ctx.stroke()
    ctx.append_path(path)
    d.source(ctx, ROAD)
    ctx.set_line_width(width)
    ctx.stroke()
    if dashes:
        ctx.append_path(path)
        ctx.set_dash([width * 0.8, width * 0.8])
        ctx.set_source_rgba(1, 1, 1, 0.8)
        ctx.set_line_width(max(1, width * 0.1))
        ctx.stroke()
        ctx.set_dash([])


ROOFS = [d.rgb(c) for c in ("#ff7b6b", "#6ba8ff", "#ffb347", "#8fd18a", "#c59bff", "#ff9ecd")]


def bg3(ctx):
    rng = random.Random(3)
    ctx.set_source_rgb(*GRASS)
    ctx.paint()
    speckle(ctx, rng, 300, d.lighten(GRASS, 0.3), 0.2, 2, 5)
    # blocks between the streets
    road(ctx, [(-20, 110), (660, 100)], 34)
    road(ctx, [(-20, 805), (660, 800)], 34)
    road(ctx, [(70, -20), (72, 920)], 30)
    road(ctx, [(575, -20), (570, 920)], 30)
    for x in range(6, 640, 66):
        for y in (30, 870):
            house_roof(ctx, x + 20, y, 46, 38, rng.choice(ROOFS))
    for y in range(170, 760, 70):
        for x in (22, 622):
            house_roof(ctx, x, y, 32, 50, rng.choice(ROOFS))
    # our yard: a lawn and a fence around the garden, the house above it
    d.rounded_rect(ctx, 108, 150, 424, 620, 18)
    d.source(ctx, d.rgb("#a5dc7a"))
    ctx.fill_preserve()
    ctx.set_dash([10, 6])
    d.source(ctx, d.rgb("#c9935f"))
    ctx.set_line_width(7)
    ctx.stroke()
    ctx.set_dash([])
    house_roof(ctx, 320, 182, 150, 56, d.rgb("#ff7b6b"))
    for x, y, r in ((130, 190, 22), (505, 200, 26), (125, 735, 20), (510, 730, 24), (150, 470, 14), (490, 460, 15)):
        tree_top(ctx, x, y, r)
    for x, y in ((250, 740), (390, 745)):
        flower(ctx, x, y, 14, d.rgb("#ffffff"), d.rgb("#ffd23f"))


def field_patch(ctx, x, y, w, h, colour, angle, stripes=True):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    d.rounded_rect(ctx, -w / 2, -h / 2, w, h, 8)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    if stripes:
        for k in range(int(-w / 2) + 8, int(w / 2), 12):
            ctx.move_to(k, -h / 2 + 4)
            ctx.line_to(k, h / 2 - 4)
        d.source(ctx, d.darken(colour, 0.12))
        ctx.set_line_width(4)
        ctx.stroke()
    ctx.restore()


def bg4(ctx):
    rng = random.Random(4)
    ctx.set_source_rgb(*d.rgb("#a8d98a"))
    ctx.paint()
    colours = [d.rgb(c) for c in ("#c8e68c", "#f2d77a", "#9fd27d", "#b7e3a0", "#e8c77a")]
    for _ in range(70):
        x, y = rng.uniform(-40, 680), rng.uniform(-40, 940)
        if 110 < x < 530 and 170 < y < 730:
            continue
        field_patch(ctx, x, y, rng.uniform(70, 130), rng.uniform(50, 100), rng.choice(colours), rng.uniform(-0.3, 0.3))
    # the river and the forests
    d.smooth_open(ctx, [(-20, 640), (80, 600), (120, 700), (60, 820), (140, 920)])
    d.source(ctx, d.rgb("#6cb8f0"))
    ctx.set_line_width(30)
    ctx.stroke()
    for cx, cy in ((560, 150), (90, 170), (590, 720), (520, 860)):
        for _ in range(16):
            tree_top(ctx, cx + rng.uniform(-60, 60), cy + rng.uniform(-50, 50), rng.uniform(12, 18), d.rgb("#3f9e4a"))
    # the town's edge: its streets go on as country roads, a few houses along them
    road(ctx, [(320 - 125, 225 + 52), (-20, 200)], 12, False)
    road(ctx, [(320 + 125, 225 + 50), (660, 260)], 12, False)
    road(ctx, [(160 + 36, 0), (196, 225)], 12, False)
    road(ctx, [(445, 675), (470, 920)], 12, False)
    for x, y in ((140, 240), (100, 300), (510, 300), (520, 640), (130, 640), (480, 180)):
        house_roof(ctx, x, y, 18, 16, rng.choice(ROOFS))
    d.rounded_rect(ctx, 150, 215, 340, 470, 30)
    d.source(ctx, d.rgb("#9bd679"))
    ctx.fill()
    for (x, y) in ((330, 120), (300, 800)):
        d.ellipse(ctx, x, y, 36, 20)
        d.fill_outline(ctx, d.rgb("#7fc7f5"), 3, d.rgb("#4a8fc9"))


# ---- 5: the Earth -------------------------------------------------------------------------------------

def space(ctx, seed, density=1.0, galaxy_stars=0):
    """Deep space with stars, lit as the picture `seed` (5..15) sees the Sun and the galaxy."""
    rng = random.Random(seed)
    sky(ctx, seed)
    galaxy(ctx, seed, galaxy_stars)
    if seed <= 12:
        solar_system(ctx, seed)
    for _ in range(int(320 * density)):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        r = rng.choice((0.8, 1.0, 1.2, 1.6, 2.2))
        ctx.set_source_rgba(1, 1, rng.uniform(0.8, 1.0), rng.uniform(0.35, 0.95))
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
    for _ in range(int(10 * density)):
        d.sparkle(ctx, rng.uniform(0, W), rng.uniform(0, H), rng.uniform(4, 8), d.rgb("#fff6d8"), 0.9)


def country_fields(ctx, rng, box):
    colours = [d.rgb(c) for c in ("#c8e68c", "#f2d77a", "#9fd27d", "#b7e3a0", "#e8c77a")]
    x0, y0, x1, y1 = box
    for _ in range(int((x1 - x0) * (y1 - y0) / 5000)):
        field_patch(ctx, rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(70, 130), rng.uniform(50, 100),
                    rng.choice(colours), rng.uniform(-0.3, 0.3))


def bg5(ctx):
    space(ctx, 5)
    ctx.save()
    zoomed(ctx, 2.0)
    moon(ctx)
    ctx.restore()
    cx, cy, r = CX, CY, 305
    rng = random.Random(5)
    d.soft_glow(ctx, cx, cy, r * 1.12, d.rgb("#7fc8ff"), 0.55)
    d.ellipse(ctx, cx, cy, r, r)
    ctx.set_source(d.ball_gradient(cx, cy, r, d.rgb("#3d8be0"), 0.3, 0.25))
    ctx.fill()
    ctx.save()
    d.ellipse(ctx, cx, cy, r, r)
    ctx.clip()
    # a squarish continent round the countryside's picture, corners included, with a wobbly coast
    pts = []
    for k in range(24):
        a = k * math.pi / 12
        c, sn = math.cos(a), math.sin(a)
        wobble = 1 + 0.06 * math.sin(k * 2.3)
        pts.append((cx + math.copysign(abs(c) ** 0.3, c) * (INSET[2] / 2 + 60) * wobble,
                    cy + math.copysign(abs(sn) ** 0.3, sn) * (INSET[3] / 2 + 60) * wobble))
    d.smooth_closed(ctx, pts)
    coast = ctx.copy_path()
    ctx.set_source_rgb(*d.rgb("#a8d98a"))
    ctx.fill()
    ctx.save()
    ctx.append_path(coast)
    ctx.clip()

    def fields():
        # kept off the middle, where the countryside's own edge meets the plain land
        ctx.save()
        zoomed(ctx, 0.5)
        country_fields(ctx, rng, (-340, -460, 980, 1360))
        ctx.restore()

    in_band(ctx, fields)
    ctx.restore()
    ctx.append_path(coast)
    d.source(ctx, d.rgb("#e8d89a"))
    ctx.set_line_width(6)
    ctx.stroke()
    for a in (0.2, 2.9, 4.0, 5.6):
        ix, iy = cx + math.cos(a) * r * 0.88, cy + math.sin(a) * r * 0.88
        d.smooth_closed(ctx, [(ix + math.cos(k) * r * 0.07 * (1 + 0.3 * math.sin(k * 3)),
                               iy + math.sin(k) * r * 0.05) for k in range(6)])
        ctx.set_source_rgb(*d.rgb("#9ad57d"))
        ctx.fill()
    ctx.restore()


def bg5_over(ctx):
    """Clouds and the shade of the sphere, kept off the middle so the country joins without a seam."""
    cx, cy, r = CX, CY, 305
    rng = random.Random(55)

    def features():
        ctx.save()
        d.ellipse(ctx, cx, cy, r, r)
        ctx.clip()
        for _ in range(14):
            a = rng.uniform(0, 2 * math.pi)
            rr = rng.uniform(0.75, 0.98) * r
            ctx.save()
            ctx.translate(cx + math.cos(a) * rr, cy + math.sin(a) * rr)
            ctx.rotate(a + math.pi / 2)
            for k in range(3):
                d.ellipse(ctx, (k - 1) * r * 0.06, 0, r * 0.07, r * 0.03)
            ctx.set_source_rgba(1, 1, 1, 0.8)
            ctx.fill()
            ctx.restore()
        shade = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.3, r * 0.3, cx, cy, r * 1.02)
        shade.add_color_stop_rgba(0, 0, 0, 0.1, 0)
        shade.add_color_stop_rgba(0.75, 0, 0, 0.1, 0.05)
        shade.add_color_stop_rgba(1, 0, 0, 0.25, 0.45)
        ctx.set_source(shade)
        ctx.paint()
        ctx.restore()

    in_band(ctx, features)
    d.ellipse(ctx, cx, cy, r, r)
    ctx.set_source_rgba(0.75, 0.9, 1, 0.7)
    ctx.set_line_width(5)
    ctx.stroke()


# ---- 6 to 10: the Moon, the planets and the Sun's reach, drawn in one set of units -----------------------
# Units of picture 8: the Sun at (70, 150) and the Earth, at the middle of every picture, on its orbit.

SUN = (70.0, 150.0)
EARTH_ORBIT = math.hypot(CX - SUN[0], CY - SUN[1])
EARTH_ANGLE = math.atan2(CY - SUN[1], CX - SUN[0])
PLANETS = [  # orbit radius, angle on it, radius, colour, ring colour
    (200, 0.2, 14, "#ffd98a", None), (560, 1.15, 12, "#ff7b54", None), (900, 0.75, 34, "#e8b07a", None),
    (1250, 1.3, 26, "#f3cf8a", "#ffe7b0"), (1800, 0.35, 20, "#8fe0e8", None), (2400, 1.0, 20, "#6f8fff", None)]


def planet(ctx, x, y, r, colour, ring=None):
    d.soft_glow(ctx, x, y, r * 1.8, d.lighten(colour, 0.3), 0.25)
    if ring:
        d.ellipse(ctx, x, y, r * 2.0, r * 0.55, -0.35)
        d.source(ctx, ring, 0.8)
        ctx.set_line_width(r * 0.35)
        ctx.stroke()
    d.ellipse(ctx, x, y, r, r)
    ctx.set_source(d.ball_gradient(x, y, r, colour, 0.35, 0.35))
    ctx.fill()
    if ring:
        ctx.save()
        ctx.rectangle(x - r * 3, y, r * 6, r * 3)
        ctx.clip()
        d.ellipse(ctx, x, y, r * 2.0, r * 0.55, -0.35)
        d.source(ctx, ring, 0.9)
        ctx.set_line_width(r * 0.35)
        ctx.stroke()
        ctx.restore()


def solar_system(ctx, level):
    """Orbits, Sun and planets as picture `level` (6..10) shows them; the Earth itself is nested."""
    zoom = 2.0 ** (8 - level)
    ctx.save()
    zoomed(ctx, zoom)
    g = cairo.RadialGradient(SUN[0], SUN[1], 0, SUN[0], SUN[1], 700)
    g.add_color_stop_rgba(0, 1, 0.85, 0.45, 0.5)
    g.add_color_stop_rgba(0.35, 1, 0.6, 0.3, 0.12)
    g.add_color_stop_rgba(1, 1, 0.5, 0.3, 0)
    ctx.set_source(g)
    ctx.paint()
    ctx.set_line_width(2.2 / zoom)
    ctx.set_dash([9 / zoom, 11 / zoom])
    for radius in [EARTH_ORBIT] + [p[0] for p in PLANETS]:
        ctx.arc(SUN[0], SUN[1], radius, 0, 2 * math.pi)
        ctx.set_source_rgba(0.7, 0.8, 1, 0.22)
        ctx.stroke()
    ctx.set_dash([])
    rng = random.Random(88)
    for _ in range(500):
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(700, 780)
        size = rng.uniform(1.0, 2.4) / zoom
        ctx.arc(SUN[0] + rr * math.cos(a), SUN[1] + rr * math.sin(a), max(size, 0.6 / zoom), 0, 2 * math.pi)
        ctx.set_source_rgba(0.85, 0.8, 0.75, 0.55)
        ctx.fill()
    for _ in range(900):
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(2700, 3100)
        ctx.arc(SUN[0] + rr * math.cos(a), SUN[1] + rr * math.sin(a), 1.4 / zoom, 0, 2 * math.pi)
        ctx.set_source_rgba(0.75, 0.85, 1, 0.45)
        ctx.fill()
    d.soft_glow(ctx, SUN[0], SUN[1], 150, d.rgb("#ffb347"), 0.6)
    planet(ctx, SUN[0], SUN[1], 60, d.rgb("#ffd23f"))
    for radius, angle, r, colour, ring in PLANETS:
        if r * zoom >= 2:
            planet(ctx, SUN[0] + radius * math.cos(angle), SUN[1] + radius * math.sin(angle), r, d.rgb(colour),
                   d.rgb(ring) if ring else None)
    ctx.restore()


def moon(ctx):
    """The Moon and its orbit, in the units of picture 6."""
    ctx.arc(CX, CY, 250, 0, 2 * math.pi)
    ctx.set_source_rgba(0.7, 0.8, 1, 0.22)
    ctx.set_line_width(2)
    ctx.set_dash([8, 10])
    ctx.stroke()
    ctx.set_dash([])
    planet(ctx, 500, 270, 42, d.rgb("#e8e2cf"))
    for x, y, r in ((488, 258, 8), (515, 285, 6), (505, 250, 4)):
        d.ellipse(ctx, x, y, r, r)
        ctx.set_source_rgba(0.6, 0.58, 0.52, 0.6)
        ctx.fill()


def bg6(ctx):
    space(ctx, 6)
    moon(ctx)


def bg7(ctx):
    space(ctx, 7)
    ctx.save()
    zoomed(ctx, 0.5)
    moon(ctx)
    ctx.restore()

    def venus():
        # the morning star, wrapped in pale yellow clouds
        planet(ctx, 125, 735, 30, d.rgb("#ffe0a0"))
        ctx.save()
        d.ellipse(ctx, 125, 735, 30, 30)
        ctx.clip()
        for k in range(4):
            d.ellipse(ctx, 112 + k * 9, 722 + k * 8, 26, 5, 0.3)
            ctx.set_source_rgba(1, 1, 0.9, 0.35)
            ctx.fill()
        ctx.restore()

    in_band(ctx, venus)


def bg8(ctx):
    space(ctx, 8)


def bg9(ctx):
    space(ctx, 9)

    def landmarks():
        comet_trail(ctx, 470, 190, 2.4)
        banded_planet(ctx, 120, 740, 34, [d.rgb(c) for c in ("#f0c48a", "#d99a6a", "#f6dcb0", "#c9835a")])

    in_band(ctx, landmarks)


def comet_trail(ctx, x, y, s=1.0):
    d.smooth_open(ctx, [(x, y), (x + 40 * s, y - 60 * s), (x + 90 * s, y - 100 * s)])
    for width, alpha in ((22, 0.18), (10, 0.45)):
        ctx.set_source_rgba(0.8, 0.95, 1, alpha)
        ctx.set_line_width(width * s)
        ctx.stroke_preserve()
    ctx.new_path()
    planet(ctx, x, y, 7 * s, d.rgb("#d6f3ff"))


def banded_planet(ctx, x, y, r, colours):
    """A gas giant: stripes of its colours across a shaded ball."""
    planet(ctx, x, y, r, colours[0])
    ctx.save()
    d.ellipse(ctx, x, y, r, r)
    ctx.clip()
    for k in range(7):
        ctx.rectangle(x - r, y - r + k * r * 2 / 7, 2 * r, r * 2 / 14)
        d.source(ctx, colours[k % len(colours)], 0.6)
        ctx.fill()
    shade = cairo.RadialGradient(x - r * 0.3, y - r * 0.3, r * 0.2, x, y, r)
    shade.add_color_stop_rgba(0, 1, 1, 1, 0.2)
    shade.add_color_stop_rgba(1, 0, 0, 0.1, 0.35)
    ctx.set_source(shade)
    ctx.paint()
    ctx.restore()


def bright_star(ctx, x, y, r, colour):
    d.soft_glow(ctx, x, y, r * 4, colour, 0.35)
    d.sparkle(ctx, x, y, r * 2.2, d.lighten(colour, 0.6))
    d.ellipse(ctx, x, y, r * 0.5, r * 0.5)
    d.source(ctx, d.WHITE)
    ctx.fill()


def bg10(ctx):
    space(ctx, 10)

    def neighbours():
        for x, y, r, c in ((560, 110, 9, "#ffd0a0"), (90, 820, 7, "#a0c8ff"), (70, 120, 6, "#ffffff")):
            bright_star(ctx, x, y, r, d.rgb(c))
        # a red giant among the Sun's neighbours
        d.soft_glow(ctx, 540, 750, 90, d.rgb("#ff7a4d"), 0.5)
        planet(ctx, 540, 750, 30, d.rgb("#ff8a5a"))

    in_band(ctx, neighbours)


# ---- 11 to 15: nebulae, the galaxy and beyond -----------------------------------------------------------

def cloud(ctx, rng, x, y, r, colour, alpha, puffs=14):
    for _ in range(puffs):
        d.soft_glow(ctx, x + rng.gauss(0, r * 0.45), y + rng.gauss(0, r * 0.45), r * rng.uniform(0.4, 0.8),
                    colour, alpha)


def star_band(ctx, rng, pts, width, colour, n, size=1.0):
    for _ in range(n):
        t = rng.random()
        i = min(int(t * (len(pts) - 1)), len(pts) - 2)
        u = t * (len(pts) - 1) - i
        x = pts[i][0] + (pts[i + 1][0] - pts[i][0]) * u + rng.gauss(0, width)
        y = pts[i][1] + (pts[i + 1][1] - pts[i][1]) * u + rng.gauss(0, width)
        ctx.arc(x, y, rng.uniform(0.6, 1.8) * size, 0, 2 * math.pi)
        ctx.set_source_rgba(colour[0], colour[1], colour[2], rng.uniform(0.3, 0.9))
        ctx.fill()


def bg11(ctx):
    space(ctx, 11)
    rng = random.Random(1111)

    def nebulae():
        for x, y, r, c in ((90, 150, 190, "#ff6fa8"), (570, 260, 160, "#5fd0c8"), (520, 800, 200, "#b07cff"),
                           (70, 740, 150, "#ffa94d"), (330, 80, 110, "#7c9cff"), (320, 830, 110, "#5fd0c8")):
            cloud(ctx, rng, x, y, r, d.rgb(c), 0.26)
        for _ in range(14):
            bright_star(ctx, rng.uniform(0, W), rng.uniform(0, H), rng.uniform(3, 6),
                        d.rgb(rng.choice(("#ffe0b0", "#b0d0ff", "#ffffff"))))

    in_band(ctx, nebulae)


# The galaxy in the units of picture 13: centre and radius.
GALAXY = (560.0, 140.0, 560.0)


def galaxy(ctx, level, stars):
    """The galaxy as picture `level` sees it: a faint glow from picture 5 on, stars from 12."""
    zoom = 2.0 ** (13 - level)
    gx, gy, r = GALAXY
    rng = random.Random(1300 + level)
    ctx.save()
    zoomed(ctx, zoom)
    ctx.translate(gx, gy)
    ctx.rotate(1.9)
    d.soft_glow(ctx, 0, 0, r * 1.05, d.rgb("#5f5fc0"), 0.4)
    for arm in range(2):
        pts = []
        for k in range(64):
            a = arm * math.pi + k * 0.09
            rr = r * 0.08 * math.exp(k * 0.041)
            pts.append((rr * math.cos(a), rr * math.sin(a)))
        for k in range(0, 62, 2):
            x, y = pts[k]
            d.soft_glow(ctx, x, y, r * 0.15, d.rgb("#a9a0ff"), 0.22)
        star_band(ctx, rng, pts, r * 0.05, d.rgb("#fff1d6"), stars, 1 / zoom)
        for k in range(6, 62, 7):
            x, y = pts[k]
            d.soft_glow(ctx, x + r * 0.04, y, r * 0.04, d.rgb("#ff7fb8"), 0.6)
    d.soft_glow(ctx, 0, 0, r * 0.28, d.rgb("#fff0c0"), 0.95)
    ctx.restore()


def bg12(ctx):
    space(ctx, 12, galaxy_stars=5000)


def bg13(ctx):
    space(ctx, 13, 0.8, 2500)


def bg14(ctx):
    space(ctx, 14, 0.7, 1200)
    rng = random.Random(1414)

    def neighbours():
        ctx.save()
        ctx.translate(130, 760)
        ctx.rotate(-0.6)
        ctx.scale(1, 0.45)
        d.soft_glow(ctx, 0, 0, 150, d.rgb("#8f86e0"), 0.5)
        for k in range(0, 360, 20):
            a = math.radians(k)
            d.soft_glow(ctx, 90 * math.cos(a), 90 * math.sin(a), 40, d.rgb("#c9c0ff"), 0.25)
        d.soft_glow(ctx, 0, 0, 40, d.rgb("#fff0c0"), 0.9)
        ctx.restore()
        for x, y, r in ((560, 640, 34), (600, 720, 22), (90, 250, 18), (250, 860, 14), (610, 330, 12)):
            cloud(ctx, rng, x, y, r, d.rgb("#c9c0ff"), 0.35, 6)

    in_band(ctx, neighbours)


def bg15(ctx):
    space(ctx, 15, 0.5)

    def web():
        # the cosmic web branches like the first leaf's veins: the worlds go round
        ctx.save()
        zoomed(ctx, 0.85)
        leaf_veins(ctx, 1.3, d.rgb("#9b8cff"), 0.55, glow=d.rgb("#6f5fe0"))
        ctx.restore()
        rng = random.Random(1515)
        for _ in range(40):
            d.soft_glow(ctx, rng.uniform(0, W), rng.uniform(0, H), rng.uniform(6, 16),
                        d.rgb(rng.choice(("#ffd0ff", "#c0d8ff", "#fff0c0"))), 0.6)

    in_band(ctx, web)


SCENES = [bg1, bg2, bg3, bg4, bg5, bg6, bg7, bg8, bg9, bg10, bg11, bg12, bg13, bg14, bg15]


def veil():
    """A flat, cool tint: the game shows it 2^16 times its size, so only its colour counts."""
    surf, ctx = d.canvas(8, 8)
    ctx.set_source_rgba(0.42, 0.5, 0.95, 0.32)
    ctx.paint()
    return surf


OVERLAYS = {5: bg5_over}
# Worlds whose own drawing already continues the one they hold past its inset: the leaf's skin, and
# space, whose sky starts in the held world's border colour and whose Moon, planets and galaxy are
# drawn in shared units (a mirrored band there would double the Earth and the Moon).
CONTINUED = {2} | set(range(6, 16))


def pictures():
    previous = None
    for n, scene in enumerate(SCENES, start=1):
        surf, ctx = d.canvas(W, H)
        scene(ctx)
        if previous is not None:
            if n not in CONTINUED:
                blend_around(ctx, previous)
            nest(ctx, previous)
        if n in OVERLAYS:
            OVERLAYS[n](ctx)
        yield n, surf
        previous = surf


def build(out_dir):
    for n, surf in pictures():
        d.save(surf, output.path(out_dir, f"{output.BACKGROUND}/BG{n}.png"), fills_canvas=True)
    d.save(veil(), output.path(out_dir, f"{output.BACKGROUND}/backgroundImage.png"), fills_canvas=True)
