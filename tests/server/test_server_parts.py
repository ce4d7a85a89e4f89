# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The score server's parts that need no database server: the record rules,
the game's text, the pages, client addresses, database URLs, an old SQLite
file and the launcher's options."""

import html.parser
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest

from serverkit import ALPHABET, KEY, OTHER_KEY, SERVER, ServerProcess, encode, record

from morvscores import app as webapp
from morvscores import pages, records, store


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
                self.assertEqual(s.migrate(), [1, 2])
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
        }
        for label, (options, message) in cases.items():
            with self.subTest(label):
                done = subprocess.run([sys.executable, SERVER, "--port", "0"] + options,
                                      capture_output=True, text=True, timeout=60)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)
                self.assertNotIn(":pw@", done.stderr)
                self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    unittest.main()
