#!/usr/bin/python3
"""The game's sounds are clean at full volume: no clipping, sane loudness, soft edges, seamless loops.

    test_sound_levels.py AUDIO_DIR WAV_DIR LAME SOUNDS_MANIFEST

AUDIO_DIR holds the MP3 files the game plays (decoded again here with lame), WAV_DIR the rendered
files they were encoded from.
"""
import array
import math
import subprocess
import sys
import tempfile
import unittest
import wave
from pathlib import Path

MUSIC = {"StageBGM.mp3", "StageBGM2.mp3", "ResultBGM.mp3"}
MUSIC_SECONDS = (15.0, 30.0)
LONGEST_EFFECT = 6.0  # the first-play effect must end before the music starts 6 s later
PEAK_LIMIT = 10 ** (-1 / 20)  # 1 dB of headroom after encoding
RMS_RANGE = (0.03, 0.35)
EDGE_LEVEL = 0.01  # effects start from and end in silence
BRIGHTNESS_LIMIT = 0.4  # RMS of the sample-to-sample step over the RMS: a 2.8 kHz sine or duller

AUDIO = WAVS = LAME = NAMES = None


def read(path):
    with wave.open(str(path)) as w:
        samples = array.array("h", w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            samples.byteswap()
        if w.getnchannels() == 2:
            samples = samples[::2]
        return [s / 32768.0 for s in samples], w.getframerate()


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / len(samples))


class SoundLevelsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.decoded = {}
        for name in NAMES:
            mp3 = AUDIO / name
            if mp3.is_file():
                out = Path(cls.folder.name) / f"{mp3.stem}.wav"
                subprocess.run([LAME, "--quiet", "--decode", str(mp3), str(out)], check=True)
                cls.decoded[name] = read(out)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_every_sound_is_there(self):
        self.assertEqual([n for n in NAMES if n not in self.decoded], [])

    def test_levels_after_encoding(self):
        for name, (samples, rate) in self.decoded.items():
            with self.subTest(sound=name):
                self.assertLess(max(map(abs, samples)), PEAK_LIMIT, "clips or has no headroom")
                loudness = rms(samples)
                self.assertGreater(loudness, RMS_RANGE[0], "too quiet")
                self.assertLess(loudness, RMS_RANGE[1], "too loud")
                steps = [b - a for a, b in zip(samples, samples[1:])]
                self.assertLess(rms(steps) / loudness, BRIGHTNESS_LIMIT, "too bright, harsh")

    def test_lengths(self):
        for name, (samples, rate) in self.decoded.items():
            with self.subTest(sound=name):
                length = len(samples) / rate
                if name in MUSIC:
                    self.assertGreaterEqual(length, MUSIC_SECONDS[0])
                    self.assertLessEqual(length, MUSIC_SECONDS[1] + 0.1)  # the encoder may pad a little
                else:
                    self.assertLess(length, LONGEST_EFFECT)

    def test_effects_start_and_end_in_silence(self):
        for name in NAMES - MUSIC:
            with self.subTest(sound=name):
                samples, rate = read(WAVS / f"{Path(name).stem}.wav")
                self.assertLess(abs(samples[0]), EDGE_LEVEL)
                self.assertLess(max(map(abs, samples[-rate // 200:])), EDGE_LEVEL, "cut off while sounding")

    def test_music_loops_join_without_a_step(self):
        for name in MUSIC:
            with self.subTest(sound=name):
                samples, _ = read(WAVS / f"{Path(name).stem}.wav")
                steps = sorted(abs(b - a) for a, b in zip(samples, samples[1:]))
                typical = steps[len(steps) * 99 // 100]
                self.assertLess(abs(samples[0] - samples[-1]), typical, "the loop clicks where it restarts")


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    AUDIO, WAVS, LAME = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    lines = (line.split("#", 1)[0].strip() for line in Path(sys.argv[4]).read_text(encoding="utf-8").splitlines())
    NAMES = {line for line in lines if line}
    unittest.main(argv=sys.argv[:1] + sys.argv[5:])
