"""The report folder: tables as CSV, a readable summary with the targets, and the plots."""
import csv
import math

from . import plots, tables, targets


def number(x):
    if isinstance(x, float) and math.isinf(x):
        return "never"
    return f"{x:.4g}" if isinstance(x, float) else str(x)


def write_csv(path, header, rows):
    with open(path, "w", newline="") as f:
        out = csv.writer(f)
        out.writerow(header)
        out.writerows([[number(c) for c in row] for row in rows])


def write(careers, cheapest_cost, title, out):
    rows = tables.per_game(careers)
    header = ["game"] + [f"{n} {q}" for n in tables.PER_GAME for q in ("q1", "median", "q3")]
    write_csv(out / "games.csv", header, [[g] + [v for n in tables.PER_GAME for v in r[n]] for g, r in rows])
    firsts = tables.firsts(careers)
    write_csv(out / "first-levels.csv", ["level"] + list(tables.UPGRADES),
              [[level] + [by[u] for u in tables.UPGRADES] for level, by in firsts["levels"]])
    write_csv(out / "first-stages.csv", ["best stage", "first game"], firsts["stages"])
    write_csv(out / "first-kinds.csv", ["kinds found", "first game"], firsts["kinds"])
    income = tables.income(careers)
    write_csv(out / "income.csv", ["games"] + list(tables.INCOME) + ["spent"],
              [[b] + [r[k] for k in tables.INCOME + ("spent",)] for b, r in income])
    plots.draw(rows, income, title, out)
    checks = targets.check(careers, cheapest_cost)

    lines = [f"# {title}", "", f"{len(careers)} careers of up to {len(rows)} games; medians over careers.", "",
             "## Targets", ""]
    lines += [f"- [{'x' if holds else ' '}] {what}: {measured}" for what, holds, measured in checks]
    lines += ["", "## Per game (median)", "", "| game | score | stages | best stage | eaten | bites | points | "
              "body | speed | growth | attack | kinds |", "|" + "---|" * 12]
    shown = [g for g, _ in rows if g <= 10 or g % 10 == 0 or g == len(rows)]
    for g, r in rows:
        if g in shown:
            lines.append(f"| {g} | " + " | ".join(number(r[n][1]) for n in (
                "score", "stages", "bestStage", "eaten", "bites", "points") + tables.UPGRADES + ("kinds",)) + " |")
    lines += ["", "## First reached (median game)", "",
              "Attacks: " + ", ".join(f"{name} at game {number(g)}" for name, g in firsts["attacks"]), "",
              "Best stage: " + ", ".join(f"{s}: {number(g)}" for s, g in firsts["stages"]), "",
              "Picture-book kinds: " + ", ".join(f"{k}: {number(g)}" for k, g in firsts["kinds"] if k % 5 == 0),
              "", "Levels (every tenth): " + "; ".join(
                  f"LV.{level} " + ", ".join(f"{u} {number(by[u])}" for u in tables.UPGRADES)
                  for level, by in firsts["levels"] if level % 10 == 0), "",
              "## Income and spending (median per block)", "", "| games | play | login bonus | video | gift | spent |",
              "|---|---|---|---|---|---|"]
    lines += [f"| {b} | " + " | ".join(number(r[k]) for k in tables.INCOME + ("spent",)) + " |" for b, r in income]
    lines += ["", "Tables: games.csv, first-levels.csv, first-stages.csv, first-kinds.csv, income.csv. "
              "Plots: score.png, stages.png, levels.png, points.png, kinds.png, income.png.", ""]
    (out / "report.md").write_text("\n".join(lines))
    return checks
