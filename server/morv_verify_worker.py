#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Morv World's verification workers: play each submitted replay again and
mark its record verified or rejected.

Runs beside the score server (morv_score_server.py starts one by itself) or
alone on other machines against the same PostgreSQL database. --workers N
keeps N worker processes and starts a new one when one dies; TERM lets each
finish its job and stops them.
"""

import argparse
import logging
import os
import signal
import subprocess
import sys
import time

SERVER_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, SERVER_DIR)

from morvscores import verify  # noqa: E402
from morvscores.replays import Replayers  # noqa: E402
from morvscores.store import DEFAULT_DB, StoreError, describe_url, open_store  # noqa: E402

DEFAULT_REPLAYERS = os.path.join(SERVER_DIR, "replayers")
PR_SET_PDEATHSIG = 1


def add_replayer_options(parser):
    """The options that the score server passes on to its workers."""
    env = os.environ
    parser.add_argument("--replayers", default=env.get("MORV_REPLAYERS", DEFAULT_REPLAYERS),
                        help="folder of replayer builds named morvworld-replay-<rules version> "
                             "(default: $MORV_REPLAYERS or %(default)s)")
    parser.add_argument("--replayer", action="append", default=[],
                        help="one more replayer build; it is asked for its rules version (repeatable)")
    parser.add_argument("--replay-cpu-seconds", type=int, default=int(env.get("MORV_REPLAY_CPU", 30)),
                        help="CPU time of one replay (default: %(default)s)")
    parser.add_argument("--replay-memory-mb", type=int, default=int(env.get("MORV_REPLAY_MEMORY_MB", 512)),
                        help="address space of one replay in MiB (default: %(default)s)")
    parser.add_argument("--replay-wall-seconds", type=float,
                        default=float(env.get("MORV_REPLAY_WALL", 60)),
                        help="wall time of one replay (default: %(default)s)")
    parser.add_argument("--replay-user", default=env.get("MORV_REPLAY_USER"),
                        help="user the replayer runs as when the worker runs as root (default: nobody)")
    parser.add_argument("--verify-nice", type=int, default=int(env.get("MORV_VERIFY_NICE", 10)),
                        help="niceness of the verification workers and their replays, 0-19: "
                             "they yield the CPU to the server's requests (default: %(default)s)")
    parser.add_argument("--lease", type=float, default=None,
                        help="seconds a worker holds a job before another may take it "
                             "(default: the wall-time limit + 60)")


def replayer_arguments(args):
    """The replayer options of args as command-line arguments again."""
    out = ["--replayers", args.replayers,
           "--replay-cpu-seconds", str(args.replay_cpu_seconds),
           "--replay-memory-mb", str(args.replay_memory_mb),
           "--replay-wall-seconds", str(args.replay_wall_seconds),
           "--verify-nice", str(args.verify_nice)]
    for binary in args.replayer:
        out += ["--replayer", binary]
    if args.replay_user:
        out += ["--replay-user", args.replay_user]
    if args.lease is not None:
        out += ["--lease", str(args.lease)]
    return out


def parse_args(argv):
    parser = argparse.ArgumentParser(description="Morv World's verification workers")
    parser.add_argument("--db", default=os.environ.get("MORV_SCORE_DB", DEFAULT_DB),
                        help="database URL, as for the score server (default: $MORV_SCORE_DB or %s)"
                             % DEFAULT_DB)
    parser.add_argument("--workers", type=int, default=1, help="worker processes (default: 1)")
    parser.add_argument("--until-empty", action="store_true",
                        help="one worker that stops when the queue is empty")
    parser.add_argument("--supervise", action="store_true",
                        help="keep the workers running even when --workers is 1")
    parser.add_argument("--die-with-parent", action="store_true", help=argparse.SUPPRESS)
    add_replayer_options(parser)
    args = parser.parse_args(argv)
    if args.workers < 1:
        parser.error("--workers must be at least 1")
    try:
        args.limits = verify.Limits(args.replay_cpu_seconds, args.replay_memory_mb,
                                    args.replay_wall_seconds, args.replay_user)
        verify.replay_user(args.replay_user)
    except (ValueError, KeyError) as e:
        parser.error(str(e))
    if args.lease is not None and args.lease <= args.replay_wall_seconds:
        parser.error("--lease must be longer than --replay-wall-seconds")
    check_nice(parser, args)
    return args


def check_nice(parser, args):
    if not 0 <= args.verify_nice <= 19:
        parser.error("--verify-nice must be between 0 and 19")


def lower_priority(niceness):
    """Raises this process's niceness to at least niceness (its replays
    inherit it): a verification is never as urgent as a game waiting for its
    answer, and on a busy machine it would take the CPU from one."""
    try:
        current = os.nice(0)
        if current < niceness:
            os.nice(niceness - current)
    except OSError as e:
        log.warning("cannot lower the workers' priority: %s", e)


def die_with_parent():
    import ctypes
    import ctypes.util
    libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6")
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def run_one(args):
    replayers = Replayers.load(args.replayers, args.replayer)
    if replayers:
        log.info("replayers for rules versions %s", replayers.versions())
    else:
        log.error("no replayer in %s: no record can be verified", args.replayers)
    isolate = verify.network_can_be_cut()
    if not isolate:
        log.error("this worker cannot give the replayer a network namespace of its own: "
                  "the replayer runs with the worker's network (run it under the systemd unit, "
                  "whose IPAddressDeny= cuts it)")
    try:
        store = open_store(args.db, max_connections=1)
    except StoreError as e:
        sys.exit("score database %s: %s" % (describe_url(args.db), e))
    worker = verify.Worker(store, replayers, args.limits, lease=args.lease, isolate_net=isolate)

    def stop(signum, frame):
        worker.stopping = True
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        worker.run(until_empty=args.until_empty)
    finally:
        store.close()
    return 0


def supervise(args, argv):
    """Keeps args.workers single workers running."""
    child_argv = [sys.executable, os.path.abspath(__file__), "--die-with-parent"]
    skip = False
    for a in argv:  # every option but --workers N
        if skip:
            skip = False
            continue
        if a == "--workers":
            skip = True
            continue
        if a.startswith("--workers=") or a in ("--die-with-parent", "--supervise"):
            continue
        child_argv.append(a)
    stopping = []

    def stop(signum, frame):
        stopping.append(signum)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    children = {}
    started = {}
    while not stopping:
        for slot in range(args.workers):
            proc = children.get(slot)
            if proc is not None and proc.poll() is None:
                continue
            if proc is not None:
                log.warning("verification worker %d ended with %s; starting another", proc.pid,
                            proc.returncode)
                if time.monotonic() - started[slot] < 5:
                    time.sleep(2)  # no tight loop of a worker that cannot start
            children[slot] = subprocess.Popen(child_argv)
            started[slot] = time.monotonic()
        time.sleep(0.5)
    for proc in children.values():
        if proc.poll() is None:
            proc.terminate()
    for proc in children.values():
        try:
            proc.wait(timeout=args.replay_wall_seconds + 10)
        except subprocess.TimeoutExpired:
            proc.kill()
    return 0


log = logging.getLogger("morvscores.verify")


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    args = parse_args(argv)
    logging.basicConfig(level=logging.INFO, stream=sys.stderr,
                        format="[%(asctime)s] [verify %(process)d] [%(levelname)s] %(message)s")
    if args.die_with_parent:
        die_with_parent()
    lower_priority(args.verify_nice)
    if (args.workers > 1 or args.supervise) and not args.until_empty:
        return supervise(args, argv)
    return run_one(args)


if __name__ == "__main__":
    sys.exit(main())
