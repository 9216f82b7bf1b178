"""The layout files (.csb, JSON) of every screen, placed around the sizes of the generated pictures.

Coordinates are design points, y up. The play field is the lower 640 x 900 of a 640 x 1136 screen, and
everything a screen needs stays below y 960 so that it also works on a 640 x 960 screen. The HUD is laid
out in the status layer's own space, which starts 1000 points up: the score sits beside the stomach orb at
the point (50, 946) where swallowed creatures fly; rank and countdown sit at 926 on screen, under the
stage bar, which a 960-point screen shows at 950 from x 258 on.
"""
import json
import sys

from artlib import output
import ui

STD = "FOT-RodinPro-M_0.otf"
BOLD = "FOT-RodinPro-EB_0.otf"
TUTORIAL = "A-OTF-ShinMGoPr6N-Medium.otf"
DARK = [84, 52, 60]
WHITE = [255, 255, 255]

LAYOUTS = ["StatusLayer.csb", "ProgressLayer.csb", "GameOverLayer.csb", "ShopLayer.csb", "Library.csb",
           "DetailLayer.csb", "DialogLayer.csb", "MovieAdLayer.csb"]
OUTPUTS = [f"{output.RES}/{name}" for name in LAYOUTS]
_sizes = {}


def size(picture):
    if picture not in _sizes:
        surf = ui.PICTURES[picture][1]()
        _sizes[picture] = [surf.get_width(), surf.get_height()]
    return _sizes[picture]


def node(name, pos=(0, 0), children=(), **kw):
    return {"name": name, "type": "node", "position": list(pos), "children": list(children), **kw}


def image(name, picture, pos, kind="image", children=(), **kw):
    return {"name": name, "type": kind, "picture": picture, "position": list(pos), "size": size(picture),
            "children": list(children), **kw}


def text(name, value, pos, font=STD, font_size=24, color=DARK, anchor=(0.5, 0.5), **kw):
    align = {0.0: "left", 0.5: "center", 1.0: "right"}[anchor[0]]
    return {"name": name, "type": "text", "text": value, "position": list(pos), "font": font, "fontSize": font_size,
            "color": list(color), "anchor": list(anchor), "hAlign": align, "vAlign": "middle", **kw}


def button(name, normal, pos, title=None, font_size=32, disabled=None, children=(), **kw):
    b = {"name": name, "type": "button", "normal": normal, "position": list(pos), "size": size(normal),
         "children": list(children), **kw}
    if disabled:
        b["disabled"] = disabled
    if title:
        b.update(title=title, font=BOLD, fontSize=font_size, titleColor=WHITE)
    return b


def backdrop(picture):
    return image("Background", picture, (0, 0), anchor=[0, 0])


def status_layer():
    stomach = -54
    row = -74
    return node("StatusLayer", size=[640, 236], children=[
        # the strip's own backdrop over the layer's plain black, from the field's top edge up
        image("HeaderBackground", "Black_Background.png", (0, -100), anchor=[0, 0]),
        image("zorp_image", "hud_zorp.png", (50, stomach), kind="sprite"),
        # rimmed, so that it reads through the stomach's bursts beside it
        text("Text_Score", "0", (96, stomach), BOLD, 36, WHITE, (0.0, 0.5), outlineWidth=3,
             outlineColor=[40, 22, 70]),
        image("Image_Rank", "rank_plate.png", (382, row)),
        text("Text_Rank", "0位", (396, row), STD, 24, WHITE),
        image("Image_HighScore", "highscore_plate.png", (382, row), opacity=0),
        text("Text_HighScore", "0", (396, row), STD, 24, WHITE, opacity=0),
        image("TimerIcon", "hud_clock.png", (492, row)),
        # centred, so that its last-seconds pulse grows evenly and keeps off the clock
        text("Text_Timer", "30.00", (568, row), STD, 34, WHITE),
    ])


def progress_layer():
    # the 15 dots, the marker and the balloon are added by the game along y 20 from x 266 to 580
    return node("ProgressLayer", children=[
        image("ProgressBar", "progress_bar.png", (423, 20)),
        image("ProgressGoal", "progress_goal.png", (606, 20)),
    ])


def game_over_layer():
    return node("GameOverLayer", size=[640, 1136], children=[
        backdrop("result_bg.png"),
        image("PointFrame", "point_frame.png", (320, 815)),
        text("PointLabel", "ポイント", (128, 815), BOLD, 26, DARK, (0.0, 0.5)),
        text("Point", "0", (572, 815), BOLD, 44, DARK, (1.0, 0.5)),
        image("Mascot", "result_mascot.png", (320, 570)),
        button("Retry", "btn_retry.png", (320, 345), "リトライ", 40, "btn_retry_disabled.png"),
        button("Shop", "btn_shop.png", (185, 215), "ショップ", 32, "btn_pill_disabled.png"),
        button("Library", "btn_library.png", (455, 215), "ずかん", 32, "btn_pill_disabled.png"),
        button("Ranking", "btn_ranking.png", (110, 85)),
        button("Sound", "sound_on_normal.png", (250, 85)),
        button("Wall", "btn_wall.png", (390, 85)),
        button("Twitter", "btn_twitter.png", (530, 85)),
        # out of sight to the right; the result layer slides it 125 points in
        button("Present", "btn_present.png", (705, 570)),
        image("shopNewBadge", "icon_new.png", (292, 256)),
        image("pictureNewBadge", "icon_new.png", (562, 256)),
    ])


UPGRADES = [("BodySizeFrame", "BodySizeButton", "icon_body.png", "からだの大きさ", "たくさん食べられる"),
            ("MoveSpeedFrame", "MoveSpeedFrameButton", "icon_speed.png", "うごくスピード", "すばやく動ける"),
            ("GrowSpeedFrame", "GrowSpeedButton", "icon_grow.png", "せいちょうスピード", "ぐんぐん育つ"),
            ("SpecialAttackFrame", "SpecialAttackButton", "icon_attack.png", "ひっさつわざ", "わざが強くなる")]


def shop_layer():
    frames = []
    for k, (frame, btn, icon, title, note) in enumerate(UPGRADES):
        frames.append(image(frame, "shop_frame.png", (300, 560 - 160 * k), children=[
            image("Icon", icon, (72, 78)),
            text("Title", title, (134, 98), BOLD, 26, DARK, (0.0, 0.5)),
            text("Note", note, (134, 56), STD, 18, [120, 100, 110], (0.0, 0.5)),
            # inside the row's cream panel (x 18..582, y 22..132 of the frame)
            button(btn, "shop_button.png", (484, 80), disabled="shop_button_disabled.png", children=[
                text("Text_Level", "LV.1", (88, 68), BOLD, 22, [120, 56, 20]),
                # right of the coin the button draws at the start of the price row
                text("Text_Score", "0", (100, 39), BOLD, 26, DARK),
            ]),
        ]))
    return node("ShopLayer", size=[640, 1136], children=[
        backdrop("shop_bg.png"),
        image("PointFrame", "point_frame.png", (320, 840)),
        text("PointLabel", "ポイント", (128, 840), BOLD, 26, DARK, (0.0, 0.5)),
        text("Point", "0", (572, 840), BOLD, 44, DARK, (1.0, 0.5)),
        {"name": "Scroll", "type": "scrollview", "position": [20, 148], "anchor": [0, 0], "size": [600, 628],
         "direction": "vertical", "bounce": True, "innerSize": [600, 640], "children": frames},
        button("BackButton", "btn_back.png", (80, 72)),
        button("RetryButton", "btn_green.png", (320, 72), "リトライ", 34),
        button("Twitter", "btn_twitter.png", (560, 72)),
        button("ResetButton", "btn_small.png", (560, 918), "リセット", 24),
    ])


def library():
    # The box fills the 640 x 900 field; its floor dips from y 125 at the sides to 70 and rises to an
    # arch (top at y 190) in the middle, where the stomach gauge sits. Back and Twitter are in the box
    # (the creatures bounce off them); Retry and the title are under the floor.
    return node("Library", size=[640, 900], children=[
        node("BackImage", size=[640, 900], children=[image("Box", "library_box.png", (0, 0), anchor=[0, 0])]),
        image("GaugeBack", "stomach_gauge_back.png", (322, 105)),
        image("blue_stomach", "stomach_gauge_blue.png", (322, 105), kind="sprite"),
        # the sky above the box, with the title on its ribbon just above the box's top
        image("Header", "library_header.png", (0, 900), anchor=[0, 0]),
        text("Title", "ずかん", (320, 930), BOLD, 36, WHITE),
        button("RetryButton", "btn_retry_small.png", (122, 46), "リトライ", 28),
        button("BackButton", "btn_back.png", (72, 826)),
        button("Twitter", "btn_twitter.png", (568, 826)),
        node("Blind", size=[640, 1136], children=[image("Dim", "dim.png", (0, 0), anchor=[0, 0])]),
    ])


def detail_layer():
    strip_y = 520
    frame_height = size("detail_frame.png")[1]
    x, top, width, height = ui.DETAIL_CARD
    # the strip's neighbours show only on the card, not on the frame's rim under the arrows
    card = [x, frame_height - top - height - strip_y, width, height]
    return node("DetailLayer", size=[640, 900], children=[
        image("DetailFrame", "detail_frame.png", (320, 470), kind="sprite", children=[
            node("scrollviewNode", (0, strip_y), clip=card),
            button("LeftArrowButton", "arrow_left.png", (42, 520)),
            button("RightArrowButton", "arrow_right.png", (558, 520)),
            text("Text_enemyNumber", "No.1", (58, 704), BOLD, 30, DARK, (0.0, 0.5)),
            image("NewImage", "icon_new.png", (536, 704), scale=1.3),
            # name and eaten count share the frame's centre line; the description box stays under the
            # picture panel (y 280..640)
            text("Text_name", "??", (300, 396), BOLD, 34, DARK),
            text("CountLabel", "たべた数", (300, 354), STD, 20, [120, 100, 110]),
            text("Text_enemyCount", "0", (300, 322), STD, 30, DARK),
            # the game sets the text 5 points into Description_frame; the box drawn behind it is larger,
            # so that the text keeps a margin from its rim
            image("DescriptionBox", "detail_desc_frame.png", (300, 162)),
            image("Description_frame", "detail_desc_area.png", (300, 160)),
        ]),
    ])


def dialog_layer():
    return node("DialogLayer", size=[640, 1136], children=[
        image("Dim", "dim.png", (0, 0), anchor=[0, 0]),
        image("DialogFrame", "dialog_frame.png", (320, 550)),
        image("scenario_frame", "scenario_frame.png", (320, 550), kind="sprite"),
        text("ContentText", "", (320, 600), STD, 30, DARK, dimensions=[500, 320]),
        # under the last ruled line, well inside the frame's border
        text("TouchText", "画面をタッチしてね", (320, 296), TUTORIAL, 24, [214, 90, 140]),
    ])


def movie_ad_layer():
    return node("MovieAdLayer", size=[640, 1136], children=[
        node("BackGround", size=[640, 1136], children=[
            image("Dim", "dim.png", (0, 0), anchor=[0, 0]),
            image("Frame", "movie_frame.png", (320, 520)),
        ]),
        text("Title", "動画を見ると", (320, 708), BOLD, 30, DARK),
        text("SubTitle", "ポイントがもらえるよ！", (320, 662), STD, 26, DARK),
        text("HighPoint", "0", (320, 560), BOLD, 56, [230, 90, 40]),
        text("PointLabel", "ポイント", (320, 500), STD, 24, DARK),
        button("MovieAdButton", "btn_movie.png", (320, 372), "動画を見る", 32),
        button("BackButton", "btn_close.png", (566, 762)),
    ])


BUILDERS = {"StatusLayer.csb": status_layer, "ProgressLayer.csb": progress_layer,
            "GameOverLayer.csb": game_over_layer, "ShopLayer.csb": shop_layer, "Library.csb": library,
            "DetailLayer.csb": detail_layer, "DialogLayer.csb": dialog_layer, "MovieAdLayer.csb": movie_ad_layer}


def document(name):
    return {"format": "layout", "version": 1, "root": BUILDERS[name]()}


def build(out_dir):
    for name in LAYOUTS:
        with open(output.path(out_dir, f"{output.RES}/{name}"), "w", encoding="utf-8") as f:
            json.dump(document(name), f, ensure_ascii=False, indent=1)
            f.write("\n")


HEADER = "core/LayoutNodeNames.h"


def node_names():
    """Every node name of every layout, sorted."""
    names = set()

    def walk(n):
        names.add(n["name"])
        for child in n.get("children", []):
            walk(child)

    for name in LAYOUTS:
        walk(BUILDERS[name]())
    return sorted(names)


def header():
    lines = ["#pragma once", "",
             f"// Written by tools/art/layouts.py --header > {HEADER}: a test fails when it falls behind the",
             "// layouts, and a renamed node then fails to compile where the game or the autopilot looks it up.",
             "",
             "/// The names of the layouts' nodes, as the game looks them up.",
             "namespace LayoutNodeName {", ""]
    lines += [f'inline constexpr const char* {n} = "{n}";' for n in node_names()]
    lines += ["", "} // namespace LayoutNodeName", ""]
    return "\n".join(lines)


def main(argv):
    if argv[1:] == ["--header"]:
        sys.stdout.write(header())
        return 0
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8") as f:
            if f.read() == header():
                return 0
        print(f"{argv[2]} does not list the layouts' node names; run tools/art/layouts.py --header > {HEADER}",
              file=sys.stderr)
        return 1
    print("usage: layouts.py --header | --check HEADER", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
