#!/usr/bin/env python3
"""Runs pairs of benchmarks of one Google Benchmark program in turn and prints the medians of their ratios.

    bench/compare_pairs.py PROGRAM OURS ANCHOR [OURS ANCHOR ...] [--rounds N]

OURS and ANCHOR are exact benchmark names (as the program lists them with --benchmark_list_tests).
Each round runs OURS, then ANCHOR, each in its own process; on a loaded machine only these ratios count.
A ratio above 1 means ours is slower.
"""
import json
import statistics
import subprocess
import sys

args = sys.argv[1:]
rounds = 7
if "--rounds" in args:
    at = args.index("--rounds")
    rounds = int(args[at + 1])
    del args[at:at + 2]
if len(args) < 3 or len(args) % 2 == 0:
    sys.exit(__doc__)
program, names = args[0], args[1:]


def run(name):
    done = subprocess.run([program, "--benchmark_filter=^" + name + "$", "--benchmark_format=json",
                           "--benchmark_min_time=0.5"], capture_output=True, text=True, check=True)
    result = json.loads(done.stdout)["benchmarks"][0]
    return result["real_time"], result["time_unit"]


for ours, anchor in zip(names[0::2], names[1::2]):
    ratios, ours_times, anchor_times = [], [], []
    for _ in range(rounds):
        mine, unit = run(ours)
        theirs, _ = run(anchor)
        ours_times.append(mine)
        anchor_times.append(theirs)
        ratios.append(mine / theirs)
    print(f"{ours}: {statistics.median(ours_times):.3f} {unit}  {anchor}: "
          f"{statistics.median(anchor_times):.3f} {unit}  ratio median {statistics.median(ratios):.3f} "
          f"(range {min(ratios):.3f}-{max(ratios):.3f}, {rounds} pairs)")
