"""Estimates how many lines a page of Japanese text takes in a wrapped text box."""
import math
import unicodedata


def width_units(line):
    """Width in full-width characters: kana and kanji count 1, Latin letters and digits half."""
    return sum(1.0 if unicodedata.east_asian_width(c) in "WFA" else 0.5 for c in line)


def wrapped_lines(text, units_per_line):
    return sum(max(1, math.ceil(width_units(line) / units_per_line)) for line in text.split("\n"))
