# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where the scores and the pending tokens live: SQLite or PostgreSQL.

Both engines keep the same tables, made by the numbered scripts in
server/migrations/<engine>/, and answer the same few calls (ScoreStore).
Every statement is parameterised. A token is taken in the same transaction
that stores its score, by a DELETE ... RETURNING, so a token sent by two
requests at once counts once, whichever process serves them.
"""

import contextlib
import hashlib
import os
import re
import sqlite3
import threading
import urllib.parse

MIGRATIONS_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                              "migrations")

DEFAULT_DB = "sqlite:///morv_scores.sqlite3"


class StoreError(Exception):
    """The database cannot be reached or used."""


class Row:
    """One line of the table."""

    __slots__ = ("name", "score", "country", "date")

    def __init__(self, name, score, country, date):
        self.name, self.score, self.country, self.date = name, score, country, date

    def __eq__(self, other):
        return isinstance(other, Row) and self.astuple() == other.astuple()

    def __repr__(self):
        return "Row%r" % (self.astuple(),)

    def astuple(self):
        return (self.name, self.score, self.country, self.date)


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

    def issue_token(self, token, client, now, lifetime, per_client):
        """Keeps a new token for client unless it already has per_client pending."""
        with self._transaction(write=True) as cur:
            self._lock_client(cur, client)
            cur.execute(self.SQL["pending"], (client, now))
            if cur.fetchone()[0] >= per_client:
                return False
            cur.execute(self.SQL["insert_token"], (token, client, now + lifetime))
        return True

    def submit(self, token, now, name, score, country):
        """Takes the token and stores the score, both or neither; False for a token
        not issued, used already or expired."""
        with self._transaction(write=True) as cur:
            cur.execute(self.SQL["take_token"], (token, now))
            if cur.fetchone() is None:
                return False
            cur.execute(self.SQL["insert_score"], (name, country, score))
        return True

    def purge_tokens(self, now):
        """Drops the expired tokens; returns how many."""
        with self._transaction(write=True) as cur:
            cur.execute(self.SQL["purge_tokens"], (now,))
            return cur.rowcount

    def pending_tokens(self, client, now):
        with self._transaction(write=False) as cur:
            cur.execute(self.SQL["pending"], (client, now))
            return cur.fetchone()[0]

    def count(self):
        with self._transaction(write=False) as cur:
            cur.execute("SELECT count(*) FROM scores")
            return cur.fetchone()[0]

    def page(self, offset, limit):
        """Rows of the table from place offset + 1, best first; equal scores in
        the order they arrived."""
        with self._transaction(write=False) as cur:
            cur.execute(self.SQL["page"], (limit, offset))
            return [Row(*r) for r in cur.fetchall()]

    def ping(self):
        with self._transaction(write=False) as cur:
            cur.execute("SELECT 1")
            cur.fetchone()


class SQLiteStore(ScoreStore):
    """One file; one connection per thread; writers take the file's lock at the
    start of their transaction (BEGIN IMMEDIATE) and wait for it."""

    engine = "sqlite"
    SQL = {
        "migrations_table": "CREATE TABLE IF NOT EXISTS schema_migrations ("
                            " version INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                            " applied TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)",
        "migration_done": "INSERT INTO schema_migrations (version, name) VALUES (?, ?)",
        "pending": "SELECT count(*) FROM tokens WHERE client = ? AND expires > ?",
        "insert_token": "INSERT INTO tokens (token, client, expires) VALUES (?, ?, ?)",
        "take_token": "DELETE FROM tokens WHERE token = ? AND expires > ? RETURNING token",
        "insert_score": "INSERT INTO scores (name, country, score) VALUES (?, ?, ?)",
        "purge_tokens": "DELETE FROM tokens WHERE expires <= ?",
        "page": "SELECT name, score, country, substr(received, 1, 10) FROM scores"
                " ORDER BY score DESC, id ASC LIMIT ? OFFSET ?",
    }
    BUSY_MS = 10000

    def __init__(self, path):
        self.path = path
        self._local = threading.local()
        self._open = []
        self._lock = threading.Lock()
        self._connection()  # a file that cannot be opened fails here, not at the first request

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
        self._local = threading.local()


class PostgresStore(ScoreStore):
    """A pool of connections of at most max_connections; a thread that finds
    them all busy waits for one."""

    engine = "postgresql"
    SQL = {
        "migrations_table": "CREATE TABLE IF NOT EXISTS schema_migrations ("
                            " version INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                            " applied TIMESTAMPTZ NOT NULL DEFAULT now())",
        "migration_done": "INSERT INTO schema_migrations (version, name) VALUES (%s, %s)",
        "pending": "SELECT count(*) FROM tokens WHERE client = %s AND expires > %s",
        "insert_token": "INSERT INTO tokens (token, client, expires) VALUES (%s, %s, %s)",
        "take_token": "DELETE FROM tokens WHERE token = %s AND expires > %s RETURNING token",
        "insert_score": "INSERT INTO scores (name, country, score) VALUES (%s, %s, %s)",
        "purge_tokens": "DELETE FROM tokens WHERE expires <= %s",
        "page": "SELECT name, score, country,"
                " to_char(received AT TIME ZONE 'UTC', 'YYYY-MM-DD') FROM scores"
                " ORDER BY score DESC, id ASC LIMIT %s OFFSET %s",
    }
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
            import psycopg2.pool
        except ImportError as e:
            raise StoreError("PostgreSQL needs psycopg2 (Debian: python3-psycopg2)") from e
        self._pg = psycopg2
        self._dsn = dsn
        self._max = max(1, max_connections)
        self._slots = threading.BoundedSemaphore(self._max)
        try:
            self._pool = psycopg2.pool.ThreadedConnectionPool(
                1, self._max, dsn, **self.CONNECT_OPTIONS)
        except psycopg2.Error as e:
            raise StoreError("cannot connect to %s: %s" % (describe_url(dsn), e)) from e

    @contextlib.contextmanager
    def _transaction(self, write):
        pg = self._pg
        with self._slots:
            try:
                conn = self._pool.getconn()
            except pg.Error as e:
                raise StoreError(str(e)) from e
            lost = False
            try:
                with conn:  # commits at the end, rolls back on an error
                    with conn.cursor() as cur:
                        yield cur
            except (pg.OperationalError, pg.InterfaceError) as e:
                lost = True
                raise StoreError(str(e)) from e
            except pg.Error as e:
                raise StoreError(str(e)) from e
            finally:
                self._pool.putconn(conn, close=lost or bool(conn.closed))

    def _lock_client(self, cur, client):
        digest = hashlib.blake2b(client.encode("utf-8"), digest_size=4).digest()
        cur.execute("SELECT pg_advisory_xact_lock(%s, %s)",
                    (self.LOCK_SPACE, int.from_bytes(digest, "big", signed=True)))

    def _lock_migrations(self, cur):
        cur.execute("SELECT pg_advisory_xact_lock(%s, %s)", (self.LOCK_SPACE, 0))

    def _run_script(self, cur, text):
        cur.execute(text)

    def close(self):
        self._pool.closeall()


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
