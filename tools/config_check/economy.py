"""The game's price and score rules, so the checker can judge the numbers the way players will meet them."""
import math
import struct

# Base price of each upgrade past the end of the cost table, and the multiplier key that scales it.
UPGRADES = {
    "bodySize": 1.2e18,
    "moveSpeed": 6.3e17,
    "growSpeed": 1.54e18,
    "specialAttack": 4.5e17,
}
FLOAT_MAX = 3.4028234663852886e38
TUTORIAL_GIFT = 200  # points the shop tutorial pays before asking for level 3
TUTORIAL_LEVEL = 3
LAST_TABLE_STAGE = 44  # from stage 45 on an enemy's score is stage ** 10
# Start size, speed and growth come from bands of level - 5 x stage: a stage asks five more levels.
LEVELS_PER_STAGE = 5
# A price this many times the level before it is a wall, not a step.
WALL_JUMP = 100


def is_positive_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool) and value > 0


def formula_cost(level, multiplier, base):
    q = level // 5
    return ((q**10.4 + 1.0e14) * 40 * level / 125) * multiplier + base


def cost(table, level, multiplier, base):
    """Price of buying the next level when the saved level is `level`."""
    if len(table) >= level:
        return table[level - 1] * multiplier
    return formula_cost(level, multiplier, base)


def as_float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def stage_score(base, stage):
    """Score of a size-1 enemy of that stage, computed in single precision as the game does."""
    try:
        result = as_float32(base) ** stage
    except OverflowError:
        return math.inf
    return math.inf if result > FLOAT_MAX else as_float32(result)
