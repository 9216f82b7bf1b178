"""The three music loops. Each is rendered into a buffer exactly one loop long; whatever rings past
the end (releases, echoes) is folded back onto the beginning, so the loop joins without a seam."""
import functools

import instruments as ins
from synth import RATE, echo, lowpass, mix_into, silence, soft_limit

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORDS = {"": (0, 4, 7), "m": (0, 3, 7)}


def note_number(name):
    """"C5" is MIDI 72, "Bb4" 70, "F#3" 54."""
    base, rest = NOTE_INDEX[name[0]], name[1:]
    while rest and rest[0] in "b#":
        base += -1 if rest[0] == "b" else 1
        rest = rest[1:]
    return base + 12 * (int(rest) + 1)


def chord_notes(symbol, octave):
    """"Am" in octave 3 → A3 C4 E4."""
    root = symbol[:2] if len(symbol) > 1 and symbol[1] in "b#" else symbol[:1]
    quality = symbol[len(root):]
    first = note_number(f"{root}{octave}")
    return [first + step for step in CHORDS[quality]]


def melody(text):
    """"E5/1 -/1 G5/2" → [(start, note or None, length)] in eighth notes."""
    events, at = [], 0
    for token in text.split():
        name, length = token.split("/")
        events.append((at, None if name == "-" else note_number(name), int(length)))
        at += int(length)
    return events


class Loop:
    def __init__(self, bpm, bars):
        self.eighth_samples = RATE * 30 // bpm  # tempos are chosen so that this is exact
        assert RATE * 30 % bpm == 0
        self.eighth = 30.0 / bpm
        self.buffer = silence(self.eighth_samples * 8 * bars)

    def add(self, eighth, samples, amount):
        mix_into(self.buffer, samples, int(eighth * self.eighth_samples), amount, wrap=True)

    def finish(self, brightness, peak):
        return soft_limit(lowpass(lowpass(self.buffer, brightness, True), brightness * 2, True), peak)


@functools.lru_cache(maxsize=None)
def cached(voice, note, length):
    """Notes repeat a lot: render each (voice, pitch, length) once."""
    return voice(note, length)


def stage_calm():
    """Before play: a slow, open loop in F, pad and celesta over a soft marimba pulse."""
    loop = Loop(90, 8)
    chords = ["F", "Dm", "Bb", "C", "F", "Am", "Bb", "C"]
    tune = ("A4/2 C5/2 F5/3 E5/1 D5/2 F5/2 A5/4 G5/2 F5/2 D5/2 Bb4/2 C5/3 D5/1 E5/4 "
            "F5/2 A5/2 C6/3 A5/1 G5/2 E5/2 C5/4 D5/2 F5/2 Bb5/2 A5/2 G5/4 E5/2 C5/2")
    for bar, symbol in enumerate(chords):
        start = bar * 8
        loop.add(start, ins.pad(tuple(chord_notes(symbol, 3)), 8 * loop.eighth), 0.5)
        root = chord_notes(symbol, 2)[0]
        loop.add(start, cached(ins.bass, root, 3.5 * loop.eighth), 0.35)
        loop.add(start + 4, cached(ins.bass, root + 7, 3.5 * loop.eighth), 0.3)
        tones = chord_notes(symbol, 4) + [chord_notes(symbol, 5)[0]]
        for step, index in enumerate((0, 1, 2, 3, 2, 1, 2, 1)):
            loop.add(start + step, cached(ins.marimba, tones[index], loop.eighth), 0.22)
    for at, note, length in melody(tune):
        if note is not None:
            loop.add(at, cached(ins.bell, note, length * loop.eighth), 0.32)
    return loop.finish(6000, 0.7)


def stage_lively():
    """During play: a bouncy loop in C with off-beat chords, walking octave bass and light drums."""
    loop = Loop(140, 12)
    chords = ["C", "Am", "F", "G", "C", "Am", "Dm", "G", "F", "G", "Em Am", "Dm G"]
    tune = ("E5/1 G5/1 C6/1 G5/1 E5/2 G5/2 A5/1 G5/1 E5/1 C5/1 A4/2 -/2 F5/1 A5/1 C6/2 A5/1 F5/1 A5/2 "
            "G5/2 B5/2 D6/3 -/1 E5/1 G5/1 C6/1 G5/1 E5/2 G5/2 A5/1 C6/1 B5/1 A5/1 E5/2 -/2 "
            "D5/1 F5/1 A5/2 G5/1 F5/1 D5/2 B4/2 D5/2 G5/3 -/1 A5/2 G5/1 F5/1 A5/2 C6/2 "
            "B5/2 A5/1 G5/1 D5/2 G5/2 E5/1 G5/1 B5/2 A5/1 E5/1 C5/2 D5/2 F5/2 G5/1 A5/1 B5/2")
    drums = {"kick": ins.kick(), "snare": ins.snare(7), "hat": ins.hat(11), "open": ins.hat(13, 0.12)}
    for bar, symbols in enumerate(chords):
        halves = symbols.split()
        for eighth in range(8):
            symbol = halves[eighth * len(halves) // 8]
            at = bar * 8 + eighth
            root = chord_notes(symbol, 2)[0]
            loop.add(at, cached(ins.bass, root + (12 if eighth % 2 else 0), 0.8 * loop.eighth), 0.42)
            if eighth % 2:
                loop.add(at, ins.pluck(tuple(chord_notes(symbol, 4)), 0.5 * loop.eighth), 0.22)
            if eighth in (0, 3, 4):
                loop.add(at, drums["kick"], 0.55)
            if eighth in (2, 6):
                loop.add(at, drums["snare"], 0.3)
            loop.add(at, drums["open" if eighth == 7 else "hat"], 0.1 if eighth % 2 else 0.06)
    lead = silence(len(loop.buffer))
    for at, note, length in melody(tune):
        if note is not None:
            mix_into(lead, cached(ins.lead, note, length * loop.eighth * 0.9), at * loop.eighth_samples, 0.3, True)
    echo(lead, 3 * loop.eighth_samples, 0.28, 3)
    mix_into(loop.buffer, lead, 0)
    return loop.finish(7000, 0.7)


def result():
    """Result screen: an easy-going loop in Bb, marimba tune over pad, bass and a soft shaker."""
    loop = Loop(105, 8)
    chords = ["Bb", "Gm", "Eb", "F", "Bb", "Gm", "Eb", "F"]
    tune = ("D5/2 F5/2 Bb5/3 A5/1 G5/2 F5/2 D5/4 Eb5/2 G5/2 Bb5/2 G5/2 F5/3 G5/1 A5/4 "
            "Bb5/2 A5/1 G5/1 F5/2 D5/2 G5/2 Bb5/2 D6/4 C6/2 Bb5/2 G5/2 Eb5/2 F5/4 C5/2 D5/2")
    shaker = [ins.hat(seed, 0.07) for seed in range(4)]
    for bar, symbol in enumerate(chords):
        start = bar * 8
        loop.add(start, ins.pad(tuple(chord_notes(symbol, 3)), 8 * loop.eighth), 0.35)
        root = chord_notes(symbol, 2)[0]
        for eighth, step in ((0, 0), (3, 7), (4, 12), (6, 7)):
            loop.add(start + eighth, cached(ins.bass, root + step, 1.5 * loop.eighth), 0.38)
        for eighth in range(8):
            loop.add(start + eighth, shaker[eighth % 4], 0.07 if eighth % 2 else 0.04)
        loop.add(start, ins.kick(), 0.35)
        loop.add(start + 4, ins.kick(), 0.3)
    for at, note, length in melody(tune):
        if note is not None:
            loop.add(at, cached(ins.marimba, note, length * loop.eighth), 0.45)
            loop.add(at, cached(ins.marimba, note - 12, length * loop.eighth), 0.15)
    return loop.finish(6500, 0.7)


SONGS = {"StageBGM": stage_calm, "StageBGM2": stage_lively, "ResultBGM": result}
