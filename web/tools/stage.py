#!/usr/bin/python3
"""Makes the page's asset tree from a desktop build's: the same files, but the fonts cut down to the
characters the game can show, with a font map that names them inside the tree.

Usage: stage.py BUILD_ASSETS SOURCE_ROOT STAGE_DIR

The characters kept: every character of the game's sources, its hand-written data and the bundled
configuration (whose texts a server may replace), printable ASCII, the kana, Japanese punctuation and
the full-width forms, so a remote text in kana or punctuation always shows. A kanji outside the set shows
as the font's empty box (never as nothing); the script lists what the bundled texts ask for and the font
lacks."""
import json
import os
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = {".cpp", ".h", ".csv", ".csb", ".json", ".ssbp", ".plist", ".txt"}
TEXT_FOLDERS = ["app", "core", "config", "sound", "play", "creatures", "menus", "native", "assets", "server",
                "desktop/program", "web"]
ALWAYS = [(0x20, 0x7E), (0x3000, 0x303F), (0x3040, 0x309F), (0x30A0, 0x30FF), (0xFF00, 0xFFEF)]
WEB_FONT_FOLDER = "/assets/fonts"


def characters(source_root):
    found = set()
    for folder in TEXT_FOLDERS:
        for root, _, files in os.walk(os.path.join(source_root, folder)):
            for name in files:
                if os.path.splitext(name)[1] in TEXT_SUFFIXES:
                    with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                        found.update(c for c in f.read() if ord(c) > 0x7E)
    return found


def with_ranges(text_characters):
    kept = set(text_characters)
    for low, high in ALWAYS:
        kept.update(chr(c) for c in range(low, high + 1))
    return kept


def cut(font_path, index, texts, keep, out_path):
    font = TTCollection(font_path).fonts[index] if font_path.endswith(".ttc") else TTFont(font_path)
    cmap = font.getBestCmap()
    missing = sorted(c for c in texts if ord(c) not in cmap and not c.isspace())
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True  # a missing character shows as a box, never as nothing
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in keep])
    subsetter.subset(font)
    font.save(out_path)
    return missing


def main():
    assets, source_root, stage = sys.argv[1:4]
    if os.path.isdir(stage):
        shutil.rmtree(stage)
    shutil.copytree(assets, stage)
    texts = characters(source_root)
    keep = with_ranges(texts)
    with open(os.path.join(assets, "fonts", "fontmap.json"), encoding="utf-8") as f:
        fontmap = json.load(f)
    made = {}

    def web_face(face):
        path, index = face
        if (path, index) not in made:
            name = "%s-%d.otf" % (os.path.splitext(os.path.basename(path))[0], index)
            missing = cut(path, index, texts, keep, os.path.join(stage, "fonts", name))
            if missing:
                print("stage: %s lacks %d characters the texts use: %s" % (name, len(missing), "".join(missing[:40])))
            made[(path, index)] = [WEB_FONT_FOLDER + "/" + name, 0]
        return made[(path, index)]

    web_map = {"fonts": {k: web_face(v) for k, v in fontmap.get("fonts", {}).items()}}
    if "system" in fontmap:
        web_map["system"] = web_face(fontmap["system"])
    with open(os.path.join(stage, "fonts", "fontmap.json"), "w", encoding="utf-8") as f:
        json.dump(web_map, f, ensure_ascii=False, indent=2)
    print("stage: %d characters kept; fonts %s" % (len(keep), ", ".join(
        "%s %d KB" % (os.path.basename(p), os.path.getsize(os.path.join(stage, "fonts", os.path.basename(p))) // 1024)
        for p, _ in made.values())))


if __name__ == "__main__":
    main()
