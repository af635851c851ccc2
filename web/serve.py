#!/usr/bin/env python3
"""Serves the web page's folder on this machine only (127.0.0.1), as any static server would.

Usage: serve.py SITE_DIR [PORT]   (PORT 0 takes a free one; the address is printed first)
"""
import functools
import http.server
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".js": "text/javascript",
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".dat": "application/octet-stream",
        "": "application/octet-stream",
    }

    def end_headers(self):
        # Always asked again, so a new build is seen at once; offline, the page's own cache answers.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if not self.server.quiet:
            super().log_message(format, *args)


def main():
    if len(sys.argv) not in (2, 3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) >= 3 else 8000
    handler = functools.partial(SiteHandler, directory=site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as e:
        print(f"serve.py: cannot serve on 127.0.0.1:{port}: {e.strerror}", file=sys.stderr)
        return 1
    server.quiet = len(sys.argv) == 4 and sys.argv[3] == "--quiet"
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    if not server.quiet:
        print(f"serve.py: serving {site} on this machine only; open the address above, Ctrl+C stops",
              file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
