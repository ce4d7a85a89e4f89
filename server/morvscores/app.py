# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The web application (WSGI): the game's three requests and the pages.

  /cgi/version.pl?version&prg=MorvWorld          -> "OK|1|MorvWorld|0|<token>|"
  /cgi/version.pl?hs&prg=MorvWorld&inf=<record>  -> checks and stores a score record
  POST /cgi/replay.pl?prg=MorvWorld&p=<token>    -> keeps the game's replay (the body)
  /cgi/version.pl?prg=MorvWorld&show&type=0      -> the table (&page=N for the next hundreds,
                                                    &all for every row, not only the verified)
  /                                              -> the home page
  /scores.json[?page=N][&all]                    -> the table as JSON
  /replays/<id>.mwrp                             -> the replay of a row, as a download
  /healthz                                       -> 200 "ok" while the database answers

A request that waited longer than the game waits for its answer, or whose
client has closed its connection, is answered at once with 503: nobody reads
that answer, and serving it would only delay the requests still wanted.
"""

import functools
import ipaddress
import logging
import re
import secrets
import select
import socket
import struct
import threading
import time
import urllib.parse

from . import pages, play, records, replays
from . import store as stores
from .store import StoreError

log = logging.getLogger("morvscores")

TOKEN_LIFETIME = 600.0      # seconds a version token stays valid
TOKENS_PER_CLIENT = 100     # pending tokens one address may hold
PURGE_EVERY = 60.0          # seconds between sweeps of expired tokens
PER_PAGE = 100
MAX_PAGE = 100000
HOME_ROWS = 5
GIVE_UP_AFTER = 15.0        # seconds the game waits for one answer
VERSION_WITHIN = 0.75       # of it, what a version request may have waited and still be served
REPLAY_PATH = re.compile(r"/replays/([1-9][0-9]{0,17})\.mwrp")

HTML_HEADERS = [
    ("Content-Security-Policy",
     "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; "
     "frame-ancestors 'none'"),
    ("X-Content-Type-Options", "nosniff"),
    ("Referrer-Policy", "no-referrer"),
]


class Settings:
    def __init__(self, alphabet=records.DEFAULT_ALPHABET, key=records.DEFAULT_KEY,
                 token_lifetime=TOKEN_LIFETIME, tokens_per_client=TOKENS_PER_CLIENT,
                 trusted_proxies=(), rules_versions=(), give_up_after=GIVE_UP_AFTER,
                 version_within=VERSION_WITHIN):
        records.check_alphabet(alphabet)
        records.check_key(key)
        if token_lifetime <= 0 or tokens_per_client < 1:
            raise ValueError("the token lifetime and the tokens per address must be positive")
        self.alphabet = alphabet
        self.key = key
        self.token_lifetime = float(token_lifetime)
        self.tokens_per_client = int(tokens_per_client)
        self.trusted_proxies = [ipaddress.ip_network(p, strict=False) for p in trusted_proxies]
        # The rules versions whose replays are taken: those of the replayers.
        self.rules_versions = frozenset(rules_versions)
        if give_up_after <= 0:
            raise ValueError("the time a game waits must be positive")
        self.give_up_after = float(give_up_after)
        if not 0 < version_within <= 1:
            raise ValueError("the share of the wait left to a version request must be in (0, 1]")
        # A version request that waited more than this share of give_up_after
        # is dropped: its game would still have to send its record in time.
        self.version_within = float(version_within)


def waited_seconds(sock):
    """Seconds since the last bytes of the request arrived, from the kernel's
    own clock of the connection (it counts the time in the listen backlog
    too); None when the socket cannot tell."""
    try:
        info = sock.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 104)
    except (OSError, AttributeError):
        return None
    if len(info) < 56:
        return None
    return struct.unpack_from("=I", info, 52)[0] / 1000.0  # tcpi_last_data_recv, ms


def client_gone(sock):
    """True when the client has closed its side of the connection."""
    try:
        poller = select.poll()
        poller.register(sock, select.POLLIN | select.POLLRDHUP)
        events = poller.poll(0)
    except (OSError, ValueError, AttributeError):
        return False
    return any(ev & (select.POLLRDHUP | select.POLLHUP | select.POLLERR) for _, ev in events)


def client_key(address):
    """The key under which an address's pending tokens are counted: the address,
    or for IPv6 its /64 network, which one household or host gets whole."""
    try:
        ip = ipaddress.ip_address(address)
    except ValueError:
        return address or "unknown"
    if ip.version == 6 and ip.ipv4_mapped:
        ip = ip.ipv4_mapped
    if ip.version == 6:
        return str(ipaddress.ip_network((ip, 64), strict=False))
    return str(ip)


class ScoreApp:
    def __init__(self, settings, store, clock=time.time):
        self.settings = settings
        self.store = store
        self.clock = clock
        self._next_purge = 0.0
        self._purge_lock = threading.Lock()
        # The peers are few (our proxies, or the players): each is looked at once.
        self._trusted_address = functools.lru_cache(maxsize=4096)(self._is_trusted)

    # -- WSGI

    def __call__(self, environ, start_response):
        method = environ.get("REQUEST_METHOD", "GET")
        path = environ.get("PATH_INFO", "") or "/"
        if self._abandoned(environ, environ.get("QUERY_STRING", "")):
            return self._reply(start_response, 503, "text/plain", "ERROR|request waited too long",
                               [("Retry-After", "5")])
        if path == "/cgi/replay.pl":
            if method != "POST":
                return self._reply(start_response, 405, "text/plain", "ERROR|method not allowed",
                                   [("Allow", "POST")])
        elif method not in ("GET", "HEAD"):
            return self._reply(start_response, 405, "text/plain", "ERROR|method not allowed",
                               [("Allow", "GET, HEAD")])
        try:
            query = urllib.parse.parse_qs(environ.get("QUERY_STRING", ""),
                                          keep_blank_values=True, max_num_fields=10)
        except ValueError:
            return self._reply(start_response, 400, "text/plain", "ERROR|too many fields")
        try:
            if path == "/cgi/version.pl":
                return self._game_request(environ, start_response, query)
            if path == "/cgi/replay.pl":
                return self._replay_upload(environ, start_response, query)
            if path == "/":
                return self._home(start_response)
            if path == "/scores.json":
                return self._table(start_response, query, as_json=True)
            match = REPLAY_PATH.fullmatch(path)
            if match:
                return self._replay_download(start_response, int(match.group(1)))
            if play.handles(path):
                return play.serve(environ, start_response, path)
            if path == "/healthz":
                self.store.ping()
                return self._reply(start_response, 200, "text/plain", "ok")
        except StoreError:
            log.exception("database failure")
            return self._reply(start_response, 503, "text/plain", "ERROR|database unavailable",
                               [("Retry-After", "5")])
        return self._not_found(start_response)

    def _abandoned(self, environ, query):
        """A request whose client has given up: it waited longer than the game
        waits, or its connection is closed. A version request that waited
        the settings' version_within of that is given up too: its game would
        still have to send its record in the time that is left."""
        sock = environ.get("gunicorn.socket")
        if sock is None:
            return False
        waited = waited_seconds(sock)
        limit = self.settings.give_up_after
        if query.startswith("version&"):
            limit *= self.settings.version_within
        if waited is not None and waited > limit:
            log.info("dropped a request that waited %.1f s", waited)
            return True
        return client_gone(sock)

    # -- the game's requests

    def _game_request(self, environ, start_response, query):
        if query.get("prg") != [records.PROGRAM]:
            return self._reply(start_response, 404, "text/plain", "ERROR|unknown request")
        if "version" in query:
            return self._version(environ, start_response)
        if "hs" in query:
            return self._submit(start_response, query.get("inf", [""])[0])
        if "show" in query and query.get("type") == ["0"]:
            return self._table(start_response, query, as_json=False)
        return self._reply(start_response, 404, "text/plain", "ERROR|unknown request")

    def _version(self, environ, start_response):
        now = self.clock()
        self._purge(now)
        token = secrets.token_hex(16)
        if not self.store.issue_token(token, client_key(self.client_address(environ)), now,
                                      self.settings.token_lifetime,
                                      self.settings.tokens_per_client):
            return self._reply(start_response, 429, "text/plain",
                               "ERROR|too many pending tokens from this address",
                               [("Retry-After", "60")])
        return self._reply(start_response, 200, "text/plain",
                           "OK|1|%s|0|%s|" % (records.PROGRAM, token))

    def _submit(self, start_response, encoded):
        try:
            name, score, token, country = records.parse_record(
                records.decode_record(encoded, self.settings.alphabet), self.settings.key)
        except records.RecordError as e:
            return self._reply(start_response, 400, "text/plain", "ERROR|" + str(e))
        outcome = self.store.submit_record(token, self.clock(), name, score, country) if token else None
        if outcome is None:
            return self._reply(start_response, 403, "text/plain", "ERROR|unknown token")
        if outcome == stores.REPEAT:
            # The same game arrived before (the game was restarted while it
            # sent): it keeps its one row, and the game learns it arrived.
            log.info("a repeat of a stored game was not stored again")
        return self._reply(start_response, 200, "text/plain", "OK")

    def _replay_upload(self, environ, start_response, query):
        if query.get("prg") != [records.PROGRAM] or len(query.get("p", [])) != 1:
            return self._reply(start_response, 404, "text/plain", "ERROR|unknown request")
        token = query["p"][0]
        length_text = environ.get("CONTENT_LENGTH", "")
        if not length_text.isascii() or not length_text.isdigit():
            return self._reply(start_response, 411, "text/plain", "ERROR|length required")
        length = int(length_text)
        if length > replays.MAX_REPLAY_BYTES:
            return self._reply(start_response, 413, "text/plain", "ERROR|replay too large")
        body = environ["wsgi.input"].read(length)
        if len(body) != length:
            return self._reply(start_response, 400, "text/plain", "ERROR|replay cut short")
        try:
            rules = replays.rules_version(body)
        except replays.ReplayError as e:
            return self._reply(start_response, 400, "text/plain", "ERROR|" + str(e))
        if rules not in self.settings.rules_versions:
            log.warning("refused a replay of rules version %d: this server replays rules versions %s",
                        rules, sorted(self.settings.rules_versions) or "none (no replayer installed)")
            return self._reply(start_response, 422, "text/plain",
                               "ERROR|unknown rules version %d" % rules)
        outcome = self.store.add_replay(token, self.clock(), body, rules)
        if outcome == stores.REPLAY_STORED:
            return self._reply(start_response, 200, "text/plain", "OK")
        if outcome == stores.REPLAY_UNKNOWN_TOKEN:
            return self._reply(start_response, 403, "text/plain", "ERROR|unknown token")
        if outcome == stores.REPLAY_REPEAT:
            return self._reply(start_response, 409, "text/plain", "ERROR|this game was sent before")
        return self._reply(start_response, 409, "text/plain", "ERROR|this token has a replay")

    def _replay_download(self, start_response, replay_id):
        body = self.store.replay(replay_id)
        if body is None:
            return self._not_found(start_response)
        name = "morvworld-%d%s" % (replay_id, replays.SUFFIX)
        return self._reply_bytes(start_response, 200, replays.CONTENT_TYPE, body, [
            ("Content-Disposition", 'attachment; filename="%s"' % name),
            ("X-Content-Type-Options", "nosniff")], cache="public, max-age=86400")

    def _purge(self, now):
        """Drops expired tokens now and then; one request in a while pays for it."""
        with self._purge_lock:
            if now < self._next_purge:
                return
            self._next_purge = now + PURGE_EVERY
        self.store.purge_tokens(now)

    def client_address(self, environ):
        """The player's address: the peer's, or, when the peer is one of our
        proxies, the last address of X-Forwarded-For that is not a proxy."""
        peer = environ.get("REMOTE_ADDR", "")
        if not self._trusted(peer):
            return peer
        forwarded = environ.get("HTTP_X_FORWARDED_FOR", "")
        for hop in reversed([h.strip() for h in forwarded.split(",") if h.strip()]):
            if not self._trusted(hop):
                return hop
        return peer

    def _trusted(self, address):
        # No address is longer; longer text is not kept in the cache.
        return len(address) <= 64 and self._trusted_address(address)

    def _is_trusted(self, address):
        try:
            ip = ipaddress.ip_address(address)
        except ValueError:
            return False
        return any(ip in net for net in self.settings.trusted_proxies)

    # -- pages

    def _home(self, start_response):
        return self._reply(start_response, 200, "text/html; charset=utf-8",
                           pages.home_page(self.store.page(0, HOME_ROWS, verified_only=True)),
                           HTML_HEADERS)

    def _table(self, start_response, query, as_json):
        page_text = query.get("page", ["1"])[0]
        if not page_text.isascii() or not page_text.isdigit() or not 1 <= int(page_text) <= MAX_PAGE:
            return self._reply(start_response, 400, "text/plain", "ERROR|bad page")
        page = int(page_text)
        show_all = "all" in query
        total = self.store.count(verified_only=not show_all)
        if page > pages.page_count(total, PER_PAGE):
            return self._not_found(start_response)
        rows = self.store.page((page - 1) * PER_PAGE, PER_PAGE, verified_only=not show_all)
        if as_json:
            return self._reply(start_response, 200, "application/json; charset=utf-8",
                               pages.table_json(rows, page, PER_PAGE, total, show_all))
        return self._reply(start_response, 200, "text/html; charset=utf-8",
                           pages.table_page(rows, page, PER_PAGE, total, show_all), HTML_HEADERS)

    def _not_found(self, start_response):
        return self._reply(start_response, 404, "text/html; charset=utf-8",
                           pages.message_page("Not here", "There is no page at this address."),
                           HTML_HEADERS)

    @staticmethod
    def _reply(start_response, status, content_type, body, extra=()):
        return ScoreApp._reply_bytes(start_response, status, content_type, body.encode("utf-8"), extra)

    @staticmethod
    def _reply_bytes(start_response, status, content_type, data, extra=(), cache="no-store"):
        reasons = {200: "OK", 400: "Bad Request", 403: "Forbidden", 404: "Not Found",
                   405: "Method Not Allowed", 409: "Conflict", 411: "Length Required",
                   413: "Payload Too Large", 422: "Unprocessable Content",
                   429: "Too Many Requests", 503: "Service Unavailable"}
        headers = [("Content-Type", content_type), ("Content-Length", str(len(data))),
                   ("Cache-Control", cache)]
        start_response("%d %s" % (status, reasons[status]), headers + list(extra))
        return [data]
