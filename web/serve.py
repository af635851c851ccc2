#!/usr/bin/env python3
"""Serves the web page's folder on this machine only (127.0.0.1), as any static server would.

Usage: serve.py SITE_DIR [PORT] [--quiet] [--cache=no-cache|none|max-age=N] [--until-stdin-closes]
  PORT 0 takes a free one; the address is printed first.
  --cache: the Cache-Control header sent with every file: no-cache (the default: the browser asks
    again each time), none (no header: the browser guesses from the files' dates, as many servers
    leave it), or max-age=N (the browser keeps each file N seconds without asking).
  --until-stdin-closes: ends when its standard input closes (a test's server ends with the test).
"""
import argparse
import functools
import http.server
import re
import sys
import threading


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
        if self.server.cache_control:
            self.send_header("Cache-Control", self.server.cache_control)
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if not self.server.quiet:
            super().log_message(format, *args)


def cache_header(value):
    if value == "none":
        return None
    if value == "no-cache" or re.fullmatch(r"max-age=[0-9]{1,9}", value):
        return value
    raise argparse.ArgumentTypeError(f"not no-cache, none or max-age=SECONDS: {value}")


def main():
    parser = argparse.ArgumentParser(
        prog="serve.py", usage="serve.py SITE_DIR [PORT] [options]",
        description=__doc__.split("\n\n", 1)[1], formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("port", nargs="?", type=int, default=8000)
    parser.add_argument("--quiet", action="store_true")
    # Sent by default: each visit asks again (a cheap 304 when nothing changed), and offline the
    # page's own cache answers.
    parser.add_argument("--cache", type=cache_header, default="no-cache")
    parser.add_argument("--until-stdin-closes", action="store_true")
    args = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=args.site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        print(f"serve.py: cannot serve on 127.0.0.1:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    server.daemon_threads = True
    server.quiet = args.quiet
    server.cache_control = args.cache
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    if not server.quiet:
        print(f"serve.py: serving {args.site} on this machine only; open the address above, Ctrl+C stops",
              file=sys.stderr, flush=True)
    if args.until_stdin_closes:
        def watch():
            while sys.stdin.buffer.read(4096):
                pass
            server.shutdown()
        threading.Thread(target=watch, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
