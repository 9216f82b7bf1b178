"""The sprite animations (.ssbp, JSON): the nose effect, the small light and the stomach's munch.

Positions are in points from the animation player's origin, y up; rotation is clockwise.
"""
import json
import math

from artlib import output

FILES = ["effect_nose.ssbp", "effect_small.ssbp", "paku_effect.ssbp"]
OUTPUTS = [f"{output.RES}/{name}" for name in FILES]
LIGHT_RADIUS = 260  # effect_light.png is 520 across: the light fills radius 260 at scale 1
RING = 200          # effect_ring.png is 200 across


def key(frame, **values):
    out = {"frame": frame}
    for name, value in values.items():
        if isinstance(value, str):
            out[name] = value
        elif isinstance(value, (list, tuple)):
            out[name] = [round(v, 2) for v in value]
        else:
            out[name] = round(value, 2)
    return out


def part(name, picture, keys, blend="alpha"):
    return {"name": name, "picture": picture, "blend": blend, "keys": keys}


def nose():
    # Played on the nose while it shoots out; at rotation 0 the sparks fly up, the way the game turns
    # the players' two effect nodes (220 and 160 degrees) to lead each nose outwards.
    parts = [part("ring", "effect_nose_ring.png",
                  [key(0, scale=0.5, opacity=230), key(14, scale=1.5, opacity=0, ease="out")], "add")]
    for k, (dx, delay) in enumerate(((-14, 0), (0, 4), (14, 8))):
        parts.append(part(f"streak{k}", "effect_nose_streak.png", [
            key(0, position=(dx * 0.5, 10), scale=(0.5, 0.3), opacity=0),
            key(delay, position=(dx * 0.5, 10), scale=(0.5, 0.3), opacity=0, ease="step"),
            key(min(delay + 3, 14), position=(dx, 34), scale=(0.6, 0.8), opacity=220),
            key(14, position=(dx * 1.4, 60), scale=(0.4, 1.0), opacity=0, ease="out")], "add"))
    for k in range(4):
        a = math.radians(-50 + k * 33)
        parts.append(part(f"spark{k}", "effect_nose_sparkle.png", [
            key(0, position=(0, 0), scale=0.3, opacity=255, rotation=0),
            key(14, position=(40 * math.sin(a), 46 * math.cos(a)), scale=1.0, opacity=0, rotation=90, ease="out")],
            "add"))
    return {"effect_nose/anime_1": {"fps": 30, "frames": 15, "parts": parts}}


def small():
    full = 1.0
    start = [part("light", "effect_light.png", [
                 key(0, scale=0.1, opacity=0), key(12, scale=full * 1.06, opacity=235, ease="out"),
                 key(19, scale=full, opacity=205, ease="inout")]),
             part("ring", "effect_ring.png", [
                 key(0, scale=0.3, opacity=255), key(19, scale=2 * LIGHT_RADIUS / RING, opacity=0, ease="out")], "add")]
    end = [part("light", "effect_light.png", [
               key(0, scale=full, opacity=205), key(5, scale=full * 1.08, opacity=255, ease="out"),
               key(14, scale=0.15, opacity=0, ease="in")]),
           part("ring", "effect_ring.png", [
               key(0, scale=2 * LIGHT_RADIUS / RING, opacity=0), key(3, scale=2.2, opacity=220),
               key(14, scale=3.2, opacity=0, ease="out")], "add")]
    for k in range(8):
        a = k * math.pi / 4
        start.append(part(f"spark{k}", "effect_sparkle.png", [
            key(0, position=(30 * math.cos(a), 30 * math.sin(a)), scale=0.4, opacity=0),
            key(8, position=(150 * math.cos(a), 150 * math.sin(a)), scale=1.2, opacity=255, ease="out"),
            key(19, position=(235 * math.cos(a), 235 * math.sin(a)), scale=0.8, opacity=0)], "add"))
        end.append(part(f"spark{k}", "effect_sparkle.png", [
            key(0, position=(200 * math.cos(a + 0.4), 200 * math.sin(a + 0.4)), scale=0.6, opacity=0),
            key(4, position=(220 * math.cos(a + 0.4), 220 * math.sin(a + 0.4)), scale=1.2, opacity=255),
            key(14, position=(300 * math.cos(a + 0.4), 300 * math.sin(a + 0.4)), scale=0.3, opacity=0, ease="out")],
            "add"))
    return {"effect_small_start/anime_1": {"fps": 30, "frames": 20, "parts": start},
            "effect_small_end/anime_1": {"fps": 30, "frames": 15, "parts": end}}


def paku():
    # The HUD plays it two or three times this size on the stomach, with the score to its right: the
    # stars fly up, left and down, and the bubble stays about the stomach's size.
    parts = [part("pop", "paku_bubble.png", [key(0, scale=0.4, opacity=255), key(11, scale=1.2, opacity=0, ease="out")])]
    for k in range(6):
        a = math.pi / 2 + k * math.pi / 5
        parts.append(part(f"star{k}", "paku_star.png", [
            key(0, position=(0, 0), scale=0.3, opacity=255, rotation=0),
            key(7, position=(18 * math.cos(a), 18 * math.sin(a)), scale=0.55, opacity=255, rotation=120, ease="out"),
            key(11, position=(22 * math.cos(a), 22 * math.sin(a)), scale=0.35, opacity=0, rotation=180)]))
    return {"paku_effect/anime_1": {"fps": 30, "frames": 12, "parts": parts}}


BUILDERS = {"effect_nose.ssbp": nose, "effect_small.ssbp": small, "paku_effect.ssbp": paku}


def build(out_dir):
    for name in FILES:
        doc = {"format": "animation", "version": 1, "animations": BUILDERS[name]()}
        with open(output.path(out_dir, f"{output.RES}/{name}"), "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
