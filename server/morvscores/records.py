# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The score record the game sends: its symbol encoding and its fields.

The record is "type=0|name=..|score=..|key=..|p=<token>|add=<country>|z=0..",
its 8-bit characters written as bits, five bits a symbol of a 32-symbol
alphabet. The alphabet and the key letter must be the ones the game was built
with (the CMake settings MORV_SYMBOL_ALPHABET and MORV_RECORD_KEY).
"""

import unicodedata

DEFAULT_ALPHABET = "GMADL9R8HUX6ZPCW0YK7SJQO1V3BITF4"
DEFAULT_KEY = "W"
PROGRAM = "MorvWorld"

MAX_TEXT = 10             # names and countries are cut to this length
MAX_RECORD_SYMBOLS = 400  # 250 characters: far more than a real record
MAX_SCORE = 2**31 - 1

FIELDS = ("type", "name", "score", "key", "p", "add", "z")


class RecordError(ValueError):
    """A record that does not decode or does not have the record's form."""


def check_alphabet(alphabet):
    ok = (len(alphabet) == 32 and len(set(alphabet)) == 32
          and all(c.isascii() and (c.isupper() or c.isdigit()) for c in alphabet))
    if not ok:
        raise ValueError("the alphabet must be 32 distinct upper-case letters or digits")


def check_key(key):
    if len(key) != 1 or not key.isascii() or not key.isupper():
        raise ValueError("the key must be one upper-case letter")


DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUV"  # base 32 as int() reads it
_TABLES = {}


def _table(alphabet):
    """The translation of the alphabet's symbols into base-32 digits."""
    table = _TABLES.get(alphabet)
    if table is None:
        table = _TABLES[alphabet] = str.maketrans(alphabet, DIGITS)
    return table


def decode_record(encoded, alphabet):
    """Turns the symbols back into the record's bytes."""
    if not encoded or len(encoded) % 8 or len(encoded) > MAX_RECORD_SYMBOLS:
        raise RecordError("bad record length")
    # Every character a symbol (int() would also take spaces and underscores).
    if encoded.strip(alphabet):
        raise RecordError("symbol outside the alphabet")
    bits = int(encoded.translate(_table(alphabet)), 32)
    return bits.to_bytes(len(encoded) * 5 // 8, "big")


def game_text(raw):
    """The game's 8-bit text (Windows-1252) as Unicode, control characters dropped.

    The five bytes that Windows-1252 leaves undefined map to C1 controls, as
    Windows itself maps them, and so are dropped too.
    """
    text = raw.decode("cp1252", errors="ignore")
    return "".join(c for c in text if unicodedata.category(c) != "Cc")[:MAX_TEXT]


def parse_record(raw, key):
    """Checks the record's fields; returns (name, score, token, country)."""
    if len(raw) % 5:
        raise RecordError("record length is not a multiple of 5")
    parts = raw.split(b"|")
    if len(parts) != len(FIELDS):
        raise RecordError("wrong number of fields")
    values = []
    for part, field in zip(parts, FIELDS):
        name, sep, value = part.partition(b"=")
        if name != field.encode("ascii") or not sep:
            raise RecordError("expected field " + field)
        values.append(value)
    rtype, name, score, rkey, token, country, z = values
    if rtype != b"0":
        raise RecordError("unknown record type")
    if not score.isdigit() or (len(score) > 1 and score[:1] == b"0"):
        raise RecordError("bad score")
    if int(score) > MAX_SCORE:
        raise RecordError("score out of range")
    if rkey != key.encode("ascii"):
        raise RecordError("wrong key")
    if len(z) > 4 or z.strip(b"0"):
        raise RecordError("bad end of record")
    return game_text(name), int(score), token.decode("latin-1"), game_text(country)
