# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the server tests share: the game's encoding, a server process, requests."""

import os
import subprocess
import sys
import urllib.error
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "server"))
SERVER = os.path.join(SERVER_DIR, "morv_score_server.py")
sys.path.insert(0, SERVER_DIR)

from morvscores import records  # noqa: E402

ALPHABET = os.environ.get("MORV_SYMBOL_ALPHABET", records.DEFAULT_ALPHABET)
KEY = os.environ.get("MORV_RECORD_KEY", records.DEFAULT_KEY)
OTHER_KEY = "Q" if KEY != "Q" else "R"


def encode(data, alphabet=ALPHABET):
    """The game's encoding: 8 bits a byte, 5 bits a symbol, zero bits in front."""
    if isinstance(data, str):
        data = data.encode("latin-1")
    nbits = len(data) * 8
    count = (nbits + (-nbits) % 5) // 5
    value = int.from_bytes(data, "big")
    return "".join(alphabet[(value >> (5 * (count - 1 - i))) & 31] for i in range(count))


def record(name=b"Ann", score=b"1200", key=None, token=b"tok", country=b"Norway", z=None):
    """The record as the game builds it, as bytes."""
    def b(v):
        return v if isinstance(v, bytes) else v.encode("latin-1")
    raw = b"type=0|name=%s|score=%s|key=%s|p=%s|add=%s|z=" % (
        b(name), b(score), b(KEY if key is None else key), b(token), b(country))
    if z is None:
        z = b"0" * ((-len(raw)) % 5)
    return raw + b(z)


class ServerProcess:
    """morv_score_server.py as its own process on a free loopback port."""

    def __init__(self, db=None, *options, env=None, workers=2, threads=2, own_session=False,
                 script=SERVER):
        cmd = [sys.executable, script, "--port", "0", "--alphabet", ALPHABET, "--key", KEY,
               "--quiet", "--workers", str(workers), "--threads", str(threads)]
        if db is not None:
            cmd += ["--db", db]
        # own_session: the server in a session of its own, as on a machine of
        # its own: Linux shares the CPU among sessions first, so the caller's
        # threads and the server's then do not take from each other's share.
        self.proc = subprocess.Popen(cmd + list(options), stdout=subprocess.PIPE, text=True,
                                     env=dict(os.environ, **(env or {})),
                                     start_new_session=own_session)
        line = self.proc.stdout.readline().strip()
        if not line.startswith("listening on http://127.0.0.1:"):
            self.stop()
            raise RuntimeError("the server did not start: %r" % line)
        self.root = line.split(" ", 2)[2]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        try:
            return self.proc.wait(timeout=30)
        finally:
            self.proc.stdout.close()

    def get(self, path, headers=None, method="GET"):
        """(status, body text, headers) of one request."""
        req = urllib.request.Request(self.root + path, headers=headers or {}, method=method)
        try:
            with urllib.request.urlopen(req, timeout=20) as r:
                return r.status, r.read().decode("utf-8"), r.headers
        except urllib.error.HTTPError as e:
            body = e.read().decode("utf-8")
            e.close()
            return e.code, body, e.headers

    def get_bytes(self, path):
        """(status, body bytes, headers) of one GET."""
        try:
            with urllib.request.urlopen(self.root + path, timeout=20) as r:
                return r.status, r.read(), r.headers
        except urllib.error.HTTPError as e:
            body = e.read()
            e.close()
            return e.code, body, e.headers

    def post_replay(self, token, body):
        """(status, reply text) of the game's replay request."""
        req = urllib.request.Request(
            self.root + "/cgi/replay.pl?prg=MorvWorld&p=" + urllib.parse.quote(token, safe=""),
            data=body, method="POST", headers={"Content-Type": "application/x-morvworld-replay"})
        try:
            with urllib.request.urlopen(req, timeout=20) as r:
                return r.status, r.read().decode("utf-8")
        except urllib.error.HTTPError as e:
            text = e.read().decode("utf-8")
            e.close()
            return e.code, text

    def game(self, query, headers=None):
        status, body, _ = self.get("/cgi/version.pl?" + query, headers)
        return status, body

    def token(self, headers=None):
        status, body = self.game("version&prg=MorvWorld", headers)
        fields = body.split("|")
        if status != 200 or fields[0] != "OK" or len(fields) < 6 or not fields[4]:
            raise AssertionError("no token: %d %r" % (status, body))
        return fields[4]

    def send(self, **fields):
        return self.game("hs&prg=MorvWorld&inf=" + encode(record(**fields)))
