#!/usr/bin/python3
"""The asset build's sound check: true peaks between samples, the levels it enforces, the normaliser.

    test_sound_check.py SOUND_TOOLS_DIR
"""
import math
import sys
import unittest
from pathlib import Path

levels = None


def tone(freq, seconds, amplitude, phase=0.0):
    count = int(levels.RATE * seconds)
    return [amplitude * math.sin(2 * math.pi * freq * i / levels.RATE + phase) for i in range(count)]


class TruePeakTest(unittest.TestCase):
    def test_a_peak_between_samples_is_found(self):
        # A quarter of the sample rate, a quarter turn off: every sample sits at 0.707 of the crest. It
        # swells in and out, so that no edge rings.
        samples = tone(levels.RATE / 4, 0.05, 0.9, math.pi / 4)
        samples = [s * math.sin(math.pi * i / len(samples)) ** 2 for i, s in enumerate(samples)]
        self.assertLess(max(map(abs, samples)), 0.9 * math.sqrt(0.5) + 0.001)
        self.assertAlmostEqual(levels.true_peak(samples), 0.9, delta=0.01)

    def test_a_peak_on_a_sample_is_the_sample(self):
        samples = [0.0] * 200
        samples[100] = 0.5
        self.assertGreaterEqual(levels.true_peak(samples), 0.5)


class ProblemsTest(unittest.TestCase):
    music = {"Song.mp3"}
    clean = {"Song.mp3": (-12.5, -22.0), "Tap.mp3": (-10.5, -20.0), "Gulp.mp3": (-11.0, -19.0)}

    def test_a_clean_set_passes(self):
        self.assertEqual(levels.problems(self.clean, self.music), [])

    def test_each_broken_level_is_named(self):
        cases = [
            ("an effect near full scale", {"Tap.mp3": (-0.5, -20.0)}, ["Tap.mp3: true peak", "full scale"]),
            ("music over its ceiling", {"Song.mp3": (-9.0, -22.0)}, ["Song.mp3: true peak"]),
            ("a quiet effect", {"Gulp.mp3": (-20.0, -26.0)}, ["Gulp.mp3: loudness"]),
            ("loud music", {"Song.mp3": (-12.5, -18.0)}, ["Song.mp3: loudness"]),
        ]
        for label, change, expected in cases:
            with self.subTest(label):
                found = levels.problems({**self.clean, **change}, self.music)
                self.assertEqual(len(found), len(expected), found)
                for problem, start in zip(found, expected):
                    self.assertIn(start, problem)

    def test_a_mix_that_reaches_full_scale_fails_although_each_sound_is_within_its_limit(self):
        original = levels.EFFECT_CEILING
        levels.EFFECT_CEILING = -4.0
        try:
            found = levels.problems({**self.clean, "Tap.mp3": (-5.0, -20.0), "Gulp.mp3": (-5.0, -20.0)},
                                    self.music)
        finally:
            levels.EFFECT_CEILING = original
        self.assertEqual(len(found), 1, found)
        self.assertIn("full scale", found[0])


class NormaliseTest(unittest.TestCase):
    def test_loud_and_quiet_sounds_meet_their_level(self):
        pluck = [s * math.exp(-i / 3000) for i, s in enumerate(tone(660, 0.3, 0.9))]
        chord = [a + b for a, b in zip(tone(220, 0.2, 0.5), tone(330, 0.2, 0.5))]
        for label, samples, music in [("a loud chord", chord, True),
                                      ("a quiet tone", tone(440, 0.5, 0.01), False),
                                      ("a plucked note", pluck, False)]:
            with self.subTest(label):
                target, ceiling = levels.targets(music)
                out = levels.normalise(samples, target, ceiling)
                self.assertLessEqual(levels.db(levels.true_peak(out)), ceiling - levels.ENCODER_MARGIN_DB + 0.01)
                self.assertLess(abs(levels.loudness(out) - target), levels.LOUDNESS_TOLERANCE_DB)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.dont_write_bytecode = True
    sys.path.insert(0, sys.argv[1])
    import levels  # noqa: E402,F811
    unittest.main(argv=sys.argv[:1] + sys.argv[2:])
