# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A PostgreSQL cluster of our own for tests and benchmarks.

initdb in a temporary folder, one server on a free loopback port, stopped
and removed at the end. PostgreSQL refuses to run as root, so under root the
cluster runs as the unprivileged system user "morvtest" (made when missing).
Login is by password (SCRAM), a random one made for each cluster; callers get
it in PGPASSWORD, never in a URL or on a command line.
"""

import glob
import os
import pwd
import secrets
import shutil
import socket
import subprocess
import tempfile

USER = "morvtest"


def postgres_bin():
    """The folder of initdb and pg_ctl; an error when PostgreSQL is not installed."""
    for folder in sorted(glob.glob("/usr/lib/postgresql/*/bin"), reverse=True):
        if os.path.exists(os.path.join(folder, "initdb")) and os.path.exists(
                os.path.join(folder, "pg_ctl")):
            return folder
    raise RuntimeError("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb): "
                       "run scripts/setup.sh")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class ThrowawayPostgres:
    def __init__(self, durable=False):
        self.bin = postgres_bin()
        self.password = secrets.token_urlsafe(24)
        self.port = free_port()
        self.dir = tempfile.mkdtemp(prefix="morv-pg-")
        self.data = os.path.join(self.dir, "data")
        self._as_user = []
        os.chmod(self.dir, 0o700)
        if os.geteuid() == 0:
            self._ensure_user()
            entry = pwd.getpwnam(USER)
            os.chown(self.dir, entry.pw_uid, entry.pw_gid)
            self._as_user = ["runuser", "-u", USER, "--"]
        pwfile = os.path.join(self.dir, "pw")
        with open(os.open(pwfile, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "w") as f:
            f.write(self.password + "\n")
        if self._as_user:
            shutil.chown(pwfile, USER, USER)
        try:
            self._run("initdb", "-D", self.data, "-U", "morv", "--auth=scram-sha-256",
                      "--pwfile=" + pwfile, "-E", "UTF8", "--locale=C")
            os.remove(pwfile)
            settings = ["-c listen_addresses=127.0.0.1", "-p %d" % self.port,
                        "-c unix_socket_directories=%s" % self.dir, "-c max_connections=200"]
            if not durable:
                # Nothing here outlives the test: no waiting for the disk.
                settings += ["-c fsync=off", "-c synchronous_commit=off",
                             "-c full_page_writes=off"]
            self._run("pg_ctl", "-D", self.data, "-l", os.path.join(self.dir, "log"),
                      "-o", " ".join(settings), "-w", "-t", "60", "start")
        except BaseException:
            self._log_tail()
            shutil.rmtree(self.dir, ignore_errors=True)
            raise
        self._created = 0

    def _ensure_user(self):
        try:
            pwd.getpwnam(USER)
        except KeyError:
            subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                            "--shell", "/usr/sbin/nologin", USER], check=True)

    def _run(self, tool, *args):
        subprocess.run(self._as_user + [os.path.join(self.bin, tool)] + list(args), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=self.dir)

    def _log_tail(self):
        try:
            with open(os.path.join(self.dir, "log")) as f:
                print(f.read()[-3000:])
        except OSError:
            pass

    def environment(self):
        """What a client needs besides the URL: the password."""
        return {"PGPASSWORD": self.password}

    def url(self, database):
        return "postgresql://morv@127.0.0.1:%d/%s" % (self.port, database)

    def new_database(self):
        """A fresh empty database; returns its URL."""
        import psycopg2
        self._created += 1
        name = "scores_%d" % self._created
        conn = psycopg2.connect(self.url("postgres"), password=self.password)
        try:
            conn.autocommit = True
            with conn.cursor() as cur:
                cur.execute("CREATE DATABASE %s" % name)  # name made above, not outside input
        finally:
            conn.close()
        return self.url(name)

    def stop(self):
        try:
            self._run("pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop")
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
