#!/usr/bin/python3
"""The page's icons (192 and 512 pixels), cut from the splash picture's ball. Usage: icons.py SPLASH_PNG OUT_DIR"""
import os
import sys

from PIL import Image

# The ball in the 640 x 1136 splash, with a margin: the launcher may round the corners.
BALL = (170, 475, 470, 775)

splash, out = sys.argv[1:3]
ball = Image.open(splash).convert("RGBA").crop(BALL)
for size in (192, 512):
    ball.resize((size, size), Image.LANCZOS).save(os.path.join(out, "icon-%d.png" % size))
