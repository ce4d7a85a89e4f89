#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# replayer_cli_test.sh REPLAYER WRITE_REPLAYS: the command line of
# morvworld-replay on replays written by a live game: a whole replay plays to
# its recorded outcome (exit 0, the outcome line), changed keys depart (exit
# 3, the frame on stderr), a file that is no replay or is missing is refused
# (exit 2 and why), and --rules-version names the rules.
set -euo pipefail

replayer="$1"
writer="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

"$writer" "$work" 1 2 >"$work/written.txt"

# name | file | expected status | text on stdout | text on stderr
check() {
  local name="$1" file="$2" expected="$3" out_text="$4" err_text="$5" status=0
  "$replayer" "$file" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" != "$expected" ]; then
    fail "$name: exit status $status, expected $expected: $(cat "$work/out" "$work/err")"
  elif [ -n "$out_text" ] && ! grep -qF -- "$out_text" "$work/out"; then
    fail "$name: stdout does not say \"$out_text\": $(cat "$work/out")"
  elif [ -n "$err_text" ] && ! grep -qF -- "$err_text" "$work/err"; then
    fail "$name: stderr does not say \"$err_text\": $(cat "$work/err")"
  else
    echo "ok: $name"
  fi
}

for seed in 1 2; do
  recorded="$(grep -F "/$seed.mwrp:" "$work/written.txt" | sed 's/^[^:]*: //')"
  check "seed $seed plays to its recorded outcome" "$work/$seed.mwrp" 0 "$recorded" ""
done

# The keys of every frame changed to Right held, the check sum made good
# again: the game played is another one.
python3 - "$work/1.mwrp" "$work/tampered.mwrp" <<'PY'
import struct, sys, zlib
b = bytearray(open(sys.argv[1], 'rb').read())
frames, restarts, marks, runs = struct.unpack_from('<I', b, 16)[0], *struct.unpack_from('<III', b, 32)
start = 44 + 12 * restarts + 16 * marks
body = bytearray()
left = frames
while left > 0:  # runs of Right held, at most 15 frames each
    n = min(15, left)
    body.append(0x02 | (n - 1) << 4)
    left -= n
b[40:44] = struct.pack('<I', len(body))
b = b[:start] + body
b += struct.pack('<I', zlib.crc32(bytes(b)) & 0xFFFFFFFF)
open(sys.argv[2], 'wb').write(b)
PY
check "changed keys depart" "$work/tampered.mwrp" 3 "score " "play departs from the replay at frame"

printf 'not a replay at all, just some words of text\n' >"$work/text.mwrp"
check "a text file is refused" "$work/text.mwrp" 2 "" "it is not a replay of this game"
head -c 60 "$work/1.mwrp" >"$work/cut.mwrp"
check "a file cut short is refused" "$work/cut.mwrp" 2 "" "morvworld-replay: $work/cut.mwrp:"
check "a missing file is refused" "$work/missing.mwrp" 2 "" "cannot be read"
check "a folder is refused" "$work" 2 "" "it is not a file"

status=0
rules="$("$replayer" --rules-version)" || status=$?
if [ "$status" != 0 ] || [ "$rules" != "1" ]; then
  fail "--rules-version: status $status, printed \"$rules\""
else
  echo "ok: --rules-version prints $rules"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
