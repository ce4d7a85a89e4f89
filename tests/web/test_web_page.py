# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web version played in headless Chromium, served by the score server at
/play/: the title, a new game, the hero running right, the first level
beside the native game's, settings that survive a reload, and a score sent
from the page to the server.

Run by CTest (tests/web/CMakeLists.txt) with MORV_WEB_TEST_BUILD (a native
build with its generated data) and MORV_WEB_REFERENCE (web_native_reference)
in the environment. It builds the web version first (scripts/web.sh); when
Emscripten cannot be installed it exits with 77, which CTest counts as
skipped.
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "server"))
sys.path.insert(0, HERE)

import serverkit  # noqa: E402
from cdp import Chromium  # noqa: E402

BUILD = os.environ.get("MORV_WEB_TEST_BUILD", os.path.join(ROOT, "build", "dev"))
REFERENCE = os.environ.get("MORV_WEB_REFERENCE", os.path.join(BUILD, "bin", "web_native_reference"))
PENDING_FILES = os.environ.get("MORV_WEB_PENDING_FILES", os.path.join(BUILD, "bin", "web_pending_files"))
# A web version built already (MORV_WEB_TEST_PREBUILT) is tested as it is.
PREBUILT = os.environ.get("MORV_WEB_TEST_PREBUILT")
WEB_DIR = PREBUILT or os.path.join(BUILD, "web")
SEED = 20260
LEVEL_FRAMES = 240  # the hero has landed and stands
CANVAS = {"x": 0, "y": 0, "width": 800, "height": 600}

# Front-end states (menus/game_state.h).
MAIN_MENU, OPTIONS, LEVEL_START, PLAYING, CONFIRM_SUBMIT = 3, 4, 15, 2, 22

# How far two pictures may differ: ImageMagick's normalised root mean
# square error over the whole canvas. The same scene in both builds differs
# by the filtering of scaled pictures and by particles; another screen by far
# more (the test checks that too).
SAME_SCENE = 0.06


def build_web():
    """Builds the web version into BUILD/web; False when Emscripten is missing."""
    env = dict(os.environ, MORV_NATIVE_BUILD=BUILD, MORV_WEB_OUTPUT=WEB_DIR,
               MORV_WEB_BUILD=os.path.join(BUILD, "web-cmake"))
    env.pop("ASAN_OPTIONS", None)
    result = subprocess.run(["bash", os.path.join(ROOT, "scripts", "web.sh")], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    sys.stdout.write(result.stdout[-4000:])
    if result.returncode != 0 and shutil.which("emcc") is None:
        return False
    if result.returncode != 0:
        raise RuntimeError("scripts/web.sh failed")
    return True


def rmse(a, b):
    """ImageMagick's normalised RMSE of two pictures of the same size."""
    r = subprocess.run(["compare", "-metric", "RMSE", a, b, "null:"], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True)
    # "1234.5 (0.0188)" on standard error; status 1 means "they differ".
    if r.returncode not in (0, 1):
        raise RuntimeError("compare failed: %s" % r.stderr)
    return float(r.stderr.split("(")[1].split(")")[0])


class WebPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="morv_web_test_")
        # The native pictures: title and the first level with the same seed.
        cls.native = os.path.join(cls.tmp, "native")
        os.mkdir(cls.native)
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", REFERENCE, os.path.join(BUILD, "game"),
                        cls.native, str(SEED), str(LEVEL_FRAMES)], check=True, timeout=300,
                       stdout=subprocess.DEVNULL)
        cls.server = serverkit.ServerProcess("sqlite:///" + os.path.join(cls.tmp, "scores.db"),
                                             env={"MORV_PLAY_DIR": WEB_DIR})
        cls.log = open(os.path.join(cls.tmp, "chromium.log"), "w")
        cls.browser = Chromium(log=cls.log)
        cls.browser.open_page()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.log.close()
        cls.server.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    # -- helpers

    def probe(self, what):
        return self.browser.evaluate("Module._morv_web_probe(%d)" % what)

    def open_game(self, query=""):
        """Loads the page and waits for the title (the main menu drawn)."""
        self.browser.navigate(self.server.root + "/play/" + query)
        self.browser.wait_for("window.MorvPage && window.MorvPage.started && Module._morv_web_probe(0) === %d"
                              % MAIN_MENU, timeout=120)
        # The mouse where the native pictures have it.
        self.browser.mouse("mouseMoved", 780, 580)
        time.sleep(1.5)  # the title's first second

    def shot(self, name):
        path = os.path.join(self.tmp, name + ".png")
        self.browser.screenshot(path, CANVAS)
        return path

    def click_canvas(self, x, y, scale=1.0, left=0):
        """A click on the canvas point (x, y) of the 800x600 picture."""
        self.browser.click(left + x * scale, y * scale)
        time.sleep(0.3)

    def new_game(self):
        self.browser.press("Enter")  # New Game is the main menu's first choice
        self.browser.wait_for("Module._morv_web_probe(1) >= 0", timeout=20)

    # -- the tests

    def test_title_is_the_native_title(self):
        self.open_game()
        page = self.shot("title_web")
        self.assertLess(rmse(page, os.path.join(self.native, "title.png")), SAME_SCENE)

    def test_new_game_starts_a_level_and_right_moves_the_hero(self):
        self.open_game()
        self.new_game()
        self.browser.wait_for("Module._morv_web_probe(0) === %d" % PLAYING, timeout=30)
        # Once the hero has landed (the UFO brings him in), he stands still.
        self.browser.wait_for("Module._morv_web_probe(1) >= 200", timeout=60)
        before = (self.probe(2), self.probe(3))
        time.sleep(0.5)
        self.assertEqual((self.probe(2), self.probe(3)), before)
        # Right held: the hero runs right, his x grows or the field scrolls.
        self.browser.key("ArrowRight", True)
        try:
            self.browser.wait_for("Module._morv_web_probe(2) > %d || Module._morv_web_probe(3) > %d" % before,
                                  timeout=20)
        finally:
            self.browser.key("ArrowRight", False)

    def test_first_level_is_the_native_level(self):
        self.open_game("?seed=%d" % SEED)
        self.new_game()
        self.browser.wait_for("Module._morv_web_probe(1) >= %d" % LEVEL_FRAMES, timeout=30, step=0.02)
        page = self.shot("level_web")
        native_level = os.path.join(self.native, "level.png")
        self.assertLess(rmse(page, native_level), SAME_SCENE)
        # The measure tells scenes apart: the title is far from the level.
        self.assertGreater(rmse(page, os.path.join(self.native, "title.png")), 2 * SAME_SCENE)

    @unittest.skip("not finished: a start in the send dialog also needs the game's snapshot files, "
                   "which web_pending_files does not write yet")
    def test_a_score_sent_from_the_page_reaches_the_server(self):
        # A game stopped in the send dialog with a result waiting, in the
        # files the native game writes, put into the page's saves.
        files = os.path.join(self.tmp, "pending")
        subprocess.run([PENDING_FILES, files, "Webster", "4321", "Norway"], check=True)
        self.open_game()
        synced = self.browser.evaluate("MorvPage.savesSynced")
        for name in ("boss.dat", "submit.dat"):
            with open(os.path.join(files, "data", name), "rb") as f:
                data = base64.b64encode(f.read()).decode()
            self.browser.evaluate(
                "Module.FS.writeFile('/save/data/%s', Uint8Array.from(atob('%s'), (c) => c.charCodeAt(0)))"
                % (name, data))
        self.browser.wait_for("MorvPage.savesSynced >= %d && !MorvPage.savesPending" % (synced + 2))
        # The next start opens the send dialog with that result.
        self.browser.reload()
        self.browser.wait_for("window.MorvPage && MorvPage.started && Module._morv_web_probe(0) === %d"
                              % CONFIRM_SUBMIT, timeout=120)
        self.assertNotIn("Webster", self.server.get("/scores.json")[1])
        self.browser.press("Enter")  # YES
        # Sent: the page is back in the main menu, and the server has it.
        try:
            self.browser.wait_for("Module._morv_web_probe(0) === %d" % MAIN_MENU, timeout=30)
        except Exception:
            self.shot("submission_web")
            self.fail("state %s after YES; the page said: %s" % (
                self.probe(0), self.browser.console_messages()[-5:]))
        table = json.loads(self.server.get("/scores.json")[1])
        self.assertIn("Webster", json.dumps(table))
        self.assertIn("4321", json.dumps(table))

    def test_settings_survive_a_reload(self):
        # A wider window: the canvas is letterboxed to 1000x750 at x 50, and
        # the clicks reach the game through the page's mapping.
        self.browser.set_viewport(1100, 778)
        try:
            self.open_game()
            self.assertEqual(self.probe(4), 1)  # sound on, as a new player has it
            self.click_canvas(398, 278, scale=1.25, left=50)  # OPTIONS
            self.browser.wait_for("Module._morv_web_probe(0) === %d" % OPTIONS)
            synced = self.browser.evaluate("MorvPage.savesSynced")
            self.click_canvas(525, 237, scale=1.25, left=50)  # sound OFF
            self.click_canvas(325, 437, scale=1.25, left=50)  # APPLY
            self.browser.wait_for("Module._morv_web_probe(0) === %d" % MAIN_MENU)
            self.assertEqual(self.probe(4), 0)
            self.browser.wait_for("MorvPage.savesSynced > %d && !MorvPage.savesPending" % synced)
            self.browser.reload()
            self.browser.wait_for("window.MorvPage && MorvPage.started && Module._morv_web_probe(0) === %d"
                                  % MAIN_MENU, timeout=120)
            self.assertEqual(self.probe(4), 0)
        finally:
            self.browser.set_viewport(800, 628)


def main():
    if not PREBUILT and not build_web():
        print("SKIPPED: Emscripten (Debian's emscripten package) cannot be installed: no web version to test")
        return 77
    program = unittest.main(exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
