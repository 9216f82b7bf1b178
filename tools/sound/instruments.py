"""The voices of the music and effects: soft, round timbres (few, quickly fading upper partials)."""
from synth import RATE, envelope, gain, highpass, lowpass, noise, partials, shape, sine, sweep


def midi_freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def voiced(env, make):
    """Builds a tone exactly as long as its envelope and applies it."""
    return shape(make(len(env)), env)


def bell(note, length):
    """Celesta-like: a clear fundamental with a short shimmer on top."""
    spectrum = ((1, 1.0, 2.5), (2, 0.25, 5.0), (3, 0.08, 9.0), (4.2, 0.04, 14.0))
    return voiced(envelope(0.006, length, 1.2), lambda n: partials(midi_freq(note), n, spectrum))


def marimba(note, length):
    spectrum = ((1, 1.0, 5.0), (3.93, 0.22, 18.0), (9.4, 0.04, 40.0))
    return voiced(envelope(0.004, min(length, 0.4), 0.6), lambda n: partials(midi_freq(note), n, spectrum))


def pad(notes, length):
    """A slow-breathing chord: slightly detuned sine pairs give it motion without any edge."""
    env = envelope(0.35, max(0.0, length - 0.35), 0.6)
    out = [0.0] * len(env)
    for note in notes:
        for detune in (0.997, 1.003):
            voice = partials(midi_freq(note) * detune, len(env), ((1, 0.5, 0), (2, 0.12, 0), (3, 0.04, 0)))
            out = [a + b for a, b in zip(out, voice)]
    return shape(gain(lowpass(out, 2500), 1.0 / len(notes)), env)


def bass(note, length):
    spectrum = ((1, 1.0, 1.5), (2, 0.35, 4.0), (3, 0.1, 8.0))
    return voiced(envelope(0.008, max(0.0, length - 0.06), 0.1), lambda n: partials(midi_freq(note), n, spectrum))


def lead(note, length):
    """A rounded square: odd partials falling off fast, with a touch of late vibrato."""
    env = envelope(0.012, max(0.0, length - 0.05), 0.15)
    count = len(env)
    tone = partials(midi_freq(note), count, ((1, 1.0, 1.0), (3, 0.18, 3.0), (5, 0.06, 6.0), (2, 0.1, 2.0)))
    wobble = sine(5.5, count)
    tone = [t * (1.0 + 0.04 * w * min(1.0, i / (0.25 * RATE))) for i, (t, w) in enumerate(zip(tone, wobble))]
    return shape(lowpass(tone, 3500), env)


def pluck(notes, length):
    env = envelope(0.004, length, 0.1)
    out = [0.0] * len(env)
    for note in notes:
        voice = partials(midi_freq(note), len(env), ((1, 1.0, 9.0), (2, 0.3, 16.0), (3, 0.1, 24.0)))
        out = [a + b for a, b in zip(out, voice)]
    return shape(gain(out, 1.0 / len(notes)), env)


def kick():
    env = envelope(0.002, 0.01, 0.26, curve=4.0)
    return shape(sweep(120.0, 45.0, len(env), shape=0.35), env)


def snare(seed):
    env = envelope(0.002, 0.004, 0.17, curve=5.0)
    rattle = lowpass(highpass(noise(len(env), seed), 900), 6000)
    body = [0.75 * r + 0.35 * t for r, t in zip(rattle, sine(190.0, len(env)))]
    return shape(body, env)


def hat(seed, length=0.05):
    env = envelope(0.001, 0.001, length, curve=5.0)
    return shape(lowpass(lowpass(highpass(noise(len(env), seed), 6000), 9000), 9000), env)
