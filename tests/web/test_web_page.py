# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web version played in headless Chromium, served by the score server at
/play/: the title, a new game, the hero running right, the first level
beside the native game's, settings that survive a reload, a game played in
the page and sent with its replay to the server, and a replay written by the
native game watched in the page to the same end.

Run by CTest (tests/web/CMakeLists.txt) with MORV_WEB_TEST_BUILD (a native
build with its generated data) and MORV_WEB_REFERENCE (web_native_reference)
(and MORV_WEB_PLAYER_FILES, MORV_WEB_WRITE_REPLAYS) in the environment.
It builds the web version first (scripts/web.sh); when
Emscripten cannot be installed it exits with 77, which CTest counts as
skipped.
"""

import base64
import json
import os
import random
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
PLAYER_FILES = os.environ.get("MORV_WEB_PLAYER_FILES", os.path.join(BUILD, "bin", "web_player_files"))
REPLAYER = os.environ.get("MORV_WEB_REPLAYER", os.path.join(BUILD, "bin", "morvworld-replay"))
WRITE_REPLAYS = os.environ.get("MORV_WEB_WRITE_REPLAYS", os.path.join(BUILD, "bin", "write_replays"))
# A web version built already (MORV_WEB_TEST_PREBUILT) is tested as it is.
PREBUILT = os.environ.get("MORV_WEB_TEST_PREBUILT")
WEB_DIR = PREBUILT or os.path.join(BUILD, "web")
SEED = 20260
LEVEL_FRAMES = 240  # the hero has landed and stands
CANVAS = {"x": 0, "y": 0, "width": 800, "height": 600}

# Front-end states (menus/game_state.h).
MAIN_MENU, OPTIONS, LEVEL_START, PLAYING, CONFIRM_SUBMIT = 3, 4, 15, 2, 22
HIGH_SCORES, CONFIRM_EXIT_TO_MENU, NAME_ENTRY, NAME_ENTRY_NAME, WATCH_REPLAY = 10, 14, 17, 18, 26
TABLE_PAGE = "/cgi/version.pl?prg=MorvWorld&show&type=0"
# The native replay watched in the page: its seed (a short game).
REPLAY_SEED = 5

# How far two pictures may differ: ImageMagick's normalised root mean
# square error over the whole canvas. The same scene in both builds differs
# by the filtering of scaled pictures and by particles; another screen by far
# more (the test checks that too).
SAME_SCENE = 0.06
# The title moves: the page, drawing fewer frames a second than the native
# reference, is seen at another phase of its animation (0.066 measured).
SAME_TITLE = 0.08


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
        # The server takes replays and verifies them with the game's replayer.
        cls.server = serverkit.ServerProcess("sqlite:///" + os.path.join(cls.tmp, "scores.db"),
                                             "--replayers", cls.tmp, "--replayer", REPLAYER,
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
        self.wait_for_title()
        # The mouse where the native pictures have it.
        self.browser.mouse("mouseMoved", 780, 580)
        time.sleep(1.5)  # the title's first second

    def wait_for_title(self):
        """Waits until the page's game has read the saves and shows the main
        menu (the state reads the main menu before the game has started)."""
        self.browser.wait_for("window.MorvPage && MorvPage.started && Module._morv_web_probe(0) === %d"
                              % MAIN_MENU, timeout=120)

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
        self.assertLess(rmse(page, os.path.join(self.native, "title.png")), SAME_TITLE)

    def test_new_game_starts_a_level_and_right_moves_the_hero(self):
        self.open_game()
        self.new_game()
        self.browser.wait_for("Module._morv_web_probe(0) === %d" % PLAYING, timeout=30)
        passes, pass_ms = self.probe(5), self.probe(6)
        # Once the hero has landed (the UFO brings him in), he stands still.
        self.browser.wait_for("Module._morv_web_probe(1) >= 200", timeout=60)
        # The page's frames pace the passes, and a pass does the game's work
        # only: a pass that waited for its time would spin on the page's
        # thread (each catch-up pass of a slow page spun a whole period).
        spent = (self.probe(6) - pass_ms) / max(1, self.probe(5) - passes)
        self.assertLess(spent, 1000 / 75 / 2, "milliseconds a pass")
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

    def put_save(self, name, path):
        """Copies a file into the page's saves (data/<name>) and waits until
        it is in IndexedDB."""
        synced = self.browser.evaluate("MorvPage.savesSynced")
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode()
        self.browser.evaluate(
            "Module.FS.writeFile('/save/data/%s', Uint8Array.from(atob('%s'), (c) => c.charCodeAt(0)))"
            % (name, data))
        self.browser.wait_for("MorvPage.savesSynced > %d && !MorvPage.savesPending" % synced)

    def answer_yes(self):
        """YES in the dialog shown (the arrows move the answer)."""
        if self.probe(8) != 1:
            self.browser.press("ArrowLeft")
            self.browser.wait_for("Module._morv_web_probe(8) === 1", timeout=5)
        self.browser.press("Enter")

    def wait_state(self, state, timeout=30, what=""):
        try:
            self.browser.wait_for("Module._morv_web_probe(0) === %d" % state, timeout=timeout)
        except Exception:
            self.shot("failed_state_%d" % state)
            self.fail("state %s, not %d %s; the page said: %s" % (
                self.probe(0), state, what, self.browser.console_messages()[-5:]))

    def rows(self, name):
        """The server's rows (every status) of the player `name`."""
        return [e for e in json.loads(self.server.get("/scores.json?all")[1])["scores"]
                if e["name"].lower() == name]

    def wait_verified(self, name, timeout=120):
        end = time.monotonic() + timeout
        while self.rows(name)[0]["status"] == "unverified" and time.monotonic() < end:
            time.sleep(0.5)
        self.assertEqual(self.rows(name)[0]["status"], "verified")

    def hold_for_passes(self, key, passes, until=None):
        """Holds `key` (None: no key) for `passes` of the page's passes, or
        until the expression `until` holds; whether it did."""
        end = self.probe(5) + passes
        if key:
            self.browser.key(key, True)
        try:
            condition = "Module._morv_web_probe(5) >= %d" % end
            if until:
                condition = "(%s) || (%s) || Module._morv_web_probe(0) !== %d" % (until, condition, PLAYING)
            self.browser.wait_for(condition, timeout=60, step=0.02)
        finally:
            if key:
                self.browser.key(key, False)
        return bool(until) and self.browser.evaluate(until)

    def opening_scores(self):
        """The seed's opening: up on the jet pack, a moment's drift, then
        right until the crystal is his; whether he scored."""
        self.hold_for_passes("ArrowUp", 52)
        self.hold_for_passes(None, 50)
        return self.hold_for_passes("ArrowRight", 200, until="Module._morv_web_probe(7) > 0")

    def hold_until_game_end(self, key, timeout=120):
        self.browser.key(key, True)
        try:
            self.browser.wait_for("Module._morv_web_probe(0) !== %d" % PLAYING, timeout=timeout)
        finally:
            self.browser.key(key, False)

    def play_at_random(self, moves):
        """Right until he scores, then left off the level for a while, then
        held arrows that change now and then, with jumps, until the game ends."""
        held = set()
        try:
            end = time.monotonic() + 300
            leaving = None  # when the run off the level began
            while self.probe(0) not in (NAME_ENTRY_NAME, MAIN_MENU) and time.monotonic() < end:
                if self.probe(0) != PLAYING:
                    time.sleep(0.2)
                    continue
                if self.probe(7) <= 0:
                    want = {"ArrowRight"}
                elif leaving is None or time.monotonic() < leaving + 90:
                    leaving = leaving or time.monotonic()
                    want = {"ArrowLeft"}
                else:
                    want = {k for k in ("ArrowLeft", "ArrowRight", "ArrowDown") if moves.random() < 0.4}
                for k in held - want:
                    self.browser.key(k, False)
                for k in want - held:
                    self.browser.key(k, True)
                held = want
                if want != {"ArrowLeft"} and moves.random() < 0.5:
                    self.browser.press("ArrowUp", 0.1)
                time.sleep(moves.uniform(0.1, 0.5))
        finally:
            for k in held:
                self.browser.key(k, False)

    def test_a_game_played_in_the_page_is_sent_with_its_replay(self):
        # A table of zero scores: any score earns a place.
        files = os.path.join(self.tmp, "player")
        subprocess.run([PLAYER_FILES, files], check=True)
        self.open_game("?seed=%d" % SEED)
        self.put_save("records.dat", os.path.join(files, "data", "records.dat"))
        self.browser.reload()
        self.wait_for_title()
        # A game played to its end with a score (the replay of a game left
        # before its end is not kept). With this seed the hero's jet pack
        # lifts him over the ice to his right, where a crystal lies; once he
        # has it he runs left, off the start platform where every life
        # begins, until his lives are gone (a fall costs no points). The
        # keys are held for counted passes, so a slow page plays the same
        # moves. Should that opening not score (a creature in the way), he
        # runs about at random, which the creatures end. A game that ends
        # without a score goes back to the main menu, and another is played.
        moves = random.Random(SEED)
        for _ in range(4):
            time.sleep(1.5)  # the title's first second, as open_game waits
            self.new_game()
            self.browser.wait_for("Module._morv_web_probe(1) >= 200", timeout=60)
            if self.opening_scores():
                self.hold_until_game_end("ArrowLeft")
            else:
                self.play_at_random(moves)
            # Over: the name entry after a score, else the main menu.
            self.browser.wait_for("[%d, %d].includes(Module._morv_web_probe(0))" % (NAME_ENTRY_NAME, MAIN_MENU),
                                  timeout=30)
            if self.probe(0) != MAIN_MENU:
                break
        self.wait_state(NAME_ENTRY_NAME, timeout=5, what="after the game's end")
        score = self.probe(7)
        self.browser.type_text("webster")
        self.browser.press("Enter")
        self.wait_state(NAME_ENTRY)
        self.browser.press("ArrowDown")
        self.browser.press("ArrowDown")
        self.browser.press("Enter")  # OK
        self.wait_state(CONFIRM_SUBMIT, what="after OK")
        self.assertNotIn("webster", self.server.get("/scores.json")[1].lower())
        self.answer_yes()
        # Sent: the page is back in the main menu, and the server has the
        # row with the game's replay.
        self.wait_state(MAIN_MENU, what="after YES")
        rows = self.rows("webster")
        self.assertEqual(len(rows), 1, rows)
        self.assertEqual(rows[0]["score"], score)
        self.assertIn("replay", rows[0])
        status, replay, _ = self.server.get_bytes(rows[0]["replay"])
        self.assertEqual(status, 200)
        self.assertEqual(replay[:4], b"MWRP")
        # The native replayer plays the page's game to the same score.
        self.wait_verified("webster")

    def test_a_native_replay_plays_to_the_same_end_in_the_page(self):
        # The native game's replay of a short game, with the outcome it
        # recorded, sent to the server as a game would send it.
        folder = os.path.join(self.tmp, "replays")
        os.makedirs(folder, exist_ok=True)
        line = subprocess.run([WRITE_REPLAYS, folder, str(REPLAY_SEED)], check=True, stdout=subprocess.PIPE,
                              text=True).stdout.strip().splitlines()[-1]
        words = line.split(": ", 1)[1].split()
        native = {words[i]: int(words[i + 1]) for i in range(0, len(words), 2)}
        with open(os.path.join(folder, "%d.mwrp" % REPLAY_SEED), "rb") as f:
            replay = f.read()
        token = self.server.token()
        self.assertEqual(self.server.post_replay(token, replay)[0], 200)
        self.assertEqual(self.server.send(name="Replayed", score=str(native["score"]), token=token)[0], 200)
        self.wait_verified("replayed")
        row = self.rows("replayed")[0]
        replay_id = int(row["replay"].split("/")[-1].split(".")[0])

        # The table's page links it to the page that plays it.
        self.assertIn('href="/play/?replay=%d"' % replay_id, self.server.get(TABLE_PAGE)[1])

        self.browser.navigate(self.server.root + "/play/?replay=%d" % replay_id)
        self.browser.wait_for("window.MorvPage && MorvPage.started && Module._morv_web_probe(0) === %d"
                              % WATCH_REPLAY, timeout=120)
        time.sleep(2)
        self.shot("replay_web")
        self.browser.press("4")  # four frames of play a frame
        try:
            self.browser.wait_for("MorvPage.replayOutcome !== null", timeout=native["frames"] / 75 / 4 + 60)
        except Exception:
            self.fail("the replay did not end; the page said: %s" % self.browser.console_messages()[-5:])
        outcome = self.browser.evaluate("MorvPage.replayOutcome")
        self.assertFalse(outcome["departed"])
        self.assertEqual({k: outcome[k] for k in native}, native)
        self.assertIn("MorvWorld: the replay is over: score %d level %d lives %d frames %d" % (
            native["score"], native["level"], native["lives"], native["frames"]),
            "\n".join(self.browser.console_messages()))
        # After it, the table over the main menu, as after a replay natively.
        self.wait_state(HIGH_SCORES, timeout=60)

    def test_a_replay_that_is_not_there_is_said_and_the_game_starts(self):
        for query, said in (("?replay=999999", "could not be fetched"), ("?replay=../x", "names no replay")):
            with self.subTest(query=query):
                self.open_game(query)
                self.assertIn(said, self.browser.evaluate("document.getElementById('status').textContent"))

    def saved_settings(self):
        """The first bytes and the time of the page's settings file."""
        return self.browser.evaluate(
            "(() => { const p = '/save/data/settings.dat'; if (!Module.FS.analyzePath(p).exists) return 'none';"
            " return [Array.from(Module.FS.readFile(p)).slice(0, 3).join(','), Module.FS.stat(p).mtime.getTime()]; })()")

    def stored_settings(self):
        """The same of the copy in the browser's store (IndexedDB)."""
        return self.browser.evaluate("""new Promise((done) => {
            const open = indexedDB.open('/save');
            open.onerror = () => done('cannot open');
            open.onsuccess = () => {
              const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
                .get('/save/data/settings.dat');
              get.onerror = () => done('cannot read');
              get.onsuccess = () => done(get.result ? [Array.from(get.result.contents).slice(0, 3).join(','),
                                                      get.result.timestamp.getTime()] : 'none');
            };
          })""")

    def test_settings_survive_a_reload(self):
        # A wider window: the canvas is letterboxed to 1000x750 at x 50, and
        # the clicks reach the game through the page's mapping.
        self.browser.set_viewport(1100, 778)
        try:
            self.open_game()
            self.assertEqual(self.probe(4), 1)  # sound on, as a new player has it
            self.click_canvas(398, 278, scale=1.25, left=50)  # OPTIONS
            self.browser.wait_for("Module._morv_web_probe(0) === %d" % OPTIONS)
            # Copies of the start's saves are over first: the next copy that
            # ends is then the one of the settings.
            synced = self.browser.wait_for("!MorvPage.savesPending && [MorvPage.savesSynced]")[0]
            self.click_canvas(525, 237, scale=1.25, left=50)  # sound OFF
            self.click_canvas(325, 437, scale=1.25, left=50)  # APPLY
            self.browser.wait_for("Module._morv_web_probe(0) === %d" % MAIN_MENU)
            self.assertEqual(self.probe(4), 0)
            self.browser.wait_for("MorvPage.savesSynced > %d && !MorvPage.savesPending" % synced)
            said = len(self.browser.console_messages())
            self.browser.reload()
            self.wait_for_title()
            # Reading the saves started no copy beside it (such a copy could
            # drop from the store the files not read yet).
            self.assertEqual([m for m in self.browser.console_messages()[said:] if "in flight at once" in m], [])
            self.assertEqual(self.probe(4), 0, "the settings read after the reload: %s; the store holds %s; "
                             "the page said: %s" % (self.saved_settings(), self.stored_settings(),
                                                    self.browser.console_messages()[-8:]))
        finally:
            self.browser.set_viewport(800, 628)

    def test_a_save_made_while_another_is_copied_stays_pending_until_copied(self):
        # The copy to the browser's store ends just after the game saved
        # again: that save's copy is queued, so the saves are still pending
        # (the page waits for them before it leaves), and it reaches the store.
        self.open_game()
        pending = self.browser.evaluate("""new Promise((resolve) => {
            const FS = Module.FS;
            const syncfs = FS.syncfs;
            FS.syncfs = function (populate, done) {
              FS.syncfs = syncfs;
              syncfs.call(FS, populate, (err) => {
                FS.writeFile('/save/data/second.tmp', 'b');
                done(err);
                resolve(MorvPage.savesPending);
              });
            };
            FS.writeFile('/save/data/first.tmp', 'a');
          })""")
        self.assertTrue(pending)
        self.browser.wait_for("!MorvPage.savesPending")
        self.browser.reload()
        self.wait_for_title()
        try:
            self.assertTrue(self.browser.evaluate("Module.FS.analyzePath('/save/data/second.tmp').exists"))
        finally:
            self.browser.evaluate("Module.FS.unlink('/save/data/first.tmp'), Module.FS.unlink('/save/data/second.tmp')")


def main():
    if not PREBUILT and not build_web():
        print("SKIPPED: Emscripten (Debian's emscripten package) cannot be installed: no web version to test")
        return 77
    program = unittest.main(exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
