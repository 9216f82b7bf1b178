#!/usr/bin/python3
"""Renders one of the game's sounds to a 16-bit mono WAV file (the build encodes it to MP3).

    make_sound.py NAME OUT.wav     NAME is the file name without .mp3, e.g. StageBGM or ButtonTap
    make_sound.py --list           every name, one a line
"""
import argparse
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # run from the source tree: leave no caches in it
sys.path.insert(0, str(Path(__file__).resolve().parent))
from effects import EFFECTS  # noqa: E402
from levels import normalise, targets  # noqa: E402
from music import SONGS  # noqa: E402
from synth import RATE, levels, write_wav  # noqa: E402

SOUNDS = {**SONGS, **EFFECTS}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("name", nargs="?", choices=sorted(SOUNDS), metavar="NAME")
    parser.add_argument("out", nargs="?", type=Path)
    parser.add_argument("--list", action="store_true", help="print every sound name")
    parser.add_argument("--verbose", action="store_true", help="print length and levels")
    args = parser.parse_args()
    if args.list:
        print("\n".join(SOUNDS))
        return 0
    if not args.name or not args.out:
        parser.error("give a sound name and an output file")
    samples = normalise(SOUNDS[args.name](), *targets(args.name in SONGS))
    write_wav(args.out, samples)
    if args.verbose:
        peak, rms = levels(samples)
        print(f"{args.name}: {len(samples) / RATE:.2f} s, peak {peak:.3f}, rms {rms:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
