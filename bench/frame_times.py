#!/usr/bin/env python3
"""Frame times of hanatama through an autopilot game in a window, beside a bare SDL program.

    bench/frame_times.py [build folder] [pairs] [--render-driver NAME] [--size WxH]

Each pair runs the bare program (bench_bare_frames: clear, one window-sized copy, present, at 60 frames
a second) for as many frames as a 30-second game has, then one autopilot game of hanatama with
--timing, both on the same renderer and window size (default: software, 720x1280). Prints each pair's
distributions (median, p99, worst, frames over 16.7 ms). It needs a display as tall as the window:
    xvfb-run -a -s "-screen 0 720x1280x24" bench/frame_times.py build 3
"""
import os
import re
import subprocess
import sys
import tempfile

args = sys.argv[1:]
options = {"--render-driver": "software", "--size": "720x1280"}
for name in list(options):
    if name in args:
        at = args.index(name)
        options[name] = args[at + 1]
        del args[at:at + 2]
build = args[0] if args else "build"
pairs = int(args[1]) if len(args) > 1 else 2
game = os.path.join(build, "desktop", "hanatama")
bare = os.path.join(build, "bench", "bench_bare_frames")
if not os.environ.get("DISPLAY"):
    sys.exit(__doc__)
for n in range(1, pairs + 1):
    done = subprocess.run([bare, "1800", options["--size"], options["--render-driver"]], capture_output=True,
                          text=True, check=True)
    print(f"pair {n}: {done.stdout.strip()}")
    with tempfile.TemporaryDirectory() as data:
        done = subprocess.run([game, "--autopilot", "--games", "1", "--seed", "3", "--timing", "--no-ads",
                               "--size", options["--size"], "--render-driver", options["--render-driver"],
                               "--data-dir", data], capture_output=True, text=True, check=True)
    for line in re.findall(r"game \d+ frame times: .*", done.stderr):
        print(f"pair {n}: hanatama {line}")
