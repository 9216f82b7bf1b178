"""Signal primitives: buffers of float samples in -1..1 at RATE, built with the standard library only.

Sample loops run through map() and list comprehensions so that CPython does the inner work in C.
"""
import array
import math
import operator
import random
import sys
import wave

RATE = 44100
TWO_PI = 2.0 * math.pi
KNEE = 1.0  # soft_limit's drive at the loudest sample: tanh bends the top third only a little


def silence(count):
    return array.array("d", bytes(8 * count))


def seconds(count):
    return int(round(count * RATE))


def sine(freq, count, phase=0.0):
    w = TWO_PI * freq / RATE
    sin = math.sin
    return [sin(w * i + phase) for i in range(count)]


def partials(freq, count, spectrum):
    """Sum of sines: spectrum is ((ratio to freq, amplitude, decay per second), ...); decay 0 holds."""
    out = [0.0] * count
    for ratio, amplitude, decay in spectrum:
        f = freq * ratio
        if f >= RATE * 0.45:
            continue
        wave_ = sine(f, count)
        if decay:
            k = math.exp(-decay / RATE)
            wave_ = [s * amplitude * k**i for i, s in enumerate(wave_)]
        else:
            wave_ = [s * amplitude for s in wave_]
        out = list(map(operator.add, out, wave_))
    return out


def sweep(start_freq, end_freq, count, shape=1.0, spectrum=((1, 1.0),)):
    """A tone gliding from start_freq to end_freq; shape > 1 glides late, < 1 early."""
    out = [0.0] * count
    for ratio, amplitude in spectrum:
        phase, sin, result = 0.0, math.sin, []
        for i in range(count):
            t = (i / count) ** shape
            phase += TWO_PI * ratio * (start_freq + (end_freq - start_freq) * t) / RATE
            result.append(sin(phase) * amplitude)
        out = list(map(operator.add, out, result))
    return out


def noise(count, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def envelope(attack, hold, release, curve=3.0):
    """Soft attack (raised cosine), a hold at full level, then a fall that reaches exactly zero.

    The length is attack + hold + release seconds, so a sound built on it never ends mid-wave.
    """
    a, h, r = max(1, seconds(attack)), max(0, seconds(hold)), max(1, seconds(release))
    rise = [0.5 - 0.5 * math.cos(math.pi * i / a) for i in range(a)]
    fall = [(1.0 - i / r) * math.exp(-curve * i / r) for i in range(1, r + 1)]
    return rise + [1.0] * h + fall


def shape(samples, env):
    return list(map(operator.mul, samples, env))


def gain(samples, amount):
    return [s * amount for s in samples]


def lowpass(samples, cutoff, circular=False):
    """One-pole low-pass: takes the edge off bright partials and noise.

    circular runs the filter in over the end first, so that a loop's start continues its end.
    """
    k = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    out, y = [], 0.0
    if circular:
        for s in samples[-RATE // 100:]:
            y += k * (s - y)
    for s in samples:
        y += k * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    return list(map(operator.sub, samples, lowpass(samples, cutoff)))


def mix_into(buffer, samples, start, amount=1.0, wrap=False):
    """Adds samples at start; with wrap the part past the end continues at the beginning (loops)."""
    length = len(buffer)
    if amount != 1.0:
        samples = gain(samples, amount)
    pos, rest = start % length if wrap else start, samples
    while rest:
        end = min(length, pos + len(rest))
        if end > pos:
            chunk = rest[: end - pos]
            buffer[pos:end] = array.array("d", map(operator.add, buffer[pos:end], chunk))
        rest = rest[end - pos:] if wrap else []
        pos = 0


def echo(buffer, delay, feedback, repeats, wrap=True):
    """Adds fading copies of the buffer delay samples apart (a looped buffer echoes around its end)."""
    dry = list(buffer)
    for k in range(1, repeats + 1):
        mix_into(buffer, dry, delay * k, feedback**k, wrap)


def soft_limit(buffer, peak):
    """Scales to the given peak through a gentle tanh knee, so loud moments round off instead of clip."""
    top = max(1e-9, max(abs(s) for s in buffer))
    drive = KNEE / top
    tanh, norm = math.tanh, peak / math.tanh(KNEE)
    return array.array("d", (tanh(s * drive) * norm for s in buffer))


def levels(buffer):
    peak = max(abs(s) for s in buffer)
    rms = math.sqrt(sum(s * s for s in buffer) / len(buffer))
    return peak, rms


def write_wav(path, buffer):
    frames = array.array("h", (int(round(max(-1.0, min(1.0, s)) * 32767)) for s in buffer))
    if sys.byteorder == "big":
        frames.byteswap()  # WAV samples are little-endian
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames.tobytes())
