#!/usr/bin/env python3
"""The include check itself: what it must catch and what it must let through."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layering as check  # noqa: E402


class IncludeCheck(unittest.TestCase):
    def run_on(self, relative_path, text):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, relative_path)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            return check.offending_lines(root)

    def test_game_and_desktop_includes_are_caught(self):
        cases = [
            ("engine/scene/Node.cpp", '#include "core/GameManager.h"\n'),
            ("engine/scene/Node.cpp", '#include <play/MainGameLayer.h>\n'),
            ("engine/scene/Node.cpp", '  #  include "menus/ShopLayer.h"\n'),
            ("engine/io/Store.h", '#include "desktop/host/HostLog.h"\n'),
            ("engine/io/Store.h", '#include "../../native/NativeCodeLauncher.h"\n'),
            ("engine/io/Store.h", '#include "./../../sound/SoundManager.h"\n'),
        ]
        for path, text in cases:
            with self.subTest(text=text):
                found = self.run_on(path, "#include <vector>\n" + text)
                self.assertEqual(len(found), 1, found)
                self.assertIn(":2:", found[0])

    def test_engine_and_library_includes_pass(self):
        cases = [
            '#include "engine/base/Ref.h"\n',
            "#include <vector>\n",
            "#include <rapidjson/document.h>\n",
            '#include "Sibling.h"\n',
            '// #include "core/GameManager.h" in a comment\n',
            '#include "engine/audio/SoundBank.h"\n',
            '#include "coreish/Thing.h"\n',
        ]
        for text in cases:
            with self.subTest(text=text):
                self.assertEqual(self.run_on("engine/base/Thing.cpp", text), [])

    def test_game_includes_pointing_up_or_sideways_are_caught(self):
        cases = [
            ("core/GameManager.cpp", '#include "play/MainGameLayer.h"\n'),
            ("core/GameManager.cpp", '#include "sound/SoundManager.h"\n'),
            ("sound/SoundManager.cpp", '#include "native/NativeCodeLauncher.h"\n'),
            ("native/AlertView.cpp", '#include "menus/DialogLayer.h"\n'),
            ("creatures/Enemy.cpp", '#include "menus/PictureLayer.h"\n'),
            ("menus/ShopLayer.cpp", '#include "creatures/Player.h"\n'),
            ("play/StatusLayer.cpp", '#include "config/SplashScene.h"\n'),
            ("config/SplashScene.cpp", '#include "app/GameApplication.h"\n'),
            ("app/GameApplication.cpp", '#include "desktop/host/DesktopHost.h"\n'),
            ("web/program/WebMain.cpp", '#include "desktop/program/GameRun.h"\n'),
            ("desktop/program/GameRun.cpp", '#include "web/program/WebMain.h"\n'),
            ("core/Costs.cpp", '#include "../play/TouchPanel.h"\n'),
        ]
        for path, text in cases:
            with self.subTest(path=path, text=text):
                found = self.run_on(path, "#include <vector>\n" + text)
                self.assertEqual(len(found), 1, found)
                self.assertIn(":2:", found[0])

    def test_game_includes_pointing_down_pass(self):
        cases = [
            ("play/MainGameLayer.cpp", '#include "core/GameManager.h"\n'),
            ("play/MainGameLayer.cpp", '#include "play/TouchPanel.h"\n'),
            ("app/GameApplication.cpp", '#include "menus/DialogLayer.h"\n'),
            ("desktop/program/GameRun.cpp", '#include "app/GameApplication.h"\n'),
            ("web/program/WebMain.cpp", '#include "native/NativeCodeLauncher.h"\n'),
            ("menus/PictureLayer.cpp", '#include "creatures/PhysicsObject.h"\n'),
            ("menus/LibraryEnemy.cpp", '#include "../creatures/PhysicsObject.h"\n'),
            ("tests/game/GameFixture.h", '#include "desktop/host/DesktopHost.h"\n'),
        ]
        for path, text in cases:
            with self.subTest(path=path, text=text):
                self.assertEqual(self.run_on(path, text), [])


if __name__ == "__main__":
    unittest.main()
