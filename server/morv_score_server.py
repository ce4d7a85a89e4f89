#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Morv World's online high-score server.

Starts the web application (server/morvscores) under gunicorn: several worker
processes on one listening socket, whose backlog holds a burst of games, and
the verification workers that play the games' replays again
(morv_verify_worker.py; --verify-workers 0 leaves that to other machines).
The scores, the pending tokens, the replays and the verification jobs live in
the database named by --db or MORV_SCORE_DB:

  sqlite:///morv_scores.sqlite3          an SQLite file (the default; a plain path works too)
  postgresql://user@host:5432/dbname     a PostgreSQL database (password: PGPASSWORD or ~/.pgpass)

The first line printed is "listening on http://<host>:<port>", so that a
caller that asked for port 0 learns the port. Listens on loopback unless told
otherwise.
"""

import argparse
import logging
import multiprocessing
import os
import signal
import subprocess
import sys

SERVER_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, SERVER_DIR)

import morv_verify_worker  # noqa: E402
from morvscores import app as webapp  # noqa: E402
from morvscores import records  # noqa: E402
from morvscores.replays import Replayers  # noqa: E402
from morvscores.store import (DEFAULT_DB, StoreError, describe_url, is_postgres,  # noqa: E402
                              open_store)

WORKER_CLASSES = {
    "priority": "morvscores.worker.PriorityThreadWorker",
    "gthread": "gthread",
    "sync": "sync",
}
VERIFY_WORKER = os.path.join(SERVER_DIR, "morv_verify_worker.py")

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
    parser.add_argument("--worker-class", choices=sorted(WORKER_CLASSES),
                        default=env.get("MORV_SCORE_WORKER_CLASS", "priority"),
                        help="priority: --threads in each worker serve whole requests only, a game's "
                             "score before new games; slow clients hold no thread; "
                             "gthread, sync: gunicorn's own (default: %(default)s)")
    parser.add_argument("--give-up-after", type=float,
                        default=float(env.get("MORV_GIVE_UP_AFTER", webapp.GIVE_UP_AFTER)),
                        help="seconds a game waits for an answer: a request that waited longer "
                             "is answered at once with 503 (default: %(default)s)")
    parser.add_argument("--game-deadline", type=float,
                        default=float(env.get("MORV_GAME_DEADLINE", 20.0)),
                        help="seconds the game's whole submission may take (its three "
                             "requests): a new game that could not finish in it is answered "
                             "503 (default: %(default)s)")
    parser.add_argument("--verify-workers", type=int, default=int(env.get("MORV_VERIFY_WORKERS", 1)),
                        help="verification workers started with the server; 0: none, they run "
                             "elsewhere (morv_verify_worker.py); more than 1 needs PostgreSQL "
                             "(default: %(default)s)")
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
    morv_verify_worker.add_replayer_options(parser)
    args = parser.parse_args(argv)
    if args.workers < 1 or args.threads < 1 or args.backlog < 1:
        parser.error("workers, threads and backlog must be at least 1")
    if args.game_deadline <= 0:
        parser.error("--game-deadline must be positive")
    if args.verify_workers < 0:
        parser.error("--verify-workers must not be negative")
    if args.verify_workers > 1 and not is_postgres(args.db):
        parser.error("more than one verification worker needs PostgreSQL (SQLite has one writer)")
    morv_verify_worker.check_nice(parser, args)
    if args.lease is not None and args.lease <= args.replay_wall_seconds:
        parser.error("--lease must be longer than --replay-wall-seconds")
    try:
        webapp.Settings(args.alphabet, args.key, args.token_lifetime, args.tokens_per_address,
                        args.trusted_proxy, (), args.give_up_after)
    except ValueError as e:
        parser.error(str(e))
    return args


def make_settings(args, replayers):
    within = webapp.VERSION_WITHIN
    if args.worker_class == "priority":
        # Our worker class turns a version request away itself when its game
        # could not finish in time: the application may serve it later.
        from morvscores import worker as priority_worker
        within = priority_worker.VERSION_WITHIN
    return webapp.Settings(args.alphabet, args.key, args.token_lifetime, args.tokens_per_address,
                           args.trusted_proxy, replayers.versions(), args.give_up_after, within)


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


def start_verify_workers(args):
    """The verification workers as a child that keeps them running and ends
    with this process."""
    if args.verify_workers < 1:
        return None
    cmd = [sys.executable, VERIFY_WORKER, "--supervise", "--die-with-parent", "--db", args.db,
           "--workers", str(args.verify_workers)] + morv_verify_worker.replayer_arguments(args)
    return subprocess.Popen(cmd, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL if args.quiet else None)


def serve(args, settings):
    from gunicorn.app.base import BaseApplication

    from morvscores import worker as priority_worker
    # The workers are forked from here.
    priority_worker.GIVE_UP_AFTER = args.give_up_after
    priority_worker.GAME_DEADLINE = args.game_deadline
    priority_worker.SHARED_COUNT = (multiprocessing.RawArray("d", priority_worker.SHARED_SLOTS),
                                   multiprocessing.Lock())

    verifiers = []
    threaded = args.worker_class in ("priority", "gthread")

    class ScoreServer(BaseApplication):
        def load_config(self):
            host = "[%s]" % args.host if ":" in args.host else args.host

            def when_ready(arbiter):
                # The socket listens (its backlog holds connections) before the
                # workers come up.
                proc = start_verify_workers(args)
                if proc is not None:
                    verifiers.append(proc)
                print("listening on %s" % arbiter.LISTENERS[0], flush=True)

            def on_exit(arbiter):
                for proc in verifiers:
                    if proc.poll() is None:
                        proc.send_signal(signal.SIGTERM)
                for proc in verifiers:
                    try:
                        proc.wait(timeout=args.replay_wall_seconds + 15)
                    except subprocess.TimeoutExpired:
                        proc.kill()

            options = {
                "bind": ["%s:%d" % (host, args.port)],
                "workers": args.workers,
                "worker_class": WORKER_CLASSES[args.worker_class],
                "threads": args.threads if threaded else 1,
                "backlog": args.backlog,
                "timeout": 30,
                "graceful_timeout": 10,
                # One request a connection for our own class: the game opens a
                # new connection for each.
                "keepalive": 0 if args.worker_class == "priority" else 2,
                # Connections one worker holds (read or queued) before its event
                # loop stops taking more: gthread's 1000 would stall our loop,
                # which must take every request in to rank it and to drop the
                # ones nobody waits for any more.
                "worker_connections": max(1000, 2 * args.backlog),
                "proc_name": "morv-score-server",
                "errorlog": "-",
                "loglevel": "warning" if args.quiet else "info",
                "accesslog": None if args.quiet else "-",
                "forwarded_allow_ips": ",".join(args.trusted_proxy) or "127.0.0.1",
                "when_ready": when_ready,
                "on_exit": on_exit,
            }
            for name, value in options.items():
                self.cfg.set(name, value)

        def load(self):
            # Runs in each worker after the fork: its own connections.
            store = open_store(args.db, max_connections=args.threads if threaded else 1)
            store.warm()
            return webapp.ScoreApp(settings, store)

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
    logging.basicConfig(level=logging.WARNING if args.quiet else logging.INFO, stream=sys.stderr,
                        format="[%(asctime)s] [%(process)d] [%(levelname)s] %(message)s")
    replayers = Replayers.load(args.replayers, args.replayer)
    if not replayers:
        logging.getLogger("morvscores").warning(
            "no replayer in %s: replays are refused, every record stays unverified and no "
            "verification worker is started", args.replayers)
        args.verify_workers = 0
    serve(args, make_settings(args, replayers))
    return 0


if __name__ == "__main__":
    sys.exit(main())
