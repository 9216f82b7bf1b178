#!/usr/bin/python3
"""The web build in headless Chromium, at a phone's size: a configuration server that fails gives the
alert and, as the browser asks for less motion, a new player's options with reduced motion; one autopilot
game ends with a summary line whose fields are the desktop's; a second tab does not play on the same save;
after a reload the saved points equal the summary's; a touch drag moves the player; the page's pause opens
the options screen, whose change the browser keeps, and offers the save as a download and an upload that
refuses a damaged document, saying why, and starts again on a good one; with the server gone the page still starts; no console
errors or exceptions on the way. Screenshots of the splash, the play, the result and the options go to
OUT_DIR.

Usage: browser_test.py SITE_DIR DESKTOP_PROGRAM OUT_DIR"""
import json
import os
import socket
import subprocess
import sys
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "tools")]
from devtools import Browser  # noqa: E402
from serve import make_server  # noqa: E402

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2}
GAME_SECONDS = 240  # one autopilot game in real time, menus and dialogs included, on a slow machine
SEED = 3

failures = []
passes = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    (passes if ok else failures).append(what)
    return ok


def desktop_summary(program):
    out = subprocess.run([program, "--headless", "--autopilot", "--games", "1", "--seed", str(SEED),
                          "--summary", "-", "--data-dir", os.path.join(out_dir, "desktop-data")],
                         capture_output=True, text=True, timeout=300, check=True).stdout
    return json.loads(out.splitlines()[0])


def load(browser, url, state="running", timeout=60):
    browser.command("Page.navigate", url=url)
    return browser.pump(lambda: browser.evaluate("document.body && document.body.dataset.game || ''") == state,
                        timeout)


def lines_since(browser, mark):
    return [t for _, t in browser.console()[mark:]]


def player(browser):
    where = browser.evaluate("window.hanatamaHost.module.ccall('hanatama_player_position', 'string', [], [])")
    return None if where == "none" else tuple(float(v) for v in where.split())


def touch(browser, kind, x, y):
    """One finger, in CSS pixels of the page."""
    points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
    browser.command("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def tap_design(browser, x, y):
    """One tap at a point of the game's design space (from the picture's bottom-left corner)."""
    p = browser.evaluate("window.hanatamaHost.picture()")
    at = (p["left"] + x * p["scale"], p["top"] + p["height"] - y * p["scale"])
    touch(browser, "touchStart", *at)
    browser.pump(lambda: False, 0.1)
    touch(browser, "touchEnd", *at)
    browser.pump(lambda: False, 0.5)


# The options file as IndexedDB holds it, or null.
STORED_OPTIONS = """new Promise((done) => {
  const open = indexedDB.open('/save');
  open.onerror = () => done(null);
  open.onsuccess = () => {
    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/options.json');
    get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
    get.onerror = () => done(null);
  };
})"""


def stored_options(browser):
    text = browser.evaluate(STORED_OPTIONS)
    try:
        return json.loads(text) if text else {}
    except ValueError:
        return {}


def upload(browser, path):
    """The page's save upload given `path`, as a player picking the file would."""
    picker = browser.command("Runtime.evaluate", expression="document.querySelector('.save-transfer input')")
    browser.command("DOM.setFileInputFiles", files=[os.path.abspath(path)], objectId=picker["result"]["objectId"])


def saved_points(browser):
    return browser.evaluate("window.hanatamaHost.module.ccall('hanatama_saved_points', 'number', [], [])")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


site, program, out_dir = sys.argv[1:4]
# Nothing listens there (a port taken and let go), and it is none the browser refuses to ask.
FAILING_SERVER = "http://127.0.0.1:%d/" % free_port()
os.makedirs(out_dir, exist_ok=True)
server = make_server(site)
threading.Thread(target=server.serve_forever, daemon=True).start()
base = f"http://127.0.0.1:{server.server_address[1]}/"
browser = Browser(PHONE["width"], PHONE["height"], os.path.join(out_dir, "chromium.log"))
try:
    browser.open_page()
    browser.command("Emulation.setDeviceMetricsOverride", mobile=True, **PHONE)
    browser.command("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    browser.command("Emulation.setEmulatedMedia", features=[{"name": "prefers-reduced-motion", "value": "reduce"}])

    # A configuration server that cannot be reached: the alert, on a save that has no copy yet.
    mark = len(browser.console())
    load(browser, base + "?config-server=" + FAILING_SERVER)
    alerted = browser.pump(lambda: browser.evaluate("!!document.querySelector('[role=alertdialog]')"), 60)
    check(alerted and any("hanatama host: alert" in t for t in lines_since(browser, mark)),
          "a configuration server that fails gives the alert")
    browser.screenshot(os.path.join(out_dir, "alert.png"))
    check(browser.pump(lambda: stored_options(browser).get("reducedMotion") is True, 10),
          "a browser that asks for less motion gives a new player reduced motion")

    # One autopilot game, as --autopilot --games 1 on the desktop.
    mark = len(browser.console())
    started = time.time()
    check(load(browser, base + f"?autopilot&games=1&seed={SEED}&timing"), "the page starts the game")
    browser.screenshot(os.path.join(out_dir, "splash.png"))
    browser.pump(lambda: player(browser) is not None, 60)
    home = player(browser)
    # Past the first dialogs, into the game: the ball has left where it waits.
    browser.pump(lambda: player(browser) not in (None, home), 90)
    browser.pump(lambda: False, 6.0)
    browser.screenshot(os.path.join(out_dir, "play.png"))
    done = browser.pump(lambda: any(t.startswith("hanatama: 1 games played") for t in lines_since(browser, mark)),
                        GAME_SECONDS)
    check(done, "one autopilot game ends (%.0f s)" % (time.time() - started))
    browser.pump(lambda: False, 1.5)
    browser.screenshot(os.path.join(out_dir, "result.png"))
    summaries = [json.loads(t) for t in lines_since(browser, mark) if t.startswith("{")]
    timed = browser.console(with_times=True)[mark:]
    since_load = lambda words: next(("%.0f ms" % (ms - started * 1000) for _, t, ms in timed if words in t), "none")
    played = next((float(t.split(" played in ")[1].split()[0]) for _, t, _ in timed if " played in " in t), 0)
    print("      first frame %s, main scene %s after the address was opened" %
          (since_load("hanatama: first frame"), since_load("main scene's first frame")))
    web = summaries[0] if summaries else {}
    desktop = desktop_summary(program)
    check(bool(summaries) and sorted(web) == sorted(desktop),
          "the summary line has the desktop's fields: %s" % ",".join(sorted(web)))
    check(web.get("game") == 1 and web.get("frames", 0) > 0, "the summary is of one played game")
    if played and web.get("frames"):
        print("      %d frames in %.1f s of play: %.1f frames a second" %
              (web["frames"], played / 1000, web["frames"] / (played / 1000)))

    # A second tab of the game does not play on the same save.
    second = browser.command("Target.createTarget", session=False, url=base)["targetId"]
    first_session = browser.session
    browser.session = browser.command("Target.attachToTarget", session=False, targetId=second, flatten=True)["sessionId"]
    browser.command("Runtime.enable")
    elsewhere = browser.pump(lambda: "別のタブ" in (browser.evaluate("document.body ? document.body.innerText : ''") or ""), 15)
    check(elsewhere, "a second tab says the game is open elsewhere")
    browser.command("Target.closeTarget", session=False, targetId=second)
    browser.session = first_session

    # After a reload: the save the browser kept.
    mark = len(browser.console())
    check(load(browser, base), "the page starts again after a reload")
    browser.pump(lambda: player(browser) is not None, 60)
    saved = browser.evaluate("window.hanatamaHost.module.ccall('hanatama_saved_points', 'number', [], [])")
    check(web.get("points") is not None and abs(saved - web["points"]) < 1e-6,
          "after a reload the saved points equal the summary's (%s, %s)" % (saved, web.get("points")))

    # A touch drag on the field: the ball starts and follows the finger to the right. Dialogs that come
    # first (the story, the next tutorial page) take a tap each; a drag is tried after each tap.
    x, y = PHONE["width"] / 2, PHONE["height"] * 0.6
    moved = None
    for attempt in range(25):
        before = player(browser)
        touch(browser, "touchStart", x, y)
        for step in range(1, 11):
            touch(browser, "touchMove", x + step * 8, y)
            browser.pump(lambda: False, 0.05)
        browser.pump(lambda: False, 1.0)
        after = player(browser)
        touch(browser, "touchEnd", x + 80, y)
        if before is not None and after is not None and after[0] > before[0] + 5:
            moved = (before, after, attempt)
            break
        browser.pump(lambda: False, 1.0)
    browser.screenshot(os.path.join(out_dir, "drag.png"))
    check(moved is not None, "a touch drag moves the player to the right %s" % (moved,))

    # The page's pause button, the pause screen's options button, the music one step down, closed, resumed.
    browser.evaluate("document.querySelector('button.pause').click()")
    browser.pump(lambda: False, 0.5)
    middle = browser.evaluate("window.hanatamaHost.picture().height / window.hanatamaHost.picture().scale") / 2
    tap_design(browser, 320, middle - 130)
    tap_design(browser, 308, middle + 150)
    browser.screenshot(os.path.join(out_dir, "options.png"))
    tap_design(browser, 320, middle - 330)
    tap_design(browser, 320, middle + 300)
    kept = browser.pump(lambda: stored_options(browser).get("musicPercent") == 90, 10)
    check(kept, "the page's pause opens the options screen; the music one step down is kept in IndexedDB")

    # The save's download and upload beside the pause screen: a damaged document changes nothing and the
    # page says why; the downloaded one is taken and the page starts again on it.
    browser.evaluate("document.querySelector('button.pause').click()")
    shown = browser.pump(lambda: browser.evaluate("!document.querySelector('.save-transfer').hidden"), 5)
    points = saved_points(browser)
    document = browser.evaluate("window.hanatamaHost.exportSave()")
    browser.screenshot(os.path.join(out_dir, "pause.png"))
    damaged = os.path.join(out_dir, "damaged-save.json")
    with open(damaged, "w") as f:
        f.write(document.replace('"checksum": "fnv1a64:', '"checksum": "fnv1a64:0'))
    upload(browser, damaged)
    said = browser.pump(lambda: "読み込めませんでした" in browser.evaluate(
        "document.querySelector('.save-message').textContent"), 10)
    refused = shown and said and saved_points(browser) == points
    good = os.path.join(out_dir, "save.json")
    with open(good, "w") as f:
        f.write(document)
    browser.evaluate("window.beforeImport = true")
    upload(browser, good)
    again = browser.pump(lambda: browser.evaluate(
        "!window.beforeImport && document.body && document.body.dataset.game === 'running'"), 30)
    browser.pump(lambda: player(browser) is not None, 60)
    check(refused and again and saved_points(browser) == points,
          "the save's upload refuses a damaged document, saying why, and starts again on the downloaded one")

    # Offline after the first visit: the server gone, the service worker's copies start the game.
    controlled = browser.evaluate("!!navigator.serviceWorker.controller")
    server.shutdown()
    server.server_close()
    check(controlled and load(browser, base, timeout=30), "with the server gone, the page starts from its offline copy")

    problems = [p for p in browser.problems() if FAILING_SERVER not in p]
    check(not problems, "no console errors or exceptions" + ("" if not problems else ": " + "; ".join(problems[:5])))
finally:
    with open(os.path.join(out_dir, "console.txt"), "w") as f:
        f.write("\n".join(f"{kind}\t{text}" for kind, text in browser.console()) + "\n")
    browser.close()
    server.shutdown()

print("browser: %d passed, %d failed" % (len(passes), len(failures)))
sys.exit(1 if failures else 0)
