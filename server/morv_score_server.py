#!/usr/bin/env python3
"""Morv World's online high-score server.

Speaks the three requests of the game on one path, /cgi/version.pl:

  ?version&prg=MorvWorld          -> "OK|1|MorvWorld|0|<token>|" (a fresh token)
  ?hs&prg=MorvWorld&inf=<record>  -> decodes, checks and stores a score record
  ?prg=MorvWorld&show&type=0      -> the table of the best scores as HTML

The record is "type=0|name=..|score=..|key=..|p=<token>|add=<country>|z=0..",
its bits written five at a time as symbols of a 32-symbol alphabet. The
alphabet and the key letter must be the ones the game was built with (the
CMake settings MORV_SYMBOL_ALPHABET and MORV_RECORD_KEY); the defaults below
are the build's defaults.

Python 3 standard library only. Listens on loopback unless told otherwise.
"""

import argparse
import html
import http.server
import secrets
import sqlite3
import sys
import threading
import time
import urllib.parse

DEFAULT_ALPHABET = "GMADL9R8HUX6ZPCW0YK7SJQO1V3BITF4"
DEFAULT_KEY = "W"
DEFAULT_PORT = 8642
PROGRAM = "MorvWorld"

MAX_TEXT = 10             # names and countries are cut to this length
MAX_RECORD_SYMBOLS = 400  # 250 characters: far more than a real record
MAX_SCORE = 2**31 - 1
TOKEN_LIFETIME = 600.0    # seconds a version token stays valid
MAX_TOKENS = 10000
SHOW_ROWS = 100

FIELDS = ("type", "name", "score", "key", "p", "add", "z")


class RecordError(ValueError):
    """A record that does not decode or does not have the record's form."""


def check_alphabet(alphabet):
    ok = (len(alphabet) == 32 and len(set(alphabet)) == 32
          and all(c.isascii() and (c.isupper() or c.isdigit()) for c in alphabet))
    if not ok:
        raise ValueError("the alphabet must be 32 distinct upper-case letters or digits")


def decode_record(encoded, alphabet):
    """Turns the symbols back into the record's 8-bit text."""
    if not encoded or len(encoded) % 8 or len(encoded) > MAX_RECORD_SYMBOLS:
        raise RecordError("bad record length")
    bits = 0
    for symbol in encoded:
        value = alphabet.find(symbol)
        if value < 0:
            raise RecordError("symbol outside the alphabet")
        bits = (bits << 5) | value
    size = len(encoded) * 5 // 8
    return bits.to_bytes(size, "big").decode("latin-1")


def parse_record(text, key):
    """Checks the record's fields; returns (name, score, token, country)."""
    if len(text) % 5:
        raise RecordError("record length is not a multiple of 5")
    parts = text.split("|")
    if len(parts) != len(FIELDS):
        raise RecordError("wrong number of fields")
    values = []
    for part, field in zip(parts, FIELDS):
        name, sep, value = part.partition("=")
        if name != field or not sep:
            raise RecordError("expected field " + field)
        values.append(value)
    rtype, name, score, rkey, token, country, z = values
    if rtype != "0":
        raise RecordError("unknown record type")
    if not score.isascii() or not score.isdigit() or (len(score) > 1 and score[0] == "0"):
        raise RecordError("bad score")
    if int(score) > MAX_SCORE:
        raise RecordError("score out of range")
    if rkey != key:
        raise RecordError("wrong key")
    if len(z) > 4 or z.strip("0"):
        raise RecordError("bad end of record")
    return name[:MAX_TEXT], int(score), token, country[:MAX_TEXT]


class TokenBook:
    """Tokens handed out with the version reply; each can be used once."""

    def __init__(self, lifetime=TOKEN_LIFETIME, clock=time.monotonic):
        self._lifetime = lifetime
        self._clock = clock
        self._issued = {}  # token -> time issued (insertion order = age)
        self._lock = threading.Lock()

    def issue(self):
        token = secrets.token_hex(8)
        with self._lock:
            self._expire()
            while len(self._issued) >= MAX_TOKENS:
                del self._issued[next(iter(self._issued))]
            self._issued[token] = self._clock()
        return token

    def take(self, token):
        with self._lock:
            self._expire()
            return self._issued.pop(token, None) is not None

    def _expire(self):
        now = self._clock()
        for token, issued in list(self._issued.items()):
            if now - issued <= self._lifetime:
                break
            del self._issued[token]


class ScoreStore:
    """The scores in an SQLite file."""

    def __init__(self, path):
        self._db = sqlite3.connect(path, check_same_thread=False)
        self._lock = threading.Lock()
        with self._lock, self._db:
            self._db.execute(
                "CREATE TABLE IF NOT EXISTS scores ("
                " id INTEGER PRIMARY KEY,"
                " name TEXT NOT NULL,"
                " country TEXT NOT NULL,"
                " score INTEGER NOT NULL,"
                " received TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)")

    def add(self, name, score, country):
        with self._lock, self._db:
            self._db.execute("INSERT INTO scores (name, score, country) VALUES (?, ?, ?)",
                             (name, score, country))

    def best(self, limit=SHOW_ROWS):
        with self._lock:
            return self._db.execute(
                "SELECT name, score, country FROM scores ORDER BY score DESC, id ASC LIMIT ?",
                (limit,)).fetchall()

    def close(self):
        with self._lock:
            self._db.close()


def render_table(rows):
    lines = [
        "<!DOCTYPE html>",
        '<html><head><meta charset="utf-8"><title>Morv World - World\'s High Scores</title></head>',
        "<body><h1>Morv World - World's High Scores</h1>",
        "<table>",
        "<tr><th>Place</th><th>Name</th><th>Score</th><th>Country</th></tr>",
    ]
    for place, (name, score, country) in enumerate(rows, 1):
        lines.append("<tr><td>%d</td><td>%s</td><td>%d</td><td>%s</td></tr>"
                     % (place, html.escape(name), score, html.escape(country)))
    lines += ["</table>", "</body></html>", ""]
    return "\n".join(lines)


class ScoreServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, store, alphabet, key, quiet=False):
        check_alphabet(alphabet)
        if len(key) != 1 or not key.isascii() or not key.isupper():
            raise ValueError("the key must be one upper-case letter")
        super().__init__(address, ScoreHandler)
        self.store = store
        self.tokens = TokenBook()
        self.alphabet = alphabet
        self.key = key
        self.quiet = quiet


class ScoreHandler(http.server.BaseHTTPRequestHandler):
    server_version = "MorvScores/1"
    timeout = 10  # a client that sends nothing does not hold a thread for long

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        try:
            query = urllib.parse.parse_qs(url.query, keep_blank_values=True, max_num_fields=10)
        except ValueError:
            return self._reply(400, "text/plain", "ERROR|too many fields")
        if url.path != "/cgi/version.pl" or query.get("prg") != [PROGRAM]:
            return self._reply(404, "text/plain", "ERROR|unknown request")
        if "version" in query:
            token = self.server.tokens.issue()
            return self._reply(200, "text/plain", "OK|1|%s|0|%s|" % (PROGRAM, token))
        if "hs" in query:
            return self._store(query.get("inf", [""])[0])
        if "show" in query and query.get("type") == ["0"]:
            return self._reply(200, "text/html; charset=utf-8",
                               render_table(self.server.store.best()))
        return self._reply(404, "text/plain", "ERROR|unknown request")

    def _store(self, encoded):
        try:
            name, score, token, country = parse_record(
                decode_record(encoded, self.server.alphabet), self.server.key)
        except RecordError as e:
            return self._reply(400, "text/plain", "ERROR|" + str(e))
        if not self.server.tokens.take(token):
            return self._reply(403, "text/plain", "ERROR|unknown token")
        self.server.store.add(name, score, country)
        return self._reply(200, "text/plain", "OK")

    def _reply(self, status, content_type, body):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Morv World's online high-score server")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default: loopback)")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT, help="0 picks a free port")
    parser.add_argument("--db", default="morv_scores.sqlite3", help="SQLite file of the scores")
    parser.add_argument("--alphabet", default=DEFAULT_ALPHABET, help="the build's MORV_SYMBOL_ALPHABET")
    parser.add_argument("--key", default=DEFAULT_KEY, help="the build's MORV_RECORD_KEY")
    parser.add_argument("--quiet", action="store_true", help="no request log")
    args = parser.parse_args(argv)

    store = ScoreStore(args.db)
    try:
        server = ScoreServer((args.host, args.port), store, args.alphabet, args.key, args.quiet)
    except ValueError as e:
        parser.error(str(e))
    host, port = server.server_address[:2]
    # The first line tells a caller that asked for port 0 where to connect.
    print("listening on http://%s:%d" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
        store.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
