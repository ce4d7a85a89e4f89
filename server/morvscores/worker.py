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

A new version request is answered with 503, by the runner that takes it or
at once by the event loop, when its game could not finish in time: the work
ahead of it (what each kind of request has cost the worker's threads
lately, the requests queued and the replays and records the games under way
still owe, and the time the games take lately to send a request) would keep
its reply or its replay and record past the game's limits (Admission). Its
work would only delay the games that can finish.
The game shows "Can't connect" and keeps its result for another try.
"""

import array
import errno
import heapq
import itertools
import logging
import re
import selectors
import socket
import sys
import threading
import time
from functools import partial

from gunicorn.http import wsgi as gunicorn_wsgi
from gunicorn.workers.gthread import TConn, ThreadWorker

from . import plainhttp
from .app import waited_seconds
from .replays import MAX_REPLAY_BYTES

log = logging.getLogger("morvscores")

HEAD_TIMEOUT = 10.0        # seconds a connection may take to send its request
MAX_HEAD = 16 * 1024       # a request head longer than this is handed on for the parser to refuse
READ_CHUNK = 65536
ACCEPT_BATCH = 64          # connections taken from the backlog at one turn of the loop
# Seconds a thread that wants the interpreter's lock waits before the one
# that holds it must give it up (Python's default: 0.005). The event loop and
# a runner back from the database take it back after every system call, and
# while the other runners parse and answer, each such call could cost them
# up to the whole interval: the loop makes several a connection, a runner
# that holds SQLite's writers' lock several a transaction.
SWITCH_INTERVAL = 0.0005
CONTENT_LENGTH = re.compile(rb"\r\ncontent-length:[ \t]*([0-9]{1,12})[ \t]*\r\n", re.IGNORECASE)

# The seconds a game waits for one answer and for its whole submission (the
# launcher sets them from --give-up-after and --game-deadline before the
# workers start). A new game is turned away when its version reply would
# wait more than VERSION_WITHIN of the first, or its replay and record more
# than ADMIT_WITHIN of the first, or when it would end after ADMIT_WITHIN of
# the second: the rest is left for what the worker cannot see (the game's
# own time between its requests, a cost that grows).
GIVE_UP_AFTER = 15.0
GAME_DEADLINE = 20.0
ADMIT_WITHIN = 0.75
VERSION_WITHIN = 0.9
# At arrival a game is turned away only when it would wait this many times
# too long: a burst arrives within a second, while the clients' connections
# and their reading compete for the CPU, so the costs measured then are the
# highest, and a game turned away cannot be taken back. The others wait, and
# a runner decides from their real wait when it takes them.
ARRIVAL_SLACK = 2.0
# The most a request's time to send counts in what the games are learnt to
# take: this share of what still lets a worker with nothing queued take a
# game (the replay's and the record's twice that within ADMIT_WITHIN of the
# limit for an answer; with the version's own, three times within
# ADMIT_WITHIN of the game's deadline).
SENDING_SHARE = 0.9
SHARED_SLOTS = 3  # the shared count: replays owed, records owed, when last faded
COST_WEIGHT = 0.1   # weight of the newest figure in what a worker learns (a cost, the time to send)
SLOW_START = 2.0    # seconds a worker that has served no record holds new games back, at most
SLOW_START_GAMES = 2  # games a thread under way until then
HOLD_WAIT = 0.01    # seconds between looks at a held new game
UNDER_WAY_HALF_LIFE = 30.0  # seconds in which the count of games under way fades by half
SHARED_LOCK_WAIT = 0.5      # seconds; the shared count's lock is held for microseconds
# The count of games under way and its lock, shared by the workers (the
# launcher makes them before the workers are forked); None: each its own.
SHARED_COUNT = None
BUSY_REPLY = (b"HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\n"
              b"Content-Length: 11\r\nRetry-After: 10\r\nCache-Control: no-store\r\n"
              b"Connection: close\r\n\r\nERROR|busy\n")

MORE, WHOLE, CLOSED = "more", "whole", "closed"  # what a read of a connection found

GAME_FINISHING = 0  # the score record or the replay of a game that holds a token
PAGE = 1
NEW_GAME = 2        # a version request: a game that has not started to send

# What a request is, for what it costs a runner, and its rank in the queue.
VERSION, REPLAY, RECORD, OTHER = "version", "replay", "record", "other"
RANK = {REPLAY: GAME_FINISHING, RECORD: GAME_FINISHING, OTHER: PAGE, VERSION: NEW_GAME}


def kind(head):
    """What a request is, from its first line."""
    line = head.split(b"\r\n", 1)[0]
    if line.startswith(b"POST /cgi/replay.pl"):
        return REPLAY
    if line.startswith(b"GET /cgi/version.pl?"):
        fields = line.split(b" ", 2)[1].split(b"?", 1)[1].split(b"&")
        if b"hs" in fields:
            return RECORD
        if b"version" in fields:
            return VERSION
    return OTHER


def priority(head):
    """The rank in the queue of a request, from its first line."""
    return RANK[kind(head)]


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


def learn(known, newest):
    """A figure learnt lately: the newest one at first, then each moves it
    by COST_WEIGHT."""
    return newest if known is None else known + COST_WEIGHT * (newest - known)


def sending_cap():
    """The most seconds one request's time to send counts (SENDING_SHARE)."""
    return SENDING_SHARE * min(GIVE_UP_AFTER * ADMIT_WITHIN / 2, GAME_DEADLINE * ADMIT_WITHIN / 3)


class Admission:
    """Decides whether a worker can still serve a new game in time.

    It learns what each kind of request costs: the seconds a runner spends
    on it, lately (a durable record or a replay costs many times a version
    request, and any kind costs more on a busy machine). While requests wait,
    every runner is busy, so the queue ahead of a request is worked off in
    its cost over the runners. Until a record has been served a game's cost
    is not known, and every game is taken (the slow start holds them back);
    a kind not served yet counts as the costliest one served.

    It also counts what the games under way still owe, over the whole server
    (all its workers share the count, since a game's requests may come to
    any of them): the version replies given less the replays that came in,
    and less the records (a game that sent its record owes no replay: old
    games send none). A game that never comes back would stay counted, so
    the counts fade by half every UNDER_WAY_HALF_LIFE seconds.

    A game asking for its version waits for the queue ahead of it, and each
    game ahead of it and this worker's share of what the games under way
    owe go first: a game's whole cost is counted, not its first request's."""

    def __init__(self, threads=1, shared=None, workers=1):
        self.threads = max(1, threads)
        self.cost = {}              # {kind: seconds a runner spends on one, lately}
        # Seconds a game's request takes, lately, from its connection to its
        # last bytes: the games' own time (their network, their machines),
        # which each of a game's requests spends again (None: none came yet).
        self._sending = None
        self._first_token = None    # when the first version reply was given
        # [replays owed, records owed, when last faded] and its lock, shared
        # by the server's workers; this worker's own when it has none.
        self._count, self._count_lock = shared or (array.array("d", [0.0] * SHARED_SLOTS),
                                                  threading.Lock())
        self.workers = max(1, workers)

    def _add(self, replays, records, now):
        """Adds to what the games under way owe; returns it, server-wide."""
        # A worker killed while it held the shared lock (gunicorn kills a
        # worker that stops answering) would leave it held for good: after a
        # wait far longer than anyone holds it, this worker counts alone.
        if not self._count_lock.acquire(timeout=SHARED_LOCK_WAIT):
            log.warning("the shared count of games under way is locked; this worker counts alone")
            self._count = array.array("d", [0.0] * SHARED_SLOTS)
            self._count_lock = threading.Lock()
            self._count_lock.acquire()
        try:
            count = self._count
            at = count[2]
            if now > at:
                fade = 0.5 ** ((now - at) / UNDER_WAY_HALF_LIFE) if at else 1.0
                count[0] *= fade
                count[1] *= fade
                count[2] = now
            # A game owes its replay only while it owes its record (the
            # replay comes first; an old game sends no replay at all).
            count[1] = max(0.0, count[1] + records)
            count[0] = max(0.0, min(count[0] + replays, count[1]))
            return count[0], count[1]
        finally:
            self._count_lock.release()

    def served(self, what, now, took, worked=True):
        """A runner answered a request of this kind in `took` seconds;
        worked: the application served it (a 503 for a request that waited
        too long or whose client left costs next to nothing, tells nothing of
        the kind's cost, and gives no game its token)."""
        if not worked:
            return
        self.cost[what] = learn(self.cost.get(what), took)
        if what == VERSION:
            if self._first_token is None:
                self._first_token = now
            self._add(1.0, 1.0, now)

    def arrived(self, what, now, sending=0.0):
        """A whole request came in, `sending` seconds after its connection.
        The games' time to send is learnt from the games' requests only, each
        counted at most sending_cap(): a client that trickles its request in
        (a page's or a game's) costs the games that much at most, and a
        worker with nothing queued still takes a game."""
        if what != OTHER:
            self._sending = learn(self._sending, min(sending, sending_cap()))
        if what == REPLAY:
            self._add(-1.0, 0.0, now)
        elif what == RECORD:
            self._add(0.0, -1.0, now)

    @property
    def sending(self):
        """The games' time to send a request, lately (0 before any came)."""
        return self._sending or 0.0

    def owed(self, now):
        """This worker's share of the replays and the records that the games
        under way are still to send."""
        replays, records = self._add(0.0, 0.0, now)
        return replays / self.workers, records / self.workers

    def under_way(self, now):
        """This worker's share of the games that have their token and whose
        records are still to come."""
        return self.owed(now)[1]

    def seconds(self, what):
        """What a request of this kind costs a runner; None before any was served."""
        known = self.cost.get(what)
        if known is not None or not self.cost:
            return known
        return max(self.cost.values())

    def _work(self, queued, games, now):
        """Runner seconds of the queue ({kind: requests}), of what the games
        under way owe, and of `games` more games' replays and records."""
        replays, records = self.owed(now)
        replays += games
        records += games
        work = sum(n * self.seconds(what) for what, n in queued.items() if n)
        return work + replays * self.seconds(REPLAY) + records * self.seconds(RECORD)

    def hold(self, now):
        """True while a new game should wait in the queue: until the worker
        has served a record it does not know what a game costs, and a burst
        of cheap version replies would bring back replays and records it
        could not serve in time. So it gives tokens to a few games a thread
        and waits for their records, for at most SLOW_START seconds and the
        time the games take to send their replay and record."""
        return (RECORD not in self.cost and self._first_token is not None
                and now - self._first_token < SLOW_START + 2 * self.sending
                and self.under_way(now) >= SLOW_START_GAMES * self.threads)

    def turn_away(self, queued, now, sending=0.0):
        """At arrival: True when a version request could not be answered in
        time, or its game could not finish, by far (ARRIVAL_SLACK); queued:
        {kind: requests in the queue}; sending: the seconds the request took
        to come whole. Its reply waits for the queue, for what the games
        under way owe and for the replays and records of the games waiting
        ahead of it (they go first); its game then sends and waits for its
        own replay and record."""
        if RECORD not in self.cost or sum(queued.values()) < self.threads:
            return False
        reply = (self._work(queued, queued.get(VERSION, 0), now) + self.seconds(VERSION)) / self.threads
        end = (sending + reply + (self.seconds(REPLAY) + self.seconds(RECORD)) / self.threads
               + 2 * self.sending)
        return (reply > GIVE_UP_AFTER * VERSION_WITHIN * ARRIVAL_SLACK or
                end > GAME_DEADLINE * ADMIT_WITHIN * ARRIVAL_SLACK)

    def too_late(self, waited, queued, now, sending=0.0):
        """When a runner takes a version request that has waited `waited`
        seconds, `sending` seconds after its connection to its last bytes:
        True when its game could not send its replay and record in time
        (each within what the game waits for an answer, all before its whole
        submission's time is up), so its token would only be work for
        nothing. The game sends each of them as long as it sends lately."""
        if RECORD not in self.cost:
            return False
        queued = {REPLAY: queued.get(REPLAY, 0), RECORD: queued.get(RECORD, 0)}
        after = self._work(queued, 1, now) / self.threads + 2 * self.sending
        return (after > GIVE_UP_AFTER * ADMIT_WITHIN or
                sending + waited + after > GAME_DEADLINE * ADMIT_WITHIN)


class BufferedConn(TConn):
    def __init__(self, cfg, sock, client, server):
        super().__init__(cfg, sock, client, server)
        self.buf = bytearray()
        self.accepted = self.queued = time.monotonic()
        self.deadline = self.queued + HEAD_TIMEOUT
        self.sending = 0.0  # seconds from the accept to the request's last bytes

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
        self._queued = {what: 0 for what in RANK}  # requests in the queue by kind
        self._admission = Admission(self.cfg.threads, SHARED_COUNT, self.cfg.workers)
        self.turned_away = 0
        self._answer = threading.local()  # the status of the answer a runner gave last
        self._base_environ = dict(gunicorn_wsgi.base_environ(self.cfg), **{"wsgi.multithread": True})
        sys.setswitchinterval(SWITCH_INTERVAL)
        super().init_process()

    def load_wsgi(self):
        """The application, wrapped to tell each runner the status it answered."""
        super().load_wsgi()
        app, answer = self.wsgi, self._answer

        def told(environ, start_response):
            def start(status, headers, exc_info=None):
                answer.status = status
                return start_response(status, headers, exc_info)
            return app(environ, start)
        self.wsgi = told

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
        """Takes in what waits in the listen backlog, up to ACCEPT_BATCH at a
        turn of the loop: a game's replay and record must not wait there,
        unseen, behind a burst of new games (one connection a turn, as
        gthread takes them, left them there for seconds)."""
        for _ in range(ACCEPT_BATCH):
            if self.nr_conns >= self.worker_connections:
                return
            try:
                sock, client = listener.accept()
            except EnvironmentError as e:
                if e.errno not in (errno.EAGAIN, errno.ECONNABORTED, errno.EWOULDBLOCK):
                    raise
                return
            conn = BufferedConn(self.cfg, sock, client, server)
            with self._lock:
                self.nr_conns += 1
            # The game sends its request as it connects: it is most often
            # here already, and then needs no turn of the loop of its own.
            got = self._receive(conn, sock)
            if got is MORE:
                with self._lock:
                    self._reading[sock] = conn
                    self.poller.register(sock, selectors.EVENT_READ, partial(self._readable, conn))
            else:
                self._received(conn, got)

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
        """The event loop's callback of a connection being read."""
        got = self._receive(conn, sock)
        if got is MORE:
            return
        with self._lock:
            self._reading.pop(sock, None)
            self.poller.unregister(sock)
        self._received(conn, got)

    @staticmethod
    def _receive(conn, sock):
        """Reads what the connection has sent: MORE, WHOLE (its request is
        whole) or CLOSED (the client went, or the connection broke)."""
        try:
            data = sock.recv(READ_CHUNK)
        except (BlockingIOError, InterruptedError):
            return MORE
        except OSError:
            return CLOSED
        if not data:  # the client gave up before its request was whole
            return CLOSED
        conn.buf += data
        return WHOLE if request_complete(conn.buf) else MORE

    def _received(self, conn, got):
        """A connection read to its end: a whole request is ranked and queued,
        or turned away; a closed connection is closed."""
        if got is CLOSED:
            self._close(conn)
            return
        what = kind(bytes(conn.buf[:512]))
        rank = RANK[what]
        now = time.monotonic()
        conn.sending = max(0.0, now - self._waited(conn, now) - conn.accepted)
        with self._lock:
            self._admission.arrived(what, now, conn.sending)
            turn_away = rank == NEW_GAME and self._admission.turn_away(self._queued, now, conn.sending)
        if turn_away:
            self._turn_away(conn)
            return
        with self._ready:
            heapq.heappush(self._queue, (rank, next(self._order), what, conn))
            conn.queued = time.monotonic()
            self._queued[what] += 1
            self._ready.notify()

    def _turn_away(self, conn):
        """Answers 503 at once, without the application."""
        try:
            conn.sock.send(BUSY_REPLY)
            conn.sock.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        self.turned_away += 1
        self._close(conn)

    def _runner(self):
        """Serves the queue's first request, one after the other, until the
        worker stops."""
        while True:
            with self._ready:
                while self.alive and not self._takes_first():
                    self._ready.wait(HOLD_WAIT if self._queue else 1.0)
                if not self._queue:
                    return
                rank, _, what, conn = heapq.heappop(self._queue)
                self._queued[what] -= 1
                start = time.monotonic()
                late = rank == NEW_GAME and self._admission.too_late(
                    self._waited(conn, start), self._queued, start, conn.sending)
            if late:
                self._turn_away(conn)
                continue
            self._answer.status = None
            try:
                request = plainhttp.parse(conn.buf)
                if request is not None:
                    self._serve_plain(conn, request)
                else:
                    conn.init()
                    self.handle(conn)
            except Exception:  # noqa: BLE001 - a broken connection is only closed
                pass
            # Every connection ends after its one request (no keep-alive).
            self._close(conn)
            status = self._answer.status or ""
            with self._lock:
                done = time.monotonic()
                self._admission.served(what, done, done - start,
                                       worked=status.startswith("2") or status.startswith("4"))

    def _serve_plain(self, conn, request):
        """Serves a plain request (plainhttp) from the bytes read, without
        gunicorn's parser and response objects."""
        start = time.monotonic()
        sock = conn.sock
        sock.settimeout(HEAD_TIMEOUT)
        environ = plainhttp.environ(request, sock, conn.client, conn.server, self._base_environ)
        answer = plainhttp.Answer()
        try:
            chunks = self.wsgi(environ, answer.start_response)
            try:
                data = answer.reply(request.minor, chunks)
            finally:
                if hasattr(chunks, "close"):
                    chunks.close()
        except Exception:  # noqa: BLE001 - the application failed: 500, as gunicorn answers
            self.log.exception("Error handling request %s", request.target)
            answer = plainhttp.Answer()
            self._answer.status = None
            answer.start_response("500 Internal Server Error",
                                  [("Content-Type", "text/plain"), ("Content-Length", "21")])
            data = answer.reply(request.minor, [b"Internal Server Error"])
        sock.sendall(data)
        self.nr += 1
        if self.nr >= self.max_requests and self.alive:
            self.log.info("Autorestarting worker after current request.")
            self.alive = False
        self.log.access(answer, request, environ, plainhttp.took(time.monotonic() - start))

    def _takes_first(self):
        """True when a runner may take the queue's first (with the lock held):
        there is one, and it is not a new game held back."""
        return bool(self._queue) and not (self._queue[0][0] == NEW_GAME and
                                          self._admission.hold(time.monotonic()))

    @staticmethod
    def _waited(conn, now):
        """Seconds since the request came whole: the kernel's clock of the
        connection, which counts the listen backlog too, or the queue's."""
        waited = waited_seconds(conn.sock)
        return waited if waited is not None else now - conn.queued

    def murder_keepalived(self):
        """Closes the connections that have not sent a whole request in time
        (called by the event loop at each turn)."""
        now = time.monotonic()
        with self._lock:
            late = [c for c in self._reading.values() if c.deadline < now]
        for conn in late:
            self._drop(conn)
