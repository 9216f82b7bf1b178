"""The figures a tuned configuration is held to, judged on the medians over careers."""
import statistics

from . import tables


def check(careers, cheapest_cost):
    """[(target, holds, what was measured)] for the targets the careers are long enough for.
    cheapest_cost(levels) gives the price of the cheapest next level."""
    results = []
    firsts = [games[0] for games in careers.values() if games]
    if firsts:
        cleared = sum(g["stages"] >= 1 for g in firsts) / len(firsts)
        results.append(("at least 80 % of first games clear stage 1", cleared >= 0.8, f"{cleared:.0%}"))
    rows = dict(tables.per_game(careers, ("score", "bestStage", "income")))
    if 3 in rows:
        s = [rows[g]["score"][1] for g in (1, 2, 3)]
        results.append(("games 2 and 3 score at least as much as game 1", min(s[1:]) >= s[0],
                        f"medians {s[0]:.0f}, {s[1]:.0f}, {s[2]:.0f}"))
    for game, stage in ((20, 5), (60, 8), (200, 12)):
        if game in rows:
            best = rows[game]["bestStage"][1]
            results.append((f"best stage at least {stage} by game {game}", best >= stage, f"{best:g}"))
    if 41 in rows:
        flat = [g for g in range(1, len(rows) - 39) if rows[g + 40]["bestStage"][1] <= rows[g]["bestStage"][1]]
        results.append(("a new best stage in every window of 40 games", not flat,
                        f"none from game {flat[0]} to {flat[0] + 40}" if flat else "every window"))
    for name, level, by in (("small light", tables.SMALL_LIGHT_LEVEL, 60), ("stop time", tables.STOP_TIME_LEVEL, 150)):
        if by in rows:
            first = tables.median_first(careers, lambda g, level=level: g["levels"]["specialAttack"] >= level)
            results.append((f"{name} (special attack {level}) by game {by}", first <= by,
                            "never" if first == tables.NEVER else f"game {first:g}"))
    if 200 in rows:
        kinds = statistics.median(games[199]["kinds"] for games in careers.values() if len(games) >= 200)
        results.append(("at least 30 picture-book kinds by game 200", kinds >= 30, f"{kinds:g}"))
    out_of_range = []
    for g, row in rows.items():
        played = [games[g - 1] for games in careers.values() if len(games) >= g]
        price = statistics.median(cheapest_cost(game["levels"]) for game in played)
        earned = row["income"][1]
        if not 0.5 * earned <= price <= 10 * earned:
            out_of_range.append((g, price / earned if earned else float("inf")))
    if rows:
        results.append(("the cheapest upgrade costs 0.5 to 10 games' median income", not out_of_range,
                        "at every game" if not out_of_range else
                        f"{len(out_of_range)} games outside, first game {out_of_range[0][0]} "
                        f"({out_of_range[0][1]:.2g} games' income)"))
    return results
