"""Figures over careers: per game number, first arrivals, income and spending."""
import math
import statistics

UPGRADES = ("bodySize", "moveSpeed", "growSpeed", "specialAttack")
PER_GAME = ("score", "stages", "eaten", "bites", "points", "bestStage", "kinds") + UPGRADES
INCOME = ("play", "login", "video", "gift")
SMALL_LIGHT_LEVEL, STOP_TIME_LEVEL = 50, 80
KINDS = 35
NEVER = math.inf


def value(game, name):
    if name in UPGRADES:
        return game["levels"][name]
    if name == "income":
        return game["banked"] + game["bonus"]
    return game[name]


def quartiles(values):
    """Median and the quartiles around it; one value is its own quartiles."""
    if len(values) == 1:
        return values[0], values[0], values[0]
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, median, q3


def per_game(careers, names=PER_GAME):
    """[(game, {name: (q1, median, q3)})] over the careers that played that game."""
    longest = max((len(games) for games in careers.values()), default=0)
    rows = []
    for g in range(longest):
        played = [games[g] for games in careers.values() if len(games) > g]
        rows.append((g + 1, {n: quartiles([value(game, n) for game in played]) for n in names}))
    return rows


def first_game(games, reached):
    """The first game number for which reached(game) holds, or NEVER."""
    return next((i + 1 for i, game in enumerate(games) if reached(game)), NEVER)


def median_first(careers, reached):
    return statistics.median([first_game(games, reached) for games in careers.values()])


def firsts(careers):
    """Median first game of every level, best stage, attack unlock and picture-book count reached."""
    top = {u: max(g["levels"][u] for games in careers.values() for g in games) for u in UPGRADES}
    levels = [(level, {u: median_first(careers, lambda g, u=u, level=level: g["levels"][u] >= level)
                       for u in UPGRADES})
              for level in range(2, max(top.values(), default=1) + 1)]
    best = max((g["bestStage"] for games in careers.values() for g in games), default=0)
    stages = [(s, median_first(careers, lambda g, s=s: g["bestStage"] >= s)) for s in range(1, best + 1)]
    attacks = [(name, median_first(careers, lambda g, level=level: g["levels"]["specialAttack"] >= level))
               for name, level in (("small light", SMALL_LIGHT_LEVEL), ("stop time", STOP_TIME_LEVEL))]
    kinds = [(k, median_first(careers, lambda g, k=k: g["kinds"] >= k)) for k in range(1, KINDS + 1)]
    return {"levels": levels, "stages": stages, "attacks": attacks, "kinds": kinds}


def income(careers, block=20):
    """Median over careers of each income source and of spending, per block of games and in total."""
    def sums(games):
        return {"play": sum(g["banked"] for g in games), "login": sum(g["income"]["login"] for g in games),
                "video": sum(g["income"]["video"] for g in games), "gift": sum(g["income"]["gift"] for g in games),
                "spent": sum(g["spent"] for g in games)}
    longest = max((len(games) for games in careers.values()), default=0)
    rows = []
    for start in range(0, longest, block):
        parts = [sums(games[start:start + block]) for games in careers.values() if len(games) > start]
        rows.append((f"{start + 1}-{min(start + block, longest)}",
                     {k: statistics.median(p[k] for p in parts) for k in parts[0]}))
    whole = [sums(games) for games in careers.values()]
    rows.append(("all", {k: statistics.median(p[k] for p in whole) for k in whole[0]}))
    return rows
