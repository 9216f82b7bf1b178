#!/usr/bin/python3
"""Serves the web build's site folder. Usage: serve.py SITE_DIR [PORT] [ADDRESS]
Binds 127.0.0.1 unless given another address of this machine (for a phone on the same network)."""
import functools
import http.server
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # A new build must reach the page: the service worker keeps the offline copies, not the HTTP cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def make_server(site, port=0, address="127.0.0.1"):
    return http.server.ThreadingHTTPServer((address, port), functools.partial(SiteHandler, directory=site))


if __name__ == "__main__":
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8640
    address = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    server = make_server(site, port, address)
    print(f"hanatama: open http://{address}:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
