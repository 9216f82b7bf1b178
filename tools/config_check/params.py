"""Rules for the game-parameter file (malvorin/ridovududa_android.json)."""
import math
from urllib.parse import urlparse

from . import economy, textfit
from .values import is_int32, is_number, numbers, type_name, unknown_keys

TUTORIAL_GROUPS = 33  # the dialog shows group 32 at tutorial step 33
FIRST_STORY_GROUP = 4  # from here on the dialog uses its story box
# The story box is 480 × 420 points at 30 points with a line height of 55: 7 lines of 15 characters.
STORY_LINES, STORY_UNITS_PER_LINE = 7, 15
RATIO_ENTRIES = 16
SCORE_ENTRIES = 44
# Every key the game reads, and what a missing one does to it.
KEYS = {
    "share_URL": "the share message has no link",
    "share_Word": "the share message ends without its last line",
    "interstitial_dispcount": "it stays 0: an interstitial on every result screen",
    "movie_boostcount": "it stays 0: the video is offered on every result screen",
    "disp_highScore": "it stays false: the HUD shows the leaderboard rank",
    "TutorialMessage": "the tutorial and story dialogs have no text",
    "NormalCost": "every level costs the formula price of 4.5e17 points or more",
    "stageReleaseRatio": "the stage-clear look-up has no table to read",
    "memoryPresentRatio": "the daily bonus and the video reward pay nothing",
    "baseScore": "enemy scores have no table to read",
    "shopCost": "every multiplier stays 0: all upgrades are free",
}


def check(document, out):
    if not isinstance(document, dict):
        out.error("", f"the top level is {type_name(document)}; the game only reads an object")
        return
    for key, consequence in KEYS.items():
        if key not in document:
            out.error(key, f"is missing: {consequence}")
    unknown_keys(out, "", document, list(KEYS))
    checks = {"share_URL": share_url, "share_Word": share_word, "interstitial_dispcount": interstitial_count,
              "movie_boostcount": movie_count, "disp_highScore": disp_high_score, "TutorialMessage": tutorial,
              "stageReleaseRatio": release_ratios, "memoryPresentRatio": present_ratios,
              "baseScore": base_scores}
    for key, rule in checks.items():
        if key in document:
            rule(out, key, document[key])
    multipliers = shop_multipliers(out, document.get("shopCost")) if "shopCost" in document else {}
    if "NormalCost" in document:
        table = costs(out, document["NormalCost"], multipliers)
        if table:
            walls(out, table, multipliers, document.get("baseScore"))


def share_url(out, key, value):
    if not isinstance(value, str):
        out.error(key, f"is {type_name(value)}; expected a string")
        return
    url = urlparse(value)
    if url.scheme not in ("http", "https") or not url.netloc:
        out.error(key, f"\"{value}\" is not an http or https address")
    elif url.scheme == "http":
        out.warning(key, "uses plain http; players' share links should use https")


def share_word(out, key, value):
    if not isinstance(value, str):
        out.error(key, f"is {type_name(value)}; expected a string")
    elif not value.strip():
        out.warning(key, "is empty: the share message ends with an empty line")


def whole_number(out, key, value):
    if not is_int32(value):
        out.error(key, f"is {type_name(value)}; expected a whole number written without a fraction")
        return False
    return True


def interstitial_count(out, key, value):
    if whole_number(out, key, value) and value < 1:
        out.warning(key, f"is {value}; anything below 1 shows an interstitial on every result screen")


def movie_count(out, key, value):
    if whole_number(out, key, value) and value < 1:
        out.warning(key, f"is {value}; anything below 1 offers the video on every result screen")


def disp_high_score(out, key, value):
    if not isinstance(value, bool):
        out.error(key, f"is {type_name(value)}; only the literal true or false is read (anything else is false)")


def tutorial(out, key, value):
    if not isinstance(value, list):
        out.error(key, f"is {type_name(value)}; expected an array of message groups")
        return
    if len(value) < TUTORIAL_GROUPS:
        out.error(key, f"has {len(value)} groups; tutorial steps 0..33 show groups 0..32, "
                       f"so {TUTORIAL_GROUPS} are needed")
    for g in range(TUTORIAL_GROUPS, len(value)):
        out.warning(f"{key}[{g}]", "is never shown: no tutorial step opens a dialog for it")
    for g, group in enumerate(value):
        where = f"{key}[{g}]"
        if not isinstance(group, list):
            out.error(where, f"is {type_name(group)}; expected an array of page texts")
            continue
        if not group:
            out.error(where, "has no pages; the dialog needs at least one")
        for p, page in enumerate(group):
            if not isinstance(page, str):
                out.error(f"{where}[{p}]", f"is {type_name(page)}; expected a string")
            elif not page.strip():
                out.warning(f"{where}[{p}]", "is empty: the player taps through a blank page")
            elif g >= FIRST_STORY_GROUP:
                lines = textfit.wrapped_lines(page, STORY_UNITS_PER_LINE)
                if lines > STORY_LINES:
                    out.warning(f"{where}[{p}]", f"takes about {lines} lines; the story box shows {STORY_LINES} "
                                                 f"lines of {STORY_UNITS_PER_LINE} characters")
    extras = {0: (4, "page 3 carries the red \"30秒間で\" label"), 2: (3, "page 2 shows the nose attack button")}
    for g, (pages, why) in extras.items():
        if g < len(value) and isinstance(value[g], list) and value[g] and len(value[g]) < pages:
            out.warning(f"{key}[{g}]", f"has {len(value[g])} pages; {why}, so it needs {pages}")


def release_ratios(out, key, value):
    ratios = numbers(out, key, value, RATIO_ENTRIES, "the stage-clear look-up reads entries 0..15")
    if ratios is None:
        return
    for i in range(RATIO_ENTRIES, len(ratios)):
        out.warning(f"{key}[{i}]", "is never read: the look-up stops at entry 15")
    for i, ratio in enumerate(ratios[:RATIO_ENTRIES]):
        if ratio is None:
            continue
        if not 0 <= ratio <= 100:
            out.error(f"{key}[{i}]", f"is {ratio:g}; a share of the stage's score in percent lies in 0..100")
        elif ratio == 0:
            out.warning(f"{key}[{i}]", "is 0: the stage clears with the first meal")
    known = [(i, r) for i, r in enumerate(ratios[:RATIO_ENTRIES]) if r is not None]
    for (i, a), (j, b) in zip(known, known[1:]):
        if b < a:
            out.warning(f"{key}[{j}]", f"is {b:g}, below entry {i} ({a:g}); later entries are for players "
                                       "further behind the stage and should not be easier")


def present_ratios(out, key, value):
    if not isinstance(value, dict):
        out.error(key, f"is {type_name(value)}; expected an object with \"dailyBounus\" and \"watchMovie\"")
        return
    meaning = {"dailyBounus": "the daily bonus (times the best game score)",
               "watchMovie": "the video reward (times the game's score)"}
    for inner, what in meaning.items():
        where = f"{key}.{inner}"
        if inner not in value:
            out.error(where, f"is missing: {what} stays 0")
        elif not is_number(value[inner]):
            out.error(where, f"is {type_name(value[inner])}; expected a number")
        elif value[inner] < 0:
            out.error(where, f"is {value[inner]:g}; {what} would take points away")
        elif value[inner] == 0:
            out.warning(where, f"is 0: {what} pays nothing")
        elif inner == "watchMovie" and value[inner] < 1:
            out.warning(where, f"is {value[inner]:g}; the video would pay less than the game itself")
    unknown_keys(out, f"{key}.", value, list(meaning))


def base_scores(out, key, value):
    bases = numbers(out, key, value, SCORE_ENTRIES, "enemy scores read entries up to index 43")
    if bases is None:
        return
    for i in range(SCORE_ENTRIES, len(bases)):
        out.warning(f"{key}[{i}]", "is never read: from stage 45 on the score is the stage to the power 10")
    scores = {}
    for i, base in enumerate(bases[:SCORE_ENTRIES]):
        if base is None:
            continue
        stage = i + 1
        if base <= 0:
            out.error(f"{key}[{i}]", f"is {base:g}; enemy scores need a positive base")
            continue
        score = economy.stage_score(base, stage)
        if math.isinf(score):
            out.error(f"{key}[{i}]", f"{base:g} to the power {stage} overflows the game's single-precision score")
            continue
        scores[stage] = score
    stages = sorted(scores)
    for a, b in zip(stages, stages[1:]):
        if b == a + 1 and scores[b] <= scores[a]:
            out.warning(f"{key}[{b - 1}]", f"stage {b} pays {scores[b]:.4g} per enemy, no more than stage {a} "
                                           f"({scores[a]:.4g}); scores should climb with the stage")
    last = economy.LAST_TABLE_STAGE
    after = float(last + 1) ** 10
    if last in scores and scores[last] > 2 * after:
        out.warning(f"{key}[{last - 1}]", f"stage {last} pays {scores[last]:.4g} per enemy but stage {last + 1} "
                                          f"pays {after:.4g} ({last + 1} to the power 10): scores would drop")


def shop_multipliers(out, value):
    key = "shopCost"
    if not isinstance(value, dict):
        out.error(key, f"is {type_name(value)}; expected an object with the four upgrade multipliers")
        return {}
    result = {}
    for inner in economy.UPGRADES:
        where = f"{key}.{inner}"
        if inner not in value:
            out.error(where, "is missing: the multiplier stays 0 and that upgrade is free")
        elif not is_number(value[inner]):
            out.error(where, f"is {type_name(value[inner])}; expected a number")
        elif value[inner] <= 0:
            out.error(where, f"is {value[inner]:g}; a multiplier of 0 or less makes that upgrade free or pays "
                             "the player")
        else:
            result[inner] = float(value[inner])
    unknown_keys(out, f"{key}.", value, list(economy.UPGRADES))
    return result


def costs(out, value, multipliers):
    key = "NormalCost"
    table = numbers(out, key, value, 0, "")
    if table is None:
        return None
    if not table:
        out.error(key, "is empty: every level would cost the formula price of 4.5e17 points or more")
        return None
    for i, price in enumerate(table):
        if price is not None and price < 0:
            out.error(f"{key}[{i}]", f"is {price:g}; a negative price pays the player for buying")
        elif price == 0:
            out.warning(f"{key}[{i}]", f"is 0: level {i + 2} comes for free")
    if any(p is None or p < 0 for p in table):
        return None
    for i in range(1, len(table)):
        if table[i] <= table[i - 1]:
            out.warning(f"{key}[{i}]", f"is {table[i]:g}, not above the level before ({table[i - 1]:g}); "
                                       "prices should climb")
    for upgrade, multiplier in multipliers.items():
        base = economy.UPGRADES[upgrade]
        level = len(table)
        last, after = economy.cost(table, level, multiplier, base), economy.cost(table, level + 1, multiplier, base)
        if after < last:
            out.warning(f"{key}[{level - 1}]", f"times shopCost.{upgrade} is {last:.4g}, more than the formula "
                                               f"price of the next level ({after:.4g}): the price drops")
    if "bodySize" in multipliers and "moveSpeed" in multipliers:
        tutorial_cost = sum(economy.cost(table, level, multipliers[u], economy.UPGRADES[u])
                            for u in ("bodySize", "moveSpeed") for level in range(1, economy.TUTORIAL_LEVEL))
        if tutorial_cost > economy.TUTORIAL_GIFT:
            out.warning(key, f"body size and move speed to level {economy.TUTORIAL_LEVEL} cost "
                             f"{tutorial_cost:.4g}, more than the {economy.TUTORIAL_GIFT}-point gift: a player "
                             "who scored little in the first game is held in the shop tutorial")
    return table


def walls(out, table, multipliers, bases):
    """Prices a career cannot climb: a jump at the table's end, or prices outgrowing the scores."""
    key = "NormalCost"
    for upgrade, multiplier in multipliers.items():
        level = len(table)
        last = economy.cost(table, level, multiplier, economy.UPGRADES[upgrade])
        after = economy.cost(table, level + 1, multiplier, economy.UPGRADES[upgrade])
        if last > 0 and after > economy.WALL_JUMP * last:
            out.warning(key, f"ends at level {level}: level {level + 1} of {upgrade} costs {after:.3g} (the formula), "
                             f"{after / last:.3g} times level {level}'s price: a wall a career reaches and stops at; "
                             "lengthen the table up to the formula's prices")
    if not isinstance(bases, list) or not all(economy.is_positive_number(b) for b in bases):
        return

    # Past the score table a stage pays only 1.25 times the one before, whatever the prices do.
    def score(stage):
        return economy.stage_score(bases[stage - 1], stage) if stage <= len(bases) else None

    step = economy.LEVELS_PER_STAGE
    for start in range(1, len(table) - step + 1):
        # The five levels from `start` on are what the stage after `start`'s band asks for.
        stage = start // step + 1
        before, after = score(stage), score(stage + 1)
        if before is None or after is None or not before < after < math.inf or table[start - 1] <= 0:
            continue  # scores that do not climb are the score table's own warning
        price_rise, score_rise = table[start + step - 1] / table[start - 1], after / before
        if price_rise > score_rise:
            out.warning(f"{key}[{start - 1}]", f"from level {start} on, {step} levels cost {price_rise:.3g} times "
                                               f"more while a stage's creatures pay {score_rise:.3g} times more: "
                                               "each stage takes more games than the one before")
            return
