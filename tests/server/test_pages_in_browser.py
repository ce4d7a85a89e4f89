# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The table as a browser shows it, at a phone's width (390 px) and a
desktop's (1280 px): nothing is wider than the page, each score stays on one
line, the date and the mark are not cut off. Verified, unverified and
rejected rows, long names and the largest score. With MORV_SCREENSHOTS set to
a folder, the pages are saved there as PNG files to be looked at.
"""

import os
import tempfile
import unittest

import replaykit
from headless_chromium import Chromium
from serverkit import ServerProcess

from morvscores import store

WIDTHS = (390, 1280)

# Every element whose right edge passes the page's width, and every score or
# date that wraps (its text on more than one line).
MEASURE = """
(() => {
  const width = document.documentElement.clientWidth;
  const out = [];
  for (const el of document.querySelectorAll('body *')) {
    const r = el.getBoundingClientRect();
    if (r.width > 0 && (r.right > width + 0.5 || r.left < -0.5))
      out.push(el.tagName + '.' + el.className + ' ' + Math.round(r.left) + '..' + Math.round(r.right));
  }
  for (const td of document.querySelectorAll('tbody td:nth-child(3), tbody td:nth-child(5)')) {
    const text = document.createRange();
    text.selectNodeContents(td);
    const tops = new Set([...text.getClientRects()].map(r => Math.round(r.top)));
    if (tops.size > 1) out.push('wrapped ' + td.textContent);
  }
  return {width: width, scroll: document.documentElement.scrollWidth, problems: out,
          rows: document.querySelectorAll('tbody tr').length};
})()
"""


class TableInABrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        url = "sqlite:///" + os.path.join(cls.tmp.name, "scores.sqlite3")
        s = store.open_store(url)
        s.migrate()
        entries = [("Wolfgang Am", 2147483647, "Switzerlan", "verified"),
                   ("MMMMMMMMMM", 987654321, "WWWWWWWWWW", "verified"),
                   ("Ann", 4321, "Chile", "unverified"),
                   ("Cheater", 999999999, "Nowhere", "rejected"),
                   ("Bo", 77, "", "verified")]
        for i, (name, score, country, status) in enumerate(entries):
            token = "t%d" % i
            s.issue_token(token, "x", 0.0, 1e12, 100)
            if status != "unverified":
                s.add_replay(token, 1.0, replaykit.header() + b"game %d" % i, 1)
            s.submit_record(token, 1.0, name[:10], score, country)
            if status != "unverified":
                job = s.take_job("test", 2.0, 60)
                s.finish_job(job, status)
        s.close()
        cls.server = ServerProcess(url, "--verify-workers", "0", workers=1, threads=2)
        cls.browser = Chromium()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.stop()
        cls.tmp.cleanup()

    def test_the_pages_fit_a_phone_and_a_desktop(self):
        shots = os.environ.get("MORV_SCREENSHOTS")
        pages = [("table", "/cgi/version.pl?prg=MorvWorld&show&type=0", 3),
                 ("table-all", "/cgi/version.pl?prg=MorvWorld&show&type=0&all", 5),
                 ("home", "/", 3)]
        for width in WIDTHS:
            for label, path, rows in pages:
                with self.subTest(page=label, width=width):
                    self.browser.load(self.server.root + path, width)
                    seen = self.browser.evaluate(MEASURE)
                    self.assertEqual(seen["width"], width)
                    self.assertLessEqual(seen["scroll"], width)
                    self.assertEqual(seen["problems"], [])
                    self.assertEqual(seen["rows"], rows)
                    if shots:
                        self.browser.screenshot(os.path.join(shots, "%s-%d.png" % (label, width)))


if __name__ == "__main__":
    unittest.main()
