"""PNG plots of the per-game curves."""
import matplotlib

matplotlib.use("Agg")  # files only, no display
import matplotlib.pyplot as plt  # noqa: E402

from . import tables  # noqa: E402


def band(axis, rows, name, label, log=False):
    games = [g for g, _ in rows]
    q1 = [r[name][0] for _, r in rows]
    median = [r[name][1] for _, r in rows]
    q3 = [r[name][2] for _, r in rows]
    axis.fill_between(games, q1, q3, alpha=0.25)
    axis.plot(games, median, label=label)
    if log:
        axis.set_yscale("log")


def draw(rows, income_rows, title, out):
    figures = {
        "score.png": [("score", "score (median, quartiles)", True)],
        "stages.png": [("bestStage", "best stage reached", False), ("stages", "stages cleared in the game", False)],
        "levels.png": [(u, u, False) for u in tables.UPGRADES],
        "points.png": [("points", "saved points after the game", True)],
        "kinds.png": [("kinds", "picture-book kinds found", False)],
    }
    for name, curves in figures.items():
        figure, axis = plt.subplots(figsize=(8, 4.5))
        for field, label, log in curves:
            band(axis, rows, field, label, log)
        axis.set_xlabel("game")
        axis.set_title(title)
        axis.grid(alpha=0.3)
        axis.legend()
        figure.tight_layout()
        figure.savefig(out / name, dpi=90)
        plt.close(figure)
    blocks = [b for b, _ in income_rows if b != "all"]
    figure, axis = plt.subplots(figsize=(8, 4.5))
    bottom = [0.0] * len(blocks)
    for source in tables.INCOME:
        heights = [r[source] for b, r in income_rows if b != "all"]
        axis.bar(blocks, heights, bottom=bottom, label=source)
        bottom = [a + b for a, b in zip(bottom, heights)]
    axis.plot(blocks, [r["spent"] for b, r in income_rows if b != "all"], "k.-", label="spent")
    axis.set_yscale("log")
    # Bars stand on the axis: without a floor the log scale would start above the early blocks.
    smallest = [r[k] for b, r in income_rows if b != "all" for k in tables.INCOME + ("spent",) if r[k] > 0]
    if smallest:
        axis.set_ylim(bottom=min(smallest) / 2)
    axis.set_xlabel("games")
    axis.set_title(f"{title}: income per block (medians)")
    axis.legend()
    plt.setp(axis.get_xticklabels(), rotation=45)
    figure.tight_layout()
    figure.savefig(out / "income.png", dpi=90)
    plt.close(figure)
