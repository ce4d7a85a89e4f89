#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Load benchmark of the score server: thousands of games ending at once.

Every game does what the game's submission thread does: a version request,
the token out of its fifth field, with --replays its replay (a POST), and the
encoded record, each on a new connection with the game's headers and time
limits (5 s to connect; each request held to --request-timeout, 5 s by
default, stricter than the game's 15 s; the whole game to --game-timeout).
All games start together. Reports failures by kind, p50/p99/max of a game's
requests, the goodput (games done a second), and whether the stored rows equal
the successful games (no accepted score lost or stored twice).

--cpu-hogs N runs N CPU-bound processes beside the server during the burst
(a busy machine); --compare runs the burst unloaded first and then loaded.
--capacity first measures what the server completes when it is not
overloaded (closed loops of --concurrency games at a time), then the burst,
under the same hogs, and says whether the burst's goodput holds at that
rate over the burst's time. --verify-throughput GAMES_DIR
measures the verification workers instead: the recorded games in the folder
(.mwrp) are queued and played again by 1 and by 2 workers (PostgreSQL for 2),
in games a minute, until the queue has drained.

Starts its own server on a free loopback port (SQLite in a temporary folder,
or PostgreSQL in a throwaway cluster of its own), unless --root names a running
one. Traffic goes to loopback only; the run is bounded by the games' time limits.

  /usr/bin/python3 bench/server/bench_load.py --engine both --games 2000
  /usr/bin/python3 bench/server/bench_load.py --engine both --games 2000 --replays \\
      --request-timeout 15 --cpu-hogs 2 --compare
  /usr/bin/python3 bench/server/bench_load.py --engine both --games 2000 --replays \\
      --request-timeout 15 --capacity --cpu-hogs 2 --compare
  /usr/bin/python3 bench/server/bench_load.py --engine both \\
      --verify-throughput GAMES_DIR --replayer build/dev/bin/morvworld-replay
"""

import argparse
import asyncio
import glob
import itertools
import multiprocessing
import os
import random
import re
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "server"))
sys.path.insert(0, TESTS)

import replaykit  # noqa: E402
from serverkit import SERVER, ServerProcess, encode, record  # noqa: E402

from morvscores import store  # noqa: E402

HEADERS = "Accept: text/html, */*\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"


class Failure(Exception):
    pass


class Exchange(asyncio.Protocol):
    """One request on a connection of its own: sent as the connection is made,
    its reply read up to its Content-Length (or to the end), and
    (status, body) or a Failure given to the future `done`. A protocol of its
    own, not asyncio's streams: the client stands for thousands of players'
    machines on one thread, and its own CPU a request delayed its requests
    by up to a second in a burst beside CPU-bound programs."""

    def __init__(self, request, done):
        self.request, self.done = request, done
        self.buf = bytearray()
        self.status = None
        self.body_at = 0
        self.length = None

    def connection_made(self, transport):
        transport.write(self.request)

    def data_received(self, data):
        self.buf += data
        if self.status is None:
            end = self.buf.find(b"\r\n\r\n")
            if end < 0:
                return
            lines = bytes(self.buf[:end]).decode("latin-1").split("\r\n")
            try:
                self.status = int(lines[0].split(" ", 2)[1])
                for line in lines[1:]:
                    name, _, value = line.partition(":")
                    if name.strip().lower() == "content-length":
                        self.length = int(value)
            except (IndexError, ValueError):
                self._fail(Failure("reply: ValueError"))
                return
            self.body_at = end + 4
        if self.length is not None and len(self.buf) - self.body_at >= self.length:
            self._give(bytes(self.buf[self.body_at:self.body_at + self.length]))

    def eof_received(self):
        if self.status is not None and self.length is None:
            self._give(bytes(self.buf[self.body_at:]))
        else:
            self._fail(Failure("reply: IncompleteReadError"))

    def connection_lost(self, exc):
        self._fail(Failure("reply: %s" % (type(exc).__name__ if exc else "IncompleteReadError")))

    def _give(self, body):
        if not self.done.done():
            self.done.set_result((self.status, body.decode("utf-8", "replace")))

    def _fail(self, failure):
        if not self.done.done():
            self.done.set_exception(failure)


async def get(host, port, target, connect_timeout, request_timeout, client, body=None):
    """One GET (or with a body, a POST) on a fresh connection, as the game's
    HTTP client makes it; the player's address goes in X-Forwarded-For, as our
    proxy would send it."""
    loop = asyncio.get_running_loop()
    start = loop.time()
    if body is None:
        request = ("GET %s HTTP/1.1\r\nHost: %s:%d\r\n%sX-Forwarded-For: %s\r\n\r\n"
                   % (target, host, port, HEADERS, client)).encode()
    else:
        request = ("POST %s HTTP/1.1\r\nHost: %s:%d\r\n%sX-Forwarded-For: %s\r\n"
                   "Content-Type: application/x-morvworld-replay\r\nContent-Length: %d\r\n\r\n"
                   % (target, host, port, HEADERS, client, len(body))).encode() + body
    done = loop.create_future()
    try:
        transport, _ = await asyncio.wait_for(
            loop.create_connection(lambda: Exchange(request, done), host, port), connect_timeout)
    except asyncio.TimeoutError:
        raise Failure("connect timed out")
    except OSError as e:
        raise Failure("connect: %s" % (e.strerror or e))

    def too_late():
        if not done.done():
            done.set_exception(Failure("request timed out"))

    timer = loop.call_later(max(request_timeout - (loop.time() - start), 0.001), too_late)
    try:
        status, body = await done
    finally:
        timer.cancel()
        transport.close()
    if status != 200:
        # The server's reason tells an early turn-away ("busy") from a
        # request dropped after waiting too long.
        reason = body.strip().split("|", 1)[1][:40] if body.startswith("ERROR|") else ""
        raise Failure("HTTP %d %s" % (status, reason) if reason else "HTTP %d" % status)
    return body


async def game(i, host, port, args, start):
    loop = asyncio.get_running_loop()
    await start.wait()
    began = loop.time()
    # Each game from an address of its own (198.18.0.0/15 is set aside for
    # benchmarks; it only appears in the header, nothing is sent there).
    k = i % (2 * 256 * 250)
    client = "198.%d.%d.%d" % (18 + k // (256 * 250), k // 250 % 256, 1 + k % 250)
    stages = {}  # the seconds each request took, and the gaps the client left between them

    async def timed(stage, request):
        gap_from = stages.pop("_end", None)
        if gap_from is not None:
            stages["client gap"] = stages.get("client gap", 0.0) + loop.time() - gap_from
        t = loop.time()
        try:
            return await request
        finally:
            stages[stage] = loop.time() - t
            stages["_end"] = loop.time()

    try:
        try:
            reply = await timed("version", get(host, port, "/cgi/version.pl?version&prg=MorvWorld",
                                               args.connect_timeout, args.request_timeout, client))
        except Failure as e:
            raise Failure("version request: %s" % e)
        if not reply.startswith("OK"):
            raise Failure("version reply %r" % reply[:20])
        fields = reply.split("|")
        token = fields[4] if len(fields) > 5 else ""
        if args.replays:
            # A replay of about a minute's play: its header and distinct bytes.
            replay = replaykit.header(args.rules_version) + struct.pack("<I", i) + os.urandom(1000)
            try:
                sent = await timed("replay", get(
                    host, port, "/cgi/replay.pl?prg=MorvWorld&p=" + token,
                    args.connect_timeout, request_left(args, loop, began), client, body=replay))
            except Failure as e:
                raise Failure("replay request: %s" % e)
            if sent != "OK":
                raise Failure("replay reply %r" % sent[:20])
        raw = record(name=("B%d" % i).encode(), score=str(random.randrange(100000)).encode(),
                     token=token.encode(), country=b"Bench")
        try:
            sent = await timed("score", get(
                host, port, "/cgi/version.pl?hs&prg=MorvWorld&inf=" + encode(raw),
                args.connect_timeout, request_left(args, loop, began), client))
        except Failure as e:
            raise Failure("score request: %s" % e)
        if sent != "OK":
            raise Failure("score reply %r" % sent[:20])
        stages.pop("_end", None)
        return loop.time() - began, None, stages
    except Failure as e:
        stages.pop("_end", None)
        return loop.time() - began, str(e), stages


def request_left(args, loop, began):
    """A request's limit, cut to what is left of the whole game's."""
    return max(0.001, min(args.request_timeout, args.game_timeout - (loop.time() - began)))


async def burst(host, port, args):
    start = asyncio.Event()
    tasks = [asyncio.ensure_future(game(i, host, port, args, start)) for i in range(args.games)]
    await asyncio.sleep(0.2)  # every game is waiting at the start line
    t0 = time.monotonic()
    start.set()
    results = await asyncio.gather(*tasks)
    return results, time.monotonic() - t0


async def closed_loop(host, port, args, first=0):
    """args.concurrency games at a time, each lane starting its next game when
    its last is done, for args.capacity_seconds: a load the server can keep
    up with (unless the lanes are too many). The time runs until the last
    game started has ended. The games are numbered from `first`."""
    loop = asyncio.get_running_loop()
    start = asyncio.Event()
    numbers = itertools.count(first)
    results = []
    started = loop.time()
    stop_at = started + args.capacity_seconds

    async def lane():
        while loop.time() < stop_at:
            results.append(await game(next(numbers), host, port, args, start))

    lanes = [asyncio.ensure_future(lane()) for _ in range(args.concurrency)]
    t0 = time.monotonic()
    start.set()
    await asyncio.gather(*lanes)
    return results, time.monotonic() - t0


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def report(label, results, wall, rows):
    """Prints the burst's figures; returns (all succeeded and stored once,
    successes, the last success's time)."""
    ok = [t for t, err, _ in results if err is None]
    failures = {}
    for _, err, _ in results:
        if err is not None:
            failures[err] = failures.get(err, 0) + 1
    print("== %s" % label)
    print("games %d, succeeded %d, failed %d %s" % (len(results), len(ok), len(results) - len(ok),
                                                  failures or ""))
    print("whole burst %.2f s; a game's requests: p50 %.3f s, p99 %.3f s, max %.3f s, mean %.3f s"
          % (wall, percentile(ok, 50), percentile(ok, 99), max(ok) if ok else float("nan"),
             statistics.mean(ok) if ok else float("nan")))
    print("goodput %.1f games/s over the burst" % (len(ok) / wall if wall else 0.0))
    parts = []
    for stage in ("version", "replay", "score", "client gap"):
        took = [st[stage] for _, _, st in results if stage in st]
        if took:
            parts.append("%s p50 %.3f s p99 %.3f s (%d)" % (stage, percentile(took, 50),
                                                           percentile(took, 99), len(took)))
    print("each request, every game that sent it: " + "; ".join(parts))
    if rows is None:
        return len(ok) == len(results), len(ok)
    # A score request that timed out at the game may still have been stored
    # after the game gave up; a successful one must be stored.
    late = failures.get("score request: request timed out", 0)
    consistent = len(ok) <= rows <= len(ok) + late
    print("rows stored %d: %s (successes %d, score requests given up by the game %d)"
          % (rows, "equal to the successes" if rows == len(ok) else
             "consistent" if consistent else "INCONSISTENT", len(ok), late))
    return len(ok) == len(results) and rows == len(ok), len(ok) if consistent else -1


def hog(own_session):
    if own_session:
        # Another program on the machine, as a user's job or another service
        # is: a session of its own. Where the kernel shares the CPU among
        # sessions first (autogroups), a hog in the benchmark's session would
        # instead take its share from the server's own processes.
        os.setsid()
    while True:
        pass


def process_tree(root):
    """The pids of root and of all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(ppid, []).append(int(entry))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def cpu_seconds(pids):
    """{pid: user + system CPU seconds} of the processes that still run."""
    tick = os.sysconf("SC_CLK_TCK")
    out = {}
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        out[pid] = (int(fields[11]) + int(fields[12])) / tick
    return out


def load_text():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


class CpuHogs:
    """N processes that keep a core each busy while the burst runs."""

    def __init__(self, count, own_session=True):
        self.procs = [multiprocessing.Process(target=hog, args=(own_session,), daemon=True)
                      for _ in range(count)]

    def __enter__(self):
        for p in self.procs:
            p.start()
        return self

    def __exit__(self, *exc):
        for p in self.procs:
            p.terminate()
        for p in self.procs:
            p.join()


def database_pids(args):
    """The PostgreSQL cluster's processes (its postmaster's tree), if any."""
    if args.pg is None:
        return []
    try:
        with open(os.path.join(args.pg.data, "postmaster.pid")) as f:
            return process_tree(int(f.readline()))
    except (OSError, ValueError):
        return []


def run_against(label, url, args, hogs=0, drive=burst):
    server = ServerProcess(url, "--backlog", str(args.backlog), "--trusted-proxy", "127.0.0.1",
                           "--worker-class", args.worker_class,
                           "--give-up-after", str(args.request_timeout),
                           "--game-deadline", str(args.game_timeout),
                           "--verify-workers", str(args.verifiers), "--replayer", args.rules_replayer,
                           *(["--verify-nice", str(args.verify_nice)]
                             if args.verify_nice is not None else []),
                           workers=args.workers, threads=args.threads,
                           own_session=args.server_session == "own", script=args.server)
    try:
        parts = urllib.parse.urlsplit(server.root)
        time.sleep(1.0)  # the workers are up
        warmed = warm_up(parts, args, hogs) if drive is burst and args.warm else 0
        load_before = load_text()
        server_before = cpu_seconds(process_tree(server.proc.pid))
        db_before = cpu_seconds(database_pids(args))
        client_before = os.times()
        with CpuHogs(hogs, args.hog_session == "own"):
            results, wall = asyncio.run(drive(parts.hostname, parts.port, args))
        client_after = os.times()
        server_after = cpu_seconds(process_tree(server.proc.pid))
        db_after = cpu_seconds(database_pids(args))
        load_after = load_text()
    finally:
        server.stop()
    s = store.open_store(url)
    try:
        rows = s.count() - warmed
    finally:
        s.close()
    games = "%d games at once" % args.games if drive is burst else \
        "%d games at a time for %g s" % (args.concurrency, args.capacity_seconds)
    outcome = report("%s, %d %s workers x %d threads, %s%s, %d CPU hogs%s%s"
                     % (label, args.workers, args.worker_class,
                        args.threads if args.worker_class != "sync" else 1, games,
                        " with replays" if args.replays else "", hogs,
                        " (%s session)" % args.hog_session if hogs else "",
                        ", %d verification worker(s)%s" % (
                            args.verifiers, " at niceness %d" % args.verify_nice
                            if args.verify_nice is not None else "") if args.verifiers else ""),
                     results, wall, rows)
    server_cpu = sum(t - server_before.get(pid, 0.0) for pid, t in server_after.items())
    client_cpu = (client_after.user + client_after.system) - (client_before.user + client_before.system)
    db_cpu = sum(t - db_before.get(pid, 0.0) for pid, t in db_after.items())
    print("CPU over the burst: server %.1f s (%.0f%% of a core)%s, benchmark client %.1f s; "
          "before: %s; after: %s" % (server_cpu, 100.0 * server_cpu / wall if wall else 0.0,
                                     ", PostgreSQL %.1f s" % db_cpu if db_after else "",
                                     client_cpu, load_before, load_after))
    if outcome[1] > 0:
        print("CPU a game done: server %.1f ms%s, benchmark client %.1f ms" % (
            1000.0 * server_cpu / outcome[1],
            ", PostgreSQL %.1f ms" % (1000.0 * db_cpu / outcome[1]) if db_after else "",
            1000.0 * client_cpu / outcome[1]))
    return outcome + (wall, len(results))


def warm_up(parts, args, hogs):
    """A server that has been running meets the burst: 16 games at a time
    for args.warm seconds beside the same hogs, so that its workers know
    what a game costs. Returns the games stored (not the burst's)."""
    warm = argparse.Namespace(**vars(args))
    warm.concurrency, warm.capacity_seconds = 16, args.warm
    with CpuHogs(hogs, args.hog_session == "own"):
        results, wall = asyncio.run(closed_loop(parts.hostname, parts.port, warm, first=10 ** 6))
    done = sum(1 for _, err, _ in results if err is None)
    print("warm-up: %d games of %d done in %.1f s, 16 at a time" % (done, len(results), wall))
    if done != len(results):
        raise SystemExit("the warm-up had failures: the rows stored cannot be told apart")
    return done


def fresh_database(engine, tmp, pg):
    if engine == "sqlite":
        return "sqlite:///" + os.path.join(tmp, "bench-%d.sqlite3" % random.randrange(1 << 30))
    return pg.new_database()


def run_engine(label, engine, args, tmp, pg):
    """The burst (and with --compare, unloaded then loaded); True when good."""
    if args.capacity:
        hogs = [0, max(args.cpu_hogs, 2)] if args.compare else [args.cpu_hogs]
        return all([capacity_and_burst(label, engine, args, tmp, pg, n) for n in hogs])
    if not args.compare:
        return run_against(label, fresh_database(engine, tmp, pg), args, args.cpu_hogs)[0]
    good_quiet, quiet = run_against(label + " unloaded", fresh_database(engine, tmp, pg), args, 0)[:2]
    good_loaded, loaded = run_against(label + " loaded", fresh_database(engine, tmp, pg), args,
                                      max(args.cpu_hogs, 2))[:2]
    holds = loaded >= quiet
    print("goodput under load: %d games of %d unloaded: %s" % (loaded, quiet,
                                                               "holds" if holds else "DROPS"))
    return good_quiet and good_loaded and holds


def capacity_and_burst(label, engine, args, tmp, pg, hogs):
    """Does the goodput hold under overload? First what the server completes
    when it is offered what it can serve: closed loops of each --concurrency,
    the best rate of games done a second with no failure. Then the burst.
    It holds when the burst's successes reach that rate times the burst's
    time (from its start until its last game ended, done or failed: the
    time the server had games waiting), beside the same CPU hogs."""
    best = None
    for concurrency in args.concurrency_list:
        args.concurrency = concurrency
        _, done, wall, games = run_against(label + ": capacity", fresh_database(engine, tmp, pg),
                                           args, hogs, closed_loop)
        clean = done == games
        rate = max(done, 0) / wall
        print("capacity at %d games at a time: %.1f games/s%s" % (
            concurrency, rate, "" if clean else " (not counted: some failed or were not stored once)"))
        if clean and (best is None or rate > best[0]):
            best = (rate, concurrency)
    _, done, wall, games = run_against(label + ": overload", fresh_database(engine, tmp, pg),
                                       args, hogs)
    if best is None:
        print("goodput under overload (%s, %d CPU hogs): no closed loop finished without "
              "failures; no capacity to compare with" % (label, hogs))
        return False
    need = best[0] * wall
    if done == games:
        print("goodput under overload (%s, %d CPU hogs): every game of the burst done in %.2f s "
              "(capacity %.1f games/s): no overload" % (label, hogs, wall, best[0]))
        return True
    holds = done >= need
    print("goodput under overload (%s, %d CPU hogs): %d of %d games done in the burst's %.2f s; capacity "
          "%.1f games/s (at %d at a time) x %.2f s = %.0f: %s (%.0f%%)"
          % (label, hogs, max(done, 0), games, wall, best[0], best[1], wall, need,
             "HOLDS" if holds else "DOES NOT HOLD", 100.0 * max(done, 0) / need if need else 0.0))
    return holds


def verification_throughput(label, url, args, workers):
    """Queues the recorded games and lets workers play them; games a minute."""
    games = sorted(glob.glob(os.path.join(args.verify_throughput, "*.mwrp")))
    if not games:
        sys.exit("no .mwrp games in " + args.verify_throughput)
    server = ServerProcess(url, "--verify-workers", "0", "--replayer", args.replayer,
                           workers=1, threads=2)
    try:
        for path in games:
            with open(path, "rb") as f:
                body = f.read()
            done = subprocess.run([args.replayer, path], capture_output=True, timeout=300)
            match = re.match(rb"score (\d+) ", done.stdout)
            token = server.token()
            if server.post_replay(token, body)[0] != 200 or match is None:
                sys.exit("the game %s is not taken" % path)
            server.send(name=b"V", score=match.group(1), token=token.encode())
    finally:
        server.stop()
    s = store.open_store(url)
    worker_script = os.path.join(HERE, "..", "..", "server", "morv_verify_worker.py")
    start = time.monotonic()
    proc = subprocess.Popen([sys.executable, worker_script, "--db", url, "--workers", str(workers),
                             "--replayer", args.replayer] + (["--supervise"] if workers == 1 else []),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while s.open_jobs() > 0:
            time.sleep(0.2)
        took = time.monotonic() - start
    finally:
        proc.terminate()
        proc.wait(timeout=120)
    statuses = s.statuses()
    s.close()
    print("== %s, %d verification worker%s: %d games in %.1f s: %.0f games a minute; queue drained;"
          " %s" % (label, workers, "s" if workers > 1 else "", len(games), took,
                   len(games) * 60.0 / took, statuses))
    return statuses.get("verified", 0) == len(games)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--engine", choices=["sqlite", "postgresql", "both"], default="both")
    parser.add_argument("--games", type=int, default=2000)
    parser.add_argument("--workers", type=int, default=5)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--worker-class", choices=["priority", "gthread", "sync"], default="priority")
    parser.add_argument("--backlog", type=int, default=4096)
    parser.add_argument("--connect-timeout", type=float, default=5.0)
    parser.add_argument("--request-timeout", type=float, default=5.0,
                        help="each request's limit (the game's: 15); the server gives up after it too")
    parser.add_argument("--game-timeout", type=float, default=20.0, help="the whole game's limit")
    parser.add_argument("--replays", action="store_true", help="each game sends a replay")
    parser.add_argument("--cpu-hogs", type=int, default=0, help="CPU-bound processes beside the server")
    parser.add_argument("--verifiers", type=int, default=0,
                        help="verification workers the server runs during the burst: they play "
                             "the burst's replays (made-up ones, which the replayer refuses) "
                             "with --replayer, else with a stand-in script")
    parser.add_argument("--verify-nice", type=int,
                        help="their niceness (the server's default unless given)")
    parser.add_argument("--hog-session", choices=["own", "shared"], default="own",
                        help="own: each CPU hog in a session of its own, as another program "
                             "on the machine; shared: in the session of the benchmark and the "
                             "server (default: %(default)s)")
    parser.add_argument("--server-session", choices=["own", "shared"], default="own",
                        help="own: the server in a session of its own, so that the benchmark "
                             "client, which stands for the players' machines, does not take its "
                             "CPU from the server's share; shared: in the benchmark's "
                             "(default: %(default)s)")
    parser.add_argument("--compare", action="store_true",
                        help="unloaded, then with --cpu-hogs (at least 2): does the goodput hold?")
    parser.add_argument("--warm", type=float, default=0.0, metavar="SECONDS",
                        help="before the burst, 16 games at a time for this long on the same "
                             "server (a server that has been running), not counted")
    parser.add_argument("--capacity", action="store_true",
                        help="first measure what the server completes when not overloaded (closed "
                             "loops of --concurrency games), then the burst, with --cpu-hogs (and "
                             "with --compare, without hogs too): does the goodput hold?")
    parser.add_argument("--concurrency", default="16,32,64,128",
                        help="games at a time in the closed loops of --capacity (default: %(default)s)")
    parser.add_argument("--capacity-seconds", type=float, default=10.0,
                        help="how long each closed loop starts games (default: %(default)s)")
    parser.add_argument("--verify-throughput", metavar="GAMES_DIR",
                        help="measure the verification workers on these recorded games")
    parser.add_argument("--replayer", help="the game's replayer (for --verify-throughput)")
    parser.add_argument("--pg-no-sync", action="store_true",
                        help="PostgreSQL cluster without waiting for the disk (fsync and "
                             "synchronous_commit off): what the server does when the disk is fast")
    parser.add_argument("--root", help="a running server's root (loopback only); no row count")
    parser.add_argument("--server", default=SERVER,
                        help="the server's launcher, e.g. another checkout's, to compare two "
                             "servers with one client (default: this checkout's)")
    args = parser.parse_args()
    if not 1 <= args.games <= 20000:
        parser.error("--games must be between 1 and 20000")
    try:
        args.concurrency_list = [int(c) for c in args.concurrency.split(",")]
    except ValueError:
        parser.error("--concurrency takes numbers with commas between them")
    if not all(1 <= c <= 5000 for c in args.concurrency_list) or args.capacity_seconds <= 0:
        parser.error("--concurrency must be 1 to 5000 and --capacity-seconds positive")

    args.rules_version = 1
    good = True
    if args.root:
        parts = urllib.parse.urlsplit(args.root)
        if parts.hostname not in ("127.0.0.1", "localhost", "::1"):
            parser.error("--root must be a loopback address")
        results, wall = asyncio.run(burst(parts.hostname, parts.port or 80, args))  # noqa
        return 0 if report(args.root, results, wall, None)[0] else 1
    if args.verify_throughput and not args.replayer:
        parser.error("--verify-throughput needs --replayer")
    with tempfile.TemporaryDirectory() as tmp:
        os.chmod(tmp, 0o755)
        # The server takes replays of the rules versions it has a replayer
        # for; the burst's replays are never played, so a build that only
        # tells its rules version will do.
        args.rules_replayer = args.replayer or replaykit.rules_only(tmp, "rules", args.rules_version)
        if args.replayer:
            args.rules_version = int(subprocess.run([args.replayer, "--rules-version"],
                                                    capture_output=True, text=True).stdout)
        engines = ["sqlite", "postgresql"] if args.engine == "both" else [args.engine]
        pg = None
        args.pg = None
        try:
            if "postgresql" in engines:
                from throwaway_postgres import ThrowawayPostgres
                pg = args.pg = ThrowawayPostgres(durable=not args.pg_no_sync)
                os.environ.update(pg.environment())
            for engine in engines:
                label = "SQLite" if engine == "sqlite" else \
                    "PostgreSQL (%s)" % ("fsync off" if args.pg_no_sync else "fsync on")
                if args.verify_throughput:
                    for workers in ([1] if engine == "sqlite" else [1, 2]):
                        good &= verification_throughput(label, fresh_database(engine, tmp, pg), args,
                                                        workers)
                else:
                    good &= run_engine(label, engine, args, tmp, pg)
        finally:
            if pg is not None:
                pg.stop()
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
