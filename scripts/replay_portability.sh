#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# scripts/replay_portability.sh [WRITE_REPLAYS]: replays written by a Debug
# build (WRITE_REPLAYS, default build/asan/bin/write_replays) must play the
# same game in other builds and on another machine: morvworld-replay built in
# Release (-O3), with -O2 -march=native, and for aarch64
# (g++-aarch64-linux-gnu, run by qemu-user) must each end every replay with
# its recorded outcome and level hashes (exit 0).
# MORV_RELEASE_REPLAYER names a Release replayer already built (the test
# command's package build has one), which then is not built again.
# MORV_LINKER_FLAGS are added to the test builds' link (the test command
# links them with lld). --build-only builds the -O2 -march=native and aarch64
# replayers and stops (the test command builds them beside its tests).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
link=(-DCMAKE_EXE_LINKER_FLAGS="${MORV_LINKER_FLAGS:-}")
build_native() {
  cmake -S . -B build/replay-native -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O2 -march=native" \
        -DMORV_TESTS=OFF "${link[@]}" >/dev/null
  cmake --build build/replay-native --target morvworld-replay -j"$jobs" >/dev/null
}
have_aarch64() { command -v aarch64-linux-gnu-g++ >/dev/null && command -v qemu-aarch64 >/dev/null; }
build_aarch64() {
  cmake -S tests/replay/aarch64 -B build/replay-aarch64 -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ -DCMAKE_SYSTEM_NAME=Linux \
        -DCMAKE_SYSTEM_PROCESSOR=aarch64 >/dev/null
  cmake --build build/replay-aarch64 -j"$jobs" >/dev/null
}
if [ "${1:-}" = --build-only ]; then
  build_native
  if have_aarch64; then build_aarch64; fi
  exit 0
fi

writer="${1:-build/asan/bin/write_replays}"
[ -x "$writer" ] || { echo "replay_portability: no $writer (build the target write_replays)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

seeds=(1 2 3 5 8)
"$writer" "$work" "${seeds[@]}" >/dev/null

failures=0
play_all() {
  local name="$1"
  shift
  for seed in "${seeds[@]}"; do
    local status=0 out
    out="$("$@" "$work/$seed.mwrp" 2>&1)" || status=$?
    if [ "$status" != 0 ]; then
      echo "FAILED: $name, seed $seed: exit $status: $out"
      failures=$((failures + 1))
    fi
  done
  echo "$name: ${#seeds[@]} replays played"
}

release="${MORV_RELEASE_REPLAYER:-}"
if [ -z "$release" ]; then
  cmake -S . -B build/replay-release -DCMAKE_BUILD_TYPE=Release -DMORV_TESTS=OFF "${link[@]}" >/dev/null
  cmake --build build/replay-release --target morvworld-replay -j"$jobs" >/dev/null
  release=build/replay-release/bin/morvworld-replay
fi
play_all "Release (-O3)" "$release"

build_native
play_all "-O2 -march=native" build/replay-native/bin/morvworld-replay

if have_aarch64; then
  build_aarch64
  play_all "aarch64 (qemu)" qemu-aarch64 -L /usr/aarch64-linux-gnu build/replay-aarch64/morvworld-replay
else
  echo "FAILED: aarch64: g++-aarch64-linux-gnu or qemu-user is missing (scripts/setup.sh installs them)"
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "replay_portability: $failures replay(s) played otherwise"
  exit 1
fi
echo "replay_portability: every replay of the Debug build plays the same game everywhere"
