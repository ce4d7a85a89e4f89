# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Chromium driven through its DevTools protocol over a pipe
(--remote-debugging-pipe: commands on descriptor 3, answers on 4, each
message JSON ended by a NUL byte). Real key and mouse events go through
Input.dispatch*, as a player's would."""

import base64
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

CHROMIUM = "/usr/bin/chromium"

KEYS = {
    # key: (code, Windows virtual key code, text)
    "Enter": ("Enter", 13, "\r"),
    "Escape": ("Escape", 27, ""),
    "ArrowLeft": ("ArrowLeft", 37, ""),
    "ArrowUp": ("ArrowUp", 38, ""),
    "ArrowRight": ("ArrowRight", 39, ""),
    "ArrowDown": ("ArrowDown", 40, ""),
    "F12": ("F12", 123, ""),
}
# Letters and digits: key "a" is KeyA with the virtual key code of "A".
for _c in "abcdefghijklmnopqrstuvwxyz":
    KEYS[_c] = ("Key" + _c.upper(), ord(_c.upper()), _c)
for _c in "0123456789":
    KEYS[_c] = ("Digit" + _c, ord(_c), _c)


class CdpError(RuntimeError):
    pass


class Chromium:
    def __init__(self, width=800, height=628, log=None):
        self.user_dir = tempfile.mkdtemp(prefix="morv_chromium_")
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()
        # The child finds the pipe on descriptors 3 and 4.
        high_r = os.dup(to_child_r) if to_child_r < 5 else to_child_r
        high_w = os.dup(from_child_w) if from_child_w < 5 else from_child_w

        def child_fds():
            os.dup2(high_r, 3)
            os.dup2(high_w, 4)

        self.log = log if log is not None else open(os.devnull, "w")
        self.proc = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-first-run", "--no-default-browser-check",
             "--user-data-dir=" + self.user_dir, "--remote-debugging-pipe",
             "--window-size=%d,%d" % (width, height), "--autoplay-policy=no-user-gesture-required",
             "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "about:blank"],
            preexec_fn=child_fds, pass_fds=(3, 4), stdin=subprocess.DEVNULL, stdout=self.log,
            stderr=self.log)
        for fd in {to_child_r, from_child_w, high_r, high_w}:
            os.close(fd)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None
        self.width, self.height = width, height

    # -- the pipe

    def _send(self, message):
        data = json.dumps(message).encode() + b"\0"
        while data:
            n = os.write(self._to_child, data)
            data = data[n:]

    def _read_one(self, timeout):
        end = time.monotonic() + timeout
        while b"\0" not in self._buffer:
            left = end - time.monotonic()
            if left <= 0:
                raise CdpError("no answer from Chromium in %.0f s" % timeout)
            ready, _, _ = select.select([self._from_child], [], [], left)
            if ready:
                chunk = os.read(self._from_child, 1 << 20)
                if not chunk:
                    raise CdpError("Chromium closed its pipe")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        self._send(message)
        while True:
            answer = self._read_one(timeout)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise CdpError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    # -- the page

    def open_page(self):
        targets = self.call("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.set_viewport(self.width, self.height)

    def set_viewport(self, width, height):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def _leave_page(self, go):
        """Runs `go` and waits until the old document is gone, so that no
        later question is answered by the page that was left."""
        self.evaluate("window.__morvLeft = true")
        go()
        self.wait_for("!window.__morvLeft && document.readyState !== 'loading'", timeout=60)

    def navigate(self, url):
        self._leave_page(lambda: self.call("Page.navigate", {"url": url}))

    def reload(self):
        self._leave_page(lambda: self.call("Page.reload", {"ignoreCache": False}))

    def evaluate(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise CdpError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60, step=0.1):
        """Waits until `expression` is truthy in the page; returns its value."""
        end = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except CdpError:
                value = None
            if value:
                return value
            if time.monotonic() > end:
                raise CdpError("timed out waiting for %s" % expression)
            time.sleep(step)

    def console_messages(self):
        out = []
        for e in self.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                out.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]))
            elif e.get("method") == "Runtime.exceptionThrown":
                d = e["params"]["exceptionDetails"]
                out.append("exception: %s %s" % (d.get("text"), d.get("exception", {}).get("description", "")))
        return out

    # -- input, as a player's

    def key(self, key, down=True):
        code, vk, text = KEYS[key]
        params = {"type": ("keyDown" if text else "rawKeyDown") if down else "keyUp", "key": key, "code": code,
                  "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        if down and text:
            params["text"] = text
        self.call("Input.dispatchKeyEvent", params)

    def press(self, key, hold=0.1):
        self.key(key, True)
        time.sleep(hold)
        self.key(key, False)

    def type_text(self, text, hold=0.06):
        """Lower-case letters and digits, one key press each."""
        for c in text:
            self.press(c, hold)
            time.sleep(hold)

    def mouse(self, kind, x, y):
        params = {"type": kind, "x": x, "y": y, "button": "left" if kind != "mouseMoved" else "none"}
        if kind != "mouseMoved":
            params["clickCount"] = 1
        self.call("Input.dispatchMouseEvent", params)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y)
        time.sleep(0.08)
        self.mouse("mouseReleased", x, y)

    def screenshot(self, path, clip=None):
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(clip, scale=1)
        data = self.call("Page.captureScreenshot", params, timeout=60)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=10)
        except (CdpError, OSError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._to_child)
        os.close(self._from_child)
        shutil.rmtree(self.user_dir, ignore_errors=True)
