"""The 35 enemy kinds, two flip frames each, packed into the sheets Enemy_1 (kinds 1-18) and Enemy_2.

Every kind has frames "enemy_<kind>_0.png" and "enemy_<kind>_1.png": the detail table gives each kind an
animationCount of 2. Frames are 200 x 200 so that a creature at scale 1 fills the radius-90 body.
"""
from multiprocessing import Pool

from artlib import draw as d
from artlib import output, sheet
import enemies_big
import enemies_small

KINDS = {**enemies_small.KINDS, **enemies_big.KINDS}
FRAMES_PER_KIND = 2
SHEETS = {"Enemy_1": range(1, 19), "Enemy_2": range(19, 36)}
OUTPUTS = [f"{output.GAME}/{name}.{ext}" for name in SHEETS for ext in ("png", "plist")]

# What each kind is, for whoever writes names and descriptions for the picture book.
DESCRIPTIONS = {
    1: "seed with a sprout", 2: "aphid", 3: "ant", 4: "ladybird", 5: "caterpillar", 6: "snail", 7: "bee",
    8: "butterfly", 9: "frog", 10: "mouse", 11: "cat", 12: "dog", 13: "car", 14: "bus", 15: "cow",
    16: "steam locomotive", 17: "apple tree", 18: "mountain", 19: "whale", 20: "ship",
    21: "sea turtle with an island on its back", 22: "typhoon", 23: "satellite", 24: "rocket", 25: "moon",
    26: "flying saucer", 27: "red planet", 28: "comet", 29: "sun", 30: "ringed planet", 31: "star",
    32: "space jellyfish", 33: "black hole", 34: "galaxy", 35: "egg of the universe"}


# Kinds whose drawing reaches past the 200 x 200 frame, shrunk about the body's centre to keep it whole.
FIT = {1: 0.9, 11: 0.97, 13: 0.95, 16: 0.96, 19: 0.92, 24: 0.86, 34: 0.94}


def draw_kind(ctx, kind, index):
    """Draws frame `index` of a kind into a 200 x 200 frame."""
    scale = FIT.get(kind, 1.0)
    ctx.save()
    ctx.translate(100, 100)
    ctx.scale(scale, scale)
    ctx.translate(-100, -100)
    KINDS[kind](ctx, index)
    ctx.restore()


def frame_name(kind, index):
    return f"enemy_{kind}_{index}.png"


def render(job):
    kind, index = job
    surf, ctx = d.canvas(200, 200)
    draw_kind(ctx, kind, index)
    surf.flush()
    return kind, index, bytes(surf.get_data()), surf.get_stride()


def frames(jobs):
    import cairo
    with Pool() as pool:
        done = pool.map(render, jobs)
    out = {}
    for kind, index, data, stride in done:
        surf = cairo.ImageSurface.create_for_data(bytearray(data), cairo.FORMAT_ARGB32, 200, 200, stride)
        out[(kind, index)] = surf
    return out


def build(out_dir):
    jobs = [(k, i) for k in sorted(KINDS) for i in range(FRAMES_PER_KIND)]
    pictures = frames(jobs)
    for name, kinds in SHEETS.items():
        fr = [sheet.Frame(frame_name(k, i), pictures[(k, i)]) for k in kinds for i in range(FRAMES_PER_KIND)]
        sheet.write_sheet(fr, 2048, output.path(out_dir, f"{output.GAME}/{name}.png"),
                          output.path(out_dir, f"{output.GAME}/{name}.plist"), f"{name}.png")
