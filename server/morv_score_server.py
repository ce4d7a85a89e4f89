#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Morv World's online high-score server.

Starts the web application (server/morvscores) under gunicorn: several worker
processes on one listening socket, whose backlog holds a burst of games. The scores and the pending tokens live in
the database named by --db or MORV_SCORE_DB:

  sqlite:///morv_scores.sqlite3          an SQLite file (the default; a plain path works too)
  postgresql://user@host:5432/dbname     a PostgreSQL database (password: PGPASSWORD or ~/.pgpass)

The first line printed is "listening on http://<host>:<port>", so that a
caller that asked for port 0 learns the port. Listens on loopback unless told
otherwise.
"""

import argparse
import os
import sys

SERVER_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, SERVER_DIR)

from morvscores import app as webapp  # noqa: E402
from morvscores import records  # noqa: E402
from morvscores.store import (DEFAULT_DB, StoreError, describe_url, is_postgres,  # noqa: E402
                              open_store)

DEFAULT_PORT = 8642
# Debian's gunicorn and psycopg2 belong to Debian's interpreter.
SYSTEM_PYTHON = "/usr/bin/python3"


def default_workers():
    return min(8, 2 * (os.cpu_count() or 1) + 1)


def parse_args(argv):
    env = os.environ
    parser = argparse.ArgumentParser(description="Morv World's online high-score server")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default: loopback)")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT, help="0 picks a free port")
    parser.add_argument("--db", default=env.get("MORV_SCORE_DB", DEFAULT_DB),
                        help="database URL: sqlite:///<file>, a file, or postgresql://... "
                             "(default: $MORV_SCORE_DB or %s)" % DEFAULT_DB)
    parser.add_argument("--alphabet", default=env.get("MORV_SYMBOL_ALPHABET", records.DEFAULT_ALPHABET),
                        help="the build's MORV_SYMBOL_ALPHABET")
    parser.add_argument("--key", default=env.get("MORV_RECORD_KEY", records.DEFAULT_KEY),
                        help="the build's MORV_RECORD_KEY")
    parser.add_argument("--workers", type=int, default=int(env.get("MORV_SCORE_WORKERS", default_workers())),
                        help="worker processes (default: %(default)s)")
    parser.add_argument("--threads", type=int, default=int(env.get("MORV_SCORE_THREADS", 4)),
                        help="threads a worker (default: %(default)s)")
    parser.add_argument("--worker-class", choices=["gthread", "sync"],
                        default=env.get("MORV_SCORE_WORKER_CLASS", "sync"),
                        help="sync: one request at a time per worker, for loopback or behind a buffering proxy; "
                             "gthread: --threads in each worker, holds slow clients better (default: %(default)s)")
    parser.add_argument("--backlog", type=int, default=4096,
                        help="connections the kernel holds until a worker takes them")
    parser.add_argument("--tokens-per-address", type=int, default=webapp.TOKENS_PER_CLIENT,
                        help="pending version tokens one client address may hold")
    parser.add_argument("--token-lifetime", type=float, default=webapp.TOKEN_LIFETIME,
                        help="seconds a version token stays valid")
    parser.add_argument("--trusted-proxy", action="append",
                        default=[p for p in env.get("MORV_TRUSTED_PROXIES", "").split(",") if p],
                        help="address or network of a reverse proxy whose X-Forwarded-For is "
                             "believed (repeatable; none by default)")
    parser.add_argument("--quiet", action="store_true", help="no request log")
    args = parser.parse_args(argv)
    if args.workers < 1 or args.threads < 1 or args.backlog < 1:
        parser.error("workers, threads and backlog must be at least 1")
    try:
        args.settings = webapp.Settings(args.alphabet, args.key, args.token_lifetime,
                                        args.tokens_per_address, args.trusted_proxy)
    except ValueError as e:
        parser.error(str(e))
    return args


def modules_missing(db_url):
    missing = []
    for module in ["gunicorn"] + (["psycopg2"] if is_postgres(db_url) else []):
        try:
            __import__(module)
        except ImportError:
            missing.append(module)
    return missing


def hand_over_if_needed(args, argv):
    """An interpreter without gunicorn (a virtual environment, pyenv) hands the
    start over to Debian's, where the packages are."""
    missing = modules_missing(args.db)
    if not missing:
        return
    if (os.path.exists(SYSTEM_PYTHON) and not os.environ.get("MORV_SCORE_HANDED_OVER")
            and os.path.realpath(SYSTEM_PYTHON) != os.path.realpath(sys.executable)):
        os.environ["MORV_SCORE_HANDED_OVER"] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, os.path.abspath(__file__)] + list(argv))
    sys.exit("missing Python modules: %s (Debian: apt-get install gunicorn python3-psycopg2)"
             % ", ".join(missing))


def serve(args):
    from gunicorn.app.base import BaseApplication

    class ScoreServer(BaseApplication):
        def load_config(self):
            host = "[%s]" % args.host if ":" in args.host else args.host

            def when_ready(arbiter):
                # The socket listens (its backlog holds connections) before the
                # workers come up.
                print("listening on %s" % arbiter.LISTENERS[0], flush=True)

            options = {
                "bind": ["%s:%d" % (host, args.port)],
                "workers": args.workers,
                "worker_class": args.worker_class,
                "threads": args.threads if args.worker_class == "gthread" else 1,
                "backlog": args.backlog,
                "timeout": 30,
                "graceful_timeout": 10,
                "keepalive": 2,
                "proc_name": "morv-score-server",
                "errorlog": "-",
                "loglevel": "warning" if args.quiet else "info",
                "accesslog": None if args.quiet else "-",
                "forwarded_allow_ips": ",".join(args.trusted_proxy) or "127.0.0.1",
                "when_ready": when_ready,
            }
            for name, value in options.items():
                self.cfg.set(name, value)

        def load(self):
            # Runs in each worker after the fork: its own connections.
            threads = args.threads if args.worker_class == "gthread" else 1
            store = open_store(args.db, max_connections=threads)
            return webapp.ScoreApp(args.settings, store)

    ScoreServer().run()


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    args = parse_args(argv)
    hand_over_if_needed(args, argv)
    try:
        store = open_store(args.db, max_connections=1)
        try:
            store.migrate()
        finally:
            store.close()
    except StoreError as e:
        sys.exit("score database %s: %s" % (describe_url(args.db), e))
    serve(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
