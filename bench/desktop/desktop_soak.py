#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real game on a private X server, played as a restless user would.

Starts Xvfb and openbox (unless --no-wm), runs the game (a Release build:
build/release/game/MorvWorld) with a player's data folder of its own, and for
--seconds sends random keys, quick taps, held arrows, Alt+Enter, the boss key,
clicks and window events: minimise, restore, maximise (also of a minimised
window), close, the focus taken by another window, through xdotool and
wmctrl. Every two seconds it checks the rules:

  - the game lives: a game process that ends with a status other than 0 (or
    by a signal) is a failure; one that ends with 0 (the player quit) is
    started again;
  - the picture changes: a game window on the screen whose picture stays the
    same for --frozen seconds while input goes to it is a failure;
  - memory stays flat: within one process, the resident size after the
    warm-up must not grow by more than --growth-mb.

The engine's frame report (MORV_FRAME_REPORT) gives the processor time of the
costliest frame and of the start-up pass, and the resident size. --measure
plays one scripted session instead (start, new game, 20 s of play) and prints
those figures: the first level start's frame and the memory in play.

Exit status 0 when no rule broke, 1 otherwise, 2 on a wrong command line.

  python3 bench/desktop/desktop_soak.py --game build/release/game/MorvWorld --seconds 300
  python3 bench/desktop/desktop_soak.py --game build/release/game/MorvWorld --measure
"""

import argparse
import ctypes
import hashlib
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_CHILD_SUBREAPER = 36
WINDOW_NAME = "Morv World"


def log(*args):
    print(*args, flush=True)


class XServer:
    """Xvfb on a free display, and openbox on it when asked."""

    def __init__(self, screen, with_wm):
        self.procs = []
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.time() + 20
        while time.time() < deadline and not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wm = None
        if with_wm:
            self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            deadline = time.time() + 40
            while time.time() < deadline:
                out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
                if "window id" in out:
                    break
                time.sleep(0.1)
            else:
                raise RuntimeError("openbox did not start")

    def run(self, args, timeout=10):
        try:
            return subprocess.run(args, env=self.env, capture_output=True, text=True,
                                  timeout=timeout).stdout
        except subprocess.TimeoutExpired:
            return ""

    def raw_screen(self):
        """The screen's pixels (RGB), for comparing pictures."""
        try:
            return subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                                  capture_output=True, timeout=20).stdout
        except subprocess.TimeoutExpired:
            return b""

    def screenshot(self, path):
        self.run(["import", "-window", "root", path], timeout=20)

    def stop(self):
        for p in (self.wm, self.xvfb):
            if p is not None and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()


def status_kb(pid, name):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(name + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def read_report(path):
    values = {}
    try:
        with open(path) as f:
            for line in f:
                key, _, value = line.partition(" ")
                values[key] = float(value)
    except (OSError, ValueError):
        pass
    return values


class Game:
    """The game's processes: started by us; restarts that start a new process
    are our descendants too (we are their subreaper)."""

    def __init__(self, path, x, home, extra_args):
        self.path = os.path.abspath(path)
        self.x = x
        self.home = home
        self.extra_args = extra_args
        self.report = os.path.join(home, "frames.txt")
        bin_dir = os.path.join(home, "bin")
        os.makedirs(bin_dir, exist_ok=True)
        # Pages the game opens are written down, never shown.
        self.pages = os.path.join(home, "pages.txt")
        opener = os.path.join(bin_dir, "xdg-open")
        with open(opener, "w") as f:
            f.write(f'#!/bin/sh\necho "$1" >> "{self.pages}"\n')
        os.chmod(opener, 0o755)
        self.env = dict(x.env, XDG_DATA_HOME=os.path.join(home, "share"), SDL_AUDIODRIVER="dummy",
                        LIBGL_ALWAYS_SOFTWARE="1", MORV_FRAME_REPORT=self.report,
                        PATH=bin_dir + ":" + os.environ.get("PATH", ""))
        self.log = open(os.path.join(home, "game.log"), "ab")
        self.starts = 0
        self.quits = 0
        self.failures = []

    def start(self):
        self.starts += 1
        subprocess.Popen([self.path] + self.extra_args, env=self.env, stdout=self.log, stderr=self.log,
                         cwd=self.home)

    def pids(self):
        """Processes of the game running now (descendants of this program)."""
        found = []
        me = os.getpid()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    stat = f.read()
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    cmd = f.read().split(b"\0")[0].decode(errors="replace")
            except OSError:
                continue
            fields = stat[stat.rfind(")") + 2:].split()
            if fields[0] == "Z":
                continue
            if os.path.abspath(cmd) == self.path or cmd.endswith("/MorvWorld"):
                if self.descends(int(entry), me):
                    found.append(int(entry))
        return found

    @staticmethod
    def descends(pid, ancestor):
        for _ in range(32):
            if pid == ancestor:
                return True
            if pid <= 1:
                return False
            try:
                with open(f"/proc/{pid}/stat") as f:
                    stat = f.read()
            except OSError:
                return False
            pid = int(stat[stat.rfind(")") + 2:].split()[1])
        return False

    def reap(self):
        """Collects ended children; returns their (pid, status) pairs."""
        ended = []
        while True:
            try:
                pid, status = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                break
            if pid == 0:
                break
            ended.append((pid, status))
        return ended


def window_ids(x):
    out = x.run(["xdotool", "search", "--name", "^" + WINDOW_NAME + "$"])
    return [w for w in out.split() if w.isdigit()]


def viewable(x, wid):
    return "IsViewable" in x.run(["xwininfo", "-id", wid])


class Soak:
    def __init__(self, args, x, game):
        self.args = args
        self.x = x
        self.game = game
        self.rng = random.Random(args.seed)
        self.counts = {}
        self.helpers = []
        self.actions = [
            (30, "key", self.key),
            (6, "quick taps", self.quick_taps),
            (3, "Alt+Enter", lambda w: self.x.run(["xdotool", "key", "--clearmodifiers", "alt+Return"])),
            (3, "boss key", lambda w: self.x.run(["xdotool", "key", "F12"])),
            (14, "held arrow", self.held_arrow),
            (14, "click", self.click),
            (4, "minimise", lambda w: self.x.run(["xdotool", "windowminimize", w])),
            (6, "restore", self.restore),
            (3, "maximise", self.maximise),
            (3, "maximise minimised", self.maximise_minimised),
            (2, "close button", lambda w: self.x.run(["wmctrl", "-i", "-c", w])),
            (3, "focus elsewhere", self.focus_elsewhere),
            (2, "Alt+Tab", lambda w: self.x.run(["xdotool", "key", "alt+Tab"])),
        ]

    def key(self, w):
        key = self.rng.choice(["Up", "Down", "Left", "Right", "Return", "Return", "Escape", "Pause", "space",
                               "a", "n", "BackSpace", "Tab"])
        self.x.run(["xdotool", "key", key])

    def quick_taps(self, w):
        # Several keys down and up within one frame.
        keys = self.rng.sample(["Up", "Down", "Return", "Escape", "Pause", "Left", "Right"], 2)
        self.x.run(["xdotool", "key", "--delay", "0"] + keys)

    def held_arrow(self, w):
        key = self.rng.choice(["Left", "Right", "Up", "Down"])
        self.x.run(["xdotool", "keydown", key])
        time.sleep(self.rng.uniform(0.1, 1.5))
        self.x.run(["xdotool", "keyup", key])

    def click(self, w):
        geometry = self.x.run(["xdotool", "getwindowgeometry", w])
        try:
            pos = geometry.split("Position: ")[1].split()[0].split(",")
            size = geometry.split("Geometry: ")[1].split()[0].split("x")
            px, py = int(pos[0]), int(pos[1])
            width, height = int(size[0]), int(size[1])
        except (IndexError, ValueError):
            return
        self.x.run(["xdotool", "mousemove", str(px + self.rng.randrange(max(1, width))),
                    str(py + self.rng.randrange(max(1, height))), "click", "1"])

    def restore(self, w):
        self.x.run(["wmctrl", "-i", "-a", w])

    def maximise(self, w):
        self.x.run(["wmctrl", "-i", "-r", w, "-b", "add,maximized_vert,maximized_horz"])

    def maximise_minimised(self, w):
        self.x.run(["xdotool", "windowminimize", w])
        time.sleep(self.rng.uniform(0.2, 1.0))
        # What a task bar sends: maximise, and bring the window up.
        self.maximise(w)
        self.restore(w)

    def focus_elsewhere(self, w):
        other = subprocess.Popen(["xmessage", "-center", "another program"], env=self.x.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(self.rng.uniform(0.3, 1.5))
        for wid in self.x.run(["xdotool", "search", "--pid", str(other.pid)]).split():
            self.x.run(["wmctrl", "-i", "-a", wid])
        time.sleep(self.rng.uniform(0.2, 1.0))
        other.terminate()
        self.helpers.append(other)

    def act(self):
        windows = window_ids(self.x)
        if not windows:
            return
        w = windows[-1]
        total = sum(a[0] for a in self.actions)
        pick = self.rng.uniform(0, total)
        for weight, name, action in self.actions:
            pick -= weight
            if pick <= 0:
                self.counts[name] = self.counts.get(name, 0) + 1
                action(w)
                return


def run(args):
    home = tempfile.mkdtemp(prefix="morv_desktop_soak_")
    x = XServer(args.screen, not args.no_wm)
    extra = ["--fullscreen"] if args.fullscreen else []
    game = Game(args.game, x, home, extra)
    failures = []
    rss = {}  # pid -> [(time, kB)]
    reports = {}
    known = set()  # every game process seen
    shots = 0
    try:
        game.start()
        time.sleep(1)
        start = time.time()
        if args.measure:
            measure(x, game, args)
            return 0
        soak = Soak(args, x, game)
        last_check = 0.0
        last_screen = None
        same_since = time.time()
        last_alive = time.time()
        while time.time() - start < args.seconds:
            now = time.time()
            for pid, status in game.reap():
                if pid not in known:
                    continue  # a helper of ours
                if os.WIFSIGNALED(status) or os.WEXITSTATUS(status) != 0:
                    what = (f"signal {os.WTERMSIG(status)}" if os.WIFSIGNALED(status)
                            else f"status {os.WEXITSTATUS(status)}")
                    failures.append(f"{now - start:.0f} s: game process {pid} ended with {what}")
            pids = game.pids()
            known.update(pids)
            if pids:
                last_alive = now
            elif now - last_alive > 8:
                game.quits += 1
                log(f"{now - start:.0f} s: no game process: started again")
                game.start()
                last_alive = now
                same_since = now
            if now - last_check >= 2:
                last_check = now
                for pid in pids:
                    rss.setdefault(pid, []).append((now, status_kb(pid, "VmRSS")))
                values = read_report(game.report)
                if values.get("pid"):
                    reports[int(values["pid"])] = values
                screen = hashlib.sha1(x.raw_screen()).hexdigest()
                shown = any(viewable(x, w) for w in window_ids(x))
                if screen != last_screen or not shown or not pids:
                    last_screen = screen
                    same_since = now
                elif now - same_since > args.frozen:
                    failures.append(f"{now - start:.0f} s: the picture has not changed for "
                                    f"{now - same_since:.0f} s with the game's window on the screen")
                    shot = os.path.join(args.out, f"frozen_{shots}.png")
                    x.screenshot(shot)
                    shots += 1
                    log(f"frozen picture: {shot}")
                    same_since = now
            soak.act()
            time.sleep(soak.rng.uniform(0.05, 0.6))
        for helper in soak.helpers:
            helper.wait()
        x.screenshot(os.path.join(args.out, "last.png"))
        log("actions: " + ", ".join(f"{k} {v}" for k, v in sorted(soak.counts.items())))
    finally:
        for pid in game.pids():
            os.kill(pid, signal.SIGTERM)
        time.sleep(1)
        for pid in game.pids():
            os.kill(pid, signal.SIGKILL)
        game.reap()
        x.stop()
    log(f"game starts by the soak: {game.starts}; restarted after a quit: {game.quits}")
    pages = open(game.pages).read().split() if os.path.exists(game.pages) else []
    log(f"pages opened: {len(pages)}")
    for pid, all_samples in sorted(rss.items()):
        # A restart that replaces the program image keeps the process: its
        # resident size drops, and a new run begins.
        runs = [[]]
        for t, kb in all_samples:
            if runs[-1] and kb < runs[-1][-1][1] * 0.6:
                runs.append([])
            runs[-1].append((t, kb))
        for n, samples in enumerate(runs):
            warm = [kb for t, kb in samples if t - samples[0][0] >= args.warmup and kb > 0]
            if len(warm) < 4:
                continue
            third = max(1, len(warm) // 3)
            early = sorted(warm[:third])[third // 2]
            late = sorted(warm[-third:])[third // 2]
            log(f"process {pid} run {n + 1}: resident {early // 1024} MB after the warm-up, "
                f"{late // 1024} MB at the end, at most {max(warm) // 1024} MB ({len(samples)} samples)")
            if late - early > args.growth_mb * 1024:
                failures.append(f"process {pid} run {n + 1}: resident size grew from {early // 1024} MB "
                                f"to {late // 1024} MB")
    for pid, values in sorted(reports.items()):
        log(f"process {pid} frames: {values.get('frames', 0):.0f}, start-up pass "
            f"{values.get('startup_cpu_ms', 0):.0f} ms, costliest frame {values.get('max_frame_cpu_ms', 0):.1f} ms "
            f"(frame {values.get('max_frame_at', 0):.0f}), over 20 ms: {values.get('frames_over_20ms', 0):.0f}, "
            f"resident {values.get('rss_kb', 0) / 1024:.0f} MB, peak {values.get('hwm_kb', 0) / 1024:.0f} MB")
    for f in failures:
        log("FAIL " + f)
    log("game output: " + os.path.join(home, "game.log"))
    if not failures:
        shutil.rmtree(os.path.join(home, "share"), ignore_errors=True)
    return 1 if failures else 0


def measure(x, game, args):
    """Start, the main menu, NEW GAME, 20 s of play: the figures of the frame
    report."""
    deadline = time.time() + 30
    while time.time() < deadline and not window_ids(x):
        time.sleep(0.2)
    # Two seconds of the menu after the start-up, once the report says so.
    deadline = time.time() + 60
    while time.time() < deadline and read_report(game.report).get("frames", 0) < 150:
        time.sleep(0.2)
    menu = read_report(game.report)
    pids = game.pids()
    rss_menu = status_kb(pids[0], "VmRSS") if pids else 0
    x.run(["xdotool", "key", "Return"])  # NEW GAME is the first item
    rng = random.Random(args.seed)
    end = time.time() + 20
    while time.time() < end:
        key = rng.choice(["Left", "Right", "Up"])
        x.run(["xdotool", "keydown", key])
        time.sleep(rng.uniform(0.2, 0.8))
        x.run(["xdotool", "keyup", key])
    time.sleep(1.5)  # a report is written every 75 frames
    x.screenshot(os.path.join(args.out, "measure_play.png"))
    play = read_report(game.report)
    pids = game.pids()
    rss_now = status_kb(pids[0], "VmRSS") if pids else 0
    log(f"start-up pass: {play.get('startup_cpu_ms', 0):.1f} ms of processor time")
    log(f"costliest frame in the menu: {menu.get('max_frame_cpu_ms', 0):.1f} ms; "
        f"resident in the menu: {rss_menu / 1024:.1f} MB")
    log(f"costliest frame up to 20 s of play: {play.get('max_frame_cpu_ms', 0):.1f} ms "
        f"(frame {play.get('max_frame_at', 0):.0f}); frames over 20 ms: {play.get('frames_over_20ms', 0):.0f} "
        f"of {play.get('frames', 0):.0f}")
    log(f"resident in play: {rss_now / 1024:.1f} MB (peak {play.get('hwm_kb', 0) / 1024:.1f} MB)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default="build/release/game/MorvWorld")
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--screen", default="1024x768x24")
    parser.add_argument("--no-wm", action="store_true", help="no window manager")
    parser.add_argument("--fullscreen", action="store_true", help="start the game full screen")
    parser.add_argument("--frozen", type=float, default=40, help="seconds of an unchanged picture that fail")
    parser.add_argument("--warmup", type=float, default=20, help="seconds before memory is compared")
    parser.add_argument("--growth-mb", type=float, default=20)
    parser.add_argument("--measure", action="store_true", help="the scripted session and its figures")
    parser.add_argument("--out", default=tempfile.gettempdir(), help="folder for screenshots")
    args = parser.parse_args()
    if not os.access(args.game, os.X_OK) or args.seconds <= 0:
        parser.print_usage(sys.stderr)
        return 2
    for tool in ["Xvfb", "xdotool", "wmctrl", "import", "xprop", "xwininfo", "xmessage"] + (
            [] if args.no_wm else ["openbox"]):
        if shutil.which(tool) is None:
            print(f"{tool} is missing (bash scripts/setup.sh installs it)", file=sys.stderr)
            return 2
    os.makedirs(args.out, exist_ok=True)
    # Processes of a restarted game whose parent has ended come back to us.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
