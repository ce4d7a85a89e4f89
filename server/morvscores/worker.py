# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The gunicorn worker class of the score server: threads that serve only
whole requests, a game's score ahead of new games.

Each worker process accepts connections in its event loop and reads them
there without blocking, so a slow client holds a few bytes of a buffer and
no thread; a connection that has not sent a whole request within
HEAD_TIMEOUT seconds is closed. A whole request goes into a queue ordered by
what it is: a score record or a replay first (a game that holds a token and
is nearly done), the pages next, new version requests last; the threads
take the queue's first. The application then drops what its client has
given up (app.py).
"""

import errno
import heapq
import itertools
import re
import selectors
import time
from functools import partial

from gunicorn.workers.gthread import TConn, ThreadWorker

from .replays import MAX_REPLAY_BYTES

HEAD_TIMEOUT = 10.0        # seconds a connection may take to send its request
MAX_HEAD = 16 * 1024       # a request head longer than this is handed on for the parser to refuse
READ_CHUNK = 65536
CONTENT_LENGTH = re.compile(rb"\r\ncontent-length:[ \t]*([0-9]{1,12})[ \t]*\r\n", re.IGNORECASE)

GAME_FINISHING = 0  # the score record or the replay of a game that holds a token
PAGE = 1
NEW_GAME = 2        # a version request: a game that has not started to send


def priority(head):
    """The rank in the queue of a request, from its first line."""
    line = head.split(b"\r\n", 1)[0]
    if line.startswith(b"POST /cgi/replay.pl") or (
            line.startswith(b"GET /cgi/version.pl?") and b"hs" in line.split(b"?", 1)[1].split(b"&")):
        return GAME_FINISHING
    if line.startswith(b"GET /cgi/version.pl?") and b"version" in line.split(b"?", 1)[1].split(b"&"):
        return NEW_GAME
    return PAGE


def request_complete(buf):
    """True when buf holds a whole request head and its body, or more than the
    server would take (the parser and the application refuse it then)."""
    end = buf.find(b"\r\n\r\n")
    if end < 0:
        return len(buf) > MAX_HEAD
    match = CONTENT_LENGTH.search(buf, 0, end + 2)
    if match is None:
        return True
    length = int(match.group(1))
    if length > MAX_REPLAY_BYTES:
        return True
    return len(buf) >= end + 4 + length


class BufferedConn(TConn):
    def __init__(self, cfg, sock, client, server):
        super().__init__(cfg, sock, client, server)
        self.buf = bytearray()
        self.deadline = time.monotonic() + HEAD_TIMEOUT

    def init(self):
        super().init()
        # What the event loop read goes to the parser first.
        self.parser.unreader.unread(bytes(self.buf))
        self.buf = bytearray()
        self.sock.settimeout(HEAD_TIMEOUT)


class PriorityThreadWorker(ThreadWorker):
    def init_process(self):
        self._queue = []
        self._order = itertools.count()
        self._reading = {}
        super().init_process()

    def accept(self, server, listener):
        try:
            sock, client = listener.accept()
        except EnvironmentError as e:
            if e.errno not in (errno.EAGAIN, errno.ECONNABORTED, errno.EWOULDBLOCK):
                raise
            return
        conn = BufferedConn(self.cfg, sock, client, server)
        self.nr_conns += 1
        with self._lock:
            self._reading[sock] = conn
            self.poller.register(sock, selectors.EVENT_READ, partial(self._readable, conn))

    def _drop(self, conn):
        with self._lock:
            self._reading.pop(conn.sock, None)
            try:
                self.poller.unregister(conn.sock)
            except (KeyError, ValueError, OSError):
                pass
        self.nr_conns -= 1
        conn.close()

    def _readable(self, conn, sock):
        try:
            data = sock.recv(READ_CHUNK)
        except (BlockingIOError, InterruptedError):
            return
        except OSError:
            self._drop(conn)
            return
        if not data:  # the client gave up before its request was whole
            self._drop(conn)
            return
        conn.buf += data
        if not request_complete(conn.buf):
            return
        with self._lock:
            self._reading.pop(sock, None)
            self.poller.unregister(sock)
            heapq.heappush(self._queue, (priority(bytes(conn.buf[:512])), next(self._order), conn))
        fs = self.tpool.submit(self._serve_next)
        fs.conn = None
        self.futures.append(fs)
        fs.add_done_callback(self.finish_request)

    def _serve_next(self):
        """Serves the first request of the queue (one task per queued request)."""
        with self._lock:
            _, _, conn = heapq.heappop(self._queue)
        try:
            conn.init()
        except Exception:  # noqa: BLE001 - a broken connection is only closed
            return False, conn
        return self.handle(conn)

    def finish_request(self, fs):
        if fs.cancelled():
            self.nr_conns -= 1
            return
        try:
            _, conn = fs.result()
        except Exception:  # noqa: BLE001
            self.nr_conns -= 1
            return
        # Every connection ends after its one request (no keep-alive).
        self.nr_conns -= 1
        conn.close()

    def murder_keepalived(self):
        """Closes the connections that have not sent a whole request in time."""
        now = time.monotonic()
        with self._lock:
            late = [c for c in self._reading.values() if c.deadline < now]
        for conn in late:
            self._drop(conn)
