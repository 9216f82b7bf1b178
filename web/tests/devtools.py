"""Drives headless Chromium over its DevTools protocol with Python's standard library alone: the browser
is started with --remote-debugging-pipe and talks JSON messages, each ended by a NUL byte, on its file
descriptors 3 (commands in) and 4 (answers and events out)."""
import base64
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise SystemExit("no chromium on PATH (scripts/install-web-deps installs Debian's); or set CHROMIUM")


class Browser:
    def __init__(self, width, height, log_path):
        self.profile = tempfile.mkdtemp(prefix="hanatama-browser-")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        flags = [
            "--headless=new", "--remote-debugging-pipe", f"--user-data-dir={self.profile}",
            f"--window-size={width},{height}", "--autoplay-policy=no-user-gesture-required",
            "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--touch-events=enabled",
            # this machine's network is closed: no background connections that time out
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--disable-quic", "--mute-audio",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start as root with its sandbox

        def pipes():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self._log = open(log_path, "w")
        self.process = subprocess.Popen([find_chromium(), *flags, "about:blank"], stdout=self._log,
                                        stderr=subprocess.STDOUT, pass_fds=(3, 4), preexec_fn=pipes,
                                        start_new_session=True)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None

    def close(self):
        try:
            self.command("Browser.close", session=False)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read(self, timeout):
        """One message, or None when none came within `timeout` seconds."""
        end = time.time() + timeout
        while b"\0" not in self._buffer:
            left = end - time.time()
            if left <= 0 or not select.select([self._from_browser], [], [], left)[0]:
                return None
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def command(self, method, session=True, timeout=60, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        end = time.time() + timeout
        while time.time() < end:
            answer = self._read(end - time.time())
            if answer is None:
                break
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)
        raise RuntimeError(f"{method}: no answer in {timeout} s")

    def pump(self, until, timeout):
        """Collects events until `until()` holds or the time is up; returns whether it held."""
        end = time.time() + timeout
        while not until() and time.time() < end:
            event = self._read(min(0.2, max(0.0, end - time.time())))
            if event is not None:
                self.events.append(event)
        return until()

    def open_page(self):
        target = self.command("Target.createTarget", session=False, url="about:blank")["targetId"]
        self.session = self.command("Target.attachToTarget", session=False, targetId=target,
                                    flatten=True)["sessionId"]
        for domain in ("Runtime", "Log", "Page"):
            self.command(domain + ".enable")

    def evaluate(self, expression):
        result = self.command("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def screenshot(self, path):
        data = self.command("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def console(self, with_times=False):
        """(type, text) of every console call seen so far; (type, text, milliseconds since the epoch)."""
        lines = []
        for event in self.events:
            if event.get("method") == "Runtime.consoleAPICalled":
                p = event["params"]
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
                lines.append((p.get("type"), text, p.get("timestamp", 0)) if with_times else (p.get("type"), text))
        return lines

    def problems(self):
        """Console errors, uncaught exceptions and the browser's own error entries."""
        found = [f"console.error: {t}" for kind, t in self.console() if kind in ("error", "assert")]
        for event in self.events:
            p = event.get("params", {})
            if event.get("method") == "Runtime.exceptionThrown":
                d = p.get("exceptionDetails", {})
                found.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))
            elif event.get("method") == "Log.entryAdded" and p.get("entry", {}).get("level") == "error":
                found.append(f"log.error: {p['entry'].get('text')} {p['entry'].get('url', '')}")
        return found
