#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# scripts/web_test.sh [BUILD]: the web version's page test (tests/web/
# test_web_page.py) beside a native build (default build/asan, the test
# command's): it makes that build's few programs the test needs (nothing
# when they are made already), builds the web version into BUILD/web with
# its CMake folder kept in BUILD/web-cmake (a second run compiles only what
# changed; em++ goes through ccache) and plays it in headless Chromium.
# When Emscripten cannot be installed the test is skipped, and said so.
# scripts/web_test.sh --build-only [BUILD] builds them all and stops (the
# test command builds the web version beside its other tests).
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
if [ "${1:-}" = --build-only ]; then
  build_only=1
  shift
fi
build="${1:-build/asan}"
[ -f "$build/CMakeCache.txt" ] || { echo "web_test: $build is not a configured build" >&2; exit 2; }
build="$(cd "$build" && pwd)"

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

cmake --build "$build" --target morv_assets 3impact web_native_reference web_player_files write_replays \
  morvworld-replay -j"$(nproc)" >/dev/null

if [ "$build_only" = 1 ]; then
  # The web version as the page test builds it (its build_web); without
  # Emscripten the test says it is skipped.
  if ! env MORV_NATIVE_BUILD="$build" MORV_WEB_OUTPUT="$build/web" MORV_WEB_BUILD="$build/web-cmake" \
       bash scripts/web.sh; then
    command -v emcc >/dev/null && exit 1
    echo "web_test: no Emscripten: the web version was not built"
  fi
  exit 0
fi

memory=512
# A sanitizer-built replayer cannot start under an address-space limit.
[ -n "$(cache_value MORV_SANITIZE)" ] && memory=0

status=0
env MORV_WEB_TEST_BUILD="$build" \
  MORV_WEB_REFERENCE="$build/bin/web_native_reference" \
  MORV_WEB_PLAYER_FILES="$build/bin/web_player_files" \
  MORV_WEB_WRITE_REPLAYS="$build/bin/write_replays" \
  MORV_WEB_REPLAYER="$build/bin/morvworld-replay" \
  MORV_REPLAY_MEMORY_MB="$memory" \
  MORV_SYMBOL_ALPHABET="$(cache_value MORV_SYMBOL_ALPHABET)" \
  MORV_RECORD_KEY="$(cache_value MORV_RECORD_KEY)" \
  PYTHONDONTWRITEBYTECODE=1 ASAN_OPTIONS=detect_leaks=0 \
  "$(cache_value MORV_SERVER_PYTHON)" tests/web/test_web_page.py || status=$?
if [ "$status" = 77 ]; then
  echo "web_test: SKIPPED (no Emscripten: the web version was not built)"
  exit 0
fi
exit "$status"
