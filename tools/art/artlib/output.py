"""Where each kind of picture lives in the run-time asset tree (the game's search-path folders)."""
import os

BACKGROUND = "image/background"
GAME = "image/game"
HEADER = "image/game/header_BG"
BARRIER = "image/game/barrier"
OTHER = "image/game/other"
PROGRESS = "image/game/progress"
PLAYER = "image/game/player"
DEATHBLOW = "image/game/deathblow"
SPLASH = "image/splash"
RES = "res"


def path(out_dir, rel):
    full = os.path.join(out_dir, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full
