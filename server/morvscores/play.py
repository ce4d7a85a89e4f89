# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web version of the game at /play/: the files that scripts/web.sh
builds (build/web/, or the folder in $MORV_PLAY_DIR), served with their
types and cached by their modification time.

Only plain file names directly in that folder are served: a name with a
slash, a leading dot or any other character is not found.
"""

import email.utils
import os
import re

PREFIX = "/play"
DEFAULT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "web")

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}

NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.-]{0,99}$")

# The page runs only its own scripts and WebAssembly, talks only to this site.
HEADERS = [
    ("Content-Security-Policy",
     "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; "
     "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"),
    ("X-Content-Type-Options", "nosniff"),
    ("Referrer-Policy", "no-referrer"),
]


def play_dir():
    return os.path.realpath(os.environ.get("MORV_PLAY_DIR") or DEFAULT_DIR)


def handles(path):
    return path == PREFIX or path.startswith(PREFIX + "/")


def serve(environ, start_response, path):
    """Answers a request below /play (see handles)."""
    if path == PREFIX:
        start_response("301 Moved Permanently", [("Location", PREFIX + "/"), ("Content-Length", "0")])
        return [b""]
    name = path[len(PREFIX) + 1:] or "index.html"
    ext = os.path.splitext(name)[1]
    if not NAME.match(name) or ext not in TYPES:
        return _not_found(start_response)
    folder = play_dir()
    file = os.path.join(folder, name)
    try:
        with open(file, "rb") as f:
            stat = os.fstat(f.fileno())
            body = f.read()
    except OSError:
        return _not_found(start_response)
    modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
    headers = [("Content-Type", TYPES[ext]), ("Last-Modified", modified),
               ("Cache-Control", "no-cache")] + HEADERS
    if environ.get("HTTP_IF_MODIFIED_SINCE") == modified:
        start_response("304 Not Modified", headers)
        return [b""]
    headers.append(("Content-Length", str(len(body))))
    start_response("200 OK", headers)
    return [b""] if environ.get("REQUEST_METHOD") == "HEAD" else [body]


def _not_found(start_response):
    body = b"not found"
    start_response("404 Not Found", [("Content-Type", "text/plain"), ("Content-Length", str(len(body)))])
    return [body]
