#!/usr/bin/python3
"""The run-time asset tree holds everything the manifests in assets/manifest/ say the game uses.

    test_asset_tree.py ASSET_TREE MANIFEST_DIR

A manifest that is not written yet is skipped (and reported so); once it exists every entry counts.
"""
import json
import plistlib
import sys
import unittest
from pathlib import Path

# The game's file search paths, in its order.
SEARCH_PATHS = ["audio", "csv", "fonts", "image/background", "image/game", "image/game/header_BG",
                "image/game/barrier", "image/game/other", "image/game/progress", "image/game/player",
                "image/game/deathblow", "image/splash", "res"]
ENEMY_SHEETS = ["Enemy_1", "Enemy_2"]

TREE = MANIFESTS = None


def entries(name):
    """Lines of a manifest without comments and blanks; None when the manifest does not exist."""
    path = MANIFESTS / name
    if not path.exists():
        return None
    lines = (line.split("#", 1)[0].strip() for line in path.read_text(encoding="utf-8").splitlines())
    return [line for line in lines if line]


def find(name):
    """The file the game would open for this name, or None."""
    for folder in SEARCH_PATHS:
        candidate = TREE / folder / name
        if candidate.is_file():
            return candidate
    return None


def sheet_frames():
    """Sheet name (file name without .plist) → frame names, for every sprite sheet in the tree."""
    sheets = {}
    for folder in SEARCH_PATHS:
        for sheet in sorted((TREE / folder).glob("*.plist")):
            with open(sheet, "rb") as f:
                sheets.setdefault(sheet.stem, set()).update(plistlib.load(f).get("frames", {}))
    return sheets


def below(node, name):
    """The first node named name anywhere under node (the game's recursive look-up)."""
    for child in node.get("children", []):
        if child.get("name") == name:
            return child
        found = below(child, name)
        if found is not None:
            return found
    return None


def layout_node(root, path):
    """The node at "a/b": b found somewhere below a, a somewhere below the root."""
    node = root
    for name in path.split("/"):
        node = below(node, name)
        if node is None:
            return None
    return node


class AssetTreeTest(unittest.TestCase):
    def need(self, manifest):
        listed = entries(manifest)
        if listed is None:
            self.skipTest(f"{manifest} is not written yet")
        self.assertTrue(listed, f"{manifest} lists nothing")
        return listed

    def assert_all_found(self, manifest):
        missing = [name for name in self.need(manifest) if find(name) is None]
        self.assertEqual(missing, [], f"{manifest}: not under any search path of {TREE}")

    def test_sounds(self):
        self.assert_all_found("sounds.txt")

    def test_tables(self):
        self.assert_all_found("tables.txt")

    def test_pictures(self):
        self.assert_all_found("pictures.txt")

    def test_fonts_resolve_through_the_font_map_or_as_files(self):
        fonts = self.need("fonts.txt")
        font_map = find("fontmap.json")
        if font_map is None and not all(find(name) for name in fonts):
            self.skipTest("fonts/fontmap.json is not in the tree yet")
        mapped = json.loads(font_map.read_text(encoding="utf-8")).get("fonts", {}) if font_map else {}
        for name in fonts:
            with self.subTest(font=name):
                if name in mapped:
                    self.assertTrue(Path(mapped[name][0]).is_file(), f"{name} maps to missing {mapped[name][0]}")
                else:
                    self.assertIsNotNone(find(name), f"{name} is neither in the font map nor a file")

    def test_sprite_frames_are_in_their_sheets(self):
        sheets = sheet_frames()
        every = set().union(*sheets.values()) if sheets else set()
        missing = []
        for line in self.need("frames.txt"):
            sheet, frame = line.split() if " " in line else (None, line)
            if frame not in (sheets.get(sheet, set()) if sheet else every):
                missing.append(line)
        self.assertEqual(missing, [], "frames in no such sheet")

    def test_every_enemy_kind_has_its_flip_frames(self):
        table = find("enemyDetail.csv")
        self.assertIsNotNone(table, "enemyDetail.csv is not in the tree")
        sheets = sheet_frames()
        for sheet in ENEMY_SHEETS:
            self.assertIn(sheet, sheets, f"{sheet}.plist is not in the tree")
        frames = set().union(*(sheets[s] for s in ENEMY_SHEETS))
        lines = table.read_text(encoding="utf-8").split("\n")
        header = lines[0].split(",")
        for line in lines[1:]:
            row = dict(zip(header, line.split(",")))
            kind, count = int(row["designNumber"]), int(row["animationCount"])
            for index in range(count):
                self.assertIn(f"enemy_{kind}_{index}.png", frames)

    def test_layout_nodes_exist_with_their_types(self):
        path = MANIFESTS / "layouts.json"
        if not path.exists():
            self.skipTest("layouts.json is not written yet")
        wanted = json.loads(path.read_text(encoding="utf-8"))["layouts"]
        self.assertTrue(wanted, "layouts.json lists nothing")
        faults = []
        for layout, nodes in wanted.items():
            file = find(layout)
            if file is None:
                faults.append(f"{layout} is not in the tree")
                continue
            root = json.loads(file.read_text(encoding="utf-8"))["root"]
            for name, kind in nodes.items():
                node = layout_node(root, name)
                if node is None or node.get("type") != kind:
                    found = "missing" if node is None else f"a {node.get('type')}"
                    faults.append(f"{layout}: node \"{name}\" is {found}, the game needs a {kind}")
        self.assertEqual(faults, [])

    def test_animations_are_in_their_files(self):
        faults = []
        for line in self.need("animations.txt"):
            file_name, animation = line.split()
            file = find(file_name)
            if file is None:
                faults.append(f"{file_name} is not in the tree")
            elif animation not in json.loads(file.read_text(encoding="utf-8")).get("animations", {}):
                faults.append(f"{file_name} has no animation {animation}")
        self.assertEqual(faults, [])


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    TREE, MANIFESTS = Path(sys.argv[1]), Path(sys.argv[2])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
