#!/usr/bin/python3
"""The configuration checker finds each fault in its file and key, and only that fault."""
import copy
import json
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "tools" / "config-check"
KEY_PATTERN = re.compile(r"^[A-Za-z_][\w.\[\]]*$")


def good_costs():
    """Prices that climb by less than a stage's scores and meet the formula's prices at their end."""
    costs = [30.0]
    while costs[-1] < 5e17:
        costs.append(round(costs[-1] * 1.16))
    return costs


def steep_after(levels):
    """Good prices for that many levels, then 1.3 times the level before up to the formula's prices."""
    costs = good_costs()[:levels]
    while costs[-1] < 5e17:
        costs.append(round(costs[-1] * 1.3))
    return costs


def good_params():
    """A small file that passes without a finding."""
    return {
        "share_URL": "https://example.com/game/",
        "share_Word": "みんなも遊ぼう！",
        "interstitial_dispcount": 3,
        "movie_boostcount": 3,
        "disp_highScore": True,
        "TutorialMessage": [["一", "二", "三", "四"], ["一"], ["一", "二", "三"]] + [["ページ"]] * 30,
        "NormalCost": good_costs(),
        "stageReleaseRatio": [15 + 3 * i for i in range(16)],
        "memoryPresentRatio": {"dailyBounus": 0.5, "watchMovie": 2},
        # a stage pays 2.25 times the one before, meeting 45 ** 10 at stage 45
        "baseScore": [(10 * 2.2542 ** (n - 1)) ** (1 / n) for n in range(1, 45)],
        "shopCost": {"bodySize": 1, "moveSpeed": 0.5, "growSpeed": 1.25, "specialAttack": 0.4},
    }


def good_ads():
    return {"ad_spots": {
        "interstitial": {"ads": {"admob10861": {"rate": 60}, "ad_generation10836": {"rate": 40}}},
        "banner": {"ads": {"admob10837": {"rate": 50}, "ad_generation10834": {"rate": 50}}}}}


def setter(path, value):
    """Returns a change that sets (or, with value DELETE, removes) the member at a dotted path."""
    def change(document):
        *parents, last = path
        node = document
        for part in parents:
            node = node[part]
        if value is DELETE:
            del node[last]
        else:
            node[last] = value
    return change


DELETE = object()
E, W = "error", "warning"

# (what the case shows, file changed, change, findings expected as (severity, key))
CASES = [
    ("the good files have no finding", "params", lambda d: None, set()),
    *[(f"a missing \"{k}\" is an error", "params", setter([k], DELETE), {(E, k)}) for k in good_params()],
    ("a share address that is not http or https is an error", "params", setter(["share_URL"], "ftp://x/"),
     {(E, "share_URL")}),
    ("a plain http share address is a warning", "params", setter(["share_URL"], "http://example.com/"),
     {(W, "share_URL")}),
    ("an empty share word is a warning", "params", setter(["share_Word"], ""), {(W, "share_Word")}),
    ("a share word that is no string is an error", "params", setter(["share_Word"], 3), {(E, "share_Word")}),
    ("an interstitial count with a fraction is an error", "params", setter(["interstitial_dispcount"], 3.0),
     {(E, "interstitial_dispcount")}),
    ("an interstitial count written as text is an error", "params", setter(["interstitial_dispcount"], "3"),
     {(E, "interstitial_dispcount")}),
    ("an interstitial count beyond 32 bits is an error", "params", setter(["interstitial_dispcount"], 2**31),
     {(E, "interstitial_dispcount")}),
    ("an interstitial count of 0 is a warning", "params", setter(["interstitial_dispcount"], 0),
     {(W, "interstitial_dispcount")}),
    ("a movie count below 1 is a warning", "params", setter(["movie_boostcount"], -2), {(W, "movie_boostcount")}),
    ("a movie count that is a boolean is an error", "params", setter(["movie_boostcount"], True),
     {(E, "movie_boostcount")}),
    ("a high-score switch of 1 is an error: only true counts", "params", setter(["disp_highScore"], 1),
     {(E, "disp_highScore")}),
    ("32 tutorial groups are too few", "params", lambda d: d["TutorialMessage"].pop(), {(E, "TutorialMessage")}),
    ("a 34th tutorial group is never shown", "params", lambda d: d["TutorialMessage"].append(["余り"]),
     {(W, "TutorialMessage[33]")}),
    ("tutorial messages that are no array are an error", "params", setter(["TutorialMessage"], "はじめまして"),
     {(E, "TutorialMessage")}),
    ("a group that is no array is an error", "params", setter(["TutorialMessage", 5], "ページ"),
     {(E, "TutorialMessage[5]")}),
    ("a group without pages is an error", "params", setter(["TutorialMessage", 5], []),
     {(E, "TutorialMessage[5]")}),
    ("a page that is no string is an error", "params", setter(["TutorialMessage", 5], ["一", 2]),
     {(E, "TutorialMessage[5][1]")}),
    ("a blank page is a warning", "params", setter(["TutorialMessage", 5], [" "]),
     {(W, "TutorialMessage[5][0]")}),
    ("a story page too long for its box is a warning", "params", setter(["TutorialMessage", 6], ["あ" * 106]),
     {(W, "TutorialMessage[6][0]")}),
    ("seven full story lines still fit", "params", setter(["TutorialMessage", 6], ["\n".join(["あ" * 15] * 7)]),
     set()),
    ("half-width characters take half a place", "params", setter(["TutorialMessage", 6], ["\n".join(["a" * 30] * 7)]),
     set()),
    ("a first group without the page for the time label is a warning", "params",
     setter(["TutorialMessage", 0], ["一", "二", "三"]), {(W, "TutorialMessage[0]")}),
    ("a shop group without the page for the nose button is a warning", "params",
     setter(["TutorialMessage", 2], ["一", "二"]), {(W, "TutorialMessage[2]")}),
    ("an empty cost table is an error", "params", setter(["NormalCost"], []), {(E, "NormalCost")}),
    ("a negative price is an error", "params", setter(["NormalCost", 1], -40), {(E, "NormalCost[1]")}),
    ("a price that is text is an error", "params", setter(["NormalCost", 1], "40"), {(E, "NormalCost[1]")}),
    ("a free level is a warning", "params", setter(["NormalCost", 2], 0), {(W, "NormalCost[2]")}),
    ("a price below the one before is a warning", "params", setter(["NormalCost", 3], 40),
     {(W, "NormalCost[3]")}),
    ("a table that ends above the formula price is a warning", "params",
     setter(["NormalCost"], good_costs()[:-1] + [1e21]),
     {(W, f"NormalCost[{len(good_costs()) - 1}]")}),
    ("a table that ends far below the formula price is a wall", "params",
     setter(["NormalCost"], good_costs()[:40]), {(W, "NormalCost")}),
    ("prices rising faster than a stage's scores are a warning at the first level they do", "params",
     setter(["NormalCost"], steep_after(20)), {(W, "NormalCost[15]")}),
    ("a tutorial the 200-point gift cannot pay is a warning", "params",
     setter(["NormalCost"], [100, 120, 130, 140, 150]), {(W, "NormalCost")}),
    ("15 stage ratios are too few", "params", lambda d: d["stageReleaseRatio"].pop(), {(E, "stageReleaseRatio")}),
    ("a 17th stage ratio is never read", "params", lambda d: d["stageReleaseRatio"].append(70),
     {(W, "stageReleaseRatio[16]")}),
    ("a ratio above 100 percent is an error", "params", setter(["stageReleaseRatio", 15], 101),
     {(E, "stageReleaseRatio[15]")}),
    ("a negative ratio is an error", "params", setter(["stageReleaseRatio", 0], -1), {(E, "stageReleaseRatio[0]")}),
    ("a ratio of 0 is a warning", "params", setter(["stageReleaseRatio", 0], 0), {(W, "stageReleaseRatio[0]")}),
    ("a ratio below the entry before is a warning", "params", setter(["stageReleaseRatio", 8], 20),
     {(W, "stageReleaseRatio[8]")}),
    ("bonus ratios that are no object are an error", "params", setter(["memoryPresentRatio"], [0.5, 2]),
     {(E, "memoryPresentRatio")}),
    ("a missing daily bonus ratio is an error", "params", setter(["memoryPresentRatio", "dailyBounus"], DELETE),
     {(E, "memoryPresentRatio.dailyBounus")}),
    ("a negative daily bonus ratio is an error", "params", setter(["memoryPresentRatio", "dailyBounus"], -1),
     {(E, "memoryPresentRatio.dailyBounus")}),
    ("a video reward of 0 is a warning", "params", setter(["memoryPresentRatio", "watchMovie"], 0),
     {(W, "memoryPresentRatio.watchMovie")}),
    ("a video reward below the game's own score is a warning", "params",
     setter(["memoryPresentRatio", "watchMovie"], 0.5), {(W, "memoryPresentRatio.watchMovie")}),
    ("43 base scores are too few", "params", lambda d: d["baseScore"].pop(), {(E, "baseScore")}),
    ("a 45th base score is never read", "params", lambda d: d["baseScore"].append(2.0), {(W, "baseScore[44]")}),
    ("a base score of 0 is an error", "params", setter(["baseScore", 0], 0), {(E, "baseScore[0]")}),
    ("a negative base score is an error", "params", setter(["baseScore", 1], -3), {(E, "baseScore[1]")}),
    ("a base score that overflows the single-precision score is an error", "params",
     setter(["baseScore", 43], 8), {(E, "baseScore[43]")}),
    ("a stage that pays less than the one before is a warning", "params", setter(["baseScore", 9], 1.5),
     {(W, "baseScore[9]")}),
    ("scores that would drop at stage 45 are a warning", "params", setter(["baseScore", 43], 6),
     {(W, "baseScore[43]")}),
    ("a missing upgrade multiplier is an error", "params", setter(["shopCost", "growSpeed"], DELETE),
     {(E, "shopCost.growSpeed")}),
    ("a multiplier of 0 is an error", "params", setter(["shopCost", "specialAttack"], 0),
     {(E, "shopCost.specialAttack")}),
    ("a multiplier that is a boolean is an error", "params", setter(["shopCost", "bodySize"], True),
     {(E, "shopCost.bodySize")}),
    ("a misspelt key is a warning", "params", setter(["stageReleaseRation"], [1]), {(W, "stageReleaseRation")}),
    ("a misspelt upgrade key is a warning and the real one is missing", "params",
     lambda d: d["shopCost"].update(bodysize=d["shopCost"].pop("bodySize")),
     {(W, "shopCost.bodysize"), (E, "shopCost.bodySize")}),
    ("a top level that is no object is an error", "params", lambda d: d.clear() or d.update(_array=True),
     {(E, "")}),
    ("the good ad file has no finding", "ads", lambda d: None, set()),
    ("missing ad spots are an error", "ads", setter(["ad_spots"], DELETE), {(E, "ad_spots")}),
    ("a missing kind of advertisement is an error", "ads", setter(["ad_spots", "banner"], DELETE),
     {(E, "ad_spots.banner")}),
    ("a kind without its ads object is an error", "ads", setter(["ad_spots", "banner", "ads"], DELETE),
     {(E, "ad_spots.banner.ads")}),
    ("one spot of a pair missing is an error", "ads", setter(["ad_spots", "banner", "ads", "admob10837"], DELETE),
     {(E, "ad_spots.banner.ads.admob10837")}),
    ("a spot without a rate is an error", "ads",
     setter(["ad_spots", "interstitial", "ads", "ad_generation10836"], {}),
     {(E, "ad_spots.interstitial.ads.ad_generation10836.rate")}),
    ("a rate written as text is an error", "ads",
     setter(["ad_spots", "interstitial", "ads", "admob10861", "rate"], "60"),
     {(E, "ad_spots.interstitial.ads.admob10861.rate")}),
    ("a negative rate is an error", "ads", setter(["ad_spots", "interstitial", "ads", "admob10861", "rate"], -1),
     {(E, "ad_spots.interstitial.ads.admob10861.rate")}),
    ("weights that sum to 0 are an error", "ads",
     setter(["ad_spots", "banner", "ads"], {"admob10837": {"rate": 0}, "ad_generation10834": {"rate": 0}}),
     {(E, "ad_spots.banner.ads")}),
    ("weights that sum to less than 1 are a warning", "ads",
     setter(["ad_spots", "banner", "ads"], {"admob10837": {"rate": 0.3}, "ad_generation10834": {"rate": 0.6}}),
     {(W, "ad_spots.banner.ads")}),
    ("an unknown spot is a warning", "ads", setter(["ad_spots", "banner", "ads", "admob10838"], {"rate": 5}),
     {(W, "ad_spots.banner.ads.admob10838")}),
]

# (what the case shows, bytes of the game-parameter file, key of the finding)
BROKEN_FILES = [
    ("a byte-order mark is an error", b"\xef\xbb\xbf{}", ""),
    ("text that is not JSON is an error", b"{\"share_URL\": }", ""),
    ("NaN is not JSON", b"{\"baseScore\": [NaN]}", ""),
    ("bytes that are not UTF-8 are an error", b"{\"share_Word\": \"\xff\"}", ""),
    ("a key given twice is an error", b"{\"movie_boostcount\": 3, \"movie_boostcount\": 4}", "movie_boostcount"),
    ("nesting too deep to follow is an error, not a crash of the checker",
     b"{\"TutorialMessage\": " + b"[" * 100000 + b"]" * 100000 + b"}", ""),
]


def run(*args):
    result = subprocess.run([sys.executable, str(CHECKER), *map(str, args)], capture_output=True, text=True)
    return result.returncode, result.stdout, result.stderr


def findings(output, path):
    """(severity, key) of every line the checker printed for that file."""
    found = set()
    prefix = f"{path}: "
    for line in output.splitlines():
        if not line.startswith(prefix):
            continue
        severity, rest = line[len(prefix):].split(": ", 1)
        key = rest.split(": ", 1)[0]
        found.add((severity, key if KEY_PATTERN.match(key) else ""))
    return found


class ConfigCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = Path(self.folder.name)
        self.params, self.ads = self.dir / "params.json", self.dir / "ads.json"

    def tearDown(self):
        self.folder.cleanup()

    def write(self, params, ads):
        self.params.write_text(json.dumps(params, ensure_ascii=False), encoding="utf-8")
        self.ads.write_text(json.dumps(ads), encoding="utf-8")

    def test_each_fault_is_found_in_its_file_and_key(self):
        for name, file, change, expected in CASES:
            with self.subTest(name):
                documents = {"params": good_params(), "ads": good_ads()}
                change(documents[file])
                if "_array" in documents["params"]:
                    documents["params"] = [1, 2]
                self.write(documents["params"], documents["ads"])
                status, output, _ = run(self.params, self.ads)
                path = self.params if file == "params" else self.ads
                self.assertEqual(findings(output, path), expected, output)
                other = self.ads if file == "params" else self.params
                self.assertEqual(findings(output, other), set(), output)
                self.assertEqual(status, 1 if any(s == E for s, _ in expected) else 0, output)

    def test_broken_files_are_errors(self):
        for name, raw, key in BROKEN_FILES:
            with self.subTest(name):
                self.write(good_params(), good_ads())
                self.params.write_bytes(raw)
                status, output, _ = run(self.params, self.ads)
                self.assertEqual(status, 1, output)
                self.assertEqual(findings(output, self.params), {(E, key)}, output)

    def test_a_missing_file_is_an_error(self):
        status, output, _ = run("--ads", self.dir / "nothing.json")
        self.assertEqual(status, 1)
        self.assertEqual(findings(output, self.dir / "nothing.json"), {(E, "")})

    def test_a_server_folder_is_read_where_the_server_serves_the_files(self):
        (self.dir / "malvorin").mkdir()
        (self.dir / "gr_ads" / "json").mkdir(parents=True)
        params = good_params()
        params["NormalCost"][3] = -1
        (self.dir / "malvorin" / "ridovududa_android.json").write_text(json.dumps(params), encoding="utf-8")
        (self.dir / "gr_ads" / "json" / "and_hanatama.json").write_text(json.dumps(good_ads()), encoding="utf-8")
        status, output, _ = run(self.dir)
        self.assertEqual(status, 1)
        self.assertEqual(findings(output, self.dir / "malvorin" / "ridovududa_android.json"),
                         {(E, "NormalCost[3]")})

    def test_strict_turns_warnings_into_a_failure(self):
        params = good_params()
        params["share_Word"] = ""
        self.write(params, good_ads())
        self.assertEqual(run(self.params, self.ads)[0], 0)
        self.assertEqual(run("--strict", self.params, self.ads)[0], 1)

    def test_usage(self):
        status, output, _ = run("--help")
        self.assertEqual(status, 0)
        self.assertIn("server folder", output)
        self.assertEqual(run()[0], 2)
        self.write(good_params(), good_ads())
        self.assertEqual(run(self.params)[0], 2)
        self.assertEqual(run(self.params, self.ads, "--params", self.params)[0], 2)


if __name__ == "__main__":
    unittest.main()
