#!/usr/bin/env python3
"""The configuration download against a local server that misbehaves, end to end.

Usage: config_faults.py HANATAMA

Each fault runs twice: from an empty data folder, where a file the game cannot use must end at the
failure alert (answered quit: exit status 3) and a usable one must start the game; and over the
saved copies of a good run, where the game must start and the copies must stay byte for byte as they
were unless the server's answer was itself valid (a short table is: the game's fallbacks cover it).
"""
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
GAME = "/malvorin/ridovududa_android.json"
ADS = "/gr_ads/json/and_hanatama.json"
GOOD = {GAME: (ROOT / "server/malvorin/ridovududa_android.json").read_bytes(),
        ADS: (ROOT / "server/gr_ads/json/and_hanatama.json").read_bytes()}
SHORT = dict(json.loads(GOOD[GAME]), NormalCost=[30], stageReleaseRatio=[15], baseScore=[10])

# name: (how the server answers, whether the answer is a usable configuration)
FAULTS = {
    "good": ("good", True),
    "refused": ("refused", False),
    "404": ("status 404", False),
    "500": ("status 500", False),
    "truncated": ("truncated", False),
    "oversized": ("oversized", False),
    "redirect loop": ("redirect", False),
    "invalid JSON": ("invalid", False),
    "wrong types": ("types", False),
    "short tables": ("short", True),
    "stalls": ("stall", False),
}


class Handler(http.server.BaseHTTPRequestHandler):
    mode = "good"

    def log_message(self, *args):
        pass

    def send(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        mode, good = Handler.mode, GOOD.get(self.path.split("?")[0])
        if good is None or mode == "status 404":
            self.send(404, b"not here")
        elif mode == "status 500":
            self.send(500, b"broken")
        elif mode == "truncated":
            self.send_response(200)
            self.send_header("Content-Length", str(len(good)))
            self.end_headers()
            self.wfile.write(good[: len(good) // 2])
        elif mode == "oversized":
            self.send(200, b" " * (5 * 1024 * 1024) + good)
        elif mode == "redirect":
            self.send(302, b"", [("Location", self.path + "?again")])
        elif mode == "invalid":
            self.send(200, good[:-1] + b",}")
        elif mode == "types":
            wrong = {k: "text" for k in json.loads(good)}
            self.send(200, json.dumps(wrong).encode())
        elif mode == "short":
            self.send(200, json.dumps(SHORT).encode() if self.path == GAME else good)
        elif mode == "stall":
            time.sleep(40)
        else:
            self.send(200, good)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # the game hanging up on an oversized or looping answer is what it should do


SAVED = ("ridovududa_android.json", "and_hanatama.json")


def saved_copies(data):
    return {name: (Path(data) / name).read_bytes() for name in SAVED if (Path(data) / name).exists()}


def run(program, url, data):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run([program, "--headless", "--autopilot", "--games", "1", "--seed", "3",
                           "--config-server", url, "--data-dir", data],
                          capture_output=True, text=True, env=env, timeout=600)
    return done.returncode, done.stderr


def main():
    program = sys.argv[1]
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    served = f"http://127.0.0.1:{server.server_address[1]}"
    refused = "http://127.0.0.1:9"  # the discard port: nothing listens there
    work = Path(tempfile.mkdtemp(prefix="config-faults-"))
    failures = []
    runs = 0

    Handler.mode = "good"
    baseline = work / "baseline"
    status, errors = run(program, served, str(baseline))
    if status != 0 or set(saved_copies(baseline)) != set(SAVED):
        sys.exit(f"a good server does not start the game and save both files: {status}\n{errors}")

    for name, (mode, usable) in FAULTS.items():
        Handler.mode = mode
        url = refused if mode == "refused" else served
        for start in ("empty", "saved"):
            if start == "empty" and mode == "stall":
                continue  # four stalled attempts before the quit: minutes, and nothing the saved run misses
            data = work / f"{name}-{start}".replace(" ", "-")
            if start == "saved":
                shutil.copytree(baseline, data)
            before = saved_copies(data)
            status, errors = run(program, url, str(data))
            runs += 1
            expected = 0 if usable or start == "saved" else 3
            after = saved_copies(data)
            line = f"{name:14} from {start:5}: exit {status}"
            if status != expected:
                failures.append(f"{line}, expected {expected}\n{errors[-2000:]}")
            elif start == "saved" and not usable and after != before:
                failures.append(f"{line}: the saved copies changed")
            elif start == "empty" and not usable and after:
                failures.append(f"{line}: a file was saved from an unusable answer: {sorted(after)}")
            print(line + ("" if status == expected else "  FAILED"))
    server.shutdown()
    if failures:
        sys.exit("configuration faults failed:\n" + "\n".join(failures))
    print(f"configuration faults: {len(FAULTS)} server behaviours, {runs} runs of the game, all as expected")


if __name__ == "__main__":
    main()
