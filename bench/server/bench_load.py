#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Load benchmark of the score server: thousands of games ending at once.

Every game does what the game's submission thread does: a version request,
the token out of its fifth field, the encoded record in a second request,
each on a new connection with the game's headers and time limits (5 s to
connect; the whole request held to --request-timeout, 5 s by default, stricter
than the game's 15 s). All games start together. Reports failures by kind,
p50/p99/max of a game's two requests, and whether the stored rows equal the
successful games.

Starts its own server on a free loopback port (SQLite in a temporary folder,
or PostgreSQL in a throwaway cluster of its own), unless --root names a running
one. Traffic goes to loopback only; the run is bounded by the games' time limits.

  /usr/bin/python3 bench/server/bench_load.py --engine both --games 2000
"""

import argparse
import asyncio
import os
import random
import statistics
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "server"))
sys.path.insert(0, TESTS)

from serverkit import ServerProcess, encode, record  # noqa: E402

from morvscores import store  # noqa: E402

HEADERS = "Accept: text/html, */*\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"


class Failure(Exception):
    pass


async def read_reply(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split(" ", 2)[1])
    length = None
    for line in lines[1:]:
        name, _, value = line.partition(":")
        if name.strip().lower() == "content-length":
            length = int(value)
    body = await (reader.readexactly(length) if length is not None else reader.read())
    return status, body.decode("utf-8", "replace")


async def get(host, port, target, connect_timeout, request_timeout, client):
    """One GET on a fresh connection, as the game's HTTP client makes it; the
    player's address goes in X-Forwarded-For, as our proxy would send it."""
    loop = asyncio.get_running_loop()
    start = loop.time()
    try:
        reader, writer = await asyncio.wait_for(asyncio.open_connection(host, port), connect_timeout)
    except asyncio.TimeoutError:
        raise Failure("connect timed out")
    except OSError as e:
        raise Failure("connect: %s" % (e.strerror or e))
    try:
        writer.write(("GET %s HTTP/1.1\r\nHost: %s:%d\r\n%sX-Forwarded-For: %s\r\n\r\n"
                      % (target, host, port, HEADERS, client)).encode())
        left = request_timeout - (loop.time() - start)
        status, body = await asyncio.wait_for(read_reply(reader), max(left, 0.001))
    except asyncio.TimeoutError:
        raise Failure("request timed out")
    except (OSError, asyncio.IncompleteReadError, ValueError) as e:
        raise Failure("reply: %s" % type(e).__name__)
    finally:
        writer.close()
    if status != 200:
        raise Failure("HTTP %d" % status)
    return body


async def game(i, host, port, args, start):
    loop = asyncio.get_running_loop()
    await start.wait()
    began = loop.time()
    # Each game from an address of its own (198.18.0.0/15 is set aside for
    # benchmarks; it only appears in the header, nothing is sent there).
    client = "198.18.%d.%d" % (i // 250, 1 + i % 250)
    try:
        try:
            reply = await get(host, port, "/cgi/version.pl?version&prg=MorvWorld",
                              args.connect_timeout, args.request_timeout, client)
        except Failure as e:
            raise Failure("version request: %s" % e)
        if not reply.startswith("OK"):
            raise Failure("version reply %r" % reply[:20])
        fields = reply.split("|")
        token = fields[4] if len(fields) > 5 else ""
        raw = record(name=("B%d" % i).encode(), score=str(random.randrange(100000)).encode(),
                     token=token.encode(), country=b"Bench")
        try:
            sent = await get(host, port, "/cgi/version.pl?hs&prg=MorvWorld&inf=" + encode(raw),
                             args.connect_timeout, args.request_timeout, client)
        except Failure as e:
            raise Failure("score request: %s" % e)
        if sent != "OK":
            raise Failure("score reply %r" % sent[:20])
        return loop.time() - began, None
    except Failure as e:
        return loop.time() - began, str(e)


async def burst(host, port, args):
    start = asyncio.Event()
    tasks = [asyncio.ensure_future(game(i, host, port, args, start)) for i in range(args.games)]
    await asyncio.sleep(0.2)  # every game is waiting at the start line
    t0 = time.monotonic()
    start.set()
    results = await asyncio.gather(*tasks)
    return results, time.monotonic() - t0


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def report(label, results, wall, rows):
    ok = [t for t, err in results if err is None]
    failures = {}
    for _, err in results:
        if err is not None:
            failures[err] = failures.get(err, 0) + 1
    print("== %s" % label)
    print("games %d, succeeded %d, failed %d %s" % (len(results), len(ok), len(results) - len(ok),
                                                  failures or ""))
    print("whole burst %.2f s; a game's two requests: p50 %.3f s, p99 %.3f s, max %.3f s, mean %.3f s"
          % (wall, percentile(ok, 50), percentile(ok, 99), max(ok) if ok else float("nan"),
             statistics.mean(ok) if ok else float("nan")))
    if rows is None:
        return len(ok) == len(results)
    # A score request that timed out at the game may still have been stored
    # after the game gave up; a successful one must be stored.
    late = failures.get("score request: request timed out", 0)
    consistent = len(ok) <= rows <= len(ok) + late
    print("rows stored %d: %s (successes %d, score requests given up by the game %d)"
          % (rows, "equal to the successes" if rows == len(ok) else
             "consistent" if consistent else "INCONSISTENT", len(ok), late))
    return len(ok) == len(results) and rows == len(ok)


def run_against(label, url, args, env=None):
    server = ServerProcess(url, "--backlog", str(args.backlog), "--trusted-proxy", "127.0.0.1",
                           "--worker-class", args.worker_class,
                           env=env, workers=args.workers, threads=args.threads)
    try:
        parts = urllib.parse.urlsplit(server.root)
        time.sleep(1.0)  # the workers are up
        results, wall = asyncio.run(burst(parts.hostname, parts.port, args))
    finally:
        server.stop()
    s = store.open_store(url)
    try:
        rows = s.count()
    finally:
        s.close()
    return report("%s, %d %s workers x %d threads, %d games at once"
                  % (label, args.workers, args.worker_class,
                     args.threads if args.worker_class == "gthread" else 1, args.games),
                  results, wall, rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--engine", choices=["sqlite", "postgresql", "both"], default="both")
    parser.add_argument("--games", type=int, default=2000)
    parser.add_argument("--workers", type=int, default=5)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--worker-class", choices=["gthread", "sync"], default="sync")
    parser.add_argument("--backlog", type=int, default=4096)
    parser.add_argument("--connect-timeout", type=float, default=5.0)
    parser.add_argument("--request-timeout", type=float, default=5.0)
    parser.add_argument("--pg-no-sync", action="store_true",
                        help="PostgreSQL cluster without waiting for the disk (fsync and "
                             "synchronous_commit off): what the server does when the disk is fast")
    parser.add_argument("--root", help="a running server's root (loopback only); no row count")
    args = parser.parse_args()
    if not 1 <= args.games <= 20000:
        parser.error("--games must be between 1 and 20000")

    good = True
    if args.root:
        parts = urllib.parse.urlsplit(args.root)
        if parts.hostname not in ("127.0.0.1", "localhost", "::1"):
            parser.error("--root must be a loopback address")
        results, wall = asyncio.run(burst(parts.hostname, parts.port or 80, args))  # noqa
        return 0 if report(args.root, results, wall, None) else 1
    if args.engine in ("sqlite", "both"):
        with tempfile.TemporaryDirectory() as tmp:
            good &= run_against("SQLite", "sqlite:///" + os.path.join(tmp, "bench.sqlite3"), args)
    if args.engine in ("postgresql", "both"):
        from throwaway_postgres import ThrowawayPostgres
        with ThrowawayPostgres(durable=not args.pg_no_sync) as pg:
            os.environ.update(pg.environment())
            label = "PostgreSQL (%s)" % ("fsync off" if args.pg_no_sync else "fsync on")
            good &= run_against(label, pg.new_database(), args)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
