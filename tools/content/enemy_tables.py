#!/usr/bin/python3
"""Writes the two enemy tables (enemyPattern.csv, enemyDetail.csv) from the creature list below.

Each stage is one of the fifteen nested worlds of the backgrounds (a leaf, a garden, a town, the
countryside, the Earth, the Earth and Moon, the inner planets, the solar system, its outer reaches,
the Sun's neighbours, a nebula, an arm of the galaxy, the galaxy, the Local Group, the cosmic web).
A world holds eight creatures on a ladder of sizes relative to it (LADDER), from crumbs the smallest
player swallows at once to one it must avoid. The world doubles at every stage, so a creature drops two
rungs per stage: what bites the player in one world is a meal in the next. Keys 16..30 repeat the
fifteen worlds (the backgrounds loop too) with more danger, faster creatures and the rarer bonus kind.

    enemy_tables.py OUT_DIR          write both files into OUT_DIR
    enemy_tables.py --check DIR      exit 1 if the files in DIR differ from what this script writes
"""
import argparse
import sys
from pathlib import Path

# kind: name, description, animationType (1 flips without a pause), move pattern, speed, chase distance.
# Kinds are numbered from the smallest to the largest creature; 31 and 32 are the bonus creatures that
# the game manager pays ten and fifteen times for.
CREATURES = {
    1: ("タネ", "芽が出たばかり。何の木になるかは本人もまだ知らない。", 2, 4, 100, 0),
    2: ("アブラムシ", "葉っぱの汁が大好物。アリとは持ちつ持たれつ。", 2, 1, 0, 0),
    3: ("アリ", "働き者。行列の先頭はいつもジャンケンで決める。", 1, 2, 180, 0),
    4: ("テントウムシ", "背中の水玉がチャームポイント。数えると怒る。", 1, 2, 150, 0),
    5: ("イモムシ", "もぐもぐ中。いつかチョウになると信じている。", 1, 2, 80, 0),
    6: ("カタツムリ", "家を持ち歩くミニマリスト。引っ越しは得意。", 2, 2, 50, 0),
    7: ("ミツバチ", "働き者。はちみつのおすそわけは、してくれない。", 1, 4, 400, 0),
    8: ("チョウチョ", "ひらひら。イモムシだったころの話はしたくない。", 1, 4, 300, 0),
    9: ("カエル", "ケロケロ。ハナタマをハエだと思っている。", 2, 1, 0, 0),
    10: ("ネズミ", "チーズの夢を見るのが趣味。逃げ足は天下一品。", 1, 4, 500, 0),
    11: ("ネコ", "ひなたぼっこのプロ。丸いものを見ると追いかける。", 2, 3, 280, 200),
    12: ("イヌ", "ボールと間違えてハナタマを追いかけてくる。", 1, 3, 320, 250),
    13: ("クルマ", "安全運転。でもハナタマには道をゆずらない。", 1, 2, 260, 0),
    14: ("バス", "いつも満員。次は～ハナタマ前～。", 1, 2, 200, 0),
    15: ("ウシ", "モ～。一日じゅう草を食べて一日じゅう考えごと。", 2, 2, 60, 0),
    16: ("キカンシャ", "シュッシュッポッポ。けむりでハートを描ける。", 1, 2, 300, 0),
    17: ("リンゴノキ", "実が落ちるたびに見上げる人を待っている。", 2, 4, 40, 0),
    18: ("ヤマ", "どっしり。やまびこで返事をしてくれる。", 2, 1, 0, 0),
    19: ("クジラ", "海の人気者。しおふきで虹をつくる。", 2, 4, 200, 0),
    20: ("フネ", "大きな汽笛が自慢。船酔いはしない。", 1, 2, 220, 0),
    21: ("シマガメ", "背中の島には三家族が住んでいる。ゆっくり泳いでね。", 2, 4, 90, 0),
    22: ("タイフウ", "目がまわるほどの回転力。本人も目がまわっている。", 1, 3, 260, 240),
    23: ("ジンコウエイセイ", "地球をぐるぐる見守り中。たまに写真を撮りまちがえる。", 1, 4, 350, 0),
    24: ("ロケット", "発射5秒前からいつも緊張している。", 1, 4, 600, 0),
    25: ("ツキ", "夜のおさんぽが日課。ウサギを住まわせている。", 2, 4, 150, 0),
    26: ("ユーフォー", "ハナタマを研究しに来た。まだ何もわかっていない。", 1, 3, 300, 260),
    27: ("アカイワクセイ", "赤くてさびしがり屋。砂あらしでくしゃみをする。", 2, 4, 120, 0),
    28: ("ホウキボシ", "長いしっぽでお掃除中。願い事は三回まで。", 1, 4, 600, 0),
    29: ("タイヨウ", "あつい。とにかくあつい。日焼けに注意。", 1, 3, 220, 260),
    30: ("ワッカボシ", "輪っかはおしゃれ。フラフープではないらしい。", 2, 4, 140, 0),
    31: ("キラボシ", "キラッ。食べると10倍おいしい夜空のごちそう。", 1, 4, 650, 0),
    32: ("ウチュウクラゲ", "ふわふわ宇宙をただよう。食べると15倍しあわせ。", 1, 4, 700, 0),
    33: ("ブラックホール", "なんでも吸いこむ食いしん坊。ハナタマのライバル。", 1, 3, 250, 300),
    34: ("ギンガ", "星が2000億個。いま数えなおしている。", 1, 4, 100, 0),
    35: ("ウチュウノタマゴ", "中でだれかがもぞもぞしている。たぶん次の宇宙。", 2, 2, 70, 0),
}

# The eight creatures of each world, rung 0 (smallest) to rung 7 (the one to avoid).
WORLDS = [
    [1, 2, 3, 4, 5, 6, 7, 9],  # a leaf
    [3, 4, 5, 7, 8, 9, 10, 11],  # a garden
    [6, 8, 9, 10, 11, 12, 13, 14],  # a town
    [11, 12, 13, 14, 15, 16, 17, 18],  # the countryside
    [15, 16, 17, 18, 19, 20, 21, 22],  # the Earth
    [19, 20, 21, 22, 23, 24, 25, 26],  # the Earth and Moon
    [22, 23, 24, 25, 26, 27, 28, 29],  # the inner planets
    [24, 25, 26, 27, 28, 29, 30, 33],  # the solar system
    [25, 26, 27, 28, 29, 30, 30, 33],  # its outer reaches
    [26, 27, 28, 29, 30, 33, 33, 34],  # the Sun's neighbours
    [27, 28, 29, 30, 33, 33, 34, 34],  # a nebula
    [28, 29, 30, 33, 33, 34, 34, 35],  # an arm of the galaxy
    [29, 30, 33, 33, 34, 34, 35, 35],  # the galaxy
    [30, 33, 33, 34, 34, 35, 35, 35],  # the Local Group
    [33, 33, 34, 34, 35, 35, 35, 35],  # the cosmic web
]
# Size of each rung relative to its world, steps of √2 (two rungs per doubling). A player starts at
# scale 0.3 (radius 30, swallows sizes up to 0.33) and grows to 1.5 (radius 150): rungs 0..2 are
# food at once, 3..6 as it grows, rung 7 never in its own world.
LADDER = [0.16 * 2 ** (rung / 2) for rung in range(8)]
COUNTS = {"first lap": [9, 8, 6, 5, 3, 2, 1, 1], "second lap": [8, 8, 6, 5, 3, 2, 1, 2]}
# The first world is played with body size 1, which clears a stage only at 90 % of its creatures'
# score: more crumbs and fewer large creatures, whose kinds all live in the garden too (with 12 and 10
# crumbs only half of the first games cleared it).
FIRST_WORLD_COUNTS = [16, 14, 8, 3, 1, 1, 0, 1]
PLAYER_MAX_SIZE = 1.66  # 90 × 1.66 < 150, the largest player radius of a stage: still edible
DANGER_MIN_SIZE = 1.67  # 90 × 1.67 > 150: never edible in its own stage, only with the nose
SPREAD = 0.12  # sizes vary ±12 % around the rung
BONUS = {31: (range(3, 16, 3), 0.35, 0.45), 32: (range(18, 31, 3), 0.30, 0.40)}
SECOND_LAP_SPEED = 1.2
CHASER_SPEED_CAP = 340  # chasers stay slower than the player's slowest step (1.5 units per frame)

PATTERN_COLUMNS = ["stage_number", "move_pattern", "design_pattern", "enemy_Appear", "enemy_size_min",
                   "enemy_size_max", "speed", "chase_distance"]
DETAIL_COLUMNS = ["designNumber", "animationCount", "animationType", "name", "description"]
ANIMATION_FRAMES = 2  # the sheets hold enemy_<kind>_0.png and enemy_<kind>_1.png


def size_text(value):
    return f"{value:.2f}"


def row(key, kind, count, low, high, second_lap):
    _, _, _, move, speed, chase = CREATURES[kind]
    if second_lap:
        speed = speed * SECOND_LAP_SPEED
        if move == 3:
            speed = min(speed, CHASER_SPEED_CAP)
    return [key, move, kind, count, size_text(low), size_text(high), round(speed), chase]


def pattern_rows():
    rows = []
    for key in range(1, 31):
        second_lap = key > 15
        counts = FIRST_WORLD_COUNTS if key == 1 else COUNTS["second lap" if second_lap else "first lap"]
        for rung, kind in enumerate(WORLDS[(key - 1) % 15]):
            size = LADDER[rung]
            low, high = size * (1 - SPREAD), size * (1 + SPREAD)
            if rung == len(LADDER) - 1:
                low, high = max(low, DANGER_MIN_SIZE), max(high, DANGER_MIN_SIZE + 0.1)
            else:
                high = min(high, PLAYER_MAX_SIZE)
            rows.append(row(key, kind, counts[rung], low, high, second_lap))
        for kind, (keys, low, high) in BONUS.items():
            if key in keys:
                rows.append(row(key, kind, 1, low, high, False))
    return rows


def pattern_text():
    lines = [",".join(PATTERN_COLUMNS)] + [",".join(str(v) for v in r) for r in pattern_rows()]
    return "\n".join(lines) + "\n"  # the loader drops the record after the final line feed


def detail_text():
    lines = [",".join(DETAIL_COLUMNS)]
    for kind, (name, description, animation_type, _, _, _) in sorted(CREATURES.items()):
        lines.append(",".join(str(v) for v in (kind, ANIMATION_FRAMES, animation_type, name, description)))
    return "\n".join(lines)  # no final line feed: the loader keeps the last record


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("dir", type=Path, help="folder of enemyPattern.csv and enemyDetail.csv")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    files = {"enemyPattern.csv": pattern_text(), "enemyDetail.csv": detail_text()}
    stale = []
    for name, text in files.items():
        path = args.dir / name
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(str(path))
        else:
            path.write_text(text, encoding="utf-8")
    for path in stale:
        print(f"{path}: differs from tools/content/enemy_tables.py; run it to rewrite the tables", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
