# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Replay files as the server sees them, and the replayer builds it keeps.

A replay starts with the four bytes "MWRP", a 16-bit little-endian format
version (1) and a 16-bit little-endian rules version; the rest is read only by
the replayer of that rules version. The server keeps one build of the
replayer per rules version it accepts, in a folder of executables named
morvworld-replay-<rules version>; each is asked for its rules version
(morvworld-replay --rules-version) before it is believed.
"""

import logging
import os
import re
import subprocess

log = logging.getLogger("morvscores")

MAGIC = b"MWRP"
FORMAT_VERSION = 1
HEADER_SIZE = 8
MAX_REPLAY_BYTES = 64 * 1024
CONTENT_TYPE = "application/x-morvworld-replay"
SUFFIX = ".mwrp"
BINARY_PREFIX = "morvworld-replay-"


class ReplayError(ValueError):
    """A body that is no replay of a format this server reads."""


def rules_version(body):
    """The rules version of a replay; ReplayError for a body that is not one."""
    if len(body) > MAX_REPLAY_BYTES:
        raise ReplayError("replay larger than %d bytes" % MAX_REPLAY_BYTES)
    if len(body) < HEADER_SIZE or body[:4] != MAGIC:
        raise ReplayError("not a replay")
    version = int.from_bytes(body[4:6], "little")
    if version != FORMAT_VERSION:
        raise ReplayError("unknown replay format version %d" % version)
    return int.from_bytes(body[6:8], "little")


def ask_rules_version(binary, timeout=10.0):
    """What a replayer build says its rules version is; None when it cannot tell."""
    try:
        done = subprocess.run([binary, "--rules-version"], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout, check=False)
    except (OSError, subprocess.TimeoutExpired) as e:
        log.error("replayer %s does not answer --rules-version: %s", binary, e)
        return None
    text = done.stdout.decode("ascii", "replace").strip()
    if done.returncode != 0 or not text.isdigit():
        log.error("replayer %s answers --rules-version with exit %d and %r",
                  binary, done.returncode, text[:40])
        return None
    return int(text)


class Replayers:
    """rules version -> replayer build."""

    def __init__(self, binaries=None):
        self.binaries = dict(binaries or {})

    @classmethod
    def load(cls, folder=None, extra=()):
        """The builds in folder (morvworld-replay-<N>) and the extra binaries,
        each kept only when it says it plays the rules version it is filed
        under. A missing folder gives none."""
        found = {}
        candidates = []
        if folder and os.path.isdir(folder):
            for name in sorted(os.listdir(folder)):
                match = re.fullmatch(re.escape(BINARY_PREFIX) + r"(\d{1,5})", name)
                if match:
                    candidates.append((int(match.group(1)), os.path.join(folder, name)))
        elif folder:
            log.info("no replayer folder %s", folder)
        for binary in extra:
            candidates.append((None, binary))
        for filed, binary in candidates:
            binary = os.path.abspath(binary)
            said = ask_rules_version(binary)
            if said is None:
                continue
            if filed is not None and said != filed:
                log.error("replayer %s is filed under rules version %d but plays %d: not used",
                          binary, filed, said)
                continue
            if said in found and found[said] != binary:
                log.warning("two replayers for rules version %d: %s is used, %s is not",
                            said, found[said], binary)
                continue
            found[said] = binary
        return cls(found)

    def get(self, version):
        return self.binaries.get(version)

    def versions(self):
        return sorted(self.binaries)

    def __bool__(self):
        return bool(self.binaries)
