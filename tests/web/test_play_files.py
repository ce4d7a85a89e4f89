# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The score server's /play/ files (server/morvscores/play.py), through the
whole WSGI application: each file with its type, the folder's page, and
nothing outside the folder or of another kind."""

import io
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "server")))

from morvscores import app as webapp  # noqa: E402


class NoStore:
    """The /play/ files never reach the database."""

    def __getattr__(self, name):
        raise AssertionError("the store was asked: %s" % name)


class PlayFilesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="morv_play_")
        self.dir = os.path.join(self.tmp, "web")
        os.mkdir(self.dir)
        for name, data in [("index.html", b"<!DOCTYPE html>page"), ("MorvWorld.js", b"js"),
                           ("MorvWorld.wasm", b"\0asm"), ("MorvWorld.data", b"data"), ("page.css", b"css"),
                           (".hidden.js", b"secret"), ("notes.txt", b"text")]:
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(data)
        with open(os.path.join(self.tmp, "outside.js"), "wb") as f:
            f.write(b"outside")
        os.environ["MORV_PLAY_DIR"] = self.dir
        self.app = webapp.ScoreApp(webapp.Settings(), NoStore())

    def tearDown(self):
        os.environ.pop("MORV_PLAY_DIR", None)
        shutil.rmtree(self.tmp)

    def get(self, path, method="GET", headers=None):
        answer = {}

        def start_response(status, response_headers):
            answer["status"] = int(status.split()[0])
            answer["headers"] = dict(response_headers)

        environ = {"REQUEST_METHOD": method, "PATH_INFO": path, "QUERY_STRING": "", "REMOTE_ADDR": "127.0.0.1",
                   "wsgi.input": io.BytesIO()}
        environ.update(headers or {})
        body = b"".join(self.app(environ, start_response))
        return answer["status"], answer["headers"], body

    def test_each_file_comes_with_its_type(self):
        for path, content_type, body in [
                ("/play/", "text/html; charset=utf-8", b"<!DOCTYPE html>page"),
                ("/play/index.html", "text/html; charset=utf-8", b"<!DOCTYPE html>page"),
                ("/play/MorvWorld.js", "text/javascript; charset=utf-8", b"js"),
                ("/play/MorvWorld.wasm", "application/wasm", b"\0asm"),
                ("/play/MorvWorld.data", "application/octet-stream", b"data"),
                ("/play/page.css", "text/css; charset=utf-8", b"css")]:
            with self.subTest(path=path):
                status, headers, got = self.get(path)
                self.assertEqual(status, 200)
                self.assertEqual(headers["Content-Type"], content_type)
                self.assertEqual(got, body)
                self.assertEqual(headers["Content-Length"], str(len(body)))
                self.assertIn("'wasm-unsafe-eval'", headers["Content-Security-Policy"])

    def test_the_folder_without_its_slash_is_redirected(self):
        status, headers, _ = self.get("/play")
        self.assertEqual(status, 301)
        self.assertEqual(headers["Location"], "/play/")

    def test_nothing_outside_the_folder_or_of_another_kind(self):
        for path in ["/play/../outside.js", "/play/..%2Foutside.js", "/play/sub/index.html", "/play/.hidden.js",
                     "/play/notes.txt", "/play/missing.js", "/play//etc/passwd", "/play/%2e%2e/outside.js",
                     "/playground/index.html"]:
            with self.subTest(path=path):
                status, _, body = self.get(path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"outside", body)
                self.assertNotIn(b"secret", body)

    def test_an_unchanged_file_is_not_sent_again_and_head_sends_no_body(self):
        _, headers, _ = self.get("/play/MorvWorld.wasm")
        status, _, body = self.get("/play/MorvWorld.wasm",
                                   headers={"HTTP_IF_MODIFIED_SINCE": headers["Last-Modified"]})
        self.assertEqual((status, body), (304, b""))
        status, headers, body = self.get("/play/MorvWorld.wasm", method="HEAD")
        self.assertEqual((status, body, headers["Content-Length"]), (200, b"", "4"))


if __name__ == "__main__":
    unittest.main()
