# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The plain requests that the game and the pages make, served from the bytes
the worker's event loop has already read, without gunicorn's parser.

The event loop holds a whole request before a runner takes it (worker.py),
so a runner need not read it again through gunicorn's parser, environ and
response objects, which cost about as much interpreter time as the
application's own work. parse() takes only a plain GET or POST: a request
line of an HTTP/1.0 or 1.1 request, well-formed header lines, a body exactly
as long as its Content-Length. Anything else (HEAD, chunked bodies, Expect,
a header name with an underscore, a target with a fragment, bytes after the
request...) gives None, and gunicorn's own parser serves or refuses it as
before.
"""

import datetime
import email.utils
import io
import re
import time
import urllib.parse

REQUEST_LINE = re.compile(rb"(GET|POST) (/[\x21-\x22\x24-\x7e]*) HTTP/1\.([01])")
# A header line: a token, a colon, a value of visible characters, spaces and
# tabs (no control character, so no line can hide in another).
HEADER = re.compile(rb"([!#$%&'*+.^`|~0-9A-Za-z-]+):[ \t]*([\x20-\x7e\x80-\xff\t]*?)[ \t]*")
MAX_HEADERS = 100
# Headers that change how a request is framed or answered: gunicorn's path.
NOT_PLAIN = frozenset([b"TRANSFER-ENCODING", b"EXPECT", b"UPGRADE", b"SCRIPT_NAME"])
REASONLESS_STATUS = re.compile(r"[1-5][0-9][0-9] [\x20-\x7e]*")
UNSAFE_IN_HEADER = re.compile(r"[\x00-\x08\x0a-\x1f\x7f]")


class Request:
    """A parsed plain request. headers: [(NAME in capitals, value)], as
    gunicorn's parser gives them (the access log reads them)."""

    __slots__ = ("method", "target", "minor", "headers", "body")

    def __init__(self, method, target, minor, headers, body):
        self.method, self.target, self.minor = method, target, minor
        self.headers, self.body = headers, body


def parse(buf):
    """The request in buf (its head and its whole body), or None when it is not
    a plain GET or POST."""
    end = buf.find(b"\r\n\r\n")
    if end < 0:
        return None
    lines = bytes(buf[:end]).split(b"\r\n")
    line = REQUEST_LINE.fullmatch(lines[0])
    if line is None or len(lines) > MAX_HEADERS + 1:
        return None
    headers = []
    length = None
    for text in lines[1:]:
        header = HEADER.fullmatch(text)
        if header is None:
            return None
        name = header.group(1).upper()
        value = header.group(2)
        if name in NOT_PLAIN or b"_" in name:
            return None
        if name == b"CONTENT-LENGTH":
            if length is not None or not value.isdigit() or len(value) > 12:
                return None
            length = int(value)
        headers.append((name.decode("ascii"), value.decode("latin-1")))
    body = bytes(buf[end + 4:])
    method = line.group(1).decode("ascii")
    if method == "GET" and (length or body):
        return None
    if method == "POST" and (length is None or len(body) != length):
        return None
    return Request(method, line.group(2).decode("ascii"), int(line.group(3)), headers, body)


def environ(request, sock, client, server, base):
    """The WSGI environ of a plain request, as gunicorn would make it; base:
    the keys every request shares."""
    path, _, query = request.target.partition("?")
    env = dict(base)
    env.update({
        "wsgi.input": io.BytesIO(request.body),
        "gunicorn.socket": sock,
        "REQUEST_METHOD": request.method,
        "QUERY_STRING": query,
        "RAW_URI": request.target,
        "SERVER_PROTOCOL": "HTTP/1.%d" % request.minor,
        "PATH_INFO": urllib.parse.unquote_to_bytes(path).decode("latin-1"),
        "SCRIPT_NAME": "",
        "wsgi.url_scheme": "http",
    })
    for name, value in request.headers:
        if name == "CONTENT-TYPE":
            env["CONTENT_TYPE"] = value
            continue
        if name == "CONTENT-LENGTH":
            env["CONTENT_LENGTH"] = value
            continue
        key = "HTTP_" + name.replace("-", "_")
        env[key] = "%s,%s" % (env[key], value) if key in env else value
    if isinstance(client, (tuple, list)):
        env["REMOTE_ADDR"], env["REMOTE_PORT"] = client[0], str(client[1])
    else:
        env["REMOTE_ADDR"] = client.decode() if isinstance(client, bytes) else str(client)
    if isinstance(server, (tuple, list)):
        env["SERVER_NAME"], env["SERVER_PORT"] = str(server[0]), str(server[1])
    else:
        env["SERVER_NAME"], env["SERVER_PORT"] = str(server), ""
    return env


class Answer:
    """What the application answered: the start_response it is given, and
    the reply as bytes. sent, headers, status: for the access log."""

    __slots__ = ("status", "headers", "length", "sent")

    def __init__(self):
        self.status = None
        self.headers = []
        self.length = None
        self.sent = 0

    def start_response(self, status, headers, exc_info=None):
        if exc_info is None and self.status is not None:
            raise AssertionError("the reply's head was given twice")
        if not REASONLESS_STATUS.fullmatch(status):
            raise ValueError("bad status %r" % status)
        kept = []
        for name, value in headers:
            if UNSAFE_IN_HEADER.search(name) or UNSAFE_IN_HEADER.search(value) or ":" in name:
                raise ValueError("bad header %r" % name)
            lower = name.lower()
            if lower == "content-length":
                self.length = int(value)
            elif lower in ("connection", "keep-alive", "transfer-encoding", "upgrade"):
                continue  # ours to set: every connection ends after its reply
            kept.append((name, value))
        self.status, self.headers = status, kept
        return self._write_not_supported

    @staticmethod
    def _write_not_supported(data):
        raise NotImplementedError("the application returns its body")

    def reply(self, minor, chunks):
        """The whole reply: head and body (cut to Content-Length)."""
        body = b"".join(chunks)
        if self.length is not None:
            body = body[:self.length]
        head = ["HTTP/1.%d %s\r\nServer: gunicorn\r\nDate: %s\r\nConnection: close\r\n"
                % (minor, self.status, http_date())]
        head.extend("%s: %s\r\n" % pair for pair in self.headers)
        head.append("\r\n")
        self.sent = len(body)
        return "".join(head).encode("latin-1") + body


_date = (0, "")


def http_date():
    """The Date header's text, made once a second."""
    global _date
    now = int(time.time())
    if _date[0] != now:
        _date = (now, email.utils.formatdate(now, usegmt=True))
    return _date[1]


def took(seconds):
    """A duration as the access log wants it."""
    return datetime.timedelta(seconds=seconds)
