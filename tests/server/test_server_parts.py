# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The score server's parts that need no database server: the record rules,
the game's text, the pages, client addresses, database URLs, an old SQLite
file, the launcher's options, the replay header, the replayer's sandbox and
the reading of its answer, and the request queue of the worker class."""

import array
import html.parser
import itertools
import json
import os
import select
import selectors
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import unittest.mock

import replaykit
from serverkit import ALPHABET, KEY, OTHER_KEY, SERVER, ServerProcess, encode, record

from morvscores import app as webapp
from morvscores import pages, plainhttp, records, replays, store, verify, worker


class RecordChecks(unittest.TestCase):
    def test_a_good_record_round_trips(self):
        raw = records.decode_record(encode(record()), ALPHABET)
        self.assertEqual(raw, record())
        self.assertEqual(records.parse_record(raw, KEY), ("Ann", 1200, "tok", "Norway"))

    def test_names_and_countries_are_cut_to_ten_characters(self):
        raw = record(name=b"ABCDEFGHIJKLMN", country=b"Switzerland")
        self.assertEqual(records.parse_record(raw, KEY), ("ABCDEFGHIJ", 1200, "tok", "Switzerlan"))

    def test_empty_name_country_and_score_zero(self):
        self.assertEqual(records.parse_record(record(name=b"", score=b"0", country=b""), KEY),
                         ("", 0, "tok", ""))

    def test_bad_encodings_are_rejected(self):
        good = encode(record())
        cases = {
            "empty": "",
            "not a multiple of 8 symbols": good[:-3],
            "symbol outside the alphabet": good[:-1] + "!",
            # What a number may hold but a record may not.
            "a space": good[:3] + " " + good[4:],
            "an underscore": good[:3] + "_" + good[4:],
            "a sign in front": "+" + good[1:],
            "another script's digit": good[:-1] + "\u0663",
            "lower case": good.lower() if good.lower() != good else "a" * 8,
            "too long": encode("x" * 300),
        }
        for label, encoded in cases.items():
            with self.subTest(label):
                with self.assertRaises(records.RecordError):
                    records.decode_record(encoded, ALPHABET)

    def test_bad_records_are_rejected(self):
        cases = {
            "wrong key": record(key=OTHER_KEY),
            "wrong type": record().replace(b"type=0", b"type=1", 1),
            "fields out of order": b"type=0|score=1|name=Ann|key=%s|p=t|add=x|z=" % KEY.encode(),
            "extra field": record(name=b"a|b=c"),
            "missing field": b"type=0|name=Annie|score=1|key=%s|p=t|z=0" % KEY.encode(),
            "score with sign": record(score=b"-5"),
            "score with leading zero": record(score=b"0012"),
            "score too large": record(score=b"99999999999"),
            "score not a number": record(score=b"12a"),
            "score in other digits": record(score="\xb2".encode("latin-1")),
            "end not zeros": record(z=b"00x0"),
            "end too long": record(z=b"00000"),
            "length not a multiple of 5": record()[:-1] if len(record()) % 5 == 0 else record() + b"0",
        }
        for label, raw in cases.items():
            with self.subTest(label):
                with self.assertRaises(records.RecordError):
                    records.parse_record(raw, KEY)

    def test_names_are_windows_1252_without_control_characters(self):
        cases = [
            (b"J\xfcrgen", "J\u00fcrgen"),
            (b"\x80uro \x85", "\u20acuro \u2026"),         # euro sign, ellipsis
            (b"\x8a\x9a\x9f", "\u0160\u0161\u0178"),       # S and s with caron, Y diaeresis
            (b"A\x01B\x7fC\tD\nE\x1b", "ABCDE"),           # C0 controls and DEL
            (b"\x81\x8d\x8f\x90\x9dX", "X"),               # undefined in 1252: C1 controls
            (b"\x00" * 5 + b"ABCDEFGHIJKL", "ABCDEFGHIJ"),  # dropped before the cut to 10
            (b"\xa0\xe9t\xe9", "\u00a0\u00e9t\u00e9"),
        ]
        for raw, text in cases:
            with self.subTest(raw=raw):
                self.assertEqual(records.game_text(raw), text)
                parsed = records.parse_record(record(name=raw, country=raw), KEY)
                self.assertEqual((parsed[0], parsed[3]), (text, text))


class HtmlChecker(html.parser.HTMLParser):
    """Nesting of an HTML5 document: a doctype first, every element that is
    not void closed in order, one title, a charset and a language."""

    VOID = {"meta", "link", "br", "hr", "img", "input", "col", "wbr", "source"}

    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.problems, self.stack, self.tags = [], [], []
        self.doctype = None
        self.texts = []

    def handle_decl(self, decl):
        if self.tags:
            self.problems.append("doctype after content")
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        self.tags.append((tag, dict(attrs)))
        if tag not in self.VOID:
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.problems.append("</%s> closes %s" % (tag, self.stack[-1:] or "nothing"))
        else:
            self.stack.pop()

    def handle_data(self, data):
        self.texts.append(data)

    def check(self, page):
        self.feed(page)
        self.close()
        if self.doctype != "DOCTYPE html":
            self.problems.append("doctype %r" % self.doctype)
        if self.stack:
            self.problems.append("left open: %s" % self.stack)
        names = [t for t, _ in self.tags]
        if names.count("title") != 1:
            self.problems.append("%d titles" % names.count("title"))
        if not any(t == "meta" and a.get("charset") == "utf-8" for t, a in self.tags):
            self.problems.append("no charset")
        if not any(t == "html" and a.get("lang") for t, a in self.tags):
            self.problems.append("no language")
        return self.problems


def rows(n, start_score=5000):
    return [store.Row("P%d" % i, start_score - i, "C%d" % i, "2025-03-0%d" % (1 + i % 9))
            for i in range(n)]


class Pages(unittest.TestCase):
    HOSTILE = store.Row("<b>&Co", 5, "\"x'<i>", "2025-01-02")

    def test_every_page_is_a_well_formed_html5_document(self):
        cases = {
            "home with scores": pages.home_page(rows(5)),
            "home without scores": pages.home_page([]),
            "empty table": pages.table_page([], 1, 100, 0),
            "first of three pages": pages.table_page(rows(100), 1, 100, 250),
            "middle page": pages.table_page(rows(100), 2, 100, 250),
            "hostile names": pages.table_page([self.HOSTILE], 1, 100, 1),
            "message": pages.message_page("Not <here>", "a & b"),
        }
        for label, page in cases.items():
            with self.subTest(label):
                self.assertEqual(HtmlChecker().check(page), [])

    def test_names_and_countries_are_escaped(self):
        for page in (pages.table_page([self.HOSTILE], 1, 100, 1), pages.home_page([self.HOSTILE])):
            self.assertIn("<td>&lt;b&gt;&amp;Co</td>", page)
            self.assertIn("<td>&quot;x&#x27;&lt;i&gt;</td>", page)
            self.assertNotIn("<b>", page)
            self.assertNotIn("<i>", page)

    def test_a_row_shows_rank_name_score_country_and_date(self):
        page = pages.table_page([store.Row("Ann", 4321, "Chile", "2025-03-04")], 1, 100, 1)
        self.assertIn("<td>1</td><td>Ann</td><td>4321</td><td>Chile</td><td>2025-03-04</td>", page)

    def test_pages_link_to_their_neighbours_and_ranks_continue(self):
        table = pages.TABLE_PATH.replace("&", "&amp;")
        cases = [
            # page, total, ranks shown, previous link, next link
            (1, 250, (1, 100), None, table + "&amp;page=2"),
            (2, 250, (101, 200), table, table + "&amp;page=3"),
            (3, 250, (201, 250), table + "&amp;page=2", None),
            (1, 100, (1, 100), None, None),
        ]
        for page, total, (first, last), prev, nxt in cases:
            with self.subTest(page=page, total=total):
                shown = rows(last - first + 1)
                text = pages.table_page(shown, page, 100, total)
                self.assertIn("<tr><td>%d</td><td>P0</td>" % first, text)
                self.assertIn("<tr><td>%d</td><td>P%d</td>" % (last, last - first), text)
                if prev:
                    self.assertIn('href="%s"' % prev, text)
                else:
                    self.assertIn('<span class="off">&larr; Previous</span>', text)
                if nxt:
                    self.assertIn('href="%s"' % nxt, text)
                else:
                    self.assertIn('<span class="off">Next &rarr;</span>', text)
                data = json.loads(pages.table_json(shown, page, 100, total))
                self.assertEqual([data["scores"][0]["rank"], data["scores"][-1]["rank"]], [first, last])
                self.assertEqual((data["page"], data["total"], data["pages"]),
                                 (page, total, pages.page_count(total, 100)))

    def test_rows_carry_their_status_and_replay_on_the_page_and_in_json(self):
        shown = [store.Row("Ver", 30, "A", "2025-01-01", "verified", 12),
                 store.Row("Unv", 20, "B", "2025-01-02", "unverified", None),
                 store.Row("Rej", 10, "C", "2025-01-03", "rejected", 13)]
        page = pages.table_page(shown, 1, 100, 3, show_all=True)
        self.assertEqual(HtmlChecker().check(page), [])
        self.assertIn('<td><span class="mark verified" title="its replay plays to this score">'
                      '\u2713 verified</span> <a class="replay" href="/replays/12.mwrp" download>'
                      'replay</a> <a class="play" href="/play/?replay=12">play</a></td>', page)
        self.assertIn('<td><span class="mark unverified" title="no replay checked yet">unverified'
                      '</span></td>', page)
        self.assertIn('<span class="mark rejected"', page)
        self.assertIn('href="/cgi/version.pl?prg=MorvWorld&amp;show&amp;type=0">Show the verified',
                      page)
        data = json.loads(pages.table_json(shown, 1, 100, 3, show_all=True))
        self.assertEqual([(e["verified"], e["status"], e.get("replay")) for e in data["scores"]],
                         [(True, "verified", "/replays/12.mwrp"), (False, "unverified", None),
                          (False, "rejected", "/replays/13.mwrp")])
        # The verified view links to the view of all, pages within its view.
        verified_view = pages.table_page(rows(100), 1, 100, 150)
        self.assertIn('href="/cgi/version.pl?prg=MorvWorld&amp;show&amp;type=0&amp;all">Show all',
                      verified_view)
        self.assertIn("&amp;type=0&amp;page=2", verified_view)
        self.assertIn("&amp;type=0&amp;all&amp;page=2", pages.table_page(rows(100), 1, 100, 150, True))

    def test_home_page_links_to_the_table(self):
        page = pages.home_page([])
        self.assertIn('href="%s"' % pages.TABLE_PATH.replace("&", "&amp;"), page)
        self.assertIn("How to play", page)


class ClientAddresses(unittest.TestCase):
    def test_pending_tokens_are_counted_by_address_or_ipv6_network(self):
        cases = [
            ("203.0.113.7", "203.0.113.7"),
            ("2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64"),
            ("2001:db8:1:2:bbbb::9", "2001:db8:1:2::/64"),
            ("::ffff:198.51.100.4", "198.51.100.4"),
            ("", "unknown"),
        ]
        for address, key in cases:
            with self.subTest(address):
                self.assertEqual(webapp.client_key(address), key)

    def test_forwarded_addresses_count_only_from_a_trusted_proxy(self):
        app = webapp.ScoreApp(webapp.Settings(ALPHABET, KEY, trusted_proxies=["10.0.0.0/8"]), None)
        cases = [
            ("198.51.100.4", "203.0.113.7", "198.51.100.4"),            # not a proxy: header ignored
            ("10.0.0.2", "203.0.113.7", "203.0.113.7"),
            ("10.0.0.2", "1.2.3.4, 203.0.113.7", "203.0.113.7"),       # the hop our proxy saw
            ("10.0.0.2", "203.0.113.7, 10.0.0.9", "203.0.113.7"),      # proxies in the chain skipped
            ("10.0.0.2", "", "10.0.0.2"),
            ("10.0.0.2", "10.1.1.1", "10.0.0.2"),
        ]
        for peer, forwarded, expected in cases:
            with self.subTest(peer=peer, forwarded=forwarded):
                environ = {"REMOTE_ADDR": peer, "HTTP_X_FORWARDED_FOR": forwarded}
                self.assertEqual(app.client_address(environ), expected)


class DatabaseUrls(unittest.TestCase):
    def test_urls_name_the_engine_and_messages_hide_the_password(self):
        self.assertEqual(store.sqlite_path("sqlite:///scores.db"), "scores.db")
        self.assertEqual(store.sqlite_path("sqlite:////var/lib/m/s.db"), "/var/lib/m/s.db")
        self.assertEqual(store.sqlite_path("plain/file.sqlite3"), "plain/file.sqlite3")
        self.assertIsNone(store.sqlite_path("postgresql://u@h/db"))
        self.assertEqual(store.describe_url("postgresql://u:secret@h:5433/db"),
                         "postgresql://u:***@h:5433/db")
        with self.assertRaises(store.StoreError):
            store.open_store("mysql://u@h/db")
        with self.assertRaises(store.StoreError):
            store.open_store("sqlite:///")

    def test_a_file_of_the_first_server_keeps_its_scores(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "old.sqlite3")
            old = sqlite3.connect(path)
            old.execute("CREATE TABLE scores (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                        " country TEXT NOT NULL, score INTEGER NOT NULL,"
                        " received TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)")
            old.execute("INSERT INTO scores (name, score, country, received)"
                        " VALUES ('Old', 77, 'Peru', '2024-05-06 07:08:09')")
            old.commit()
            old.close()
            s = store.open_store("sqlite:///" + path)
            try:
                self.assertEqual(s.migrate(), [1, 2, 3])
                self.assertEqual(s.page(0, 10), [store.Row("Old", 77, "Peru", "2024-05-06")])
            finally:
                s.close()


class Launcher(unittest.TestCase):
    """The options the game's own tests and a player's command line use."""

    def test_a_plain_file_path_and_the_environment_name_the_database(self):
        with tempfile.TemporaryDirectory() as tmp:
            for db, env, expected in [
                (os.path.join(tmp, "plain.sqlite3"), None, "plain.sqlite3"),
                (None, {"MORV_SCORE_DB": "sqlite:///" + os.path.join(tmp, "env.sqlite3")},
                 "env.sqlite3"),
            ]:
                with self.subTest(expected):
                    server = ServerProcess(db, env=env, workers=1, threads=1)
                    try:
                        self.assertEqual(server.send(name=b"Eve", token=server.token().encode()),
                                         (200, "OK"))
                    finally:
                        self.assertEqual(server.stop(), 0)  # SIGTERM: a clean stop
                    self.assertTrue(os.path.exists(os.path.join(tmp, expected)))

    def test_bad_settings_stop_the_start_with_a_message(self):
        cases = {
            "unknown engine": (["--db", "mysql://u:pw@h/db"], "mysql://u:***@h/db"),
            "bad alphabet": (["--alphabet", "ABC"], "alphabet"),
            "bad key": (["--key", "ab"], "key"),
            "no workers": (["--workers", "0"], "workers"),
            "two verifiers on SQLite": (["--verify-workers", "2"], "PostgreSQL"),
            "lease within the wall time": (["--lease", "10", "--replay-wall-seconds", "20"], "lease"),
            "negative niceness": (["--verify-nice", "-5"], "--verify-nice"),
            "no game deadline": (["--game-deadline", "0"], "--game-deadline"),
        }
        for label, (options, message) in cases.items():
            with self.subTest(label):
                done = subprocess.run([sys.executable, SERVER, "--port", "0"] + options,
                                      capture_output=True, text=True, timeout=60)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)
                self.assertNotIn(":pw@", done.stderr)
                self.assertEqual(done.stdout, "")


class VerifyPriority(unittest.TestCase):
    def test_workers_and_their_replays_yield_the_cpu_to_the_server(self):
        # A replayer that notes the niceness it runs at; one job a case,
        # taken by a worker that stops when the queue is empty.
        own = os.nice(0)
        with tempfile.TemporaryDirectory() as tmp:
            os.chmod(tmp, 0o755)  # the replayer may run as nobody
            notes = os.path.join(tmp, "notes")
            os.mkdir(notes)
            os.chmod(notes, 0o777)
            replayer = replaykit.script(tmp, "replayer", """
                import os, sys
                if sys.argv[1:] == ["--rules-version"]:
                    print(1)
                    sys.exit(0)
                with open(os.path.join(%r, "nice"), "a") as f:
                    f.write("%%d\\n" %% os.nice(0))
                print("score 5 level 1 lives 3 frames 10")
                """ % notes)
            db = "sqlite:///" + os.path.join(tmp, "s.sqlite3")
            s = store.open_store(db)
            s.migrate()
            cases = [([], max(own, 10)), (["--verify-nice", "15"], max(own, 15)),
                     (["--verify-nice", "0"], own)]
            try:
                for i, (options, expected) in enumerate(cases):
                    with self.subTest(options=options):
                        token = "t%d" % i
                        s.issue_token(token, "1.1.1.1", time.time(), 600, 10)
                        self.assertEqual(s.add_replay(token, time.time(), replaykit.header(1) + b"%d" % i, 1),
                                         store.REPLAY_STORED)
                        self.assertTrue(s.submit(token, time.time(), "Ann", 5, "x"))
                        done = subprocess.run(
                            [sys.executable, os.path.join(os.path.dirname(SERVER), "morv_verify_worker.py"),
                             "--db", db, "--until-empty", "--replayer", replayer] + options,
                            capture_output=True, text=True, timeout=120)
                        self.assertEqual(done.returncode, 0, done.stderr)
                        with open(os.path.join(notes, "nice")) as f:
                            self.assertEqual(int(f.read().split()[-1]), expected)
                self.assertEqual(s.statuses(), {"verified": len(cases)})
            finally:
                s.close()


class ReplayHeader(unittest.TestCase):
    def test_the_header_gives_the_rules_version_and_refuses_what_is_no_replay(self):
        good = replaykit.header(rules=513) + b"rest"
        self.assertEqual(replays.rules_version(good), 513)
        self.assertEqual(replays.rules_version(replaykit.header(rules=1)), 1)
        cases = {
            "empty": b"",
            "short": b"MWRP\x01\x00\x01",
            "other magic": b"MWRQ" + good[4:],
            "format version 2": replaykit.header(version=2) + b"x",
            "format version 0": replaykit.header(version=0) + b"x",
            "too large": replaykit.header() + b"x" * replays.MAX_REPLAY_BYTES,
        }
        for label, body in cases.items():
            with self.subTest(label):
                with self.assertRaises(replays.ReplayError):
                    replays.rules_version(body)


class ReplayerAnswer(unittest.TestCase):
    def test_the_replayers_answer_decides_the_records_status(self):
        line = b"score 4321 level 7 lives 0 frames 9000\n"
        cases = [
            # label, exit, stdout, timed out, status, reason contains
            ("plays to the score", 0, line, False, "verified", "level 7 lives 0 frames 9000"),
            ("another score", 0, line.replace(b"4321", b"4320"), False, "rejected", "scores 4320"),
            ("departs", 3, line, False, "rejected", "departs"),
            ("damaged", 2, b"", False, "rejected", "damaged replay: bad crc"),
            ("CPU limit", -signal.SIGXCPU, b"", False, "rejected", "CPU-time"),
            ("killed", -signal.SIGKILL, b"", False, "rejected", "CPU-time"),
            ("crashed", -signal.SIGSEGV, b"", False, "rejected", "signal 11"),
            ("other exit", 1, line, False, "rejected", "exit 1"),
            ("no outcome", 0, b"hello\n", False, "rejected", "no outcome"),
            ("outcome not at the start", 0, b"x " + line, False, "rejected", "no outcome"),
            ("wall time", 0, b"", True, "rejected", "wall-time"),
        ]
        for label, code, out, timed_out, status, reason in cases:
            with self.subTest(label):
                outcome = verify.judge(4321, code, out, b"first\nbad crc\n", timed_out)
                self.assertEqual(outcome.status, status)
                self.assertIn(reason, outcome.reason)
        self.assertIsNotNone(verify.judge(1, 0, b"", b"", True).retry_after)


class ReplayerRegistry(unittest.TestCase):
    def test_a_build_counts_only_under_the_rules_version_it_plays(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = os.path.join(tmp, "replayers")
            os.mkdir(folder)
            replaykit.rules_only(folder, "morvworld-replay-7", 7)
            replaykit.rules_only(folder, "morvworld-replay-8", 9)   # filed under the wrong version
            replaykit.script(folder, "morvworld-replay-5", "import sys\nsys.exit(1)\n")
            replaykit.rules_only(folder, "morvworld-replay-x", 4)   # not a name of the folder
            extra = replaykit.rules_only(tmp, "mine", 11)
            found = replays.Replayers.load(folder, [extra])
            self.assertEqual(found.versions(), [7, 11])
            self.assertEqual(found.get(11), extra)
            self.assertIsNone(found.get(9))
            self.assertFalse(replays.Replayers.load(os.path.join(tmp, "missing")))


class Sandbox(unittest.TestCase):
    """The replayer's sandbox, tried with scripts that do what a hostile
    replay could make a replayer do."""

    def run_script(self, body, **limits):
        with tempfile.TemporaryDirectory() as tmp:
            os.chmod(tmp, 0o755)
            binary = replaykit.script(tmp, "replayer", body)
            return verify.run_replayer(binary, b"MWRP", verify.Limits(**limits),
                                       isolate_net=verify.network_can_be_cut())

    def test_the_replayer_has_no_network_and_no_root(self):
        self.assertTrue(verify.network_can_be_cut(), "this machine cannot cut the network")
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        try:
            code, out, err, _ = self.run_script("""
                import os, socket, sys
                try:
                    socket.create_connection(("127.0.0.1", %d), timeout=2)
                    print("connected")
                except OSError as e:
                    print("refused", e.errno)
                print("uid", os.getuid())
                """ % listener.getsockname()[1])
        finally:
            listener.close()
        self.assertEqual(code, 0, err)
        self.assertIn(b"refused", out)
        self.assertNotIn(b"connected", out)
        if os.geteuid() == 0:
            self.assertNotIn(b"uid 0\n", out)

    def test_the_limits_stop_a_runaway_replayer(self):
        cases = [
            ("CPU", "while True:\n    pass\n", {"cpu_seconds": 1, "wall_seconds": 20}, False),
            ("wall time", "import time\ntime.sleep(30)\n", {"wall_seconds": 1}, True),
            ("memory", "x = bytearray(400 * 1024 * 1024)\nprint('got it')\n", {"memory_mb": 128}, False),
        ]
        for label, body, limits, timed_out in cases:
            with self.subTest(label):
                start = time.monotonic()
                code, out, _, was_timed_out = self.run_script(body, **limits)
                self.assertLess(time.monotonic() - start, 15)
                self.assertEqual(was_timed_out, timed_out)
                self.assertNotEqual(code, 0)
                self.assertNotIn(b"got it", out)
                self.assertEqual(verify.judge(1, code, out, b"", was_timed_out).status, "rejected")


class RequestQueue(unittest.TestCase):
    def test_a_games_score_and_replay_go_before_pages_and_new_games(self):
        cases = [
            (b"GET /cgi/version.pl?hs&prg=MorvWorld&inf=ABC HTTP/1.1\r\n", worker.GAME_FINISHING),
            (b"POST /cgi/replay.pl?prg=MorvWorld&p=t HTTP/1.1\r\n", worker.GAME_FINISHING),
            (b"GET /cgi/version.pl?version&prg=MorvWorld HTTP/1.1\r\n", worker.NEW_GAME),
            (b"GET /cgi/version.pl?prg=MorvWorld&show&type=0 HTTP/1.1\r\n", worker.PAGE),
            (b"GET /cgi/version.pl?prg=MorvWorld&inf=hs HTTP/1.1\r\n", worker.PAGE),
            (b"GET / HTTP/1.1\r\n", worker.PAGE),
            (b"GARBAGE", worker.PAGE),
        ]
        kinds = [worker.RECORD, worker.REPLAY, worker.VERSION, worker.OTHER, worker.OTHER,
                 worker.OTHER, worker.OTHER]
        for (head, rank), what in zip(cases, kinds):
            with self.subTest(head):
                self.assertEqual(worker.priority(head), rank)
                self.assertEqual(worker.kind(head), what)
        self.assertLess(worker.GAME_FINISHING, worker.PAGE)
        self.assertLess(worker.PAGE, worker.NEW_GAME)

    def test_a_request_is_served_only_once_whole(self):
        body = b"x" * 100
        head = b"POST /cgi/replay.pl?p=t HTTP/1.1\r\nHost: h\r\nContent-Length: 100\r\n\r\n"
        cases = [
            (b"GET / HTTP/1.1\r\nHost: h\r\n", False),
            (b"GET / HTTP/1.1\r\nHost: h\r\n\r\n", True),
            (head + body[:99], False),
            (head + body, True),
            (head.replace(b"Content-Length", b"content-length") + body, True),
            (head.replace(b"100", b"9999999"), True),   # over the limit: refused at once
            (b"G" * (worker.MAX_HEAD + 1), True),        # a head that never ends: refused
        ]
        for buf, whole in cases:
            with self.subTest(buf[:60]):
                self.assertEqual(worker.request_complete(bytearray(buf)), whole)


class PlainRequests(unittest.TestCase):
    """The requests a runner serves from the bytes read, and the rest, which
    go to gunicorn's parser."""

    HEAD = b"Host: h\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
    REPLAY_HEAD = b"Host: h\r\nContent-Type: application/x-morvworld-replay\r\n"

    def test_only_a_plain_get_or_post_is_served_without_gunicorns_parser(self):
        replay = b"POST /cgi/replay.pl?prg=MorvWorld&p=t HTTP/1.1\r\n" + self.REPLAY_HEAD
        cases = [
            (b"GET /cgi/version.pl?version&prg=MorvWorld HTTP/1.1\r\n" + self.HEAD + b"\r\n", True),
            (b"GET / HTTP/1.0\r\n\r\n", True),
            (replay + b"Content-Length: 4\r\n\r\nMWRP", True),
            (replay + b"Content-Length: 4\r\n\r\nMWR", False),          # body not whole
            (replay + b"Content-Length: 4\r\n\r\nMWRPX", False),        # more than its length
            (replay + b"\r\n", False),                                     # no length: 411 there
            (replay + b"Content-Length: 4\r\nContent-Length: 4\r\n\r\nMWRP", False),
            (replay + b"Content-Length: +4\r\n\r\nMWRP", False),
            (replay + b"Transfer-Encoding: chunked\r\n\r\n4\r\nMWRP\r\n0\r\n\r\n", False),
            (replay + b"Expect: 100-continue\r\nContent-Length: 4\r\n\r\nMWRP", False),
            (b"GET / HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi", False),  # a GET with a body
            (b"GET / HTTP/1.1\r\n\r\nGET / HTTP/1.1\r\n\r\n", False),  # two requests
            (b"HEAD / HTTP/1.1\r\n\r\n", False),
            (b"PUT / HTTP/1.1\r\n\r\n", False),
            (b"GET / HTTP/2.0\r\n\r\n", False),
            (b"GET http://h/ HTTP/1.1\r\n\r\n", False),                 # not a path
            (b"GET /#top HTTP/1.1\r\n\r\n", False),
            (b"GET / HTTP/1.1\r\nX-Forwarded_For: 1.2.3.4\r\n\r\n", False),
            (b"GET / HTTP/1.1\r\nHost: h\r\n folded\r\n\r\n", False),
            (b"GET / HTTP/1.1\r\nHost h\r\n\r\n", False),
            (b"GET / HTTP/1.1\r\nHost: h\x00\r\n\r\n", False),
            (b"GET / HTTP/1.1\r\nHost: h\rX: y\r\n\r\n", False),
            (b"GET / HTTP/1.1\r\n" + b"X: y\r\n" * (plainhttp.MAX_HEADERS + 1) + b"\r\n", False),
            (b"GET / HTTP/1.1\r\nHost: h\r\n", False),                   # head not ended
        ]
        for buf, plain in cases:
            with self.subTest(buf[:70]):
                self.assertEqual(plainhttp.parse(bytearray(buf)) is not None, plain)

    def test_the_environ_is_the_one_gunicorn_would_give(self):
        request = plainhttp.parse(bytearray(
            b"POST /cgi/replay%2Epl?prg=MorvWorld&p=a%2Bb HTTP/1.1\r\nHost: h\r\n"
            b"X-Forwarded-For: 10.0.0.1\r\nx-forwarded-for: 10.0.0.2\r\n"
            b"Content-Type: application/x-morvworld-replay\r\nContent-Length: 4\r\n\r\nMWRP"))
        env = plainhttp.environ(request, "sock", ("127.0.0.1", 5555), ("127.0.0.1", 8642),
                                {"wsgi.version": (1, 0)})
        expected = {
            "REQUEST_METHOD": "POST", "PATH_INFO": "/cgi/replay.pl",
            "QUERY_STRING": "prg=MorvWorld&p=a%2Bb", "RAW_URI": "/cgi/replay%2Epl?prg=MorvWorld&p=a%2Bb",
            "SERVER_PROTOCOL": "HTTP/1.1", "CONTENT_LENGTH": "4",
            "CONTENT_TYPE": "application/x-morvworld-replay", "HTTP_HOST": "h",
            "HTTP_X_FORWARDED_FOR": "10.0.0.1,10.0.0.2", "REMOTE_ADDR": "127.0.0.1",
            "REMOTE_PORT": "5555", "SERVER_NAME": "127.0.0.1", "SERVER_PORT": "8642",
            "gunicorn.socket": "sock", "wsgi.version": (1, 0), "wsgi.url_scheme": "http",
        }
        for key, value in expected.items():
            with self.subTest(key):
                self.assertEqual(env[key], value)
        self.assertEqual(env["wsgi.input"].read(), b"MWRP")

    def test_the_answer_is_one_whole_reply_that_ends_the_connection(self):
        cases = [
            # (minor version, status, headers, body, reply head lines wanted, body sent)
            (1, "200 OK", [("Content-Type", "text/plain"), ("Content-Length", "2")], [b"OK"],
             ["HTTP/1.1 200 OK", "Content-Type: text/plain", "Content-Length: 2", "Connection: close"],
             b"OK"),
            # The application's own Connection header gives way to ours; a
            # body longer than its Content-Length is cut.
            (0, "404 Not Found", [("Connection", "keep-alive"), ("Content-Length", "3")],
             [b"not", b" here"], ["HTTP/1.0 404 Not Found", "Connection: close"], b"not"),
        ]
        for minor, status, headers, chunks, lines, body in cases:
            with self.subTest(status):
                answer = plainhttp.Answer()
                answer.start_response(status, headers)
                head, _, sent = answer.reply(minor, chunks).partition(b"\r\n\r\n")
                got = head.decode("latin-1").split("\r\n")
                self.assertEqual(got[0], lines[0])
                for line in lines[1:]:
                    self.assertIn(line, got)
                self.assertEqual(got.count("Connection: close"), 1)
                self.assertNotIn("Connection: keep-alive", got)
                self.assertEqual(sent, body)
        for bad in ([("X-Name", "a\r\nSet-Cookie: b")], [("X:Y", "z")], [("X\nY", "z")]):
            with self.subTest(bad=bad), self.assertRaises(ValueError):
                plainhttp.Answer().start_response("200 OK", bad)


def simulate_burst(admission, costs, games, spread, threads, gap=0.002):
    """One worker's queue and threads in a burst, on a made-up clock, with the
    admission's hooks called where the worker calls them: `games` version
    requests arrive within `spread` seconds; a request keeps a thread
    costs[kind] seconds (version, replay, record); each request comes whole
    `gap` seconds after its game connected (at its start and after each
    answer: the game's replay, then its record), and the game gives up
    a request after the game's limits. The application's drops (a request
    that waited too long or whose game left) cost nothing.
    Returns (games done, games that had their token and were lost)."""
    import heapq
    limit, deadline = worker.GIVE_UP_AFTER, worker.GAME_DEADLINE
    following = {worker.VERSION: worker.REPLAY, worker.REPLAY: worker.RECORD, worker.RECORD: None}
    events, queue, order = [], [], iter(range(1 << 30))
    queued = {what: 0 for what in worker.RANK}
    began, has_token, gives_up = {}, set(), {}
    free, done, lost, held = threads, 0, 0, False
    for game in range(games):
        at = spread * game / games
        began[game] = at - gap  # the game connected `gap` before its request came whole
        heapq.heappush(events, (at, next(order), "arrive", game, worker.VERSION))

    def fail(game):
        nonlocal lost
        if game in has_token:
            lost += 1
            has_token.discard(game)

    while events:
        now, _, what, game, kind = heapq.heappop(events)
        rank = worker.RANK[kind]
        if what == "arrive":
            # The server sees the game's time to send from the connection.
            admission.arrived(kind, now, gap)
            gives_up[game] = now + min(limit, deadline - (now - began[game]))
            if rank == worker.NEW_GAME and admission.turn_away(queued, now, gap):
                continue
            heapq.heappush(queue, (rank, next(order), game, kind, now))
            queued[kind] += 1
        elif what == "look":  # a thread looks again at a held new game
            held = False
        else:  # a thread is done with the request
            free += 1
            admission.served(kind, now, costs[kind])
            if now > gives_up[game]:
                fail(game)
            elif following[kind] is None:
                done += 1
                has_token.discard(game)
            else:
                has_token.add(game)
                heapq.heappush(events, (now + gap, next(order), "arrive", game, following[kind]))
        while free and queue:
            if queue[0][0] == worker.NEW_GAME and admission.hold(now):
                if not held:
                    held = True
                    heapq.heappush(events, (now + worker.HOLD_WAIT, next(order), "look", 0,
                                            worker.VERSION))
                break
            rank, _, game, kind, since = heapq.heappop(queue)
            queued[kind] -= 1
            waited = now - since
            if rank == worker.NEW_GAME and admission.too_late(waited, queued, now, gap):
                continue
            drop_after = limit * (worker.VERSION_WITHIN if rank == worker.NEW_GAME else 1.0)
            if waited > drop_after or now > gives_up[game]:
                admission.served(kind, now, 0.0, worked=False)
                fail(game)
                continue
            free -= 1
            heapq.heappush(events, (now + costs[kind], next(order), "done", game, kind))
    return done, lost


class Admission(unittest.TestCase):
    """When a worker turns a new game away, from what its requests cost."""

    def test_each_kind_of_request_has_its_own_cost_and_drops_teach_nothing(self):
        a = worker.Admission(threads=4)
        self.assertIsNone(a.seconds(worker.VERSION))
        a.served(worker.VERSION, 1.0, 0.01)
        self.assertAlmostEqual(a.seconds(worker.VERSION), 0.01)
        # A kind not served yet counts as the costliest one served.
        self.assertAlmostEqual(a.seconds(worker.RECORD), 0.01)
        a.served(worker.RECORD, 1.0, 0.1)
        self.assertAlmostEqual(a.seconds(worker.RECORD), 0.1)
        self.assertAlmostEqual(a.seconds(worker.REPLAY), 0.1)
        a.served(worker.REPLAY, 1.0, 0.02)
        a.served(worker.RECORD, 1.0, 0.2)
        self.assertAlmostEqual(a.seconds(worker.RECORD), 0.1 + worker.COST_WEIGHT * 0.1)
        self.assertAlmostEqual(a.seconds(worker.REPLAY), 0.02)
        self.assertAlmostEqual(a.seconds(worker.VERSION), 0.01)
        # A request dropped by the application costs next to nothing: it
        # neither lowers its kind's cost nor gives a game its token.
        for _ in range(100):
            a.served(worker.VERSION, 1.0, 0.0001, worked=False)
        self.assertAlmostEqual(a.seconds(worker.VERSION), 0.01)
        self.assertEqual(a.under_way(1.0), 1)

    def test_until_a_record_is_served_a_worker_gives_few_tokens_for_a_while(self):
        threads, games = 4, worker.SLOW_START_GAMES * 4
        cases = [
            # (tokens given, a record served, seconds since the first token, held)
            (0, False, 0.0, False),
            (games - 1, False, 0.1, False),
            (games + 1, False, 0.1, True),
            (games + 1, True, 0.1, False),                       # the cost of a game is known
            (games + 1, False, worker.SLOW_START + 0.1, False),  # no record came: held no longer
        ]
        for tokens, record_served, since, held in cases:
            with self.subTest(tokens=tokens, record_served=record_served, since=since):
                a = worker.Admission(threads=threads)
                for _ in range(tokens):
                    a.served(worker.VERSION, 1.0, 0.01)
                if record_served:
                    a.served(worker.RECORD, 1.0, 0.05)
                self.assertEqual(a.hold(1.0 + since), held)

    def test_games_under_way_owe_the_replays_and_records_not_come_back(self):
        # Two workers of one server share the count; each takes half of it.
        shared = (array.array("d", [0.0] * worker.SHARED_SLOTS), threading.Lock())
        one, other = (worker.Admission(shared=shared, workers=2) for _ in range(2))
        half_life = worker.UNDER_WAY_HALF_LIFE
        for _ in range(10):
            one.served(worker.VERSION, 1.0, 0.01)
        self.assertEqual(other.owed(1.0), (5, 5))
        for _ in range(4):                     # four games sent their replays,
            other.arrived(worker.REPLAY, 1.0)
        for _ in range(3):                     # three of them their records too
            other.arrived(worker.RECORD, 1.0)
        other.arrived(worker.OTHER, 1.0)       # a page is no game's
        one.served(worker.OTHER, 1.0, 0.01)
        self.assertEqual(one.owed(1.0), (3, 3.5))
        self.assertEqual(one.under_way(1.0), 3.5)
        for _ in range(6):                     # the others came back
            one.arrived(worker.REPLAY, 1.0)
        for _ in range(7):
            one.arrived(worker.RECORD, 1.0)
        self.assertEqual(one.owed(1.0), (0, 0))
        # Games that send no replay (old ones) owe none once their record came.
        for _ in range(6):
            other.served(worker.VERSION, 1.0, 0.01)
        for _ in range(4):
            one.arrived(worker.RECORD, 1.0)
        self.assertEqual(one.owed(1.0), (1, 1))
        for _ in range(2):
            one.arrived(worker.RECORD, 1.0)
        self.assertEqual(one.owed(1.0), (0, 0))
        # A game that never comes back fades from the count.
        for _ in range(8):
            other.served(worker.VERSION, 1.0, 0.01)
        self.assertAlmostEqual(one.under_way(1.0 + half_life), 2)
        self.assertLess(one.under_way(1.0 + 10 * half_life), 0.01)

    def test_a_shared_count_left_locked_by_a_killed_worker_stops_nobody(self):
        held = threading.Lock()
        held.acquire()  # as a worker killed while it held the lock leaves it
        a = worker.Admission(shared=(array.array("d", [0.0] * worker.SHARED_SLOTS), held), workers=1)
        with unittest.mock.patch.object(worker, "SHARED_LOCK_WAIT", 0.05), \
                self.assertLogs("morvscores", "WARNING"):
            a.served(worker.VERSION, 1.0, 0.01)
        a.served(worker.VERSION, 1.0, 0.01)
        self.assertEqual(a.under_way(1.0), 2)

    @staticmethod
    def admission(known, under_way):
        """Four threads that have served version requests at 0.01 s, replays
        at 0.02 s and records at 0.06 s (when known), with games under way."""
        a = worker.Admission(threads=4)
        if known:
            a.served(worker.REPLAY, 1.0, 0.02)
            a.served(worker.RECORD, 1.0, 0.06)
            a.served(worker.VERSION, 1.0, 0.01)
            a.arrived(worker.REPLAY, 1.0)  # that game came back
            a.arrived(worker.RECORD, 1.0)
        for _ in range(under_way):
            a.served(worker.VERSION, 1.0, 0.01)
        return a

    def test_a_new_game_is_turned_away_only_when_it_could_not_finish(self):
        # Four threads; a version request costs 0.01 s, a replay 0.02 s, a
        # record 0.06 s: of the worker's time, a version 0.0025 s, a game
        # under way 0.02 s, a game waiting for its version 0.0225 s. By
        # default a version reply may wait 13.5 s (0.9 of 15), a game end
        # within 15 s (0.75 of 20).
        cases = [
            # (costs known, under way, queued by kind, (give up after, game deadline), turned away)
            (False, 0, {worker.VERSION: 100000}, (15, 20), False),   # nothing known: taken
            (True, 0, {worker.VERSION: 3}, (15, 20), False),         # fewer than the threads
            (True, 0, {worker.VERSION: 599}, (15, 20), False),       # the reply in 13.48 s
            (True, 0, {worker.VERSION: 601}, (15, 20), True),        # in 13.525 s
            # Games under way bring their replays and records ahead of a new game.
            (True, 660, {worker.VERSION: 4}, (15, 20), False),       # 13.29 s
            (True, 680, {worker.VERSION: 4}, (15, 20), True),        # 13.69 s
            # A record costs three replays.
            (True, 0, {worker.RECORD: 890}, (15, 20), False),
            (True, 0, {worker.RECORD: 910}, (15, 20), True),
            (True, 0, {worker.REPLAY: 2690}, (15, 20), False),
            (True, 0, {worker.REPLAY: 2710}, (15, 20), True),
            # A short deadline: the game must end within 7.5 s.
            (True, 0, {worker.VERSION: 330}, (15, 10), False),       # ends at 7.45 s
            (True, 0, {worker.VERSION: 335}, (15, 10), True),        # at 7.56 s
        ]
        for known, under_way, queued, (give_up, deadline), away in cases:
            with self.subTest(known=known, under_way=under_way, queued=queued, deadline=deadline), \
                    unittest.mock.patch.object(worker, "GIVE_UP_AFTER", give_up), \
                    unittest.mock.patch.object(worker, "GAME_DEADLINE", deadline):
                a = self.admission(known, under_way)
                with unittest.mock.patch.object(worker, "ARRIVAL_SLACK", 1.0):
                    self.assertEqual(a.turn_away(queued, 1.0), away)
        late_cases = [
            # (costs known, under way, records queued, waited, (give up after, game deadline),
            #  too late when taken); the game must end within 15 s of a 20 s
            # deadline, and its replay and record wait at most 11.25 s of 15.
            (False, 0, 0, 25, (15, 20), False),
            (True, 0, 0, 14, (15, 20), False),
            (True, 0, 0, 14.99, (15, 20), True),          # its replay and record take 0.02 s
            (True, 300, 0, 8.9, (15, 20), False),         # 301 games' work ahead: 6.02 s
            (True, 300, 0, 9.0, (15, 20), True),
            (True, 0, 600, 5.9, (15, 20), False),         # 600 records and its own: 9.02 s
            (True, 0, 600, 6.0, (15, 20), True),
            # Each answer in 5 s: its replay and record must come within 3.75 s.
            (True, 0, 240, 0, (5, 20), False),            # 3.62 s
            (True, 0, 260, 0, (5, 20), True),             # 3.92 s
        ]
        for known, under_way, queued_records, waited, (give_up, deadline), late in late_cases:
            with self.subTest(known=known, under_way=under_way, records=queued_records,
                              waited=waited, give_up=give_up), \
                    unittest.mock.patch.object(worker, "GIVE_UP_AFTER", give_up), \
                    unittest.mock.patch.object(worker, "GAME_DEADLINE", deadline):
                a = self.admission(known, under_way)
                self.assertEqual(a.too_late(waited, {worker.RECORD: queued_records}, 1.0), late)

    def test_nothing_is_decided_before_a_record_and_arrivals_only_when_far_too_late(self):
        a = worker.Admission(threads=4)
        a.served(worker.VERSION, 1.0, 0.01)
        a.served(worker.REPLAY, 1.0, 0.02)
        for _ in range(2):  # those games came back
            a.arrived(worker.REPLAY, 1.0)
            a.arrived(worker.RECORD, 1.0)
        # What a game costs is not known yet: no game is turned away.
        self.assertFalse(a.turn_away({worker.VERSION: 100000}, 1.0))
        self.assertFalse(a.too_late(100.0, {worker.RECORD: 100000}, 1.0))
        a.served(worker.RECORD, 1.0, 0.06)
        self.assertTrue(a.too_late(100.0, {}, 1.0))
        # At arrival, only a reply twice too late (past 27 s) is turned away:
        # a waiting game is 0.0225 s of the worker's time.
        cases = [(601, False), (1199, False), (1201, True)]
        for waiting, away in cases:
            with self.subTest(waiting=waiting):
                self.assertEqual(a.turn_away({worker.VERSION: waiting}, 1.0), away)

    def test_in_a_burst_every_game_given_its_token_finishes_and_the_threads_stay_busy(self):
        cases = [
            # (seconds a thread spends on a version request, a replay, a record;
            #  games; seconds the game takes between an answer and its next request)
            ((0.01, 0.04, 0.06), 2000, 0.002),   # durable writes: a record costs six versions
            ((0.02, 0.02, 0.02), 2000, 0.002),   # every kind alike
            ((0.03, 0.15, 0.20), 2000, 0.002),   # a busy machine: everything slow
            ((0.01, 0.04, 0.06), 2000, 0.2),     # games far away
            # A cheap version and a dear record: cheap replies given before
            # any record comes back would bring more than can be served.
            ((0.002, 0.05, 0.3), 1000, 0.002),
            ((0.002, 0.05, 0.3), 1000, 0.2),
            ((0.002, 0.05, 0.3), 1000, 0.5),
            ((0.01, 0.01, 0.01), 200, 0.002),    # no overload: every game is served
        ]
        threads = 4
        for (version, replay, rec), games, gap in cases:
            with self.subTest(costs=(version, replay, rec), games=games, gap=gap):
                costs = {worker.VERSION: version, worker.REPLAY: replay, worker.RECORD: rec}
                done, lost = simulate_burst(worker.Admission(threads=threads), costs, games,
                                            spread=0.5, threads=threads, gap=gap)
                self.assertEqual(lost, 0)
                # What the threads could finish in the time a game waits,
                # if no game were ever turned away or given up.
                capacity = threads * worker.GAME_DEADLINE / (version + replay + rec)
                self.assertGreaterEqual(done, min(games, 0.5 * capacity))

    def test_requests_trickled_in_cannot_make_an_idle_server_turn_games_away(self):
        # Clients that take the whole allowed time to send (slow loris) teach
        # the worker at most what still lets it take a game with nothing
        # queued (4.5 s of 15 s and 20 s; 1.69 s of 5 s): such a game is taken.
        for what, give_up in [(worker.VERSION, 15), (worker.REPLAY, 15), (worker.OTHER, 15),
                              (worker.VERSION, 5)]:
            with self.subTest(kind=what, give_up=give_up), \
                    unittest.mock.patch.object(worker, "GIVE_UP_AFTER", give_up):
                a = self.admission(True, 0)
                for _ in range(200):
                    a.arrived(what, 1.0, worker.HEAD_TIMEOUT - 0.1)
                self.assertLessEqual(a.sending, min(0.3375 * give_up, 4.5) + 1e-9)
                if what == worker.OTHER:  # the pages' time teaches nothing of the games'
                    self.assertEqual(a.sending, 0.0)
                self.assertFalse(a.too_late(0.0, {}, 1.0, 0.05))
                self.assertFalse(a.turn_away({worker.VERSION: 4}, 1.0, 0.05))

    def test_games_that_take_seconds_to_send_are_given_tokens_only_when_they_can_finish(self):
        # Each request comes whole seconds after its connection (a slow
        # network, or players' machines as busy as the server's): the game
        # spends that again on its replay and on its record, and the worker
        # counts it. Until it has served a record it gives a few tokens and
        # waits for their games, two of their sends: fewer games are served
        # than by fast games, but none given a token is lost.
        for (version, replay, rec), gap in [((0.01, 0.04, 0.06), 1.0), ((0.01, 0.04, 0.06), 2.5),
                                            ((0.03, 0.15, 0.20), 3.0)]:
            with self.subTest(costs=(version, replay, rec), gap=gap):
                costs = {worker.VERSION: version, worker.REPLAY: replay, worker.RECORD: rec}
                done, lost = simulate_burst(worker.Admission(threads=4), costs, 2000,
                                            spread=0.5, threads=4, gap=gap)
                self.assertEqual(lost, 0)
                self.assertGreater(done, 0)


class Accepting(unittest.TestCase):
    @staticmethod
    def bare_worker():
        """The pieces of a worker that its event loop's accept uses."""
        w = object.__new__(worker.PriorityThreadWorker)
        w._lock = threading.RLock()
        w._ready = threading.Condition(w._lock)
        w.nr_conns, w.worker_connections, w.turned_away = 0, 100, 0
        w._reading, w._queue, w._order = {}, [], itertools.count()
        w._queued = {what: 0 for what in worker.RANK}
        w._admission = worker.Admission(threads=1)
        w.poller = selectors.DefaultSelector()
        w.cfg = None
        return w

    @staticmethod
    def listener():
        """A loopback listener, not blocking, as the worker's."""
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        listener.setblocking(False)
        return listener

    @staticmethod
    def close_all(w, clients, listener):
        for c in clients:
            c.close()
        for conn in list(w._reading.values()) + [entry[3] for entry in w._queue]:
            conn.close()
        w.poller.close()
        listener.close()

    def test_a_request_that_came_with_its_connection_is_queued_as_it_is_accepted(self):
        # Read at once, a request waits in the queue (a game's record ahead of
        # new games), not for another turn of the loop behind a burst of them.
        listener = self.listener()
        w = self.bare_worker()
        clients = []
        try:
            sends = [
                (b"GET /cgi/version.pl?version&prg=MorvWorld HTTP/1.1\r\nHost: h\r\n\r\n", True),
                (b"GET /cgi/version.pl?hs&prg=MorvWorld&inf=AB HTTP/1.1\r\nHost: h\r\n\r\n", True),
                (b"GET /cgi/version.pl?version&prg=MorvWorld HTTP/1.1\r\nHo", False),  # not whole
            ]
            for data, _ in sends:
                c = socket.create_connection(listener.getsockname())
                c.sendall(data)
                clients.append(c)
            self.assertTrue(select.select([listener], [], [], 5)[0])
            w.accept(listener.getsockname(), listener)  # takes what waits, in one batch
            queued = sorted((rank, what) for rank, _, what, _ in w._queue)
            self.assertEqual(queued, [(worker.GAME_FINISHING, worker.RECORD),
                                      (worker.NEW_GAME, worker.VERSION)])
            self.assertEqual(len(w._reading), 1)
            self.assertEqual(len(w.poller.get_map()), 1)
            self.assertEqual(w.nr_conns, 3)
        finally:
            self.close_all(w, clients, listener)

    def test_the_time_a_request_takes_to_come_whole_is_learned_from_its_accept(self):
        # A record sent in two pieces 0.3 s apart: the admission learns that
        # games take that long to send (each of a game's requests does).
        listener = self.listener()
        w = self.bare_worker()
        client = socket.create_connection(listener.getsockname())
        try:
            client.sendall(b"GET /cgi/version.pl?hs&prg=MorvWorld&inf=AB HTTP/1.1\r\n")
            self.assertTrue(select.select([listener], [], [], 5)[0])
            w.accept(listener.getsockname(), listener)
            self.assertEqual(len(w._reading), 1)
            time.sleep(0.3)
            client.sendall(b"Host: h\r\n\r\n")
            for key, _ in w.poller.select(5):
                key.data(key.fileobj)
            self.assertEqual([what for _, _, what, _ in w._queue], [worker.RECORD])
            self.assertGreaterEqual(w._queue[0][3].sending, 0.25)
            self.assertAlmostEqual(w._admission.sending, w._queue[0][3].sending)
        finally:
            self.close_all(w, [client], listener)


class SlowClients(unittest.TestCase):
    def test_slow_clients_hold_no_thread_and_are_let_go(self):
        with tempfile.TemporaryDirectory() as tmp:
            server = ServerProcess(os.path.join(tmp, "s.sqlite3"), "--verify-workers", "0",
                                   workers=1, threads=2)
            slow = []
            try:
                host, port = server.root.rsplit("/", 1)[1].split(":")
                # More slow clients than the server has threads, each sending
                # the start of a request and then nothing.
                for _ in range(8):
                    c = socket.create_connection((host, int(port)))
                    c.sendall(b"GET /cgi/version.pl?version&prg=MorvWorld HTTP/1.1\r\nHost: x\r\n")
                    slow.append(c)
                time.sleep(0.5)
                start = time.monotonic()
                token = server.token()
                self.assertEqual(server.send(name=b"Fast", token=token.encode()), (200, "OK"))
                self.assertLess(time.monotonic() - start, 5)
                # A connection that never finishes its request is closed.
                slow[0].settimeout(20)
                self.assertEqual(slow[0].recv(100), b"")
            finally:
                for c in slow:
                    c.close()
                server.stop()


class GivenUp(unittest.TestCase):
    """What the application learns from the socket about its client."""

    def test_the_wait_and_the_clients_end_are_read_from_the_connection(self):
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        client = socket.create_connection(listener.getsockname())
        client.sendall(b"GET / HTTP/1.1\r\n\r\n")
        time.sleep(0.6)  # the request waits in the backlog
        server, _ = listener.accept()
        try:
            waited = webapp.waited_seconds(server)
            self.assertGreaterEqual(waited, 0.5)
            self.assertLess(waited, 5)
            self.assertFalse(webapp.client_gone(server))
            client.close()
            time.sleep(0.1)
            self.assertTrue(webapp.client_gone(server))
        finally:
            server.close()
            listener.close()

    def test_a_request_that_waited_too_long_is_answered_503_without_work(self):
        class NoStore:
            def __getattr__(self, name):
                raise AssertionError("the store was asked: " + name)

        app = webapp.ScoreApp(webapp.Settings(ALPHABET, KEY, give_up_after=0.3), NoStore())
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        client = socket.create_connection(listener.getsockname())
        client.sendall(b"GET /cgi/version.pl?version&prg=MorvWorld HTTP/1.1\r\n\r\n")
        time.sleep(0.5)
        server, _ = listener.accept()
        statuses = []
        try:
            environ = {"REQUEST_METHOD": "GET", "PATH_INFO": "/cgi/version.pl",
                       "QUERY_STRING": "version&prg=MorvWorld", "gunicorn.socket": server}
            app(environ, lambda status, headers: statuses.append(status))
        finally:
            server.close()
            client.close()
            listener.close()
        self.assertEqual(statuses, ["503 Service Unavailable"])

    def test_a_version_request_may_wait_the_settings_share_of_the_limit(self):
        class Tokens:
            def issue_token(self, *args):
                return True

            def purge_tokens(self, now):
                return 0

        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(4)
        clients = []
        try:
            cases = [
                # (share of the 2 s limit, status after waiting 1.6 s)
                (0.5, "503 Service Unavailable"),
                (0.75, "503 Service Unavailable"),   # the application's own default
                (0.9, "200 OK"),                     # our worker class's
            ]
            for _ in cases:
                client = socket.create_connection(listener.getsockname())
                client.sendall(b"GET /cgi/version.pl?version&prg=MorvWorld HTTP/1.1\r\n\r\n")
                clients.append(client)
            time.sleep(1.6)
            for within, status in cases:
                with self.subTest(within=within):
                    server, _ = listener.accept()
                    statuses = []
                    try:
                        app = webapp.ScoreApp(webapp.Settings(ALPHABET, KEY, give_up_after=2.0,
                                                              version_within=within), Tokens())
                        environ = {"REQUEST_METHOD": "GET", "PATH_INFO": "/cgi/version.pl",
                                   "QUERY_STRING": "version&prg=MorvWorld", "REMOTE_ADDR": "1.2.3.4",
                                   "gunicorn.socket": server}
                        app(environ, lambda st, headers: statuses.append(st))
                    finally:
                        server.close()
                    self.assertEqual(statuses, [status])
        finally:
            for client in clients:
                client.close()
            listener.close()


if __name__ == "__main__":
    unittest.main()
