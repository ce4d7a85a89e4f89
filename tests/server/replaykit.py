# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Replays and replayers for the server tests.

The tests of the server's own parts (the registry, the sandbox, the reading
of the replayer's answer) use small scripts that answer as the replayer's
contract says; the verification tests use the game's real replayer and games
recorded by the game's code, named by MORV_TEST_REPLAYER and MORV_TEST_GAMES.
"""

import os
import stat
import struct
import textwrap


def header(rules=1, version=1):
    return b"MWRP" + struct.pack("<HH", version, rules)


def script(folder, name, body):
    """An executable Python script in folder; returns its path."""
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("#!/usr/bin/python3\n" + textwrap.dedent(body))
    os.chmod(path, stat.S_IRWXU | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH | stat.S_IXOTH)
    return path


def rules_only(folder, name, rules):
    """A replayer build that only tells its rules version."""
    return script(folder, name, """
        import sys
        if sys.argv[1:] == ["--rules-version"]:
            print(%d)
            sys.exit(0)
        sys.exit(2)
        """ % rules)


def real_replayer():
    """(replayer, folder of recorded games) of the game, or None when the build
    has not given them."""
    binary = os.environ.get("MORV_TEST_REPLAYER")
    games = os.environ.get("MORV_TEST_GAMES")
    if binary and games and os.path.exists(binary) and os.path.isdir(games):
        return binary, games
    return None
