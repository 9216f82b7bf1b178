"""Loudness and true peak of a sound, the level every generated sound is brought to, and the check of it.

Effects play over the music (and over each other: the eaten gulp during a stage change, say), and the
mixer adds them, so the levels leave room for the music and two effects at once below full scale.
"""
import math
import operator

from synth import RATE

# Loudness: RMS of the 50 ms blocks within 20 dB of the loudest block, so that a short effect is not
# measured quieter for its silent tail. Targets and true-peak ceilings, in dBFS.
BLOCK = RATE // 20
GATE_DB = -20.0
MUSIC_LOUDNESS, MUSIC_CEILING = -22.0, -12.0
EFFECT_LOUDNESS, EFFECT_CEILING = -20.0, -10.0
LOUDNESS_TOLERANCE_DB = 1.5
TRUE_PEAK_LIMIT = -1.0  # no sound on its own comes closer to full scale than this
EFFECTS_AT_ONCE = 2
# The encoder moves peaks a little: sounds are rendered this far under their ceiling.
ENCODER_MARGIN_DB = 0.7

OVERSAMPLING = 4
HALF_TAPS = 16


def db(value):
    return 20.0 * math.log10(max(value, 1e-9))


def amplitude(decibels):
    return 10.0 ** (decibels / 20.0)


def loudness(samples):
    """Gated RMS in dBFS."""
    chunks = [samples[i:i + BLOCK] for i in range(0, max(1, len(samples) - BLOCK + 1), BLOCK)]
    blocks = [math.sqrt(sum(map(operator.mul, c, c)) / max(1, len(c))) for c in chunks]
    gate = max(blocks) * amplitude(GATE_DB)
    kept = [b for b in blocks if b >= gate and b > 0]
    return db(math.sqrt(sum(b * b for b in kept) / len(kept))) if kept else db(0)


def _kernels():
    """Hann-windowed sinc taps for the points 1/4, 2/4 and 3/4 of the way to the next sample."""
    kernels = []
    for phase in range(1, OVERSAMPLING):
        frac = phase / OVERSAMPLING
        taps = []
        for k in range(-HALF_TAPS + 1, HALF_TAPS + 1):
            t = k - frac
            window = 0.5 + 0.5 * math.cos(math.pi * t / HALF_TAPS)
            taps.append(math.sin(math.pi * t) / (math.pi * t) * window)
        kernels.append(taps)
    return kernels


KERNELS = _kernels()


def true_peak(samples):
    """The peak of the signal between its samples too (4 times oversampled), as a DAC rebuilds it.

    Points between samples are only worked out near samples of at least half the sample peak: an
    overshoot above the peak needs loud neighbours.
    """
    peak = max(map(abs, samples), default=0.0)
    near = peak * 0.5
    padded = [0.0] * HALF_TAPS + list(samples) + [0.0] * HALF_TAPS
    best = peak
    for i, s in enumerate(samples):
        if abs(s) < near and abs(padded[i + HALF_TAPS + 1]) < near:
            continue
        window = padded[i + 1:i + 1 + 2 * HALF_TAPS]
        for taps in KERNELS:
            best = max(best, abs(sum(map(operator.mul, window, taps))))
    return best


def _limit(samples, knee, ceiling):
    """Leaves samples under knee alone and bends the rest smoothly towards ceiling."""
    room, tanh = ceiling - knee, math.tanh
    return [s if abs(s) <= knee else math.copysign(knee + room * tanh((abs(s) - knee) / room), s)
            for s in samples]


def normalise(samples, target_db, ceiling_db):
    """Brings the sound to its loudness; whatever would then pass the true-peak ceiling is rounded off
    and the loudness taken again, until both hold."""
    ceiling = amplitude(ceiling_db - ENCODER_MARGIN_DB)
    out = samples
    for _ in range(8):
        scale = amplitude(target_db - loudness(out))
        out = [s * scale for s in out]
        peak = true_peak(out)
        if peak <= ceiling:
            return out
        out = _limit(out, 0.6 * ceiling, 0.98 * ceiling)
    # Too spiky to reach its loudness: under the ceiling all the same (the build's check names it).
    peak = true_peak(out)
    return [s * ceiling / peak for s in out] if peak > ceiling else out


def targets(is_music):
    return (MUSIC_LOUDNESS, MUSIC_CEILING) if is_music else (EFFECT_LOUDNESS, EFFECT_CEILING)


def problems(measured, music):
    """What is wrong with a set of sounds: measured maps a name to (true peak, loudness) in dBFS."""
    found = []
    for name, (peak, level) in sorted(measured.items()):
        target, ceiling = targets(name in music)
        if peak > min(ceiling, TRUE_PEAK_LIMIT):
            found.append(f"{name}: true peak {peak:.1f} dBFS is above {min(ceiling, TRUE_PEAK_LIMIT):.1f} dBFS")
        if abs(level - target) > LOUDNESS_TOLERANCE_DB:
            found.append(f"{name}: loudness {level:.1f} dBFS is not within {LOUDNESS_TOLERANCE_DB} dB of "
                         f"{target:.1f} dBFS")
    songs = [amplitude(p) for n, (p, _) in measured.items() if n in music]
    effects = sorted((amplitude(p) for n, (p, _) in measured.items() if n not in music), reverse=True)
    mix = max(songs, default=0.0) + sum(effects[:EFFECTS_AT_ONCE])
    if mix >= 1.0:
        found.append(f"the music with the {EFFECTS_AT_ONCE} loudest effects can reach {db(mix):.1f} dBFS: "
                     "full scale or above")
    return found
