# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web version beside the native game, on the same scenes (the title; the
first level, seeded, once the hero has landed):

- frames a second: the game's passes a second in the page (its own 75 Hz
  clock) and the native frames a second;
- CPU a frame: the page's main-thread time in the game's passes (WebAssembly
  and its WebGL calls) and the native engine thread's CPU time a frame; and
  their ratio;
- the download: each file's bytes and gzip -9 bytes (target under 8 MB);
- the time from the page's load to the title.

  python3 bench/web/web_bench.py --web build/web --native <build with bench>

The page is served by the score server at /play/; the native program is
web_native_frames of that build, run under Xvfb.
"""

import argparse
import gzip
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "tests", "server"))

import serverkit  # noqa: E402
from cdp import Chromium  # noqa: E402

SEED = 20260
MAIN_MENU = 3


def download_size(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            files[name] = {"bytes": len(data), "gzip_bytes": len(gzip.compress(data, 9))}
    total = {"bytes": sum(f["bytes"] for f in files.values()),
             "gzip_bytes": sum(f["gzip_bytes"] for f in files.values())}
    return files, total


def measure_page(browser, seconds):
    probe = "[Module._morv_web_probe(5), Module._morv_web_probe(6), performance.now()]"
    passes0, ms0, t0 = browser.evaluate(probe)
    time.sleep(seconds)
    passes1, ms1, t1 = browser.evaluate(probe)
    passes = passes1 - passes0
    return {"fps": 1000 * passes / (t1 - t0), "cpu_ms_per_frame": (ms1 - ms0) / max(passes, 1)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--native", required=True, help="native build folder with web_native_frames")
    parser.add_argument("--seconds", type=float, default=8.0, help="length of each measured scene")
    args = parser.parse_args()
    web = os.path.abspath(args.web)

    files, total = download_size(web)

    frames = int(args.seconds * 75)
    native = json.loads(subprocess.run(
        ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", os.path.join(args.native, "bin", "web_native_frames"),
         os.path.join(args.native, "game"), str(SEED), str(frames)],
        check=True, stdout=subprocess.PIPE, text=True).stdout.strip().splitlines()[-1])

    import tempfile
    tmp = tempfile.mkdtemp(prefix="morv_web_bench_")
    server = serverkit.ServerProcess("sqlite:///" + os.path.join(tmp, "scores.db"), env={"MORV_PLAY_DIR": web})
    browser = Chromium()
    try:
        browser.open_page()
        browser.navigate(server.root + "/play/?seed=%d" % SEED)
        title_ms = browser.wait_for(
            "window.MorvPage && MorvPage.started && Module._morv_web_probe(0) === %d && performance.now()"
            % MAIN_MENU, timeout=120, step=0.02)
        time.sleep(240 / 75)
        page = {"title": measure_page(browser, args.seconds)}
        browser.press("Enter")
        browser.wait_for("Module._morv_web_probe(1) >= 240", timeout=30)
        page["level"] = measure_page(browser, args.seconds)
    finally:
        browser.close()
        server.stop()

    result = {"download": {"files": files, "total": total}, "page_load_to_title_ms": title_ms,
              "page": page, "native": native,
              "cpu_ratio_page_to_native": {s: page[s]["cpu_ms_per_frame"] / native[s]["cpu_ms_per_frame"]
                                           for s in ("title", "level")}}
    print("%-8s %10s %16s %10s %16s %8s" % ("scene", "page fps", "page ms/frame", "native fps", "native ms/frame",
                                            "ratio"))
    for s in ("title", "level"):
        print("%-8s %10.1f %16.2f %10.1f %16.2f %8.2f" % (
            s, page[s]["fps"], page[s]["cpu_ms_per_frame"], native[s]["fps"], native[s]["cpu_ms_per_frame"],
            result["cpu_ratio_page_to_native"][s]))
    print("download: %d bytes, %d bytes gzip -9 (target under 8 MB)" % (total["bytes"], total["gzip_bytes"]))
    for name, f in files.items():
        print("  %-16s %10d %10d" % (name, f["bytes"], f["gzip_bytes"]))
    print("page load to title: %.0f ms" % title_ms)
    print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
