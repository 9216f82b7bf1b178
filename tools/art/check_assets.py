#!/usr/bin/env python3
"""Checks the generated art against the manifests: sheets well formed, every named asset present.

    check_assets.py ASSET_DIR MANIFEST_DIR
Exits non-zero, naming each fault, when a sheet frame leaves its texture, a manifest picture, frame,
layout node or animation is missing, or a layout or animation refers to a picture that is not there.
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import plist  # noqa: E402

SEARCH = ["audio", "csv", "fonts", "image/background", "image/game", "image/game/header_BG", "image/game/barrier",
          "image/game/other", "image/game/progress", "image/game/player", "image/game/deathblow", "image/splash", "res"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def entries(path):
    with open(path, encoding="utf-8") as f:
        return [line.split() for line in f if line.strip() and not line.startswith("#")]


class Checker:
    def __init__(self, assets):
        self.assets = assets
        self.faults = []
        self.checks = 0
        self.frames = {}  # frame name -> sheet
        self.files = {}
        for folder in SEARCH:
            full = os.path.join(assets, folder)
            for name in (os.listdir(full) if os.path.isdir(full) else []):
                self.files.setdefault(name, os.path.join(full, name))

    def expect(self, ok, message):
        self.checks += 1
        if not ok:
            self.faults.append(message)

    def sheets(self):
        for name, path in sorted(self.files.items()):
            if not name.endswith(".plist"):
                continue
            texture = self.files.get(name[:-6] + ".png")
            self.expect(texture is not None, f"{name}: no texture {name[:-6]}.png beside it")
            if texture is None:
                continue
            tw, th = png_size(texture)
            for frame, rec in plist.read_frames(path).items():
                self.frames[frame] = name[:-6]
                x, y, w, h = rec["rect"]
                if rec["rotated"]:
                    w, h = h, w
                self.expect(0 <= x and 0 <= y and x + w <= tw and y + h <= th,
                            f"{name}: frame {frame} {rec['rect']} leaves the {tw}x{th} texture")
                sw, sh = rec["source"]
                ox, oy = rec["offset"]
                self.expect(abs(ox) * 2 + w <= sw and abs(oy) * 2 + h <= sh,
                            f"{name}: frame {frame} trimmed to {w}x{h} at offset {ox},{oy} leaves its {sw}x{sh} source")

    def picture(self, name, where):
        self.expect(name in self.files or name in self.frames, f"{where}: picture {name} was not generated")

    def manifests(self, manifest_dir):
        for (name,) in entries(os.path.join(manifest_dir, "pictures.txt")):
            self.picture(name, "pictures.txt")
        for sheet, frame in entries(os.path.join(manifest_dir, "frames.txt")):
            self.expect(self.frames.get(frame) == sheet, f"frames.txt: {frame} is not a frame of {sheet}")
        for file, animation in entries(os.path.join(manifest_dir, "animations.txt")):
            doc = self.json(file)
            self.expect(doc is not None and animation in doc.get("animations", {}),
                        f"animations.txt: {file} has no animation {animation}")
        with open(os.path.join(manifest_dir, "layouts.json"), encoding="utf-8") as f:
            wanted = json.load(f)["layouts"]
        for file, nodes in wanted.items():
            doc = self.json(file)
            self.expect(doc is not None, f"layouts.json: {file} was not generated")
            if doc is None:
                continue
            for path, kind in nodes.items():
                found = self.find(doc["root"], path.split("/"))
                self.expect(found is not None, f"{file}: no node {path}")
                self.expect(found is None or found["type"] == kind,
                            f"{file}: node {path} is a {found and found['type']}, the game needs a {kind}")

    def references(self):
        for name in sorted(self.files):
            if name.endswith(".csb"):
                self.walk_layout(name, self.json(name)["root"])
            elif name.endswith(".ssbp"):
                for anim, body in self.json(name)["animations"].items():
                    for part in body["parts"]:
                        for pic in [part.get("picture")] + [k.get("picture") for k in part["keys"]]:
                            if pic:
                                self.picture(pic, f"{name} {anim} part {part['name']}")

    def walk_layout(self, file, node):
        for key in ("picture", "normal", "pressed", "disabled"):
            if key in node:
                self.picture(node[key], f"{file} node {node['name']}")
        for child in node.get("children", []):
            self.walk_layout(file, child)

    def json(self, name):
        path = self.files.get(name)
        if path is None:
            return None
        with open(path, encoding="utf-8") as f:
            return json.load(f)

    @staticmethod
    def find(node, names):
        """The node at the end of names, each found somewhere below the one before."""
        def below(n, name):
            for child in n.get("children", []):
                if child["name"] == name:
                    return child
                hit = below(child, name)
                if hit:
                    return hit
            return None
        for name in names:
            node = below(node, name)
            if node is None:
                return None
        return node


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    checker = Checker(sys.argv[1])
    checker.sheets()
    checker.manifests(sys.argv[2])
    checker.references()
    for fault in checker.faults:
        print(fault)
    print(f"{checker.checks - len(checker.faults)} passed, {len(checker.faults)} failed")
    return 1 if checker.faults else 0


if __name__ == "__main__":
    sys.exit(main())
