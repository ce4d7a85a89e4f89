# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Verification end to end: the real server, the game's real replayer
(MORV_TEST_REPLAYER) and games recorded by the game's code (the .mwrp files in
MORV_TEST_GAMES), on the engine named by MORV_TEST_DB (sqlite or postgresql).

A genuine game is verified; the same record with another score, and a
bit-flipped replay, are rejected and the worker goes on; the requests that
cannot be taken are refused; a worker killed in the middle of a job leaves it
to be taken again and the record ends verified once; two workers on one
PostgreSQL database never verify one job twice.
"""

import glob
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import replaykit
from serverkit import SERVER_DIR, ServerProcess, encode, record

from morvscores import store

ENGINE = os.environ.get("MORV_TEST_DB", "sqlite")
WORKER = os.path.join(SERVER_DIR, "morv_verify_worker.py")
CLUSTER = None
REPLAYER = None
GAMES = []   # (path, bytes, genuine score)


def setUpModule():
    global CLUSTER, REPLAYER
    found = replaykit.real_replayer()
    if found is None:
        raise RuntimeError("MORV_TEST_REPLAYER and MORV_TEST_GAMES must name the game's replayer "
                           "and a folder of recorded games")
    REPLAYER, folder = found
    for path in sorted(glob.glob(os.path.join(folder, "*.mwrp"))):
        with open(path, "rb") as f:
            body = f.read()
        done = subprocess.run([REPLAYER, path], capture_output=True, timeout=120)
        match = re.match(rb"score (\d+) ", done.stdout)
        if done.returncode != 0 or match is None:
            raise RuntimeError("the replayer does not accept the recorded game %s: %r %r"
                               % (path, done.stdout, done.stderr))
        GAMES.append((path, body, int(match.group(1))))
    if len(GAMES) < 6:
        raise RuntimeError("at least 6 recorded games are needed in %s" % folder)
    if ENGINE == "postgresql":
        from throwaway_postgres import ThrowawayPostgres
        CLUSTER = ThrowawayPostgres()
        os.environ.update(CLUSTER.environment())


def tearDownModule():
    if CLUSTER is not None:
        CLUSTER.stop()


def new_database(tmp):
    if CLUSTER is not None:
        return CLUSTER.new_database()
    return "sqlite:///" + os.path.join(tmp, "scores.sqlite3")


def send_game(server, body, score, name=b"Ann"):
    """The game's three requests; returns the (status, reply) of the replay
    and of the record."""
    token = server.token()
    replay = server.post_replay(token, body) if body is not None else None
    return replay, server.send(name=name, score=str(score).encode(), token=token.encode())


def wait_for(condition, timeout=90, what="the condition"):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def entries(server):
    return {e["name"]: e for e in json.loads(server.get("/scores.json?all")[1])["scores"]}


def flipped(body):
    """The replay with one bit of its middle flipped."""
    damaged = bytearray(body)
    damaged[len(damaged) // 2] ^= 0x10
    return bytes(damaged)


class OneServer(unittest.TestCase):
    """The server as one machine runs it: one verification worker of its own."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.url = new_database(self.tmp.name)
        self.server = ServerProcess(self.url, "--replayer", REPLAYER, "--verify-workers", "1",
                                    workers=2, threads=2)

    def tearDown(self):
        self.server.stop()
        self.tmp.cleanup()

    def test_each_record_ends_with_the_status_its_replay_earns(self):
        s = self.server
        (_, g1, score1), (_, g2, score2), (_, g3, score3) = GAMES[:3]
        sent = {
            b"Genuine": send_game(s, g1, score1, b"Genuine"),
            b"Boasting": send_game(s, g2, score2 + 1000, b"Boasting"),
            b"Flipped": send_game(s, flipped(g3), score3, b"Flipped"),
            b"NoReplay": send_game(s, None, 4321, b"NoReplay"),
        }
        for name, (replay, score) in sent.items():
            with self.subTest(name):
                self.assertEqual(score, (200, "OK"))
                if replay is not None:
                    self.assertEqual(replay, (200, "OK"))
        # A genuine game sent after the damaged one: the worker lives on.
        (_, g4, score4) = GAMES[3]
        self.assertEqual(send_game(s, g4, score4, b"After")[1], (200, "OK"))
        wait_for(lambda: all(entries(s)[n]["status"] != "unverified"
                             for n in ("Genuine", "Boasting", "Flipped", "After")),
                 what="the checks")
        got = entries(s)
        expected = {"Genuine": "verified", "Boasting": "rejected", "Flipped": "rejected",
                    "NoReplay": "unverified", "After": "verified"}
        self.assertEqual({n: got[n]["status"] for n in expected}, expected)
        self.assertEqual({n: got[n]["verified"] for n in expected},
                         {n: st == "verified" for n, st in expected.items()})
        self.assertNotIn("replay", got["NoReplay"])
        # The default table: the verified alone, each with its replay to download.
        shown = json.loads(s.get("/scores.json")[1])["scores"]
        self.assertEqual(sorted(e["name"] for e in shown), ["After", "Genuine"])
        status, body, headers = s.get_bytes(got["Genuine"]["replay"])
        self.assertEqual((status, body), (200, g1))
        self.assertIn("attachment", headers["Content-Disposition"])
        # The table page marks them.
        page = s.get("/cgi/version.pl?prg=MorvWorld&show&type=0&all")[1]
        self.assertEqual(page.count('class="mark verified"'), 2)
        self.assertEqual(page.count('class="mark rejected"'), 2)
        self.assertEqual(page.count('class="mark unverified"'), 1)

    def test_requests_that_cannot_be_taken_store_nothing(self):
        s = self.server
        (_, game, score) = GAMES[4]
        token = s.token()
        too_large = game + b"\0" * (64 * 1024)
        self.assertEqual(s.post_replay(token, too_large)[0], 413)
        self.assertEqual(s.post_replay("0" * 32, game)[0], 403)        # a token never given
        # A replay whose record never comes stays off the table.
        self.assertEqual(s.post_replay(token, game), (200, "OK"))
        # The same game once more, under a new token, after the record: one row.
        self.assertEqual(s.send(name=b"Once", score=str(score).encode(), token=token.encode()),
                         (200, "OK"))
        self.assertEqual(send_game(s, game, score, b"Once"), ((409, "ERROR|this game was sent before"),
                                                              (200, "OK")))
        lone = s.token()
        (_, other, _) = GAMES[5]
        self.assertEqual(s.post_replay(lone, other), (200, "OK"))
        wait_for(lambda: entries(s).get("Once", {}).get("status") == "verified", what="the check")
        self.assertEqual(json.loads(s.get("/scores.json?all")[1])["total"], 1)


def start_worker(url, replayers_folder=None, *options):
    cmd = [sys.executable, WORKER, "--db", url] + list(options)
    if replayers_folder:
        cmd += ["--replayers", replayers_folder]
    else:
        cmd += ["--replayer", REPLAYER]
    return subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
    try:
        _, err = proc.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        _, err = proc.communicate()
    return err


class Workers(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        os.chmod(self.tmp.name, 0o755)
        self.url = new_database(self.tmp.name)
        self.server = ServerProcess(self.url, "--replayer", REPLAYER, "--verify-workers", "0",
                                    workers=2, threads=2)
        self.store = store.open_store(self.url, max_connections=1)

    def tearDown(self):
        self.store.close()
        self.server.stop()
        self.tmp.cleanup()

    def test_a_worker_killed_in_a_job_leaves_it_to_be_taken_again(self):
        # The replayer of this worker says when it starts, then waits before
        # it plays, so that the worker can be killed in the middle.
        folder = os.path.join(self.tmp.name, "slow")
        os.mkdir(folder)
        marks = os.path.join(self.tmp.name, "marks")
        os.mkdir(marks)
        os.chmod(marks, 0o777)
        rules = subprocess.run([REPLAYER, "--rules-version"], capture_output=True, text=True,
                               check=True).stdout.strip()
        slow = os.path.join(folder, "morvworld-replay-" + rules)
        with open(slow, "w") as f:
            f.write("#!/bin/sh\n"
                    "[ \"$1\" = --rules-version ] && exec '%s' --rules-version\n"
                    "echo $$ > \"%s/started.$$\"\n"
                    "sleep 3\n"
                    "exec '%s' \"$@\"\n" % (REPLAYER, marks, REPLAYER))
        os.chmod(slow, 0o755)
        (_, game, score) = GAMES[0]
        self.assertEqual(send_game(self.server, game, score, b"Killed")[1], (200, "OK"))

        first = start_worker(self.url, folder, "--replay-wall-seconds", "2.5", "--lease", "6")
        started = wait_for(lambda: glob.glob(os.path.join(marks, "started.*")), 60,
                           "the replayer to start")
        first.send_signal(signal.SIGKILL)
        first.wait()
        first.stderr.close()
        with open(started[0]) as f:
            replayer_pid = int(f.read())
        # The replayer died with its worker.
        wait_for(lambda: not os.path.exists("/proc/%d" % replayer_pid), 10, "the replayer to end")
        (job,) = self.store.jobs()
        self.assertEqual(job[2:], ("running", 1, 0))
        self.assertEqual(entries(self.server)["Killed"]["status"], "unverified")

        second = start_worker(self.url, folder, "--replay-wall-seconds", "10", "--lease", "20")
        try:
            wait_for(lambda: self.store.open_jobs() == 0, 90, "the job to be taken again")
        finally:
            err = stop(second)
        (job,) = self.store.jobs()
        self.assertEqual(job[2:], ("done", 2, 1), err)
        self.assertEqual(entries(self.server)["Killed"]["status"], "verified")
        self.assertEqual(len(re.findall(r"job %d \(record" % job[0], err)), 1, err)

    @unittest.skipUnless(ENGINE == "postgresql", "several workers share a queue on PostgreSQL")
    def test_two_workers_on_one_database_never_verify_one_job_twice(self):
        for i, (_, game, score) in enumerate(GAMES):
            self.assertEqual(send_game(self.server, game, score, b"G%d" % i)[1], (200, "OK"))
        workers = [start_worker(self.url), start_worker(self.url)]
        try:
            wait_for(lambda: self.store.open_jobs() == 0, 120, "the queue to drain")
        finally:
            logs = [stop(w) for w in workers]
        jobs = self.store.jobs()
        self.assertEqual(len(jobs), len(GAMES))
        self.assertTrue(all(j[2:] == ("done", 1, 1) for j in jobs), jobs)
        done = [int(n) for log in logs for n in re.findall(r"job (\d+) \(record", log)]
        self.assertEqual(sorted(done), sorted(j[0] for j in jobs))
        self.assertEqual(self.store.statuses(), {"verified": len(GAMES)})


if __name__ == "__main__":
    unittest.main()
