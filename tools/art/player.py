"""The player: a pink ball with two noses, seen from above, its face on the side it walks towards.

Frames are 200 x 200 (radius 100 at scale 1). The game turns the sprite so that the side at -108 degrees
(down and a little left) leads, and puts the two nose pictures at (55, 55) and (85, 45), y up; the face
is drawn in a frame turned 18 degrees so that its noses land there.
"""
import math

from artlib import draw as d
from artlib import output, sheet

SIZE = 200
BODY = d.rgb("#ffa8c5")
NOSE = d.rgb("#ff5f7a")
FOOT = d.rgb("#ff8fb3")
FACE_TURN = math.radians(18)
NOSE_X = -13  # face centre line in the turned frame; the noses sit at y 57 on either side of it
# The drawing is shrunk about the centre so that the squashed eating frames, hands and outline stay whole.
FIT = 0.92

EAT_FRAMES = 29
DAMAGE_FRAMES = 9
SWEAT_FRAMES = 18
WALK_FRAMES = 5

FRAME_NAMES = (["chara_0_1.png", "chara_laugh.png"]
               + [f"chara_move_{i}.png" for i in range(WALK_FRAMES)]
               + [f"chara_0_{i}.png" for i in range(2, EAT_FRAMES + 1)]
               + [f"chara_0_dam_{i}.png" for i in range(1, DAMAGE_FRAMES + 1)]
               + [f"chara_0_ef_{i}.png" for i in range(1, SWEAT_FRAMES + 1)])
OUTPUTS = [f"{output.PLAYER}/Player_1.png", f"{output.PLAYER}/Player_1.plist",
           f"{output.PLAYER}/chara_0_nose1.png"]


class Pose:
    def __init__(self, **kw):
        self.sx = 1.0          # squash across the face
        self.sy = 1.0          # stretch towards the face
        self.dx = 0.0
        self.dy = 0.0
        self.eyes = "open"     # open, happy, squeeze, wide, closed
        self.look = (0.0, 0.3)
        self.mouth = "smile"   # smile, open, chew, wavy, grin, o
        self.mouth_h = 0.0
        self.chew = 0.0
        self.puff = (0.0, 0.0)  # cheek bulges, left and right
        self.feet = 0.0         # walk phase in radians; None holds the hands still
        self.blush = 0.5
        self.pale = 0.0
        self.brows = False
        self.__dict__.update(kw)


def _face_frame(ctx, p):
    ctx.translate(SIZE / 2 + p.dx, SIZE / 2 + p.dy)
    ctx.rotate(FACE_TURN)
    ctx.scale(FIT, FIT)


def _hands(ctx, p):
    """Two stubby hands at the sides; they swing against each other while walking."""
    swing = 0.0 if p.feet is None else math.sin(p.feet) * 12
    for side, sgn in ((-1, 1), (1, -1)):
        hx = side * 78 * p.sx
        hy = 16 + sgn * swing
        d.ellipse(ctx, hx, hy, 15, 12.5, 0.4 * side)
        d.fill_outline(ctx, d.ball_gradient(hx, hy, 15, FOOT), 5)


def _body_path(ctx, p):
    r = 91
    pts = []
    for i in range(48):
        a = i / 48 * 2 * math.pi
        x, y = math.cos(a) * r * p.sx, math.sin(a) * r * p.sy
        if y > 0:
            # cheeks bulge at the sides of the face
            bl = p.puff[0] * max(0.0, math.cos(a - math.radians(150))) ** 6
            br = p.puff[1] * max(0.0, math.cos(a - math.radians(40))) ** 6
            x -= bl * 7
            x += br * 7
            y += (bl + br) * 5
        pts.append((x, y))
    d.smooth_closed(ctx, pts)


def _eyes(ctx, p):
    for ex in (NOSE_X - 31, NOSE_X + 31):
        ey = 14
        if p.eyes == "open":
            d.bean_eye(ctx, ex, ey, 12, (p.look[0], p.look[1]))
        elif p.eyes == "wide":
            d.round_eye(ctx, ex, ey, 16, (0.0, 0.45))
        elif p.eyes == "closed":
            d.bean_eye(ctx, ex, ey, 12, blink=1.0)
        elif p.eyes == "happy":
            ctx.set_line_width(6)
            d.source(ctx, d.BLACK)
            ctx.arc(ex, ey + 8, 11, math.pi * 1.15, math.pi * 1.85)
            ctx.stroke()
        elif p.eyes == "squeeze":
            side = -1 if ex < NOSE_X else 1
            ctx.set_line_width(6)
            d.source(ctx, d.BLACK)
            ctx.move_to(ex - 10 * side, ey - 9)
            ctx.line_to(ex + 8 * side, ey)
            ctx.line_to(ex - 10 * side, ey + 9)
            ctx.stroke()
    if p.brows:
        ctx.set_line_width(5)
        d.source(ctx, d.BLACK)
        for ex, tilt in ((NOSE_X - 31, 1), (NOSE_X + 31, -1)):
            ctx.move_to(ex - 12, -10 - 6 * tilt)
            ctx.line_to(ex + 12, -10 + 6 * tilt)
            ctx.stroke()


def _mouth(ctx, p):
    mx, my = NOSE_X, 77
    if p.mouth == "smile":
        d.smile(ctx, mx, my, 22, 9, 5)
    elif p.mouth == "grin":
        d.open_mouth(ctx, mx, my - 2, 30, 10, 5)
    elif p.mouth == "o":
        d.ellipse(ctx, mx, my + 2, 7, 6)
        d.fill_outline(ctx, d.rgb("#7a2231"), 4)
    elif p.mouth == "open":
        h = p.mouth_h
        w = 26 + h * 0.9
        d.open_mouth(ctx, mx, my - 6 - h * 0.15, w, h, 5)
    elif p.mouth == "chew":
        # a full, closed mouth that bobs up and down while chewing
        bob = math.sin(p.chew) * 3
        d.smile(ctx, mx + bob, my + 1 + bob, 18, 7 + 3 * math.cos(p.chew), 5)
    elif p.mouth == "wavy":
        ctx.move_to(mx - 15, my)
        for k in range(1, 7):
            ctx.line_to(mx - 15 + 5 * k, my + (4 if k % 2 else -2))
        d.source(ctx, d.BLACK)
        ctx.set_line_width(4.5)
        ctx.stroke()


def draw_body(p):
    surf, ctx = d.canvas(SIZE, SIZE)
    _face_frame(ctx, p)
    _hands(ctx, p)
    _body_path(ctx, p)
    base = d.mix(BODY, d.rgb("#b9c8ff"), p.pale)
    path = ctx.copy_path()
    d.fill_outline(ctx, d.ball_gradient(-8, -10, 95, base, 0.45, 0.16), 6)
    # belly shine on the top of the head (the far side from the face)
    d.gloss(ctx, -38, -48, 26, 13, 0.55, -0.6)
    d.gloss(ctx, -6, -64, 7, 4, 0.6, -0.6)
    if p.blush:
        # the blush stays on the skin, inside the outline
        ctx.save()
        ctx.append_path(path)
        ctx.clip()
        ctx.new_path()
        d.cheek(ctx, NOSE_X - 52, 46, 19, 0.55 * p.blush + 0.25 * max(p.puff))
        d.cheek(ctx, NOSE_X + 52, 46, 19, 0.55 * p.blush + 0.25 * max(p.puff))
        ctx.restore()
    _eyes(ctx, p)
    _mouth(ctx, p)
    if p.pale:
        ctx.save()
        ctx.new_path()
        ctx.append_path(path)
        ctx.clip()
        for k in range(3):
            ctx.move_to(NOSE_X - 22 + k * 22, -80)
            ctx.line_to(NOSE_X - 22 + k * 22, -40)
        ctx.set_source_rgba(0.35, 0.4, 0.9, 0.5 * p.pale)
        ctx.set_line_width(5)
        ctx.stroke()
        ctx.restore()
    return surf


def nose_picture():
    surf, ctx = d.canvas(40, 36)
    d.ellipse(ctx, 20, 18, 16, 14)
    d.fill_outline(ctx, d.ball_gradient(20, 18, 16, NOSE, 0.45, 0.2), 3.5)
    d.gloss(ctx, 14, 12, 5, 3, 0.7, -0.5)
    d.ellipse(ctx, 17, 23, 2.4, 1.8)
    d.ellipse(ctx, 25, 23, 2.4, 1.8)
    d.source(ctx, d.darken(NOSE, 0.55))
    ctx.fill()
    return surf


def sweat_picture(i):
    """Cold-sweat overlay, 200 x 134: its pixels line up with the top 134 rows of a body frame."""
    surf, ctx = d.canvas(SIZE, 134)
    t = (i - 1) / SWEAT_FRAMES
    drops = [(40, 32, 0.0), (150, 26, 0.33), (100, 22, 0.66)]
    for x, y, phase in drops:
        u = (t + phase) % 1.0
        alpha = min(1.0, u * 5) * min(1.0, (1 - u) * 4)
        if alpha <= 0:
            continue
        yy = y + u * 40
        size = 9 + u * 4
        ctx.save()
        ctx.translate(x, yy)
        ctx.move_to(0, -size * 1.9)
        ctx.curve_to(size * 0.4, -size * 0.9, size, -size * 0.2, size, size * 0.3)
        ctx.arc(0, size * 0.3, size, 0, math.pi)
        ctx.curve_to(-size, -size * 0.2, -size * 0.4, -size * 0.9, 0, -size * 1.9)
        ctx.close_path()
        ctx.push_group()
        d.fill_outline(ctx, d.ball_gradient(0, 0, size, d.rgb("#8fd8ff"), 0.5, 0.1), 3)
        d.gloss(ctx, -size * 0.35, size * 0.05, size * 0.25, size * 0.4, 0.8, 0.2)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(alpha)
        ctx.restore()
    # dread lines over the head
    ctx.set_line_width(4)
    for k in range(3):
        x = 75 + k * 22
        ctx.move_to(x, 34 + (k % 2) * 4)
        ctx.line_to(x - 3, 60)
    ctx.set_source_rgba(0.3, 0.35, 0.85, 0.45 + 0.2 * math.sin(t * 2 * math.pi))
    ctx.stroke()
    return surf


def eat_pose(i):
    """Frame i of 1..29: open wide (2-10), snap shut (11-13), chew (14-27), settle (28-29)."""
    if i == 1:
        return Pose()
    if i <= 10:
        u = (i - 1) / 9
        e = 1 - (1 - u) ** 2
        return Pose(mouth="open", mouth_h=6 + e * 30, sy=1 + 0.1 * e, sx=1 - 0.03 * e,
                    eyes="wide" if i >= 5 else "open", dy=-3 * e, blush=0.4)
    if i <= 13:
        u = (i - 10) / 3
        return Pose(mouth="chew", sx=1.04 + 0.03 * u, sy=0.97 - 0.05 * u, eyes="closed",
                    puff=(0.9 * u + 0.1, 0.9 * u + 0.1), dy=2 * u, blush=0.8)
    if i <= 27:
        k = i - 14
        left = 0.5 + 0.5 * math.cos(k * math.pi / 2)
        return Pose(mouth="chew", chew=k * math.pi / 2, eyes="happy", sx=1.05, sy=0.95,
                    puff=(0.4 + 0.6 * left, 1.0 - 0.6 * left), dy=1.5 * math.sin(k * math.pi / 2),
                    blush=0.9)
    u = (i - 27) / 2
    return Pose(mouth="smile", eyes="happy" if i == 28 else "open", sx=1.05 - 0.05 * u,
                sy=0.95 + 0.05 * u, blush=0.9 - 0.4 * u)


def damage_pose(i):
    shake = [0, -5, 5, -4, 4, -2, 2, -1, 0][i - 1]
    squash = 1 - 0.08 * math.sin((i - 1) / 8 * math.pi)
    return Pose(eyes="squeeze", mouth="wavy", sx=1 + (1 - squash), sy=squash, dx=shake,
                pale=0.55, blush=0.2, brows=True, feet=None)


def walk_pose(i):
    ph = i / WALK_FRAMES * 2 * math.pi
    return Pose(feet=ph, sx=1 + 0.035 * math.sin(2 * ph), sy=1 - 0.035 * math.sin(2 * ph),
                dy=-2.5 * abs(math.sin(ph)), mouth="o" if i in (1, 2) else "smile")


def frames():
    out = {"chara_0_1.png": draw_body(Pose()),
           "chara_laugh.png": draw_body(Pose(eyes="happy", mouth="grin", blush=1.0, sx=1.03, sy=0.98))}
    for i in range(WALK_FRAMES):
        out[f"chara_move_{i}.png"] = draw_body(walk_pose(i))
    for i in range(2, EAT_FRAMES + 1):
        out[f"chara_0_{i}.png"] = draw_body(eat_pose(i))
    for i in range(1, DAMAGE_FRAMES + 1):
        out[f"chara_0_dam_{i}.png"] = draw_body(damage_pose(i))
    for i in range(1, SWEAT_FRAMES + 1):
        out[f"chara_0_ef_{i}.png"] = sweat_picture(i)
    return out


def build(out_dir):
    fr = [sheet.Frame(name, surf) for name, surf in frames().items()]
    sheet.write_sheet(fr, 2048, output.path(out_dir, OUTPUTS[0]), output.path(out_dir, OUTPUTS[1]),
                      "Player_1.png")
    d.save(nose_picture(), output.path(out_dir, OUTPUTS[2]))
