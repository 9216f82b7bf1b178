"""The sound effects. Each starts from silence, rises softly and falls back to exact silence."""
import math

import instruments as ins
from music import note_number
from synth import RATE, TWO_PI, envelope, highpass, lowpass, mix_into, noise, seconds, shape, silence
from synth import soft_limit, sweep


def canvas(length):
    return silence(seconds(length))


def glide(start, end, env, spectrum=((1, 1.0), (2, 0.15)), curve=1.0):
    return shape(sweep(start, end, len(env), curve, spectrum), env)


def falling_lowpass(samples, start_cutoff, end_cutoff):
    """A low-pass whose cutoff glides (exponentially) from start to end: a whoosh that darkens."""
    out, y, count = [], 0.0, len(samples)
    for i, s in enumerate(samples):
        cutoff = start_cutoff * (end_cutoff / start_cutoff) ** (i / count)
        y += (1.0 - math.exp(-TWO_PI * cutoff / RATE)) * (s - y)
        out.append(y)
    return out


def notes(*names):
    return [note_number(n) for n in names]


def button_tap():
    """A short, round "pop" for every button."""
    out = canvas(0.12)
    mix_into(out, glide(700, 1050, envelope(0.003, 0.01, 0.07, curve=4.0)), 0)
    return soft_limit(out, 0.45)


def picture_touch():
    """Touching a creature in the picture book: a springy double "boing"."""
    out = canvas(0.3)
    mix_into(out, glide(420, 760, envelope(0.004, 0.02, 0.08, curve=3.0), curve=0.5), 0)
    mix_into(out, glide(560, 980, envelope(0.004, 0.03, 0.12, curve=3.0), curve=0.5), seconds(0.09), 0.8)
    return soft_limit(out, 0.45)


def enemy_eaten():
    """A creature is swallowed: a quick rising gulp. It blocks the next one while it plays, so it is short."""
    out = canvas(0.14)
    mix_into(out, glide(260, 880, envelope(0.004, 0.015, 0.09, curve=4.0), curve=0.6), 0)
    click = shape(lowpass(noise(seconds(0.02), 3), 3000), envelope(0.001, 0.002, 0.015, curve=5.0))
    mix_into(out, click, 0, 0.3)
    return soft_limit(out, 0.45)


def game_start():
    """A new game: a bright rising arpeggio that lands on a chord."""
    out = canvas(1.6)
    for i, note in enumerate(notes("C5", "E5", "G5", "C6")):
        mix_into(out, ins.bell(note, 0.05), seconds(0.07 * i), 0.5)
    for note in notes("C5", "E5", "G5", "C6"):
        mix_into(out, ins.bell(note, 0.2), seconds(0.32), 0.25)
    return soft_limit(out, 0.65)


def game_over():
    """Time is up: three falling marimba notes settling on a warm chord, more "well done" than "lost"."""
    out = canvas(2.4)
    for i, note in enumerate(notes("G5", "E5", "C5")):
        mix_into(out, ins.marimba(note, 0.2), seconds(0.18 * i), 0.6)
    mix_into(out, ins.pad(tuple(notes("C4", "E4", "G4")), 0.9), seconds(0.5), 0.5)
    mix_into(out, ins.bell(note_number("C6"), 0.3), seconds(0.54), 0.25)
    return soft_limit(out, 0.65)


def first_play():
    """The very first intro zoom (the music follows six seconds later): a swelling pad under sparkles."""
    out = canvas(5.8)
    mix_into(out, ins.pad(tuple(notes("F3", "A3", "C4")), 2.0), 0, 0.5)
    mix_into(out, ins.pad(tuple(notes("G3", "B3", "D4")), 1.4), seconds(2.0), 0.5)
    mix_into(out, ins.pad(tuple(notes("C4", "E4", "G4")), 1.6), seconds(3.4), 0.55)
    sparkle = notes("C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7")
    for i, note in enumerate(sparkle):
        mix_into(out, ins.bell(note, 0.05), seconds(0.3 + 0.28 * i), 0.22)
    for note in notes("C5", "G5", "C6", "E6"):
        mix_into(out, ins.bell(note, 0.4), seconds(3.4), 0.16)
    return soft_limit(out, 0.6)


def stage_expansion():
    """The field zooms out: a darkening whoosh under a two-note chime."""
    out = canvas(1.5)
    air = shape(highpass(noise(seconds(1.0), 5), 200), envelope(0.25, 0.2, 0.55))
    mix_into(out, falling_lowpass(lowpass(air, 3000), 2500, 300), 0, 0.9)
    mix_into(out, ins.bell(note_number("G5"), 0.08), 0, 0.35)
    mix_into(out, ins.bell(note_number("C6"), 0.3), seconds(0.12), 0.35)
    return soft_limit(out, 0.6)


def fall_ball():
    """The player is bitten: a comic wobbling "boyoyon" falling in pitch over a soft thud."""
    env = envelope(0.005, 0.25, 0.2, curve=2.5)
    count = len(env)
    phase, tone = 0.0, []
    for i in range(count):
        t = i / count
        freq = 620.0 * (0.25 ** t) * (1.0 + 0.12 * math.sin(TWO_PI * 9.0 * i / RATE))
        phase += TWO_PI * freq / RATE
        tone.append(math.sin(phase) + 0.2 * math.sin(2 * phase))
    out = canvas(0.55)
    mix_into(out, shape(tone, env), 0, 0.7)
    mix_into(out, ins.kick(), 0, 0.5)
    return soft_limit(out, 0.5)


def special_attack():
    """A special attack: a rising sweep with a shimmer that opens into a chord."""
    out = canvas(1.5)
    mix_into(out, glide(220, 1400, envelope(0.02, 0.35, 0.2), ((1, 1.0), (2, 0.25), (3, 0.08)), 1.6), 0, 0.5)
    shimmer = shape(lowpass(lowpass(highpass(noise(seconds(0.8), 9), 3000), 7000), 7000), envelope(0.3, 0.1, 0.4))
    mix_into(out, shimmer, seconds(0.2), 0.25)
    for note in notes("E5", "A5", "C#6", "E6"):
        mix_into(out, ins.bell(note, 0.3), seconds(0.55), 0.2)
    return soft_limit(out, 0.65)


def opening():
    """A short logo jingle."""
    out = canvas(2.6)
    for i, note in enumerate(notes("F5", "A5", "C6")):
        mix_into(out, ins.marimba(note, 0.12), seconds(0.14 * i), 0.55)
    mix_into(out, ins.marimba(note_number("F6"), 0.4), seconds(0.5), 0.5)
    mix_into(out, ins.pad(tuple(notes("F3", "A3", "C4", "F4")), 1.0), seconds(0.5), 0.5)
    return soft_limit(out, 0.6)


EFFECTS = {
    "GameStart": game_start,
    "GameOver": game_over,
    "ButtonTap": button_tap,
    "ButtonTap_2": picture_touch,
    "FirstPlay": first_play,
    "StageExpansion": stage_expansion,
    "FallBall": fall_ball,
    "se_hit_break": enemy_eaten,
    "se_hissatsu": special_attack,
    "opening": opening,
}
