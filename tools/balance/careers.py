"""Plays careers headless, each in its own data folder, several at once."""
import json
import os
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path


def program_tree(build, csv_dir, scratch):
    """The program to run. With other CSV tables, a copy of the program beside an asset tree whose
    csv folder holds them, with its own list of sizes and hashes: the program finds its assets beside
    itself and checks them against that list."""
    program = build / "desktop" / "hanatama"
    if csv_dir is None:
        return program
    tree = scratch / "program"
    (tree / "desktop").mkdir(parents=True)
    shutil.copy2(program, tree / "desktop" / "hanatama")
    assets = tree / "assets"
    assets.mkdir()
    for entry in (build / "assets").iterdir():
        if entry.name not in ("csv", "manifest.txt"):
            (assets / entry.name).symlink_to(entry.resolve())
    shutil.copytree(csv_dir, assets / "csv")
    subprocess.run([str(build / "desktop" / "program" / "asset-manifest"), str(assets)], check=True)
    return tree / "desktop" / "hanatama"


def read_summaries(path):
    if not path.exists():
        return []
    games = []
    for line in path.read_text().splitlines():
        try:
            games.append(json.loads(line))
        except json.JSONDecodeError:
            break  # a line still being written
    return games


def play(program, config_dir, seeds, games, games_a_day, jobs, out):
    """Plays one career per seed; returns {seed: [summary, ...]}. Prints a progress line."""
    careers = out / "careers"
    careers.mkdir(parents=True, exist_ok=True)
    data = out / "data"
    failures = {}

    def career(seed):
        folder = data / f"seed-{seed}"
        shutil.rmtree(folder, ignore_errors=True)
        command = [str(program), "--headless", "--autopilot", "--games", str(games), "--seed", str(seed),
                   "--data-dir", str(folder), "--config-server", config_dir.resolve().as_uri(),
                   "--summary", str(careers / f"{seed}.jsonl")]
        if games_a_day:
            command += ["--games-a-day", str(games_a_day)]
        env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "dummy"),
                   SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            failures[seed] = f"exit {done.returncode}: {done.stderr.strip()[-400:]}"

    started = time.monotonic()
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        running = [pool.submit(career, seed) for seed in seeds]
        while True:
            finished = sum(f.done() for f in running)
            played = sum(len(read_summaries(careers / f"{s}.jsonl")) for s in seeds)
            sys.stderr.write(f"\rbalance: {played}/{len(seeds) * games} games, {finished}/{len(seeds)} careers, "
                             f"{time.monotonic() - started:.0f} s ")
            sys.stderr.flush()
            if finished == len(running):
                break
            time.sleep(1)
    sys.stderr.write("\n")
    for seed, why in sorted(failures.items()):
        sys.stderr.write(f"balance: the career of seed {seed} failed: {why}\n")
    return {seed: read_summaries(careers / f"{seed}.jsonl") for seed in seeds}, failures
