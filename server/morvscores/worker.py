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

When the queue holds more than the worker can serve before a new game would
give up (each game waiting for its version reply brings two more requests
that go first; over the rate at which requests have been served lately), a
new version request is answered at once with 503 by the event loop: a game
admitted then could not finish, and its work would delay the games that can.
The game shows "Can't connect" and keeps its result for another try.
"""

import errno
import heapq
import itertools
import re
import selectors
import socket
import threading
import time
from functools import partial

from gunicorn.workers.gthread import TConn, ThreadWorker

from .replays import MAX_REPLAY_BYTES

HEAD_TIMEOUT = 10.0        # seconds a connection may take to send its request
MAX_HEAD = 16 * 1024       # a request head longer than this is handed on for the parser to refuse
READ_CHUNK = 65536
CONTENT_LENGTH = re.compile(rb"\r\ncontent-length:[ \t]*([0-9]{1,12})[ \t]*\r\n", re.IGNORECASE)

# The seconds a game waits for one answer (the launcher sets it from
# --give-up-after before the workers start); a new game is turned away when
# the queue would keep it waiting more than ADMIT_WITHIN of it.
GIVE_UP_AFTER = 15.0
ADMIT_WITHIN = 0.75
FOLLOW_UPS = 2  # the replay and the record of a game that has its token
RATE_WINDOW = 0.25  # seconds over which the rate of served requests is measured
BUSY_REPLY = (b"HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\n"
              b"Content-Length: 11\r\nRetry-After: 10\r\nCache-Control: no-store\r\n"
              b"Connection: close\r\n\r\nERROR|busy\n")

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


class ServiceRate:
    """The rate at which a worker serves requests while it has a queue: its
    capacity, which the admission of new games is measured against.

    Only a window with requests waiting at its start and at its end tells the
    capacity (an idle worker serves what comes, not what it could), and a
    busy window in which nothing was done yet tells nothing either: at the
    start of a burst the event loop is still taking the connections in, and
    a rate of 0 then would turn the whole burst away. A stalled worker is
    not left out by this: its queue's requests run past the games' limit
    and are dropped without work."""

    def __init__(self, window=RATE_WINDOW):
        self.window = window
        self.per_second = None
        self._since = None  # (time, served, busy) at the start of the window

    def sample(self, now, served, busy):
        if self._since is None:
            self._since = (now, served, busy)
            return
        since, served_then, busy_then = self._since
        if now - since < self.window:
            return
        self._since = (now, served, busy)
        done = served - served_then
        if not (busy_then and busy) or done <= 0:
            return
        current = done / (now - since)
        self.per_second = current if self.per_second is None else \
            0.8 * self.per_second + 0.2 * current


def too_busy(waiting, new_games, rate, threads):
    """Whether a new game that joins a queue of `waiting` requests, of which
    `new_games` are version requests, could not get its version reply in
    time: each game waiting for it brings two requests that go first (its
    replay and its record). No rate known yet, or fewer requests than
    threads: the game is taken."""
    if rate is None or waiting < threads:
        return False
    ahead = waiting + FOLLOW_UPS * new_games
    return ahead / rate > GIVE_UP_AFTER * ADMIT_WITHIN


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
    """gunicorn's threaded worker with its own queue: the event loop accepts
    and reads, --threads runner threads take whole requests, best first. No
    future is made per request, so a long queue costs the loop nothing."""

    def init_process(self):
        self._queue = []
        self._order = itertools.count()
        self._reading = {}
        self._runners = []
        self._served = 0
        self._new_games = 0      # version requests in the queue
        self._rate = ServiceRate()
        self.turned_away = 0
        super().init_process()

    def run(self):
        self._ready = threading.Condition(self._lock)
        for _ in range(self.cfg.threads):
            runner = threading.Thread(target=self._runner, daemon=True)
            runner.start()
            self._runners.append(runner)
        try:
            super().run()
        finally:
            self.alive = False
            with self._ready:
                self._ready.notify_all()
            for runner in self._runners:
                runner.join(self.cfg.graceful_timeout)

    def accept(self, server, listener):
        try:
            sock, client = listener.accept()
        except EnvironmentError as e:
            if e.errno not in (errno.EAGAIN, errno.ECONNABORTED, errno.EWOULDBLOCK):
                raise
            return
        conn = BufferedConn(self.cfg, sock, client, server)
        with self._lock:
            self.nr_conns += 1
            self._reading[sock] = conn
            self.poller.register(sock, selectors.EVENT_READ, partial(self._readable, conn))

    def _close(self, conn):
        with self._lock:
            self.nr_conns -= 1
        conn.close()

    def _drop(self, conn):
        with self._lock:
            self._reading.pop(conn.sock, None)
            try:
                self.poller.unregister(conn.sock)
            except (KeyError, ValueError, OSError):
                pass
        self._close(conn)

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
        rank = priority(bytes(conn.buf[:512]))
        if rank == NEW_GAME and self._too_busy():
            with self._lock:
                self._reading.pop(sock, None)
                self.poller.unregister(sock)
            try:
                sock.send(BUSY_REPLY)
                sock.shutdown(socket.SHUT_WR)
            except OSError:
                pass
            self.turned_away += 1
            self._close(conn)
            return
        with self._ready:
            self._reading.pop(sock, None)
            self.poller.unregister(sock)
            heapq.heappush(self._queue, (rank, next(self._order), conn))
            if rank == NEW_GAME:
                self._new_games += 1
            self._ready.notify()

    def _runner(self):
        """Serves the queue's first request, one after the other, until the
        worker stops."""
        while True:
            with self._ready:
                while not self._queue and self.alive:
                    self._ready.wait(1.0)
                if not self._queue:
                    return
                rank, _, conn = heapq.heappop(self._queue)
                if rank == NEW_GAME:
                    self._new_games -= 1
            try:
                conn.init()
                self.handle(conn)
            except Exception:  # noqa: BLE001 - a broken connection is only closed
                pass
            # Every connection ends after its one request (no keep-alive).
            self._close(conn)
            with self._lock:
                self._served += 1

    def _too_busy(self):
        """True when a version request queued now would wait longer than a
        game waits for its version reply."""
        with self._lock:
            waiting = len(self._queue)
            new_games = self._new_games
        return too_busy(waiting, new_games, self._rate.per_second, self.cfg.threads)

    def _measure_rate(self):
        """Called from the event loop at each turn."""
        with self._lock:
            served = self._served
            busy = bool(self._queue)
        self._rate.sample(time.monotonic(), served, busy)

    def murder_keepalived(self):
        """Closes the connections that have not sent a whole request in time
        (called by the event loop at each turn)."""
        self._measure_rate()
        now = time.monotonic()
        with self._lock:
            late = [c for c in self._reading.values() if c.deadline < now]
        for conn in late:
            self._drop(conn)
