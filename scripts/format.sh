#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# scripts/format.sh [--check]: formats our C++ sources with clang-format and
# the project's .clang-format, in place; with --check it changes nothing and
# lists the files that are not formatted (exit status 1 if there are any).
# Only our own folders; build folders and generated files are not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format: clang-format not installed (scripts/setup.sh)"; exit 1; }

folders=(platform shell gameplay hero creatures menus online replayer assets tests bench fuzz dist web)
mapfile -t files < <(git ls-files -- "${folders[@]}" | grep -E '\.(cpp|h)$')

if [ "${1:-}" = "--check" ]; then
  # All files at once, in batches on every core; only when some batch fails
  # is each file looked at alone to name it.
  if printf '%s\0' "${files[@]}" |
       xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run --Werror >/dev/null 2>&1; then
    exit 0
  fi
  unformatted=0
  for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" 2>/dev/null; then
      echo "$f"
      unformatted=1
    fi
  done
  exit "$unformatted"
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" clang-format -i
