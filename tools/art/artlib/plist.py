"""Reads the sprite-sheet property lists this kit writes (and common packers' format 2 and 3)."""
import re
import xml.etree.ElementTree as ET

NUMBERS = re.compile(r"-?\d+(?:\.\d+)?")


def _value(node):
    if node.tag == "dict":
        items = list(node)
        return {items[i].text: _value(items[i + 1]) for i in range(0, len(items), 2)}
    if node.tag in ("true", "false"):
        return node.tag == "true"
    if node.tag == "integer":
        return int(node.text)
    if node.tag == "real":
        return float(node.text)
    if node.tag == "array":
        return [_value(n) for n in node]
    return node.text or ""


def numbers(text):
    return [float(n) for n in NUMBERS.findall(text)]


def read_frames(path):
    """Frame name -> dict(rect=(x, y, w, h), rotated, offset=(x, y), source=(w, h))."""
    root = ET.parse(path).getroot()
    top = _value(root.find("dict"))
    out = {}
    for name, f in top["frames"].items():
        out[name] = {
            "rect": tuple(numbers(f.get("frame", f.get("textureRect", "")))),
            "rotated": f.get("rotated", f.get("textureRotated", False)),
            "offset": tuple(numbers(f.get("offset", f.get("spriteOffset", "{0,0}")))),
            "source": tuple(numbers(f.get("sourceSize", f.get("spriteSourceSize", "")))),
        }
    return out
