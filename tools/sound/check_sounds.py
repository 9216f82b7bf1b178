#!/usr/bin/python3
"""Checks the encoded sounds as the game plays them, and fails the build on one that breaks a level.

    check_sounds.py AUDIO_DIR LAME SOUNDS_MANIFEST STAMP

Each MP3 is decoded again with lame; its true peak and loudness must meet its kind's level (levels.py),
and the music with the two loudest effects must stay below full scale. STAMP is written when all pass.
"""
import array
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

sys.dont_write_bytecode = True  # run from the source tree: leave no caches in it
sys.path.insert(0, str(Path(__file__).resolve().parent))
from levels import db, loudness, problems, true_peak  # noqa: E402
from music import SONGS  # noqa: E402


def decoded(lame, mp3, folder):
    out = Path(folder) / f"{mp3.stem}.wav"
    subprocess.run([lame, "--quiet", "--decode", str(mp3), str(out)], check=True)
    with wave.open(str(out)) as w:
        samples = array.array("h", w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            samples.byteswap()
        channels = w.getnchannels()
    return [s / 32768.0 for s in samples[::channels]]


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    audio, lame, manifest, stamp = Path(sys.argv[1]), sys.argv[2], Path(sys.argv[3]), Path(sys.argv[4])
    lines = (line.split("#", 1)[0].strip() for line in manifest.read_text(encoding="utf-8").splitlines())
    names = [line for line in lines if line]
    measured = {}
    with tempfile.TemporaryDirectory() as folder:
        for name in names:
            samples = decoded(lame, audio / name, folder)
            measured[name] = (db(true_peak(samples)), loudness(samples))
    music = {f"{song}.mp3" for song in SONGS}
    found = problems(measured, music)
    for problem in found:
        print(f"check_sounds.py: {audio}: {problem}", file=sys.stderr)
    if found:
        return 1
    stamp.write_text("".join(f"{n} true peak {p:.1f} dBFS, loudness {lv:.1f} dBFS\n"
                             for n, (p, lv) in sorted(measured.items())), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
