#!/usr/bin/env python3
"""Kills the save writer with SIGKILL at random moments and checks the store after every kill.

Usage: kill_save.py SAVE_FRAMES_PROGRAM KILLS [SEED]

After each kill the store must open as the game opens it, pass SQLite's integrity_check, hold every
key of exactly one frame, and have lost at most the frame that was being written when the kill came:
the frame it holds is the last one reported committed or the one after it.
"""
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time


def last_committed(lines):
    for line in reversed(lines):
        if line.startswith("committed "):
            return int(line.split()[1])
    return None


def main():
    program, kills = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 16)
    folder = tempfile.mkdtemp(prefix="save-kill-")
    store = os.path.join(folder, "data.db")
    held = 0  # the frame the store held after the last kill
    frames_written = 0
    in_flight_kept = 0
    for kill in range(1, kills + 1):
        writer = subprocess.Popen([program, "write", store], stdout=subprocess.PIPE, text=True)
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(writer.stdout), daemon=True)
        reader.start()
        time.sleep(rng.uniform(0.0, 0.25))
        writer.send_signal(signal.SIGKILL)
        writer.wait()
        reader.join()
        reported = last_committed(lines)
        floor = reported if reported is not None else held

        connection = sqlite3.connect(store)
        integrity = connection.execute("PRAGMA integrity_check").fetchall()
        connection.close()  # an open connection would make the game's own opening wait
        if integrity != [("ok",)]:
            sys.exit(f"kill {kill}: integrity_check says {integrity}")
        checked = subprocess.run([program, "check", store], capture_output=True, text=True)
        if checked.returncode != 0:
            sys.exit(f"kill {kill}: {checked.stdout}{checked.stderr}")
        frame = int(checked.stdout.split()[1])
        if not floor <= frame <= floor + 1:
            sys.exit(f"kill {kill}: the store holds frame {frame}, the writer had committed {floor}")
        if frame < held:
            sys.exit(f"kill {kill}: the store went back from frame {held} to {frame}")
        in_flight_kept += frame == floor + 1
        frames_written += frame - held
        held = frame
    print(f"save kill test: {kills} kills, {frames_written} frames of 75 keys committed, "
          f"every kill left one whole frame, {in_flight_kept} kills landed after a commit "
          f"before its report (frame in flight kept), none lost a reported frame")


if __name__ == "__main__":
    main()
