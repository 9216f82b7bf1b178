#!/usr/bin/env python3
"""Start-up, headless game speed and peak memory of hanatama, beside a bare SDL window program.

    bench/game_startup.py [build folder] [runs] [--window-only]

Runs each program several times side by side (alternating) and prints medians, and for the ratios
to the bare program also their range over the pairs:
- the bare SDL program (bench_bare_window): process start to its one presented frame;
- hanatama in a window: process start to its first frame, and to the main scene's first frame,
  with the bundled configuration; their ratios to the bare program;
- hanatama headless with the autopilot: wall time of one 30-second game without drawing;
- peak memory (maximum resident set) of a headless autopilot run of three games.
--window-only leaves out the headless game and the peak memory.
Without a display it starts one Xvfb for the window programs.
"""
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

window_only = "--window-only" in sys.argv
positional = [a for a in sys.argv[1:] if a != "--window-only"]
build = positional[0] if positional else "build"
runs = int(positional[1]) if len(positional) > 1 else 7
game = os.path.join(build, "desktop", "hanatama")
bare = os.path.join(build, "bench", "bench_bare_window")


def window_command(command):
    return command


def start_virtual_display():
    """One Xvfb for every window run, so its start-up is in no measurement; None when one exists."""
    if os.environ.get("DISPLAY") or os.environ.get("SDL_VIDEODRIVER"):
        return None
    for number in range(90, 140):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    break
                time.sleep(0.05)
            os.environ["DISPLAY"] = f":{number}"
            return server
    sys.exit("no free display number for Xvfb")


def timed(command):
    """Runs a command; returns (output, milliseconds from start to each steady-clock stamp it prints)."""
    started = time.monotonic_ns()
    done = subprocess.run(command, capture_output=True, text=True, check=True)
    text = done.stdout + done.stderr
    stamps = [(int(ns) - started) / 1e6 for ns in re.findall(r"(?:presented|steady clock) (\d+)", text)]
    return text, stamps


def bare_frame():
    _, stamps = timed(window_command([bare]))
    return stamps[0]


def game_frames():
    with tempfile.TemporaryDirectory() as data:
        _, stamps = timed(window_command([game, "--timing", "--frames", "240", "--data-dir", data, "--no-ads"]))
    return stamps[0], stamps[1]


def headless_game():
    with tempfile.TemporaryDirectory() as data:
        text, _ = timed([game, "--headless", "--autopilot", "--games", "1", "--seed", "7", "--timing",
                         "--data-dir", data])
    return float(re.search(r"game 1 played in ([\d.]+) ms", text).group(1))


def peak_memory_mb():
    with tempfile.TemporaryDirectory() as data:
        before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        subprocess.run([game, "--headless", "--autopilot", "--games", "3", "--seed", "7", "--data-dir", data],
                       capture_output=True, check=True)
        return max(before, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss) / 1024


if __name__ == "__main__":
    for program in (game, bare):
        if not os.path.exists(program):
            sys.exit(f"{program} is missing: build first (cmake --build {build})")
    if not (os.environ.get("DISPLAY") or os.environ.get("SDL_VIDEODRIVER")) and not shutil.which("Xvfb"):
        sys.exit("no display and no Xvfb")
    display = start_virtual_display()
    bares, firsts, mains, games = [], [], [], []
    for _ in range(runs):
        bares.append(bare_frame())
        first, main = game_frames()
        firsts.append(first)
        mains.append(main)
        if not window_only:
            games.append(headless_game())

    def ratios(times):
        pairs = [t / bare for t, bare in zip(times, bares)]
        return f"{statistics.median(pairs):.2f}x the bare program, {min(pairs):.2f}-{max(pairs):.2f} over {runs} pairs"

    b, f, m = (statistics.median(x) for x in (bares, firsts, mains))
    print(f"bare SDL window, first frame:        {b:8.1f} ms")
    print(f"hanatama, first (splash) frame:      {f:8.1f} ms  ({ratios(firsts)})")
    print(f"hanatama, main scene's first frame:  {m:8.1f} ms  ({ratios(mains)})")
    if not window_only:
        g = statistics.median(games)
        print(f"headless 30-second game, autopilot:  {g:8.1f} ms  ({30000 / g:.0f}x real time)")
        print(f"peak memory, 3 headless games:       {peak_memory_mb():8.1f} MB")
    if display:
        display.terminate()
        display.wait()
