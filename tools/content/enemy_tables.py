#!/usr/bin/python3
"""Writes the two enemy tables (enemyPattern.csv, enemyDetail.csv) from the creature list below.

Every creature has one true size. A stage's world is twice as large as the one before, so the same
creature looks half as large one stage later: what bites the player in one world is a meal in the next.
A stage shows every creature whose size relative to its world falls in VISIBLE; the relative size
decides the creature's role and how many of it appear (ROLES). Keys 16..30 repeat the fifteen worlds
of 1..15 (the backgrounds loop too) with more danger, faster creatures and the rarer bonus creature.

    enemy_tables.py OUT_DIR          write both files into OUT_DIR
    enemy_tables.py --check DIR      exit 1 if the files in DIR differ from what this script writes
"""
import argparse
import math
import sys
from pathlib import Path

# kind, name, description, animationType (1 flips without pause), move pattern, speed, chase distance.
# Normal creatures are listed from the smallest to the largest; 31 and 32 are the bonus creatures that
# the game manager pays ten and fifteen times for.
CREATURES = [
    (1, "タネ", "まだ何の種かわからない。本人もわかっていない。", 2, 4, 100, 0),
    (2, "アブラムシ", "葉っぱの汁が大好物。アリとは持ちつ持たれつ。", 2, 1, 0, 0),
    (3, "テントウムシ", "背中の水玉がチャームポイント。数えると怒る。", 1, 2, 150, 0),
    (4, "ミツバチ", "働き者。はちみつのおすそわけは、してくれない。", 1, 4, 400, 0),
    (5, "イモムシ", "もぐもぐ中。いつかチョウになると信じている。", 1, 2, 80, 0),
    (6, "カタツムリ", "家を持ち歩くミニマリスト。引っ越しは得意。", 2, 2, 50, 0),
    (7, "カエル", "ケロケロ。ハナタマをハエだと思っている。", 2, 1, 0, 0),
    (8, "スズメ", "チュンチュン。朝から晩までおしゃべりしている。", 1, 3, 300, 220),
    (9, "ネコ", "ひなたぼっこのプロ。丸いものを見ると追いかける。", 2, 3, 280, 200),
    (10, "イヌ", "ボールと間違えてハナタマを追いかけてくる。", 1, 3, 320, 250),
    (11, "おじさん", "近所のおじさん。ハナタマを見るとなぜか拝む。", 1, 2, 120, 0),
    (12, "クルマ", "安全運転。でもハナタマには道をゆずらない。", 1, 2, 260, 0),
    (13, "バス", "いつも満員。次は～ハナタマ前～。", 1, 2, 200, 0),
    (14, "デンシャ", "時間ぴったり。遅れるとちょっと落ちこむ。", 1, 2, 300, 0),
    (15, "ビル", "のっぽ。屋上からのながめが自慢。", 2, 4, 60, 0),
    (16, "クジラ", "海の人気者。しおふきで虹をつくる。", 2, 4, 200, 0),
    (17, "ヒコウキ", "雲の上をおさんぽ中。機内食はハナタマ味？", 1, 4, 450, 0),
    (18, "シマ", "ヤシの木がトレードマーク。じつは泳げる。", 2, 4, 80, 0),
    (19, "ヤマ", "どっしり。やまびこで返事をしてくれる。", 2, 1, 0, 0),
    (20, "タイフウ", "目がまわるほどの回転力。本人も目がまわっている。", 1, 3, 260, 240),
    (21, "ツキ", "夜のおさんぽが日課。ウサギを住まわせている。", 2, 4, 150, 0),
    (22, "チキュウ", "みんなのおうち。食べると少し申し訳ない。", 1, 4, 120, 0),
    (23, "ドセイ", "輪っかはおしゃれ。フラフープではないらしい。", 2, 4, 140, 0),
    (24, "タイヨウ", "あつい。とにかくあつい。日焼けに注意。", 1, 3, 220, 260),
    (25, "ホウキボシ", "長いしっぽでお掃除中。願い事は三回まで。", 1, 4, 600, 0),
    (26, "セイウン", "ふわふわの星のゆりかご。寝心地は最高。", 2, 4, 80, 0),
    (27, "アカイキョセイ", "年をとって赤く大きくなった星。夜ふかしが好き。", 2, 1, 0, 0),
    (28, "ブラックホール", "なんでも吸いこむ食いしん坊。ハナタマのライバル。", 1, 3, 250, 300),
    (29, "ギンガ", "星が2000億個。いま数えなおしている。", 1, 4, 100, 0),
    (30, "ギンガダン", "銀河の集まり。町内会の会長はまだ決まっていない。", 2, 2, 90, 0),
    (33, "ウチュウクジラ", "宇宙の海をゆったり泳ぐ。しおふきで星が生まれる。", 2, 4, 160, 0),
    (34, "オオウチュウ", "宇宙そのもの。ときどきくしゃみでビッグバン。", 2, 2, 70, 0),
    (35, "オオハナタマ", "ハナタマのご先祖さま。鼻の穴の奥に宇宙がある。", 1, 3, 240, 280),
    (31, "マネキネコ", "おいでおいで。食べると10倍もうかるニャ。", 1, 4, 650, 0),
    (32, "ニジイロクジャク", "七色のはね。食べると15倍しあわせになれる。", 1, 4, 750, 0),
]
BONUS = {31: (range(3, 16, 3), 0.35, 0.45), 32: (range(18, 31, 3), 0.30, 0.40)}
NORMAL = [c for c in CREATURES if c[0] not in BONUS]

# True size of the i-th normal creature as a base-2 logarithm in stage-1 units: the smallest is 0.165
# at stage 1, the largest about 1.9 at stage 15, so every world holds seven or eight kinds.
SMALLEST_LOG2, LOG2_STEP = -2.6, 0.548
VISIBLE = (0.15, 2.5)
PLAYER_MAX_SIZE = 1.66  # 90 × 1.66 < 150, the largest player radius of a stage: still edible
DANGER_MIN_SIZE = 1.67  # 90 × 1.67 > 150: never edible in its own stage, only with the nose
# (upper bound of relative size, count in the first lap, count in the second lap)
ROLES = [(0.30, 9, 8), (0.50, 6, 6), (0.80, 4, 4), (1.20, 2, 2), (PLAYER_MAX_SIZE, 1, 1), (math.inf, 1, 2)]
SECOND_LAP_SPEED = 1.2
CHASER_SPEED_CAP = 340  # chasers stay slower than the player's slowest step (1.5 units per frame)

PATTERN_COLUMNS = ["stage_number", "move_pattern", "design_pattern", "enemy_Appear", "enemy_size_min",
                   "enemy_size_max", "speed", "chase_distance"]
DETAIL_COLUMNS = ["designNumber", "animationCount", "animationType", "name", "description"]
ANIMATION_FRAMES = 2


def size_text(value):
    return f"{value:.2f}"


def pattern_rows():
    rows = []
    for key in range(1, 31):
        world = (key - 1) % 15  # zoom steps from the leaf
        second_lap = key > 15
        for index, (kind, _, _, _, move, speed, chase) in enumerate(NORMAL):
            relative = 2.0 ** (SMALLEST_LOG2 + LOG2_STEP * index - world)
            if not VISIBLE[0] <= relative <= VISIBLE[1]:
                continue
            bound, first_count, second_count = next(r for r in ROLES if relative < r[0])
            count = second_count if second_lap else first_count
            if key in (1, 16) and bound == 1.20:
                count = 1  # the first stage of a lap carries less dead weight in its total score
            low, high = relative * 0.88, relative * 1.12
            if relative >= PLAYER_MAX_SIZE:
                low, high = max(low, DANGER_MIN_SIZE), max(high, DANGER_MIN_SIZE + 0.1)
            else:
                high = min(high, PLAYER_MAX_SIZE)
            if second_lap:
                speed = speed * SECOND_LAP_SPEED
                if move == 3:
                    speed = min(speed, CHASER_SPEED_CAP)
            rows.append([key, move, kind, count, size_text(low), size_text(high), round(speed), chase])
        for kind, (keys, low, high) in BONUS.items():
            if key in keys:
                _, _, _, _, move, speed, chase = next(c for c in CREATURES if c[0] == kind)
                rows.append([key, move, kind, 1, size_text(low), size_text(high), speed, chase])
    return rows


def pattern_text():
    lines = [",".join(PATTERN_COLUMNS)] + [",".join(str(v) for v in row) for row in pattern_rows()]
    return "\n".join(lines) + "\n"  # the loader drops the record after the final line feed


def detail_text():
    lines = [",".join(DETAIL_COLUMNS)]
    for kind, name, description, animation_type, _, _, _ in sorted(CREATURES):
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
