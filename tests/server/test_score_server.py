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
import tempfile
import threading
import unittest

from serverkit import OTHER_KEY, ServerProcess, encode, record

from morvscores import store

ENGINE = os.environ.get("MORV_TEST_DB", "sqlite")
CLUSTER = None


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
        self.assertEqual(self.store.schema_versions(), [1, 2])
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
        status, page, headers = s.get("/cgi/version.pl?prg=MorvWorld&show&type=0")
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
        _, page, _ = s.get("/cgi/version.pl?prg=MorvWorld&show&type=0")
        self.assertIn("<td>&lt;J\u00fcrg&gt;</td>", page)
        self.assertIn("<td>A&amp;\u20ac</td>", page)
        _, body, headers = s.get("/scores.json")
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
                status, text = s.game("prg=MorvWorld&show&type=0" + query)
                self.assertEqual(status, 200)
                first, last = (page - 1) * 100 + 1, min(total, page * 100)
                self.assertIn("<tr><td>%d</td>" % first, text)
                self.assertIn("<tr><td>%d</td>" % last, text)
                self.assertNotIn("<tr><td>%d</td>" % (last + 1), text)
                _, body, _ = s.get("/scores.json?page=%d" % page)
                data = json.loads(body)
                self.assertEqual([e["rank"] for e in data["scores"]], list(range(first, last + 1)))
        self.assertEqual(s.game("prg=MorvWorld&show&type=0&page=%d" % (pages_ + 1))[0], 404)
        # The best of the fill leads the first page.
        self.assertIn("<tr><td>1</td><td>F229</td><td>100229</td><td>Fill</td>",
                      s.game("prg=MorvWorld&show&type=0")[1])

    def test_the_same_token_sent_at_once_counts_once(self):
        s = self.server
        for round_ in range(4):
            token = s.token().encode()
            name = b"Twice%d" % round_
            results = at_once(12, lambda i: s.send(name=name, token=token)[0])
            self.assertEqual(sorted(results), [200] + [403] * 11)
            _, body, _ = s.get("/scores.json")
            self.assertEqual(sum(e["name"] == name.decode() for e in json.loads(body)["scores"]), 1)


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
                    page = server.game("prg=MorvWorld&show&type=0")[1]
                    self.assertEqual(page.count("<td>Both</td>"), 1)
            finally:
                second.stop()
        finally:
            first.stop()
            db.cleanup()


if __name__ == "__main__":
    unittest.main()
