# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The verification worker: takes jobs from the database, plays each replay
again with the replayer of its rules version, and marks the record.

A record is verified when the replayer ends with exit 0 and its outcome line
("score S level L lives N frames F") has the record's score; rejected when
the outcome differs, the play departs from the recorded game (exit 3), the
replay is damaged (exit 2) or the replayer goes past its limits or fails.
A job of a rules version that has no replayer here goes back to the queue
for later, with the reason in the log.

The replayer runs in a sandbox of its own: a new network namespace (no
network; a new user namespace too when the worker is not root), as an
unprivileged user when the worker runs as root, no new privileges, limits on
CPU time, address space, file size and open files, killed with the worker
and at its wall-time limit.
"""

import ctypes
import ctypes.util
import logging
import os
import pwd
import random
import re
import resource
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from .store import StoreError

log = logging.getLogger("morvscores.verify")

CLONE_NEWUSER = 0x10000000
CLONE_NEWNET = 0x40000000
PR_SET_PDEATHSIG = 1
PR_SET_NO_NEW_PRIVS = 38

OUTCOME = re.compile(rb"score (\d+) level (\d+) lives (\d+) frames (\d+)")
MAX_ATTEMPTS = 3          # takes of one job before it is given up as rejected
NO_REPLAYER_RETRY = 300.0  # seconds before a job without a replayer is looked at again
TIMEOUT_RETRY = 30.0       # seconds before a job that ran out of wall time is tried again


class Limits:
    def __init__(self, cpu_seconds=30, memory_mb=512, wall_seconds=60, user=None):
        # memory_mb 0: no address-space limit, for replayers built with a
        # sanitizer, which reserve terabytes of it (the tests' builds only).
        if cpu_seconds < 1 or (memory_mb != 0 and memory_mb < 16) or wall_seconds < 1:
            raise ValueError("the replayer's limits are too small")
        self.cpu_seconds = int(cpu_seconds)
        self.memory_bytes = int(memory_mb) * 1024 * 1024
        self.wall_seconds = float(wall_seconds)
        self.user = user


class Outcome:
    """What one run of the replayer says about a record."""

    def __init__(self, status, reason, retry_after=None):
        self.status, self.reason, self.retry_after = status, reason, retry_after

    def __repr__(self):
        return "Outcome(%r, %r)" % (self.status, self.reason)


_libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)


def _sandbox(limits, uid, gid, isolate_net):
    """Runs in the child between fork and exec."""
    def enter():
        if isolate_net:
            flags = CLONE_NEWNET if os.geteuid() == 0 else CLONE_NEWUSER | CLONE_NEWNET
            if _libc.unshare(flags) != 0:
                os._exit(125)
        if uid is not None:
            os.setgroups([])
            os.setgid(gid)
            os.setuid(uid)
        # After the change of user, which clears it: the replayer dies with
        # the worker, so a killed worker leaves no replay running.
        _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
        _libc.prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0)
        resource.setrlimit(resource.RLIMIT_CPU, (limits.cpu_seconds, limits.cpu_seconds + 1))
        if limits.memory_bytes:
            resource.setrlimit(resource.RLIMIT_AS, (limits.memory_bytes, limits.memory_bytes))
        resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        resource.setrlimit(resource.RLIMIT_NOFILE, (64, 64))
    return enter


def network_can_be_cut():
    """True when this process may give a child a network namespace of its own."""
    try:
        done = subprocess.run(["/bin/true"], preexec_fn=_sandbox(Limits(), None, None, True),
                              timeout=10, check=False)
        return done.returncode == 0
    except (OSError, subprocess.SubprocessError):
        return False


def replay_user(name):
    """(uid, gid) to run the replayer as: the named user, or "nobody" when the
    worker runs as root and none is named; None to keep the worker's own."""
    if name is None and os.geteuid() != 0:
        return None
    entry = pwd.getpwnam(name or "nobody")
    if entry.pw_uid == 0:
        raise ValueError("the replayer must not run as root")
    return entry.pw_uid, entry.pw_gid


def run_replayer(binary, body, limits, isolate_net=True):
    """(exit code or -signal, stdout, stderr, timed out) of one replay."""
    ids = replay_user(limits.user)
    folder = tempfile.mkdtemp(prefix="morv-replay-")
    try:
        path = os.path.join(folder, "game.mwrp")
        with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644), "wb") as f:
            f.write(body)
        if ids is not None:
            os.chmod(folder, 0o755)  # the replay user reads the file, writes nothing
        proc = subprocess.Popen(
            [binary, path], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, cwd=folder, close_fds=True, start_new_session=True,
            env={"PATH": "/usr/bin:/bin", "LC_ALL": "C"},
            preexec_fn=_sandbox(limits, ids[0] if ids else None, ids[1] if ids else None,
                                isolate_net))
        try:
            out, err = proc.communicate(timeout=limits.wall_seconds)
            timed_out = False
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out, err = proc.communicate()
            timed_out = True
        return proc.returncode, out, err, timed_out
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def judge(score, returncode, out, err, timed_out):
    """The record's status from one run of the replayer."""
    detail = err.decode("utf-8", "replace").strip().splitlines()
    detail = detail[-1][:120] if detail else ""
    if timed_out:
        return Outcome("rejected", "the replay ran past the wall-time limit", TIMEOUT_RETRY)
    if returncode == 125:
        return Outcome("unverified", "the sandbox could not be entered", TIMEOUT_RETRY)
    if returncode == 2:
        return Outcome("rejected", "damaged replay: " + detail)
    if returncode == 3:
        return Outcome("rejected", "play departs from the recording: " + detail)
    if returncode in (-signal.SIGXCPU, -signal.SIGKILL):
        return Outcome("rejected", "the replay ran past the CPU-time limit")
    if returncode != 0:
        return Outcome("rejected", "the replayer failed (%s) %s" % (
            "signal %d" % -returncode if returncode < 0 else "exit %d" % returncode, detail))
    match = OUTCOME.match(out.strip())
    if match is None:
        return Outcome("rejected", "the replayer printed no outcome")
    played = int(match.group(1))
    if played != score:
        return Outcome("rejected", "the replay scores %d, the record %d" % (played, score))
    return Outcome("verified", "level %s lives %s frames %s" % (
        match.group(2).decode(), match.group(3).decode(), match.group(4).decode()))


class Worker:
    """Takes jobs until stopped."""

    def __init__(self, store, replayers, limits, lease=None, poll=0.5, clock=time.time,
                 isolate_net=True):
        self.store = store
        self.replayers = replayers
        self.limits = limits
        self.lease = lease if lease is not None else limits.wall_seconds + 60
        if self.lease <= limits.wall_seconds:
            raise ValueError("the lease must outlast the replayer's wall-time limit")
        self.poll = poll
        self.clock = clock
        self.isolate_net = isolate_net
        self.stopping = False
        self.done = 0
        self._warned = set()

    def owner(self):
        return "%s:%d:%s" % (socket.gethostname(), os.getpid(), os.urandom(4).hex())

    def step(self):
        """Takes and does one job; False when the queue had none."""
        job = self.store.take_job(self.owner(), self.clock(), self.lease)
        if job is None:
            return False
        if job.attempts > MAX_ATTEMPTS:
            self._finish(job, Outcome("rejected", "no result after %d tries" % MAX_ATTEMPTS))
            return True
        binary = self.replayers.get(job.rules_version)
        if binary is None:
            if job.rules_version not in self._warned:
                self._warned.add(job.rules_version)
                log.error("no replayer for rules version %d (have %s): its records wait unverified;"
                          " install morvworld-replay-%d in the replayer folder",
                          job.rules_version, self.replayers.versions() or "none", job.rules_version)
            self.store.retry_job(job, self.clock() + NO_REPLAYER_RETRY, counts=False)
            return True
        try:
            returncode, out, err, timed_out = run_replayer(binary, job.replay, self.limits,
                                                           self.isolate_net)
        except OSError as e:
            # The build cannot be started (its file, its rights): the
            # replay is not to blame; the job waits for the operator.
            log.error("replayer %s cannot be started: %s; job %d waits", binary, e, job.id)
            self.store.retry_job(job, self.clock() + NO_REPLAYER_RETRY, counts=False)
            return True
        outcome = judge(job.score, returncode, out, err, timed_out)
        if outcome.retry_after is not None and job.attempts < MAX_ATTEMPTS:
            log.warning("job %d (record %d): %s; tried again later", job.id, job.score_id,
                        outcome.reason)
            self.store.retry_job(job, self.clock() + outcome.retry_after)
            return True
        if outcome.status == "unverified":
            outcome = Outcome("rejected", outcome.reason)
        self._finish(job, outcome)
        return True

    def _finish(self, job, outcome):
        if self.store.finish_job(job, outcome.status, outcome.reason):
            self.done += 1
            log.info("job %d (record %d, score %d): %s, %s", job.id, job.score_id, job.score,
                     outcome.status, outcome.reason)
        else:
            log.warning("job %d was taken over by another worker; its result is dropped", job.id)

    def run(self, until_empty=False):
        while not self.stopping:
            try:
                if self.step():
                    continue
            except StoreError as e:
                # The database is away for a while: the lease keeps the job.
                log.error("database: %s", e)
            if until_empty:
                return
            time.sleep(self.poll * (0.5 + random.random()))
