# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where the scores, the pending tokens, the replays and the verification
jobs live: SQLite or PostgreSQL.

Both engines keep the same tables, made by the numbered scripts in
server/migrations/<engine>/, and answer the same few calls (ScoreStore).
Every statement is parameterised. A token is taken in the same transaction
that stores its score, by a DELETE ... RETURNING, so a token sent by two
requests at once counts once, whichever process serves them.

A replay is kept once per token and once per content (its SHA-256); a record
sent with a replay gets a verification job in the same transaction. Workers
take jobs under a lease (PostgreSQL: FOR UPDATE SKIP LOCKED, so any number of
workers share the queue; SQLite: one writer at a time), and a job whose
worker died is taken again once its lease has run out. Only the holder of the
current lease can write a job's result, so a job is verified once.
"""

import contextlib
import fcntl
import hashlib
import os
import re
import sqlite3
import threading
import urllib.parse

MIGRATIONS_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                              "migrations")

DEFAULT_DB = "sqlite:///morv_scores.sqlite3"
REPLAY_KEPT_ALONE = 86400.0  # seconds a replay waits for its record
VERIFIED_ONLY = " WHERE status = 'verified'"


class StoreError(Exception):
    """The database cannot be reached or used."""


STATUSES = ("verified", "unverified", "rejected")

# What submit_record answers.
STORED = "stored"    # a new row
REPEAT = "repeat"    # the game's row exists already: nothing stored, but the game is told OK

# What add_replay answers.
REPLAY_STORED = "stored"
REPLAY_UNKNOWN_TOKEN = "unknown token"
REPLAY_TOKEN_HAS_ONE = "token has a replay"
REPLAY_REPEAT = "repeat"


class Row:
    """One line of the table."""

    __slots__ = ("name", "score", "country", "date", "status", "replay_id")

    def __init__(self, name, score, country, date, status="unverified", replay_id=None):
        self.name, self.score, self.country, self.date = name, score, country, date
        self.status, self.replay_id = status, replay_id

    def __eq__(self, other):
        return isinstance(other, Row) and self.astuple() == other.astuple()

    def __repr__(self):
        return "Row%r" % (self.astuple(),)

    def astuple(self):
        return (self.name, self.score, self.country, self.date, self.status, self.replay_id)


class Job:
    """A verification job as a worker holds it."""

    __slots__ = ("id", "score_id", "score", "rules_version", "replay", "attempts", "owner")

    def __init__(self, id, score_id, score, rules_version, replay, attempts, owner):
        self.id, self.score_id, self.score = id, score_id, score
        self.rules_version, self.replay, self.attempts, self.owner = \
            rules_version, bytes(replay), attempts, owner


def _migrations(engine):
    """(version, name, text) of the engine's scripts, in order."""
    folder = os.path.join(MIGRATIONS_DIR, engine)
    found = []
    for name in sorted(os.listdir(folder)):
        match = re.fullmatch(r"(\d{4})_[a-z0-9_]+\.sql", name)
        if match:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                found.append((int(match.group(1)), name, f.read()))
    versions = [v for v, _, _ in found]
    if len(set(versions)) != len(versions):
        raise StoreError("two migrations share a number in " + folder)
    return found


class ScoreStore:
    """The calls the web application makes; each engine supplies the SQL."""

    engine = ""
    SQL = {}

    # -- to be supplied by the engine

    def _transaction(self, write):
        """A context manager giving a cursor inside one transaction."""
        raise NotImplementedError

    def _lock_client(self, cur, client):
        """Serialises token issues for one client (the count, then the insert)."""

    def _lock_migrations(self, cur):
        """Serialises migrations of servers that start together."""

    def _run_script(self, cur, text):
        raise NotImplementedError

    def close(self):
        raise NotImplementedError

    def warm(self):
        """Opens ahead what the store will need under load (a server's worker
        calls it as it starts); nothing for an engine that opens nothing."""

    # -- shared

    def migrate(self):
        """Brings the tables up to the newest script; returns the versions applied."""
        applied = []
        with self._transaction(write=True) as cur:
            self._lock_migrations(cur)
            cur.execute(self.SQL["migrations_table"])
            cur.execute("SELECT version FROM schema_migrations")
            done = {row[0] for row in cur.fetchall()}
            for version, name, text in _migrations(self.engine):
                if version in done:
                    continue
                self._run_script(cur, text)
                cur.execute(self.SQL["migration_done"], (version, name))
                applied.append(version)
        return applied

    def schema_versions(self):
        with self._transaction(write=False) as cur:
            cur.execute("SELECT version FROM schema_migrations ORDER BY version")
            return [row[0] for row in cur.fetchall()]

    def _write(self, work):
        """work(cursor) in a write transaction of its own; its result."""
        with self._transaction(write=True) as cur:
            return work(cur)

    def issue_token(self, token, client, now, lifetime, per_client):
        """Keeps a new token for client unless it already has per_client pending."""
        def work(cur):
            self._lock_client(cur, client)
            cur.execute(self.SQL["pending"], (client, now))
            if cur.fetchone()[0] >= per_client:
                return False
            cur.execute(self.SQL["insert_token"], (token, client, now + lifetime))
            return True
        return self._write(work)

    def submit(self, token, now, name, score, country):
        """submit_record as a yes or no: True when the game is told OK."""
        return self.submit_record(token, now, name, score, country) is not None

    def submit_record(self, token, now, name, score, country):
        """Takes the token and stores the score, both or neither. A replay sent
        under the token is linked to the row and a verification job queued.
        Returns STORED, REPEAT for a game whose row exists already (sent again
        after a restart: its replay was recognised), or None for a token not
        issued, used already or expired."""
        def work(cur):
            cur.execute(self.SQL["take_token"], (token, now))
            taken = cur.fetchone()
            if taken is None:
                return None
            replay_id = taken[1]
            if replay_id is not None:
                cur.execute(self.SQL["score_of_replay"], (replay_id,))
                if cur.fetchone() is not None:
                    return REPEAT
            else:
                cur.execute(self.SQL["replay_of_token"], (token,))
                found = cur.fetchone()
                replay_id = found[0] if found else None
            cur.execute(self.SQL["insert_score"], (name, country, score, replay_id))
            score_id = cur.fetchone()[0]
            if replay_id is not None:
                cur.execute(self.SQL["insert_job"], (score_id,))
            return STORED
        return self._write(work)

    def add_replay(self, token, now, body, rules_version):
        """Keeps a replay for a live token: REPLAY_STORED; REPLAY_UNKNOWN_TOKEN;
        REPLAY_TOKEN_HAS_ONE when the token has one already; REPLAY_REPEAT when
        the same replay is stored under another token (the token is then
        marked as a repeat of that game)."""
        digest = hashlib.sha256(body).hexdigest()

        def work(cur):
            cur.execute(self.SQL["lock_token"], (token, now))
            row = cur.fetchone()
            if row is None:
                return REPLAY_UNKNOWN_TOKEN
            cur.execute("SELECT token FROM replays WHERE token = %s" % self.P, (token,))
            if cur.fetchone() is not None or row[0] is not None:
                return REPLAY_TOKEN_HAS_ONE
            cur.execute("SELECT id FROM replays WHERE sha256 = %s" % self.P, (digest,))
            same = cur.fetchone()
            if same is not None:
                cur.execute(self.SQL["mark_repeat"], (same[0], token))
                return REPLAY_REPEAT
            cur.execute(self.SQL["insert_replay"], (token, digest, rules_version, self._blob(body), now))
            if cur.fetchone() is not None:
                return REPLAY_STORED
            # Another request stored the same content under another token
            # between the look-up and the insert.
            cur.execute("SELECT id FROM replays WHERE sha256 = %s" % self.P, (digest,))
            same = cur.fetchone()
            if same is None:
                return REPLAY_TOKEN_HAS_ONE
            cur.execute(self.SQL["mark_repeat"], (same[0], token))
            return REPLAY_REPEAT
        return self._write(work)

    @staticmethod
    def _blob(body):
        return body

    def replay(self, replay_id):
        """The bytes of a replay that belongs to a row of the table, or None."""
        with self._transaction(write=False) as cur:
            cur.execute(self.SQL["replay_body"], (replay_id,))
            row = cur.fetchone()
            return bytes(row[0]) if row else None

    # -- verification jobs

    def take_job(self, owner, now, lease):
        """The oldest job that is queued or whose lease ran out, leased to owner
        until now + lease; None when there is none."""
        with self._transaction(write=True) as cur:
            cur.execute(self.SQL["take_job"], (owner, now + lease, now))
            taken = cur.fetchone()
            if taken is None:
                return None
            job_id, score_id, attempts = taken
            cur.execute(self.SQL["job_inputs"], (score_id,))
            score, rules_version, body = cur.fetchone()
        return Job(job_id, score_id, score, rules_version, body, attempts, owner)

    def finish_job(self, job, status, reason=""):
        """Writes the job's result when job.owner still holds its lease; False
        when another worker took it over meanwhile (the result is dropped)."""
        if status not in STATUSES:
            raise ValueError("unknown status %r" % status)
        with self._transaction(write=True) as cur:
            cur.execute(self.SQL["finish_job"], (job.id, job.owner))
            if cur.rowcount != 1:
                return False
            cur.execute(self.SQL["set_status"], (status, reason[:200], job.score_id))
        return True

    def retry_job(self, job, not_before, counts=True):
        """Gives a job back to the queue, to be taken from not_before on.
        counts=False: this take does not count as a try (nothing could be
        done, as when no replayer plays its rules version)."""
        with self._transaction(write=True) as cur:
            cur.execute(self.SQL["retry_job"], (not_before, 0 if counts else 1, job.id, job.owner))
            return cur.rowcount == 1

    def jobs(self):
        """(job id, score id, state, attempts, verifications) of every job, for
        tests and operators."""
        with self._transaction(write=False) as cur:
            cur.execute("SELECT id, score_id, state, attempts, verifications FROM jobs ORDER BY id")
            return [tuple(r) for r in cur.fetchall()]

    def open_jobs(self):
        with self._transaction(write=False) as cur:
            cur.execute("SELECT count(*) FROM jobs WHERE state <> 'done'")
            return cur.fetchone()[0]

    def statuses(self):
        """{status: rows} over the whole table."""
        with self._transaction(write=False) as cur:
            cur.execute("SELECT status, count(*) FROM scores GROUP BY status")
            return {status: n for status, n in cur.fetchall()}

    def purge_tokens(self, now):
        """Drops the expired tokens, and replays that no record took within a
        day; returns how many tokens."""
        with self._transaction(write=True) as cur:
            cur.execute(self.SQL["purge_tokens"], (now,))
            purged = cur.rowcount
            cur.execute(self.SQL["purge_replays"], (now - REPLAY_KEPT_ALONE,))
            return purged

    def pending_tokens(self, client, now):
        with self._transaction(write=False) as cur:
            cur.execute(self.SQL["pending"], (client, now))
            return cur.fetchone()[0]

    def count(self, verified_only=False):
        with self._transaction(write=False) as cur:
            cur.execute("SELECT count(*) FROM scores" + (VERIFIED_ONLY if verified_only else ""))
            return cur.fetchone()[0]

    def page(self, offset, limit, verified_only=False):
        """Rows of the table from place offset + 1, best first; equal scores in
        the order they arrived. verified_only: the verified rows alone."""
        with self._transaction(write=False) as cur:
            cur.execute(self.SQL["page"] % (VERIFIED_ONLY if verified_only else ""), (limit, offset))
            return [Row(*r) for r in cur.fetchall()]

    def ping(self):
        with self._transaction(write=False) as cur:
            cur.execute("SELECT 1")
            cur.fetchone()


class _Write:
    """A write a thread waits for: its work, and once done its result or its error."""

    __slots__ = ("work", "done", "result", "error", "ready")

    def __init__(self, work):
        self.work = work
        self.done = False
        self.result = None
        self.error = None
        self.ready = threading.Event()


class SQLiteStore(ScoreStore):
    """One file; one connection per thread; writers take the file's lock at the
    start of their transaction (BEGIN IMMEDIATE).

    The game's writes of one process go in batches: the thread that finds no
    batch under way takes the writers' lock once for every write waiting then,
    each in a savepoint of one transaction (a write that fails is undone
    alone), and hands the next batch to the first thread that came meanwhile.
    Every hand-over of the lock wakes a thread in another process; in a
    burst, and more when other programs compete for the CPU, the holder
    waited seconds in total to be scheduled or to get the interpreter back,
    and the lock, not the CPU, set the pace.

    Writers queue for a lock file beside the database (flock) before they
    begin: the kernel wakes the next writer the moment the last one is done.
    SQLite's own wait polls, sleeping up to 100 ms between tries, so under
    many writers the file would stand unlocked while they all sleep, and a
    busy machine made that much worse."""

    engine = "sqlite"
    SQL = {
        "migrations_table": "CREATE TABLE IF NOT EXISTS schema_migrations ("
                            " version INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                            " applied TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)",
        "migration_done": "INSERT INTO schema_migrations (version, name) VALUES (?, ?)",
        "pending": "SELECT count(*) FROM tokens WHERE client = ? AND expires > ?",
        "insert_token": "INSERT INTO tokens (token, client, expires) VALUES (?, ?, ?)",
        "take_token": "DELETE FROM tokens WHERE token = ? AND expires > ? RETURNING token, repeat_of",
        "lock_token": "SELECT repeat_of FROM tokens WHERE token = ? AND expires > ?",
        "mark_repeat": "UPDATE tokens SET repeat_of = ? WHERE token = ?",
        "insert_replay": "INSERT INTO replays (token, sha256, rules_version, body, received)"
                         " VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING id",
        "score_of_replay": "SELECT id FROM scores WHERE replay_id = ?",
        "replay_of_token": "SELECT id FROM replays WHERE token = ?",
        "replay_body": "SELECT r.body FROM replays r JOIN scores s ON s.replay_id = r.id"
                       " WHERE r.id = ?",
        "insert_score": "INSERT INTO scores (name, country, score, replay_id) VALUES (?, ?, ?, ?)"
                        " RETURNING id",
        "insert_job": "INSERT INTO jobs (score_id) VALUES (?)",
        "take_job": "UPDATE jobs SET state = 'running', lease_owner = ?, lease_until = ?,"
                    " attempts = attempts + 1 WHERE id = (SELECT id FROM jobs"
                    " WHERE state <> 'done' AND lease_until <= ? ORDER BY id LIMIT 1)"
                    " RETURNING id, score_id, attempts",
        "job_inputs": "SELECT s.score, r.rules_version, r.body FROM scores s"
                      " JOIN replays r ON r.id = s.replay_id WHERE s.id = ?",
        "finish_job": "UPDATE jobs SET state = 'done', verifications = verifications + 1"
                      " WHERE id = ? AND lease_owner = ? AND state = 'running'",
        "retry_job": "UPDATE jobs SET state = 'queued', lease_owner = '', lease_until = ?,"
                     " attempts = attempts - ? WHERE id = ? AND lease_owner = ? AND state = 'running'",
        "set_status": "UPDATE scores SET status = ?, reason = ? WHERE id = ?",
        "purge_tokens": "DELETE FROM tokens WHERE expires <= ?",
        "purge_replays": "DELETE FROM replays WHERE received < ? AND NOT EXISTS"
                         " (SELECT 1 FROM scores WHERE scores.replay_id = replays.id)",
        "page": "SELECT name, score, country, substr(received, 1, 10), status, replay_id FROM scores"
                "%s ORDER BY score DESC, id ASC LIMIT ? OFFSET ?",
    }
    P = "?"
    BUSY_MS = 10000

    def __init__(self, path):
        self.path = path
        self._batch_lock = threading.Lock()
        self._waiting = []       # writes not taken into a batch yet
        self._batching = False   # a thread runs a batch, or has been handed the next
        self._local = threading.local()
        self._open = []
        self._open_fds = []
        self._lock = threading.Lock()
        self._connection()  # a file that cannot be opened fails here, not at the first request

    def _write(self, work):
        write = _Write(work)
        with self._batch_lock:
            self._waiting.append(write)
            follow = self._batching
            self._batching = True
        if follow:
            write.ready.wait()
        if not write.done:  # this thread runs the next batch
            self._run_batch()
        if write.error is not None:
            raise write.error
        return write.result

    def _run_batch(self):
        """Runs every write waiting, in one transaction; then hands the next
        batch to the first write that came meanwhile."""
        with self._batch_lock:
            batch, self._waiting = self._waiting, []
        committed = False
        try:
            with self._transaction(write=True) as cur:
                if len(batch) == 1:
                    batch[0].result = batch[0].work(cur)
                else:
                    for write in batch:
                        cur.execute("SAVEPOINT game_write")
                        try:
                            write.result = write.work(cur)
                        except Exception as e:  # noqa: BLE001 - undone alone, raised in its thread
                            cur.execute("ROLLBACK TO game_write")
                            write.error = StoreError(str(e)) if isinstance(e, sqlite3.Error) else e
                        cur.execute("RELEASE game_write")
            committed = True
        except Exception as e:  # noqa: BLE001 - nothing of the batch was stored
            for write in batch:
                write.error = e
        finally:
            with self._batch_lock:
                following = self._waiting[0] if self._waiting else None
                self._batching = following is not None
            for write in batch:
                if not committed and write.error is None:
                    write.error = StoreError("the write was not done")
                write.done = True
                write.ready.set()
            if following is not None:
                following.ready.set()

    def _writer_lock(self):
        """This thread's descriptor of the writers' lock file, or None where
        there is none to have (a database in memory, a folder we cannot
        write): SQLite's own wait is left then."""
        fd = getattr(self._local, "writer_fd", None)
        if fd is None and not self.path.startswith((":memory:", "file:")):
            try:
                fd = os.open(self.path + "-writer", os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o644)
            except OSError:
                fd = -1
            self._local.writer_fd = fd
            if fd >= 0:
                with self._lock:
                    self._open_fds.append(fd)
        return fd if fd is not None and fd >= 0 else None

    def _connection(self):
        conn = getattr(self._local, "conn", None)
        if conn is None:
            try:
                conn = sqlite3.connect(self.path, isolation_level=None, timeout=self.BUSY_MS / 1000,
                                       check_same_thread=False)
                conn.execute("PRAGMA busy_timeout = %d" % self.BUSY_MS)
                if conn.execute("PRAGMA journal_mode").fetchone()[0] != "wal":
                    conn.execute("PRAGMA journal_mode = WAL")
                conn.execute("PRAGMA synchronous = NORMAL")
            except sqlite3.Error as e:
                raise StoreError("cannot open %s: %s" % (self.path, e)) from e
            self._local.conn = conn
            with self._lock:
                self._open.append(conn)
        return conn

    @contextlib.contextmanager
    def _transaction(self, write):
        lock = self._writer_lock() if write else None
        if lock is not None:
            fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            try:
                conn = self._connection()
                cur = conn.cursor()
                cur.execute("BEGIN IMMEDIATE" if write else "BEGIN")
            except sqlite3.Error as e:
                raise StoreError(str(e)) from e
            try:
                yield cur
                cur.execute("COMMIT")
            except BaseException as e:
                if conn.in_transaction:
                    conn.execute("ROLLBACK")
                if isinstance(e, sqlite3.Error):
                    raise StoreError(str(e)) from e
                raise
        finally:
            if lock is not None:
                fcntl.flock(lock, fcntl.LOCK_UN)

    def _run_script(self, cur, text):
        statement = ""
        for line in text.splitlines(keepends=True):
            if not statement and (not line.strip() or line.lstrip().startswith("--")):
                continue
            statement += line
            if sqlite3.complete_statement(statement):
                cur.execute(statement)
                statement = ""
        if statement:
            raise StoreError("unfinished statement in a migration")

    def close(self):
        with self._lock:
            for conn in self._open:
                conn.close()
            self._open.clear()
            for fd in self._open_fds:
                os.close(fd)
            self._open_fds.clear()
        self._local = threading.local()


class PostgresStore(ScoreStore):
    """A pool of connections of at most max_connections, opened as they are
    first needed and then kept; a thread that finds them all busy waits for
    one. (psycopg2's own pool closes every connection beyond its minimum as
    it comes back, so under load each request paid for a new connection: a
    backend started and a password exchange.)"""

    engine = "postgresql"
    SQL = {
        "migrations_table": "CREATE TABLE IF NOT EXISTS schema_migrations ("
                            " version INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                            " applied TIMESTAMPTZ NOT NULL DEFAULT now())",
        "migration_done": "INSERT INTO schema_migrations (version, name) VALUES (%s, %s)",
        "pending": "SELECT count(*) FROM tokens WHERE client = %s AND expires > %s",
        "insert_token": "INSERT INTO tokens (token, client, expires) VALUES (%s, %s, %s)",
        "take_token": "DELETE FROM tokens WHERE token = %s AND expires > %s RETURNING token, repeat_of",
        # The token's row is locked: two replays sent at once under one token
        # are decided one after the other.
        "lock_token": "SELECT repeat_of FROM tokens WHERE token = %s AND expires > %s FOR UPDATE",
        "mark_repeat": "UPDATE tokens SET repeat_of = %s WHERE token = %s",
        "insert_replay": "INSERT INTO replays (token, sha256, rules_version, body, received)"
                         " VALUES (%s, %s, %s, %s, %s) ON CONFLICT DO NOTHING RETURNING id",
        "score_of_replay": "SELECT id FROM scores WHERE replay_id = %s",
        "replay_of_token": "SELECT id FROM replays WHERE token = %s",
        "replay_body": "SELECT r.body FROM replays r JOIN scores s ON s.replay_id = r.id"
                       " WHERE r.id = %s",
        "insert_score": "INSERT INTO scores (name, country, score, replay_id) VALUES (%s, %s, %s, %s)"
                        " RETURNING id",
        "insert_job": "INSERT INTO jobs (score_id) VALUES (%s)",
        # Any number of workers share the queue: each skips the rows that
        # another holds locked in its own take.
        "take_job": "UPDATE jobs SET state = 'running', lease_owner = %s, lease_until = %s,"
                    " attempts = attempts + 1 WHERE id = (SELECT id FROM jobs"
                    " WHERE state <> 'done' AND lease_until <= %s ORDER BY id LIMIT 1"
                    " FOR UPDATE SKIP LOCKED) RETURNING id, score_id, attempts",
        "job_inputs": "SELECT s.score, r.rules_version, r.body FROM scores s"
                      " JOIN replays r ON r.id = s.replay_id WHERE s.id = %s",
        "finish_job": "UPDATE jobs SET state = 'done', verifications = verifications + 1"
                      " WHERE id = %s AND lease_owner = %s AND state = 'running'",
        "retry_job": "UPDATE jobs SET state = 'queued', lease_owner = '', lease_until = %s,"
                     " attempts = attempts - %s WHERE id = %s AND lease_owner = %s AND state = 'running'",
        "set_status": "UPDATE scores SET status = %s, reason = %s WHERE id = %s",
        "purge_tokens": "DELETE FROM tokens WHERE expires <= %s",
        "purge_replays": "DELETE FROM replays WHERE received < %s AND NOT EXISTS"
                         " (SELECT 1 FROM scores WHERE scores.replay_id = replays.id)",
        "page": "SELECT name, score, country,"
                " to_char(received AT TIME ZONE 'UTC', 'YYYY-MM-DD'), status, replay_id FROM scores"
                "%s ORDER BY score DESC, id ASC LIMIT %%s OFFSET %%s",
    }
    P = "%s"
    LOCK_SPACE = 0x4D6F7276  # the first argument of our advisory locks
    CONNECT_OPTIONS = {
        "connect_timeout": 5,
        "application_name": "morv-score-server",
        # A statement that waits longer than a game would is given up.
        "options": "-c statement_timeout=10000 -c idle_in_transaction_session_timeout=30000",
    }

    def __init__(self, dsn, max_connections=4):
        try:
            import psycopg2
        except ImportError as e:
            raise StoreError("PostgreSQL needs psycopg2 (Debian: python3-psycopg2)") from e
        self._pg = psycopg2
        self._dsn = dsn
        self._max = max(1, max_connections)
        self._slots = threading.BoundedSemaphore(self._max)
        self._pool_lock = threading.Lock()
        self._idle = []      # connections ready for a transaction
        self._all = set()    # every open connection, idle or in use
        self._closed = False
        # One at once: a database that cannot be reached fails here.
        self._put(self._connect(), lost=False)

    def _connect(self):
        try:
            conn = self._pg.connect(self._dsn, **self.CONNECT_OPTIONS)
        except self._pg.Error as e:
            raise StoreError("cannot connect to %s: %s" % (describe_url(self._dsn), e)) from e
        with self._pool_lock:
            self._all.add(conn)
        return conn

    def _get(self):
        with self._pool_lock:
            if self._closed:
                raise StoreError("the store is closed")
            if self._idle:
                return self._idle.pop()
        return self._connect()

    def _put(self, conn, lost):
        with self._pool_lock:
            if not (lost or conn.closed or self._closed):
                self._idle.append(conn)
                return
            self._all.discard(conn)
        conn.close()

    def warm(self):
        """Opens the pool's connections now: the first requests of a burst
        would otherwise each wait for a backend to start, all at once."""
        with self._pool_lock:
            missing = self._max - len(self._all)
        opened = []
        try:
            for _ in range(missing):
                opened.append(self._connect())
        except StoreError:
            pass  # the rest are opened when they are needed
        for conn in opened:
            self._put(conn, lost=False)

    def open_connections(self):
        """How many connections the pool holds open (for tests)."""
        with self._pool_lock:
            return len(self._all)

    @contextlib.contextmanager
    def _connection(self, autocommit=False):
        """A connection of the pool; database errors become StoreError, and
        a connection that broke is not given back."""
        pg = self._pg
        with self._slots:
            conn = self._get()
            lost = False
            try:
                if autocommit:
                    conn.autocommit = True
                yield conn
            except (pg.OperationalError, pg.InterfaceError) as e:
                lost = True
                raise StoreError(str(e)) from e
            except pg.Error as e:
                raise StoreError(str(e)) from e
            finally:
                if autocommit and not lost:
                    try:
                        conn.autocommit = False
                    except pg.Error:
                        lost = True
                self._put(conn, lost)

    @contextlib.contextmanager
    def _transaction(self, write):
        with self._connection() as conn:
            with conn:  # commits at the end, rolls back on an error
                with conn.cursor() as cur:
                    yield cur

    def _call(self, sql, args):
        """One statement as a transaction of its own (a function of ours: one
        round trip, where BEGIN and COMMIT would be two more); its first row."""
        with self._connection(autocommit=True) as conn:
            with conn.cursor() as cur:
                cur.execute(sql, args)
                return cur.fetchone()

    # The game's requests: each one function (0004_game_requests.sql).

    def issue_token(self, token, client, now, lifetime, per_client):
        return self._call("SELECT morv_issue_token(%s::text, %s::text, %s::integer, %s::integer,"
                          " %s::double precision, %s::double precision, %s::bigint)",
                          (token, client, self.LOCK_SPACE, self._client_lock(client), now,
                           now + lifetime, per_client))[0]

    def submit_record(self, token, now, name, score, country):
        return self._call("SELECT morv_submit_record(%s::text, %s::double precision, %s::text,"
                          " %s::integer, %s::text)", (token, now, name, score, country))[0]

    def add_replay(self, token, now, body, rules_version):
        digest = hashlib.sha256(body).hexdigest()
        return self._call("SELECT morv_add_replay(%s::text, %s::double precision, %s::text,"
                          " %s::integer, %s::bytea)",
                          (token, now, digest, rules_version, self._blob(body)))[0]

    @staticmethod
    def _client_lock(client):
        digest = hashlib.blake2b(client.encode("utf-8"), digest_size=4).digest()
        return int.from_bytes(digest, "big", signed=True)

    def _lock_client(self, cur, client):
        cur.execute("SELECT pg_advisory_xact_lock(%s, %s)", (self.LOCK_SPACE, self._client_lock(client)))

    def _lock_migrations(self, cur):
        cur.execute("SELECT pg_advisory_xact_lock(%s, %s)", (self.LOCK_SPACE, 0))

    def _run_script(self, cur, text):
        cur.execute(text)

    def _blob(self, body):
        return self._pg.Binary(body)

    def close(self):
        with self._pool_lock:
            self._closed = True
            conns = list(self._all)
            self._all.clear()
            self._idle.clear()
        for conn in conns:
            conn.close()


def sqlite_path(url):
    """The file of an SQLite URL (sqlite:///relative or sqlite:////absolute) or
    of a plain path; None for another engine's URL."""
    if url.startswith("sqlite:///"):
        return url[len("sqlite:///"):]
    if "://" not in url:
        return url
    return None


def is_postgres(url):
    return url.startswith(("postgresql://", "postgres://"))


def describe_url(url):
    """The URL without its password, for messages."""
    parts = urllib.parse.urlsplit(url)
    if parts.password is None:
        return url
    host = parts.hostname or ""
    if parts.port:
        host += ":%d" % parts.port
    netloc = (parts.username or "") + ":***@" + host
    return urllib.parse.urlunsplit(parts._replace(netloc=netloc))


def open_store(url, max_connections=4):
    """The store that a database URL names."""
    path = sqlite_path(url)
    if path is not None:
        if not path:
            raise StoreError("the SQLite URL names no file")
        return SQLiteStore(path)
    if is_postgres(url):
        return PostgresStore(url, max_connections)
    raise StoreError("unknown database %s: use sqlite:///<file> or postgresql://..."
                     % describe_url(url))
