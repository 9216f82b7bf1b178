#!/usr/bin/env python3
"""layout-shot renders a layout from an asset tree, and stops with a message when a sheet or a picture
fails to load: a shot with pictures missing would pass for a broken screen.

    test_layout_shot.py <layout-shot program>
"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

PROGRAM = None
SHEETS = ("Enemy_1.plist", "Enemy_2.plist", "Player_1.plist")


def png(width, height):
    """A solid grey RGBA picture."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"\x80\x80\x80\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def sheet(frame_name):
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>frames</key><dict><key>" + frame_name + "</key><dict>"
            "<key>frame</key><string>{{0,0},{8,8}}</string></dict></dict>"
            "<key>metadata</key><dict/></dict></plist>\n")


def layout(picture):
    return ('{"format": "layout", "version": 1, "root": {"name": "Root", "type": "node", "children": ['
            '{"name": "Face", "type": "sprite", "picture": "' + picture + '", "position": [320, 500]}]}}')


class LayoutShot(unittest.TestCase):
    def run_shot(self, files):
        """Writes `files` (name under res/ -> bytes or text) into a fresh asset tree and runs the shot."""
        with tempfile.TemporaryDirectory() as root:
            res = os.path.join(root, "res")
            os.makedirs(res)
            for name, content in files.items():
                data = content.encode() if isinstance(content, str) else content
                with open(os.path.join(res, name), "wb") as f:
                    f.write(data)
            out = os.path.join(root, "shot.png")
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
            run = subprocess.run([PROGRAM, root, "Screen.csb", out], capture_output=True, text=True,
                                 env=env, timeout=120)
            return run.returncode, run.stderr, os.path.exists(out)

    def good_tree(self):
        files = {"Screen.csb": layout("enemy_1_0.png")}
        for i, name in enumerate(SHEETS):
            files[name] = sheet("enemy_1_%d.png" % i)
            files[name.replace(".plist", ".png")] = png(8, 8)
        return files

    def test_a_good_tree_gives_a_picture(self):
        code, err, written = self.run_shot(self.good_tree())
        self.assertEqual(code, 0, err)
        self.assertTrue(written)

    def test_a_sheet_or_picture_that_fails_to_load_stops_the_shot_naming_it(self):
        cases = [
            ("a sheet holding <key/>", {"Enemy_2.plist": "<key/>"},
             "sheet Enemy_2.plist: line 1: <key> outside a <dict>"),
            ("a sheet that is not XML", {"Player_1.plist": "<plist><dict>"}, "sheet Player_1.plist: line"),
            ("a sheet missing", {"Enemy_1.plist": None}, "sheet Enemy_1.plist: not found"),
            ("a sheet's texture undecodable", {"Enemy_1.png": "not a picture"}, "sheet Enemy_1.plist"),
            ("a picture missing", {"Screen.csb": layout("nowhere.png")},
             "node \"Face\": picture \"nowhere.png\" is neither"),
            ("a picture undecodable", {"Screen.csb": layout("broken.png"), "broken.png": "not a picture"},
             "broken.png: cannot be decoded ("),
        ]
        for what, change, message in cases:
            with self.subTest(what):
                files = self.good_tree()
                files.update(change)
                files = {k: v for k, v in files.items() if v is not None}
                code, err, written = self.run_shot(files)
                self.assertNotEqual(code, 0, err)
                self.assertGreater(code, 0, "a crash, not an exit: " + err)
                self.assertIn(message, err)
                self.assertFalse(written)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
