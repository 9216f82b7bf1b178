#!/usr/bin/python3
"""The enemy tables load the way the game reads them, and every stage can be played."""
import subprocess
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CSV = ROOT / "assets" / "csv"
PATTERN_COLUMNS = {"stage_number", "move_pattern", "design_pattern", "enemy_Appear", "enemy_size_min",
                   "enemy_size_max", "speed", "chase_distance"}
DETAIL_COLUMNS = {"designNumber", "animationCount", "animationType", "name", "description"}
KINDS = range(1, 36)
STAGE_KEYS = range(1, 31)
# The smallest player (body level 1) has radius 30, the largest of a stage 150; an enemy's radius is
# 90 × its size.
START_RADIUS, MAX_RADIUS = 30.0, 150.0


def records(name):
    """The reader's records: split on line feeds only, the first line names the columns."""
    text = (CSV / name).read_text(encoding="utf-8")
    lines = text.split("\n")
    header = lines[0].split(",")
    return header, [line.split(",") for line in lines[1:]], text


class EnemyTablesTest(unittest.TestCase):
    def test_pattern_file_has_its_columns_and_ends_with_a_line_feed(self):
        header, rows, text = records("enemyPattern.csv")
        self.assertEqual(set(header), PATTERN_COLUMNS)
        self.assertTrue(text.endswith("\n"), "the loader drops the record after the last line feed")
        self.assertNotIn("\r", text)
        self.assertEqual(rows[-1], [""])
        for values in rows[:-1]:
            self.assertEqual(len(values), len(header), values)

    def test_detail_file_has_its_columns_and_no_final_line_feed(self):
        header, rows, text = records("enemyDetail.csv")
        self.assertEqual(set(header), DETAIL_COLUMNS)
        self.assertFalse(text.endswith("\n"), "the loader keeps every record, an empty last one too")
        self.assertNotIn("\r", text)
        kinds = []
        for values in rows:
            self.assertEqual(len(values), len(header), values)
            row = dict(zip(header, values))
            kinds.append(int(row["designNumber"]))
            self.assertGreaterEqual(int(row["animationCount"]), 1)
            int(row["animationType"])
            self.assertTrue(row["name"].strip() and row["description"].strip(), row)
        self.assertEqual(sorted(kinds), list(KINDS))

    def pattern(self):
        header, rows, _ = records("enemyPattern.csv")
        return [dict(zip(header, values)) for values in rows[:-1]]

    def test_every_stage_key_has_food_growth_and_danger(self):
        stages = {}
        for row in self.pattern():
            self.assertIn(int(row["design_pattern"]), KINDS, row)
            self.assertGreaterEqual(int(row["enemy_Appear"]), 0, row)
            low, high = float(row["enemy_size_min"]), float(row["enemy_size_max"])
            self.assertLess(low, high, row)
            stages.setdefault(int(row["stage_number"]), []).append((low, high, int(row["enemy_Appear"])))
        self.assertEqual(sorted(stages), list(STAGE_KEYS))
        for key, groups in stages.items():
            with self.subTest(stage=key):
                food = sum(n for low, high, n in groups if 90 * high <= START_RADIUS)
                growth = sum(n for low, high, n in groups if 90 * low > START_RADIUS and 90 * high <= MAX_RADIUS)
                danger = sum(n for low, high, n in groups if 90 * low > MAX_RADIUS)
                self.assertGreaterEqual(food, 10, "plenty to eat from the start")
                self.assertGreaterEqual(growth, 5, "bigger creatures that become edible as the player grows")
                self.assertGreaterEqual(danger, 1, "something to avoid")
                self.assertLess(danger, food, "more to eat than to avoid")

    def test_every_kind_appears_so_the_picture_book_can_be_filled(self):
        seen = {int(row["design_pattern"]) for row in self.pattern() if int(row["enemy_Appear"]) > 0}
        self.assertEqual(seen, set(KINDS))

    def test_tables_are_what_the_generator_writes(self):
        result = subprocess.run([sys.executable, str(ROOT / "tools" / "content" / "enemy_tables.py"), "--check",
                                 str(CSV)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
