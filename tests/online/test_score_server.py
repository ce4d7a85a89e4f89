"""The score server: record checks, tokens, storage and the HTML table.

Run by ctest with the build's alphabet and key in MORV_SYMBOL_ALPHABET and
MORV_RECORD_KEY; the server is started as its own process on a free
loopback port.
"""

import os
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

SERVER_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "server")
sys.path.insert(0, SERVER_DIR)
import morv_score_server as mss  # noqa: E402

ALPHABET = os.environ.get("MORV_SYMBOL_ALPHABET", mss.DEFAULT_ALPHABET)
KEY = os.environ.get("MORV_RECORD_KEY", mss.DEFAULT_KEY)


def encode(text, alphabet=ALPHABET):
    """The game's encoding: 8 bits a character, 5 bits a symbol, zero bits in front."""
    data = text.encode("latin-1")
    nbits = len(data) * 8
    pad = (-nbits) % 5
    value = int.from_bytes(data, "big")
    count = (nbits + pad) // 5
    return "".join(alphabet[(value >> (5 * (count - 1 - i))) & 31] for i in range(count))


def record(name="Ann", score="1200", key=None, token="tok", country="Norway", z=None):
    text = "type=0|name=%s|score=%s|key=%s|p=%s|add=%s|z=" % (
        name, score, KEY if key is None else key, token, country)
    if z is None:
        z = "0" * ((-len(text)) % 5)
    return text + z


class RecordChecks(unittest.TestCase):
    def test_a_good_record_round_trips(self):
        text = mss.decode_record(encode(record()), ALPHABET)
        self.assertEqual(text, record())
        self.assertEqual(mss.parse_record(text, KEY), ("Ann", 1200, "tok", "Norway"))

    def test_names_and_countries_are_cut_to_ten_characters(self):
        text = record(name="ABCDEFGHIJKLMN", country="Switzerland")
        self.assertEqual(mss.parse_record(text, KEY), ("ABCDEFGHIJ", 1200, "tok", "Switzerlan"))

    def test_empty_name_country_and_score_zero(self):
        self.assertEqual(mss.parse_record(record(name="", score="0", country=""), KEY),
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
                with self.assertRaises(mss.RecordError):
                    mss.decode_record(encoded, ALPHABET)

    def test_bad_records_are_rejected(self):
        other_key = "Q" if KEY != "Q" else "R"
        cases = {
            "wrong key": record(key=other_key),
            "wrong type": record().replace("type=0", "type=1", 1),
            "fields out of order": "type=0|score=1|name=Ann|key=%s|p=t|add=x|z=" % KEY,
            "extra field": record(name="a|b=c"),
            "missing field": "type=0|name=Annie|score=1|key=%s|p=t|z=0" % KEY,
            "score with sign": record(score="-5"),
            "score with leading zero": record(score="0012"),
            "score too large": record(score="99999999999"),
            "score not a number": record(score="12a"),
            "end not zeros": record(z="00x0"),
            "end too long": record(z="00000"),
            "length not a multiple of 5": record()[:-1] if len(record()) % 5 == 0 else record() + "0",
        }
        for label, text in cases.items():
            with self.subTest(label):
                with self.assertRaises(mss.RecordError):
                    mss.parse_record(text, KEY)

    def test_a_token_is_taken_once_and_expires(self):
        now = [0.0]
        book = mss.TokenBook(lifetime=10, clock=lambda: now[0])
        first, second = book.issue(), book.issue()
        self.assertTrue(book.take(first))
        self.assertFalse(book.take(first))
        self.assertFalse(book.take("made-up"))
        now[0] = 11
        self.assertFalse(book.take(second))

    def test_html_table_escapes_names_and_countries(self):
        page = mss.render_table([("<b>&Co", 5, "\"x'<i>")])
        self.assertIn("&lt;b&gt;&amp;Co", page)
        self.assertIn("&quot;x&#x27;&lt;i&gt;", page)
        self.assertNotIn("<b>", page)
        self.assertNotIn("<i>", page)


class ServerProcess(unittest.TestCase):
    """The server as the game meets it: its own process on a loopback port."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(SERVER_DIR, "morv_score_server.py"), "--port", "0",
             "--db", os.path.join(self.tmp.name, "scores.sqlite3"),
             "--alphabet", ALPHABET, "--key", KEY, "--quiet"],
            stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline().strip()
        self.assertTrue(line.startswith("listening on http://127.0.0.1:"), line)
        self.root = line.split(" ", 2)[2]

    def tearDown(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()
        self.tmp.cleanup()

    def get(self, query):
        try:
            with urllib.request.urlopen(self.root + "/cgi/version.pl?" + query, timeout=10) as r:
                return r.status, r.read().decode("utf-8")
        except urllib.error.HTTPError as e:
            body = e.read().decode("utf-8")
            e.close()
            return e.code, body

    def token(self):
        status, body = self.get("version&prg=MorvWorld")
        self.assertEqual(status, 200)
        fields = body.split("|")
        self.assertEqual(fields[0], "OK")
        self.assertGreater(len(fields), 5, body)  # the token is followed by a "|"
        self.assertTrue(fields[4])
        return fields[4]

    def send(self, **fields):
        return self.get("hs&prg=MorvWorld&inf=" + encode(record(**fields)))

    def shown(self):
        status, page = self.get("prg=MorvWorld&show&type=0")
        self.assertEqual(status, 200)
        return page

    def test_a_record_with_a_fresh_token_is_stored_and_shown(self):
        self.assertEqual(self.send(name="Ann", score="700", token=self.token(), country="Chile"),
                         (200, "OK"))
        self.assertEqual(self.send(name="Bob", score="900", token=self.token(), country="Peru"),
                         (200, "OK"))
        page = self.shown()
        self.assertIn("<td>1</td><td>Bob</td><td>900</td><td>Peru</td>", page)
        self.assertIn("<td>2</td><td>Ann</td><td>700</td><td>Chile</td>", page)

    def test_key_or_token_mismatch_and_bad_records_store_nothing(self):
        token = self.token()
        other_key = "Q" if KEY != "Q" else "R"
        self.assertEqual(self.send(key=other_key, token=token)[0], 400)
        self.assertEqual(self.send(token="not-issued")[0], 403)
        self.assertEqual(self.send(token="")[0], 403)
        self.assertEqual(self.get("hs&prg=MorvWorld&inf=NOT-A-RECORD")[0], 400)
        self.assertEqual(self.get("hs&prg=MorvWorld")[0], 400)
        self.assertEqual(self.send(token=token), (200, "OK"))
        self.assertEqual(self.send(token=token)[0], 403)  # each token counts once
        self.assertEqual(self.shown().count("<td>Ann</td>"), 1)

    def test_names_are_capped_and_escaped_on_the_page(self):
        self.assertEqual(self.send(name="<script>x</script>", token=self.token(),
                                   country="A&B"), (200, "OK"))
        page = self.shown()
        self.assertNotIn("<script>", page)
        self.assertIn("<td>&lt;script&gt;x&lt;</td>", page)  # "<script>x<", escaped
        self.assertIn("<td>A&amp;B</td>", page)

    def test_a_query_with_too_many_fields_gets_400(self):
        self.assertEqual(self.get("version&prg=MorvWorld" + "&x" * 20)[0], 400)

    def test_unknown_requests_get_404(self):
        for query in ["version&prg=Other", "prg=MorvWorld", "prg=MorvWorld&show&type=1"]:
            with self.subTest(query):
                self.assertEqual(self.get(query)[0], 404)


if __name__ == "__main__":
    unittest.main()
