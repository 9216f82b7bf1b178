#!/usr/bin/env python3
"""A soak of headless autopilot games in one process, checked from its summaries, save and logs.

Usage: soak.py HANATAMA GAMES [SEED]

Plays GAMES + 1 games from an empty data folder (the extra game lets the resident memory be read
after game GAMES while the process still runs) and checks: the program exits cleanly with no
sanitizer report; the resident memory after game GAMES lies within 10 % of that after game GAMES/10;
every summary's points are the previous one's plus its banked and bonus minus its spent; the saved
points equal the last summary's; the saved high score is the largest score; the analytics file
counts one result screen per finished game.
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def main():
    program, games = sys.argv[1], int(sys.argv[2])
    seed = sys.argv[3] if len(sys.argv) > 3 else "1600"
    early = max(1, games // 10)
    folder = tempfile.mkdtemp(prefix="soak-")
    data = os.path.join(folder, "data")
    os.mkdir(data)
    summaries = os.path.join(folder, "summaries.jsonl")
    log = open(os.path.join(folder, "stderr.log"), "w")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="handle_segv=0:allow_user_segv_handler=1:detect_leaks=1",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    started = time.monotonic()
    # SOAK_REPLAYS=1: every game is recorded, so one that misbehaved is played again from its file.
    replays = ["--record-replays"] if os.environ.get("SOAK_REPLAYS") == "1" else []
    run = subprocess.Popen([program, "--headless", "--autopilot", "--games", str(games + 1), "--seed", seed,
                            "--summary", summaries, "--data-dir", data] + replays, stderr=log, env=env)
    rss = {}
    while run.poll() is None:
        lines = sum(1 for _ in open(summaries)) if os.path.exists(summaries) else 0
        for mark in (early, games):
            if lines >= mark and mark not in rss:
                rss[mark] = rss_kib(run.pid)
        time.sleep(0.02)
    seconds = time.monotonic() - started
    log.close()
    errors = open(log.name).read()
    failures = []
    if run.returncode != 0:
        failures.append(f"exit status {run.returncode}")
    if "Sanitizer" in errors or "runtime error:" in errors:
        failures.append("a sanitizer report (see " + log.name + ")")
    records = [json.loads(line) for line in open(summaries)]
    if len(records) != games + 1:
        failures.append(f"{len(records)} summaries for {games + 1} games")
    if early not in rss or games not in rss:
        failures.append("the resident memory was not read after games %d and %d" % (early, games))
    elif rss[games] > rss[early] * 1.10:
        failures.append(f"resident memory grew from {rss[early]} KiB after game {early} to "
                        f"{rss[games]} KiB after game {games}")
    for before, after in zip(records, records[1:]):
        expected = before["points"] + after["banked"] + after["bonus"] - after["spent"]
        if abs(after["points"] - expected) > 0.01:
            failures.append(f"game {after['game']}: points {after['points']}, expected {expected}")
            break
    store = sqlite3.connect(os.path.join(data, "save.db"))
    saved = dict(store.execute("SELECT key, value FROM entries WHERE key IN ('PointKey', 'HighScoreKey')"))
    as_number = lambda v: float(v.decode() if isinstance(v, bytes) else v)
    if records and abs(as_number(saved.get("PointKey", b"0")) - records[-1]["points"]) > 0.01:
        failures.append(f"saved points {saved.get('PointKey')}, last summary {records[-1]['points']}")
    best = max((r["score"] for r in records), default=0)
    if abs(as_number(saved.get("HighScoreKey", b"0")) - best) > 0.01:
        failures.append(f"saved high score {saved.get('HighScoreKey')}, largest score {best}")
    screens = {}
    with open(os.path.join(data, "analytics.jsonl")) as analytics:
        for line in analytics:
            entry = json.loads(line)
            if entry.get("kind") == "screen":
                screens[entry["name"]] = screens.get(entry["name"], 0) + 1
    if screens.get("リザルト", 0) != len(records):
        failures.append(f"{screens.get('リザルト', 0)} result screens recorded for {len(records)} games")
    if screens.get("ゲーム開始", 0) not in (len(records), len(records) + 1):
        failures.append(f"{screens.get('ゲーム開始', 0)} game starts recorded for {len(records)} games")
    print(f"soak: {len(records)} games in {seconds:.0f} s, seed {seed}, resident memory {rss.get(early)} KiB "
          f"after game {early} and {rss.get(games)} KiB after game {games}, best score {best}, "
          f"points {records[-1]['points'] if records else 0}, screens {screens}")
    if replays:
        print(f"soak: the replays of the last 50 and the best 10 games are in {data}/replays "
              "(hanatama --replay FILE)")
    if failures:
        sys.exit("soak failed:\n  " + "\n  ".join(failures))


if __name__ == "__main__":
    main()
