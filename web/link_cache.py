# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web version's link, cached outside the clone.

Run as the link's launcher (CMAKE_CXX_LINKER_LAUNCHER): link_cache.py ROOT
COMMAND..., ROOT the clone's folder. Emscripten's link (its wasm-opt passes and the packing of the
data) costs about a minute of CPU, and ccache does not keep links. The key
is a hash of the command (the clone's folder left out of its paths), the
contents of every file it names (objects,
libraries, @response files), every file below each --preload-file folder
and Emscripten's version; the link's outputs (NAME.js, NAME.wasm, NAME.data)
are kept under $XDG_CACHE_HOME/morvworld-web/links/KEY. A second clone of
the same sources links from there. The newest few links are kept.
"""

import hashlib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

KEEP = 6
SUFFIXES = (".js", ".wasm", ".data")


def hash_file(digest, path):
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            digest.update(chunk)


def hash_folder(digest, folder):
    for parent, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(parent, name)
            digest.update(b"\0file\0" + os.path.relpath(path, folder).encode() + b"\0")
            hash_file(digest, path)


def emscripten_version():
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "emscripten"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    return result.stdout if result.returncode == 0 else "unknown"


def hash_args(digest, root, args):
    after_preload = False
    for arg in args:
        digest.update(b"\0arg\0" + arg.replace(root, "<root>").encode())
        if after_preload:
            folder = arg.split("@", 1)[0]
            if os.path.isdir(folder):
                hash_folder(digest, folder)
            elif os.path.isfile(folder):
                hash_file(digest, folder)
        elif arg.startswith("@") and os.path.isfile(arg[1:]):
            # A response file: the arguments it holds (CMake lists the
            # objects and libraries in them).
            with open(arg[1:]) as f:
                hash_args(digest, root, shlex.split(f.read()))
        elif "=@" in arg and os.path.isfile(arg.split("=@", 1)[1]):
            hash_file(digest, arg.split("=@", 1)[1])
        elif os.path.isfile(arg):
            hash_file(digest, arg)
        after_preload = arg == "--preload-file"


def link_key(root, command):
    digest = hashlib.sha256()
    digest.update(emscripten_version().encode())
    hash_args(digest, root, command)
    return digest.hexdigest()


def output_base(command):
    if "-o" not in command[:-1]:
        return None
    out = command[command.index("-o") + 1]
    return out[:-len(".js")] if out.endswith(".js") else None


def main(root, command):
    base = output_base(command)
    if base is None:
        return subprocess.call(command)
    cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "morvworld-web",
                         "links")
    entry = os.path.join(cache, link_key(root, command))
    if os.path.isfile(os.path.join(entry, "done")):
        for suffix in SUFFIXES:
            kept = os.path.join(entry, "out" + suffix)
            if os.path.exists(kept):
                shutil.copyfile(kept, base + suffix + ".tmp")
                os.replace(base + suffix + ".tmp", base + suffix)
        os.utime(entry)
        print("link_cache: linked from the cache (%s)" % os.path.basename(entry)[:16])
        return 0
    status = subprocess.call(command)
    if status != 0:
        return status
    # Kept under a temporary name first: a link that stops half-way leaves
    # no entry.
    os.makedirs(cache, exist_ok=True)
    partial = tempfile.mkdtemp(dir=cache, prefix=".partial-")
    for suffix in SUFFIXES:
        if os.path.exists(base + suffix):
            shutil.copyfile(base + suffix, os.path.join(partial, "out" + suffix))
    open(os.path.join(partial, "done"), "w").close()
    try:
        os.rename(partial, entry)
    except OSError:  # another build kept the same link meanwhile
        shutil.rmtree(partial, ignore_errors=True)
    entries = sorted((os.path.join(cache, e) for e in os.listdir(cache) if not e.startswith(".")),
                     key=os.path.getmtime, reverse=True)
    for old in entries[KEEP:]:
        shutil.rmtree(old, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(os.path.realpath(sys.argv[1]), sys.argv[2:]))
