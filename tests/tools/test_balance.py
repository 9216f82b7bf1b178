#!/usr/bin/python3
"""The career simulator's report agrees with the games' own summaries."""
import csv
import json
import statistics
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from config_check import economy  # noqa: E402

BUILD = Path(sys.argv.pop(1) if len(sys.argv) > 1 else ROOT / "build")
UPGRADES = ("bodySize", "moveSpeed", "growSpeed", "specialAttack")


class CareerSimulatorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.out = Path(cls.scratch.name) / "report"
        # Two games a day: the second career day pays a login bonus within three games.
        cls.played = subprocess.run([sys.executable, str(ROOT / "scripts" / "balance"), "--careers", "2", "--games", "3",
                                  "--jobs", "2", "--games-a-day", "2", "--build", str(BUILD), "--out", str(cls.out)],
                                 capture_output=True, text=True)
        cls.careers = {int(p.stem): [json.loads(line) for line in p.read_text().splitlines()]
                       for p in sorted((cls.out / "careers").glob("*.jsonl"))}

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_every_career_plays_its_games(self):
        self.assertEqual(self.played.returncode, 0, self.played.stderr)
        self.assertEqual(sorted(self.careers), [1, 2])
        self.assertEqual([len(games) for games in self.careers.values()], [3, 3])

    def test_points_follow_from_what_was_banked_earned_and_spent(self):
        for seed, games in self.careers.items():
            points = 0
            for game in games:
                with self.subTest(seed=seed, game=game["game"]):
                    income = game["income"]
                    self.assertAlmostEqual(game["bonus"], income["login"] + income["gift"] + income["video"], 1)
                    points += game["banked"] + game["bonus"] - game["spent"]
                    self.assertAlmostEqual(game["points"], points, 1)
        self.assertTrue(any(g["income"]["login"] > 0 for games in self.careers.values() for g in games),
                        "a new day pays the login bonus")

    def test_what_was_spent_buys_the_levels_the_next_game_is_played_with(self):
        params = json.loads((ROOT / "server" / "malvorin" / "ridovududa_android.json").read_text())
        table, multipliers = params["NormalCost"], params["shopCost"]
        for seed, games in self.careers.items():
            for before, after in zip(games, games[1:]):
                with self.subTest(seed=seed, game=after["game"]):
                    bought = sum(economy.cost(table, level, multipliers[u], economy.UPGRADES[u])
                                 for u in UPGRADES
                                 for level in range(before["levels"][u], after["levels"][u]))
                    self.assertAlmostEqual(after["spent"], bought, 1)
                    self.assertGreater(bought, 0, "the autopilot shops after every game")

    def test_the_per_game_table_holds_the_medians_of_the_summaries(self):
        with open(self.out / "games.csv") as f:
            rows = list(csv.DictReader(f))
        self.assertEqual(len(rows), 3)
        for row in rows:
            g = int(row["game"])
            for name in ("score", "points", "bestStage", "kinds"):
                median = statistics.median(games[g - 1][name] for games in self.careers.values())
                self.assertAlmostEqual(float(row[f"{name} median"]), median, delta=abs(median) * 1e-3, msg=name)
            for u in UPGRADES:
                median = statistics.median(games[g - 1]["levels"][u] for games in self.careers.values())
                self.assertAlmostEqual(float(row[f"{u} median"]), median, msg=u)
        for name in ("report.md", "first-levels.csv", "first-stages.csv", "income.csv", "score.png", "income.png"):
            self.assertTrue((self.out / name).is_file(), name)


if __name__ == "__main__":
    unittest.main()
