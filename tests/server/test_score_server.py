# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The score server on one database engine, named by MORV_TEST_DB: "sqlite"
(a file in a temporary folder) or "postgresql" (a throwaway cluster that this
module starts and stops; the test fails when PostgreSQL is not installed).

The store's calls directly, then the server as the game meets it: its own
processes on loopback ports, several of them on one database.
"""

import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

import replaykit
from serverkit import OTHER_KEY, ServerProcess, encode, record

from morvscores import replays, store, verify

ENGINE = os.environ.get("MORV_TEST_DB", "sqlite")
CLUSTER = None


class WritersLockHolder:
    """Another process that holds the SQLite store's writers' lock until it
    is let go."""

    def __init__(self, url):
        self.process = subprocess.Popen(
            [sys.executable, "-c", "import fcntl, os, sys\n"
             "fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT)\n"
             "fcntl.flock(fd, fcntl.LOCK_EX)\nprint('held', flush=True)\nsys.stdin.readline()\n",
             store.sqlite_path(url) + "-writer"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def wait_held(self):
        return self.process.stdout.readline().strip()

    def let_go(self):
        self.process.stdin.write("go\n")
        self.process.stdin.flush()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stdin.close()
        self.process.stdout.close()


def setUpModule():
    global CLUSTER
    if ENGINE == "postgresql":
        from throwaway_postgres import ThrowawayPostgres
        CLUSTER = ThrowawayPostgres()
        os.environ.update(CLUSTER.environment())
    elif ENGINE != "sqlite":
        raise RuntimeError("MORV_TEST_DB must be sqlite or postgresql, not %r" % ENGINE)


def tearDownModule():
    if CLUSTER is not None:
        CLUSTER.stop()


class Database:
    """A fresh empty database of the engine under test."""

    def __init__(self):
        self.tmp = tempfile.TemporaryDirectory()
        if CLUSTER is not None:
            self.url = CLUSTER.new_database()
        else:
            self.url = "sqlite:///" + os.path.join(self.tmp.name, "scores.sqlite3")

    def open(self, connections=4):
        s = store.open_store(self.url, max_connections=connections)
        s.migrate()
        return s

    def cleanup(self):
        self.tmp.cleanup()


def at_once(count, work):
    """Runs work(i) on count threads released together; returns the results."""
    barrier = threading.Barrier(count)
    results = [None] * count

    def run(i):
        barrier.wait()
        results[i] = work(i)

    threads = [threading.Thread(target=run, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results


class Store(unittest.TestCase):
    def setUp(self):
        self.db = Database()
        self.store = self.db.open(connections=8)

    def tearDown(self):
        self.store.close()
        self.db.cleanup()

    def test_migrations_are_recorded_and_run_once(self):
        # PostgreSQL has the game's requests as functions of its own.
        self.assertEqual(self.store.schema_versions(),
                         [1, 2, 3, 4] if ENGINE == "postgresql" else [1, 2, 3])
        self.assertEqual(self.store.migrate(), [])
        other = store.open_store(self.db.url)
        try:
            self.assertEqual(other.migrate(), [])
        finally:
            other.close()

    def test_a_token_counts_once_and_not_after_it_expires(self):
        self.assertTrue(self.store.issue_token("a", "1.1.1.1", 100.0, 60, 10))
        self.assertTrue(self.store.issue_token("b", "1.1.1.1", 100.0, 60, 10))
        cases = [
            ("a", 120.0, True),
            ("a", 121.0, False),        # used already
            ("made-up", 121.0, False),
            ("b", 160.0, False),        # its minute is over
        ]
        for token, now, stored in cases:
            with self.subTest(token=token, now=now):
                self.assertEqual(self.store.submit(token, now, "Ann", 5, "Peru"), stored)
        self.assertEqual(self.store.count(), 1)

    def test_one_address_cannot_push_out_the_tokens_of_others(self):
        self.assertTrue(self.store.issue_token("waiting", "198.51.100.1", 0.0, 600, 100))
        refused = sum(not self.store.issue_token("flood%d" % i, "203.0.113.9", 1.0, 600, 100)
                      for i in range(10000))
        self.assertEqual(refused, 10000 - 100)
        self.assertEqual(self.store.pending_tokens("203.0.113.9", 2.0), 100)
        self.assertTrue(self.store.submit("waiting", 2.0, "Ann", 9, "Chile"))
        # Once the flood's tokens expire, that address gets tokens again.
        self.assertTrue(self.store.issue_token("later", "203.0.113.9", 700.0, 600, 100))

    def test_expired_tokens_are_purged_and_live_ones_kept(self):
        self.store.issue_token("old", "1.1.1.1", 0.0, 10, 10)
        self.store.issue_token("new", "1.1.1.1", 5.0, 10, 10)
        self.assertEqual(self.store.purge_tokens(12.0), 1)
        self.assertTrue(self.store.submit("new", 12.0, "Ann", 1, "x"))

    def test_the_same_token_sent_at_once_by_many_threads_counts_once(self):
        for round_ in range(5):
            token = "t%d" % round_
            self.store.issue_token(token, "1.1.1.1", 0.0, 600, 100)
            results = at_once(8, lambda i: self.store.submit(token, 1.0, "R%d" % i, i, "x"))
            self.assertEqual(results.count(True), 1, results)
        self.assertEqual(self.store.count(), 5)

    def test_the_table_is_best_first_with_ties_in_arrival_order(self):
        for i, (name, score) in enumerate([("A", 10), ("B", 30), ("C", 10), ("D", 20)]):
            self.store.issue_token(name, "1.1.1.1", 0.0, 600, 100)
            self.store.submit(name, 1.0, name, score, "x")
        got = self.store.page(0, 10)
        self.assertEqual([(r.name, r.score) for r in got], [("B", 30), ("D", 20), ("A", 10), ("C", 10)])
        self.assertRegex(got[0].date, r"^\d{4}-\d{2}-\d{2}$")
        self.assertEqual([r.name for r in self.store.page(1, 2)], ["D", "A"])


class Connections(unittest.TestCase):
    """How the store holds its database under many threads at once."""

    def setUp(self):
        self.db = Database()

    def tearDown(self):
        self.db.cleanup()

    @unittest.skipUnless(ENGINE == "postgresql", "PostgreSQL's connection pool")
    def test_the_pool_keeps_its_connections_under_load(self):
        # Eight threads on four connections, round after round: the same four
        # backends serve them all, none is closed and opened again.
        s = self.db.open(connections=4)
        try:
            def backend(i):
                with s._transaction(write=False) as cur:
                    cur.execute("SELECT pg_backend_pid(), pg_sleep(0.02)")
                    return cur.fetchone()[0]
            seen = set()
            for _ in range(5):
                seen.update(at_once(8, backend))
            self.assertLessEqual(len(seen), 4, seen)
            self.assertEqual(s.open_connections(), len(seen))
        finally:
            s.close()
        self.assertEqual(s.open_connections(), 0)

    @unittest.skipUnless(ENGINE == "sqlite", "SQLite's writers' lock")
    def test_writers_queue_on_the_lock_file_and_readers_do_not(self):
        # Another process holds the writers' lock: a write waits for it (it
        # does not poll the database file meanwhile), a read goes ahead, and
        # the write is done once the lock is let go.
        s = self.db.open()
        holder = WritersLockHolder(self.db.url)
        written = []
        writer = threading.Thread(
            target=lambda: written.append(s.issue_token("t", "1.1.1.1", 0.0, 600, 100)))
        try:
            self.assertEqual(holder.wait_held(), "held")
            writer.start()
            writer.join(0.5)
            self.assertTrue(writer.is_alive(), "the write did not wait for the lock")
            self.assertEqual(s.count(), 0)
            self.assertEqual(s.pending_tokens("1.1.1.1", 1.0), 0)
            holder.let_go()
            writer.join(10)
            self.assertEqual(written, [True])
            self.assertEqual(s.pending_tokens("1.1.1.1", 1.0), 1)
        finally:
            holder.close()
            writer.join(10)
            s.close()

    @unittest.skipUnless(ENGINE == "sqlite", "SQLite's writers' lock")
    def test_writes_that_wait_meanwhile_go_in_one_batch_and_a_failed_one_is_undone_alone(self):
        # While another process holds the writers' lock, a first write waits
        # for it and three more come: those three then go in one batch, in one
        # thread; the one that fails after its insert leaves nothing, and its
        # error reaches its own caller only.
        s = self.db.open()
        holder = WritersLockHolder(self.db.url)
        ran_in = {}
        outcome = {}

        def write(token, fails):
            def work(cur):
                ran_in[token] = threading.get_ident()
                cur.execute(s.SQL["insert_token"], (token, "1.1.1.1", 600.0))
                if fails:
                    raise ValueError("the write of %s failed" % token)
                return token
            try:
                outcome[token] = s._write(work)
            except ValueError as e:
                outcome[token] = str(e)

        cases = [("first", False), ("second", True), ("third", False), ("fourth", False)]
        threads = [threading.Thread(target=write, args=case) for case in cases]
        try:
            self.assertEqual(holder.wait_held(), "held")
            threads[0].start()
            for t in threads[1:]:
                t.start()
            for _ in range(1000):  # until the three wait behind the first
                with s._batch_lock:
                    if len(s._waiting) == 3:
                        break
                threading.Event().wait(0.01)
            self.assertEqual(len(s._waiting), 3)
            holder.let_go()
            for t in threads:
                t.join(10)
        finally:
            holder.close()
            for t in threads:
                t.join(10)
        try:
            self.assertEqual(outcome, {"first": "first", "second": "the write of second failed",
                                       "third": "third", "fourth": "fourth"})
            self.assertEqual(len({ran_in[token] for token in ("second", "third", "fourth")}), 1)
            self.assertEqual(s.pending_tokens("1.1.1.1", 0.0), 3)
            self.assertFalse(s.submit("second", 1.0, "Ann", 1, "x"))
            self.assertTrue(s.submit("third", 1.0, "Ann", 1, "x"))
        finally:
            s.close()


class Replays(unittest.TestCase):
    """Replays, the records that link to them, and the jobs of their check."""

    def setUp(self):
        self.db = Database()
        self.store = self.db.open(connections=8)

    def tearDown(self):
        self.store.close()
        self.db.cleanup()

    def token(self, name):
        self.assertTrue(self.store.issue_token(name, "1.1.1.1", 0.0, 600, 1000))
        return name

    def test_a_replay_is_kept_once_per_token_and_once_per_content(self):
        a, b, c = self.token("a"), self.token("b"), self.token("c")
        body = replaykit.header() + b"game one"
        cases = [
            (a, body, store.REPLAY_STORED),
            (a, replaykit.header() + b"other", store.REPLAY_TOKEN_HAS_ONE),
            (b, body, store.REPLAY_REPEAT),           # the same game under another token
            (b, replaykit.header() + b"x", store.REPLAY_TOKEN_HAS_ONE),  # that token is spent on it
            ("made-up", replaykit.header() + b"y", store.REPLAY_UNKNOWN_TOKEN),
            (c, replaykit.header() + b"game two", store.REPLAY_STORED),
        ]
        for token, replay, outcome in cases:
            with self.subTest(token=token, replay=replay):
                self.assertEqual(self.store.add_replay(token, 1.0, replay, 1), outcome)
        # An expired token takes no replay.
        self.store.issue_token("old", "1.1.1.1", 0.0, 10, 1000)
        self.assertEqual(self.store.add_replay("old", 20.0, replaykit.header() + b"z", 1),
                         store.REPLAY_UNKNOWN_TOKEN)

    def test_one_game_gives_one_row_however_often_it_is_sent(self):
        body = replaykit.header() + b"the game"
        first = self.token("first")
        self.assertEqual(self.store.add_replay(first, 1.0, body, 1), store.REPLAY_STORED)
        self.assertEqual(self.store.submit_record(first, 1.0, "Ann", 500, "x"), store.STORED)
        # Sent again after a restart: new token, same replay.
        again = self.token("again")
        self.assertEqual(self.store.add_replay(again, 2.0, body, 1), store.REPLAY_REPEAT)
        self.assertEqual(self.store.submit_record(again, 2.0, "Ann", 500, "x"), store.REPEAT)
        self.assertEqual(self.store.count(), 1)
        self.assertEqual(len(self.store.jobs()), 1)
        # A game whose first try stored the replay but lost its record: the
        # repeat's record takes that replay.
        lost = self.token("lost")
        body2 = replaykit.header() + b"second game"
        self.assertEqual(self.store.add_replay(lost, 3.0, body2, 1), store.REPLAY_STORED)
        retry = self.token("retry")
        self.assertEqual(self.store.add_replay(retry, 4.0, body2, 1), store.REPLAY_REPEAT)
        self.assertEqual(self.store.submit_record(retry, 4.0, "Bo", 700, "y"), store.STORED)
        rows = {r.name: r for r in self.store.page(0, 10)}
        self.assertEqual(len(rows), 2)
        self.assertIsNotNone(rows["Bo"].replay_id)
        self.assertEqual(self.store.replay(rows["Bo"].replay_id), body2)
        # A record without a replay is unverified and has no job.
        plain = self.token("plain")
        self.assertEqual(self.store.submit_record(plain, 5.0, "Cy", 100, "z"), store.STORED)
        self.assertEqual(len(self.store.jobs()), 2)
        self.assertEqual(self.store.statuses(), {"unverified": 3})
        self.assertEqual(self.store.count(verified_only=True), 0)

    def queue(self, n):
        for i in range(n):
            token = self.token("q%d" % i)
            self.store.add_replay(token, 1.0, replaykit.header() + b"game %d" % i, 1)
            self.store.submit_record(token, 1.0, "Q%d" % i, 100 + i, "x")

    def test_a_lease_keeps_a_job_until_it_runs_out_and_only_its_holder_finishes(self):
        self.queue(2)
        one = self.store.take_job("w1", 100.0, 30)
        two = self.store.take_job("w2", 100.0, 30)
        self.assertEqual((one.score, two.score), (100, 101))
        self.assertEqual(one.replay, replaykit.header() + b"game 0")
        self.assertEqual(one.rules_version, 1)
        self.assertIsNone(self.store.take_job("w3", 129.0, 30))  # both leased
        # w1 died: after its lease w3 takes the job; w1's late answer is dropped.
        taken_again = self.store.take_job("w3", 131.0, 30)
        self.assertEqual((taken_again.id, taken_again.attempts), (one.id, 2))
        self.assertFalse(self.store.finish_job(one, "rejected", "late"))
        self.assertTrue(self.store.finish_job(taken_again, "verified", "ok"))
        self.assertFalse(self.store.finish_job(taken_again, "rejected", "twice"))
        # A job given back waits until its time.
        self.assertTrue(self.store.retry_job(two, 200.0))
        self.assertIsNone(self.store.take_job("w4", 199.0, 30))
        self.assertEqual(self.store.take_job("w4", 200.0, 30).id, two.id)
        rows = {r.name: r.status for r in self.store.page(0, 10)}
        self.assertEqual(rows, {"Q0": "verified", "Q1": "unverified"})
        jobs = {j[0]: j for j in self.store.jobs()}
        self.assertEqual(jobs[one.id][2:], ("done", 2, 1))
        self.assertEqual(self.store.open_jobs(), 1)
        self.assertEqual([r.name for r in self.store.page(0, 10, verified_only=True)], ["Q0"])

    def test_a_job_waits_unverified_until_a_replayer_for_its_rules_comes(self):
        self.queue(1)  # a game of rules version 1, score 100
        now = [1000.0]
        os.chmod(self.db.tmp.name, 0o755)  # the replayer may run as another user
        playing = replaykit.script(self.db.tmp.name, "plays", """
            import sys
            print("score 100 level 2 lives 0 frames 99")
            """)
        worker = verify.Worker(self.store, replays.Replayers({2: playing}), verify.Limits(wall_seconds=20),
                               clock=lambda: now[0], isolate_net=False)
        for _ in range(verify.MAX_ATTEMPTS + 2):
            self.assertTrue(worker.step())
            self.assertFalse(worker.step())  # put off until later
            now[0] += verify.NO_REPLAYER_RETRY
        self.assertEqual(self.store.statuses(), {"unverified": 1})
        self.assertEqual(self.store.jobs()[0][2:], ("queued", 0, 0))
        worker.replayers = replays.Replayers({1: playing})
        self.assertTrue(worker.step())
        self.assertEqual(self.store.statuses(), {"verified": 1})
        self.assertEqual(self.store.jobs()[0][2:], ("done", 1, 1))

    def test_workers_taking_at_once_never_share_a_job(self):
        self.queue(40)
        stores = [self.db.open(connections=1) for _ in range(8)]
        try:
            def work(i):
                taken = []
                while True:
                    job = stores[i].take_job("w%d" % i, 1000.0, 600)
                    if job is None:
                        return taken
                    self.assertTrue(stores[i].finish_job(job, "verified"))
                    taken.append(job.id)
            results = at_once(8, work)
        finally:
            for s in stores:
                s.close()
        every = [j for taken in results for j in taken]
        self.assertEqual(len(every), 40)
        self.assertEqual(len(set(every)), 40)
        self.assertTrue(all(j[2:] == ("done", 1, 1) for j in self.store.jobs()))


class Server(unittest.TestCase):
    """One server with three workers on a fresh database for the class."""

    @classmethod
    def setUpClass(cls):
        cls.db = Database()
        cls.server = ServerProcess(cls.db.url, workers=3, threads=4)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.db.cleanup()

    def test_a_game_sends_its_score_once(self):
        s = self.server
        token = s.token()
        self.assertEqual(s.send(name=b"Gamer", score=b"700", token=token.encode(), country=b"Chile"),
                         (200, "OK"))
        self.assertEqual(s.send(name=b"Gamer", score=b"700", token=token.encode())[0], 403)
        status, page, headers = s.get("/cgi/version.pl?prg=MorvWorld&show&type=0&all")
        self.assertEqual(status, 200)
        self.assertEqual(headers["Content-Type"], "text/html; charset=utf-8")
        self.assertEqual(page.count("<td>Gamer</td><td>700</td><td>Chile</td>"), 1)

    def test_wrong_requests_store_nothing(self):
        s = self.server
        token = s.token().encode()
        cases = [
            ("wrong key", "hs&prg=MorvWorld&inf=" + encode(record(key=OTHER_KEY, token=token)), 400),
            ("token not issued", "hs&prg=MorvWorld&inf=" + encode(record(token=b"0" * 32)), 403),
            ("empty token", "hs&prg=MorvWorld&inf=" + encode(record(token=b"")), 403),
            ("not a record", "hs&prg=MorvWorld&inf=NOT-A-RECORD", 400),
            ("no record", "hs&prg=MorvWorld", 400),
            ("too many fields", "version&prg=MorvWorld" + "&x" * 20, 400),
            ("other program", "version&prg=Other", 404),
            ("no request", "prg=MorvWorld", 404),
            ("other table", "prg=MorvWorld&show&type=1", 404),
            ("bad page", "prg=MorvWorld&show&type=0&page=x", 400),
            ("page zero", "prg=MorvWorld&show&type=0&page=0", 400),
            ("page past the end", "prg=MorvWorld&show&type=0&page=999", 404),
        ]
        for label, query, status in cases:
            with self.subTest(label):
                self.assertEqual(s.game(query)[0], status)
        self.assertEqual(s.get("/", method="POST")[0], 405)
        self.assertEqual(s.get("/nowhere")[0], 404)
        # The token survived the wrong requests and still counts once.
        self.assertEqual(s.send(name=b"Kept", token=token), (200, "OK"))

    def test_names_arrive_as_the_game_wrote_them_and_are_escaped(self):
        s = self.server
        self.assertEqual(s.send(name=b"<J\xfcr\x01g>", country=b"A&\x80", token=s.token().encode()),
                         (200, "OK"))
        _, page, _ = s.get("/cgi/version.pl?prg=MorvWorld&show&type=0&all")
        self.assertIn("<td>&lt;J\u00fcrg&gt;</td>", page)
        self.assertIn("<td>A&amp;\u20ac</td>", page)
        _, body, headers = s.get("/scores.json?all")
        self.assertEqual(headers["Content-Type"], "application/json; charset=utf-8")
        entries = [e for e in json.loads(body)["scores"] if e["name"] == "<J\u00fcrg>"]
        self.assertEqual([(e["country"], e["score"]) for e in entries], [("A&\u20ac", 1200)])

    def test_home_page_and_health(self):
        s = self.server
        status, page, headers = s.get("/")
        self.assertEqual(status, 200)
        self.assertIn("How to play", page)
        self.assertIn("default-src 'none'", headers["Content-Security-Policy"])
        status, body, headers = s.get("/", method="HEAD")
        self.assertEqual((status, body), (200, ""))
        self.assertEqual(s.get("/healthz")[:2], (200, "ok"))
        _, _, headers = s.get("/cgi/version.pl?version&prg=MorvWorld")
        self.assertEqual(headers["Cache-Control"], "no-store")

    def test_the_table_pages_past_the_first_hundred(self):
        s = self.server
        direct = store.open_store(self.db.url)
        try:
            for i in range(230):
                direct.issue_token("fill%d" % i, "fill", 0.0, 1e12, 1000)
                direct.submit("fill%d" % i, 1.0, "F%03d" % i, 100000 + i, "Fill")
            total = direct.count()
        finally:
            direct.close()
        pages_ = -(-total // 100)
        for page in range(1, pages_ + 1):
            with self.subTest(page=page):
                query = "" if page == 1 else "&page=%d" % page
                status, text = s.game("prg=MorvWorld&show&type=0&all" + query)
                self.assertEqual(status, 200)
                first, last = (page - 1) * 100 + 1, min(total, page * 100)
                self.assertIn("<tr><td>%d</td>" % first, text)
                self.assertIn("<tr><td>%d</td>" % last, text)
                self.assertNotIn("<tr><td>%d</td>" % (last + 1), text)
                _, body, _ = s.get("/scores.json?all&page=%d" % page)
                data = json.loads(body)
                self.assertEqual([e["rank"] for e in data["scores"]], list(range(first, last + 1)))
        self.assertEqual(s.game("prg=MorvWorld&show&type=0&all&page=%d" % (pages_ + 1))[0], 404)
        # The best of the fill leads the first page.
        self.assertIn("<tr><td>1</td><td>F229</td><td>100229</td><td>Fill</td>",
                      s.game("prg=MorvWorld&show&type=0&all")[1])

    def test_the_same_token_sent_at_once_counts_once(self):
        s = self.server
        for round_ in range(4):
            token = s.token().encode()
            name = b"Twice%d" % round_
            results = at_once(12, lambda i: s.send(name=name, token=token)[0])
            self.assertEqual(sorted(results), [200] + [403] * 11)
            _, body, _ = s.get("/scores.json?all")
            self.assertEqual(sum(e["name"] == name.decode() for e in json.loads(body)["scores"]), 1)


class ReplayRequests(unittest.TestCase):
    """The replay request as the game and others send it, on a server with a
    replayer build for rules version 1 (and no verification worker)."""

    @classmethod
    def setUpClass(cls):
        cls.db = Database()
        cls.replayer = replaykit.rules_only(cls.db.tmp.name, "replayer", 1)
        cls.server = ServerProcess(cls.db.url, "--replayer", cls.replayer, "--verify-workers", "0",
                                   workers=2, threads=2)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.db.cleanup()

    def test_replay_requests_are_checked_and_answered(self):
        s = self.server
        token = s.token()
        game = replaykit.header() + b"a game"
        cases = [
            ("unknown token", "made-up", game, 403),
            ("not a replay", token, b"hello", 400),
            ("other format", token, replaykit.header(version=2) + b"x", 400),
            ("unknown rules", token, replaykit.header(rules=2) + b"x", 422),
            ("too large", token, replaykit.header() + b"x" * (64 * 1024), 413),
            ("stored", token, game, 200),
            ("second for the token", token, replaykit.header() + b"another", 409),
        ]
        for label, tok, body, status in cases:
            with self.subTest(label):
                self.assertEqual(s.post_replay(tok, body)[0], status)
        # A body in chunks is not what the game sends: gunicorn's parser
        # takes it, and the application asks for a length.
        host, port = s.root.rsplit("/", 1)[1].split(":")
        with socket.create_connection((host, int(port)), timeout=20) as c:
            c.sendall(b"POST /cgi/replay.pl?prg=MorvWorld&p=" + token.encode() + b" HTTP/1.1\r\n"
                      b"Host: h\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nMWRP\r\n0\r\n\r\n")
            self.assertRegex(c.recv(200), rb"^HTTP/1\.1 411 ")
        other = s.token()
        self.assertEqual(s.post_replay(other, game), (409, "ERROR|this game was sent before"))
        self.assertEqual(s.game("hs&prg=MorvWorld&inf=" + encode(record(token=token.encode(), score=b"5")))
                         , (200, "OK"))
        # The repeat is told OK and stores nothing.
        self.assertEqual(s.send(token=other.encode(), score=b"5"), (200, "OK"))
        self.assertEqual(s.get("/cgi/replay.pl?prg=MorvWorld&p=" + token)[0], 405)
        entries = json.loads(s.get("/scores.json?all")[1])["scores"]
        mine = [e for e in entries if e.get("replay")]
        self.assertEqual(len(mine), 1)
        self.assertEqual((mine[0]["status"], mine[0]["verified"], mine[0]["score"]),
                         ("unverified", False, 5))
        status, body, headers = s.get_bytes(mine[0]["replay"])
        self.assertEqual((status, body), (200, game))
        self.assertEqual(headers["Content-Type"], "application/x-morvworld-replay")
        self.assertRegex(headers["Content-Disposition"], r'^attachment; filename="morvworld-\d+\.mwrp"$')
        self.assertEqual(s.get("/replays/999999.mwrp")[0], 404)
        self.assertEqual(s.get("/replays/0.mwrp")[0], 404)
        # Nothing verified: the default table has no row, the home page none.
        self.assertEqual(json.loads(s.get("/scores.json")[1])["total"], 0)


class TokenCap(unittest.TestCase):
    def test_a_capped_address_leaves_others_their_tokens(self):
        db = Database()
        server = ServerProcess(db.url, "--tokens-per-address", "3", "--trusted-proxy", "127.0.0.1",
                               workers=1, threads=2)
        try:
            near = {"X-Forwarded-For": "198.51.100.20"}
            waiting = server.token(near).encode()
            flood = {"X-Forwarded-For": "203.0.113.5"}
            statuses = [server.game("version&prg=MorvWorld", flood)[0] for _ in range(6)]
            self.assertEqual(statuses, [200] * 3 + [429] * 3)
            self.assertEqual(server.send(name=b"Near", token=waiting), (200, "OK"))
            server.token(near)  # that address still has room
        finally:
            server.stop()
            db.cleanup()


class TwoServers(unittest.TestCase):
    """Two server processes on one database share the tokens."""

    def test_a_token_from_one_counts_once_at_the_other(self):
        db = Database()
        first = ServerProcess(db.url, workers=1, threads=2)
        try:
            # The second takes its database from the environment, as a service would.
            second = ServerProcess(None, env={"MORV_SCORE_DB": db.url}, workers=1, threads=2)
            try:
                token = first.token().encode()
                self.assertEqual(second.send(name=b"Both", token=token), (200, "OK"))
                self.assertEqual(second.send(name=b"Both", token=token)[0], 403)
                self.assertEqual(first.send(name=b"Both", token=token)[0], 403)
                for server in (first, second):
                    page = server.game("prg=MorvWorld&show&type=0&all")[1]
                    self.assertEqual(page.count("<td>Both</td>"), 1)
            finally:
                second.stop()
        finally:
            first.stop()
            db.cleanup()


if __name__ == "__main__":
    unittest.main()
