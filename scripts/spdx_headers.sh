#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Puts the two SPDX lines (copyright and licence) at the top of every source
# file of the repository that has none yet, as a comment in the file's own
# syntax: after a "#!" line or an XML declaration, before everything else.
# Running it again changes nothing. Files that cannot hold a comment (pictures,
# the Debian changelog, play.url) are covered by .reuse/dep5 instead, and the
# licence texts in LICENSES/ need none.
#
#   bash scripts/spdx_headers.sh           add the missing headers
#   bash scripts/spdx_headers.sh --check   list the files without one; fails if any
#
# The files are those git knows (tracked, or new and not ignored). The AppStream
# metadata carries CC0-1.0 (its metadata_license); everything else is code,
# GPL-3.0-or-later.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-apply}"

git ls-files -z --cached --others --exclude-standard | python3 -c '
import os, re, sys

mode = sys.argv[1]
holder = "2026 The Morv World developers"
# The tags, spelt in two parts: licence tools would read the tags in this
# text as its own licence.
copyright_tag = "SPDX-" + "FileCopyrightText"
licence_tag = "SPDX-" + "License-Identifier"
# Files that hold no comment (.reuse/dep5) and files that need none.
skip = re.compile(r"^(LICENSES/|\.reuse/|COPYING$|LICENSE$)|\.(png|jpg|gz|ico|wav|xm)$|^dist/(changelog|copyright)$|^menus/play\.url\.in$")
licence_of = {"dist/metainfo.xml.in": "CC0-1.0"}

def style(path):
    name = os.path.basename(path)
    base = name[:-3] if name.endswith(".in") else name
    ext = os.path.splitext(base)[1]
    if ext in (".cpp", ".h", ".c", ".hpp", ".cc", ".def", ".js", ".css"):
        return ("// ", "")
    if ext in (".sh", ".py", ".cmake", ".conf", ".service", ".timer", ".socket", ".example", ".desktop",
               ".yml", ".yaml", ".toml", ".cfg", ".ini", ".txt") or base in (
               "CMakeLists.txt", ".gitignore", ".clang-format", ".editorconfig", "run", "Makefile",
               "Dockerfile", "requirements.txt"):
        return ("# ", "")
    if ext == ".sql":
        return ("-- ", "")
    if ext in (".md", ".html", ".xml", ".svg"):
        return ("<!-- ", " -->")
    if re.fullmatch(r"\.[1-9]", ext):
        return (".\\\" ", "")
    return None

missing = []
unknown = []
for path in sys.stdin.read().split("\0"):
    if not path or skip.search(path) or not os.path.isfile(path) or os.path.islink(path):
        continue
    with open(path, "rb") as f:
        data = f.read()
    if (licence_tag + ":").encode() in data[:2000]:
        continue
    s = style(path)
    if s is None:
        unknown.append(path)
        continue
    missing.append(path)
    if mode == "--check":
        continue
    before, after = s
    licence = licence_of.get(path, "GPL-3.0-or-later")
    header = ("%s%s: %s%s\n%s%s: %s%s\n" %
              (before, copyright_tag, holder, after, before, licence_tag, licence, after)).encode()
    newline = b"\r\n" if b"\r\n" in data[:200] else b"\n"
    header = header.replace(b"\n", newline)
    # The first line stays first when it must: "#!", an XML declaration.
    keep = b""
    if data.startswith(b"#!") or data.startswith(b"<?xml"):
        end = data.find(b"\n")
        end = len(data) if end < 0 else end + 1
        keep, data = data[:end], data[end:]
        if not keep.endswith(b"\n"):
            keep += newline
    # A blank line (a comment line for the first) parts the header from the
    # text that follows, unless that text starts with a comment of its own.
    sep = b""
    # (Roff takes a blank line for space on the page: none there.)
    if data.strip() and not before.startswith(".\\"):
        first = data.lstrip(b"\r\n").split(b"\n", 1)[0].decode("utf-8", "replace").strip()
        own_comment = first.startswith(before.strip()) and not after
        sep = (before.rstrip() + after.strip()).encode() + newline if own_comment else newline
    with open(path, "wb") as f:
        f.write(keep + header + sep + data)

for path in missing:
    print(("no SPDX header: " if mode == "--check" else "header added: ") + path)
for path in unknown:
    print("no comment style known (give it one here, or an entry in .reuse/dep5): " + path, file=sys.stderr)
sys.exit(1 if (mode == "--check" and missing) or unknown else 0)
' "$mode"
