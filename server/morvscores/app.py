# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The web application (WSGI): the game's three requests and the pages.

  /cgi/version.pl?version&prg=MorvWorld          -> "OK|1|MorvWorld|0|<token>|"
  /cgi/version.pl?hs&prg=MorvWorld&inf=<record>  -> checks and stores a score record
  /cgi/version.pl?prg=MorvWorld&show&type=0      -> the table (&page=N for the next hundreds)
  /                                              -> the home page
  /scores.json[?page=N]                          -> the table as JSON
  /healthz                                       -> 200 "ok" while the database answers
"""

import ipaddress
import logging
import secrets
import threading
import time
import urllib.parse

from . import pages, records
from .store import StoreError

log = logging.getLogger("morvscores")

TOKEN_LIFETIME = 600.0      # seconds a version token stays valid
TOKENS_PER_CLIENT = 100     # pending tokens one address may hold
PURGE_EVERY = 60.0          # seconds between sweeps of expired tokens
PER_PAGE = 100
MAX_PAGE = 100000
HOME_ROWS = 5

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
                 trusted_proxies=()):
        records.check_alphabet(alphabet)
        records.check_key(key)
        if token_lifetime <= 0 or tokens_per_client < 1:
            raise ValueError("the token lifetime and the tokens per address must be positive")
        self.alphabet = alphabet
        self.key = key
        self.token_lifetime = float(token_lifetime)
        self.tokens_per_client = int(tokens_per_client)
        self.trusted_proxies = [ipaddress.ip_network(p, strict=False) for p in trusted_proxies]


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

    # -- WSGI

    def __call__(self, environ, start_response):
        method = environ.get("REQUEST_METHOD", "GET")
        if method not in ("GET", "HEAD"):
            return self._reply(start_response, 405, "text/plain", "ERROR|method not allowed",
                               [("Allow", "GET, HEAD")])
        path = environ.get("PATH_INFO", "") or "/"
        try:
            query = urllib.parse.parse_qs(environ.get("QUERY_STRING", ""),
                                          keep_blank_values=True, max_num_fields=10)
        except ValueError:
            return self._reply(start_response, 400, "text/plain", "ERROR|too many fields")
        try:
            if path == "/cgi/version.pl":
                return self._game_request(environ, start_response, query)
            if path == "/":
                return self._home(start_response)
            if path == "/scores.json":
                return self._table(start_response, query, as_json=True)
            if path == "/healthz":
                self.store.ping()
                return self._reply(start_response, 200, "text/plain", "ok")
        except StoreError:
            log.exception("database failure")
            return self._reply(start_response, 503, "text/plain", "ERROR|database unavailable",
                               [("Retry-After", "5")])
        return self._not_found(start_response)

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
        if not token or not self.store.submit(token, self.clock(), name, score, country):
            return self._reply(start_response, 403, "text/plain", "ERROR|unknown token")
        return self._reply(start_response, 200, "text/plain", "OK")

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
        try:
            ip = ipaddress.ip_address(address)
        except ValueError:
            return False
        return any(ip in net for net in self.settings.trusted_proxies)

    # -- pages

    def _home(self, start_response):
        return self._reply(start_response, 200, "text/html; charset=utf-8",
                           pages.home_page(self.store.page(0, HOME_ROWS)), HTML_HEADERS)

    def _table(self, start_response, query, as_json):
        page_text = query.get("page", ["1"])[0]
        if not page_text.isascii() or not page_text.isdigit() or not 1 <= int(page_text) <= MAX_PAGE:
            return self._reply(start_response, 400, "text/plain", "ERROR|bad page")
        page = int(page_text)
        total = self.store.count()
        if page > pages.page_count(total, PER_PAGE):
            return self._not_found(start_response)
        rows = self.store.page((page - 1) * PER_PAGE, PER_PAGE)
        if as_json:
            return self._reply(start_response, 200, "application/json; charset=utf-8",
                               pages.table_json(rows, page, PER_PAGE, total))
        return self._reply(start_response, 200, "text/html; charset=utf-8",
                           pages.table_page(rows, page, PER_PAGE, total), HTML_HEADERS)

    def _not_found(self, start_response):
        return self._reply(start_response, 404, "text/html; charset=utf-8",
                           pages.message_page("Not here", "There is no page at this address."),
                           HTML_HEADERS)

    @staticmethod
    def _reply(start_response, status, content_type, body, extra=()):
        data = body.encode("utf-8")
        reasons = {200: "OK", 400: "Bad Request", 403: "Forbidden", 404: "Not Found",
                   405: "Method Not Allowed", 429: "Too Many Requests",
                   503: "Service Unavailable"}
        headers = [("Content-Type", content_type), ("Content-Length", str(len(data))),
                   ("Cache-Control", "no-store")]
        start_response("%d %s" % (status, reasons[status]), headers + list(extra))
        return [data]
