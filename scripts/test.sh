#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sets up, builds and runs every test: all of them under AddressSanitizer and
# UndefinedBehaviorSanitizer, and those that start threads under
# ThreadSanitizer as well (that build makes only their programs).
set -euo pipefail
cd "$(dirname "$0")/.."
# Every include points down its floors (cheap: before anything is set up or
# built).
bash scripts/check_layers.sh
# Play reads no clock, no other random source and no transcendental.
bash scripts/check_play_purity.sh
bash scripts/setup.sh
# Every source is in the project's format (.clang-format), and every file
# says its copyright and licence (REUSE: SPDX headers, .reuse/dep5, LICENSES/).
bash scripts/format.sh --check
reuse lint --quiet || { reuse lint | tail -n 20; exit 1; }
jobs="$(nproc)"
# The test builds link with lld (several times faster than ld.bfd on the
# sanitizer builds' many programs); the package keeps Debian's default linker.
lld=-fuse-ld=lld
fast_link=(-DCMAKE_EXE_LINKER_FLAGS="$lld" -DCMAKE_SHARED_LINKER_FLAGS="$lld"
           -DCMAKE_MODULE_LINKER_FLAGS="$lld")

# The sanitizer build also keeps the strict warnings clean.
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DMORV_SANITIZE=address,undefined \
      -DMORV_WERROR=ON -DMORV_STRICT_WARNINGS=ON -DMORV_BENCHMARKS=OFF "${fast_link[@]}" >/dev/null
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/asan --output-on-failure -j"$jobs"

cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DMORV_SANITIZE=thread \
      -DMORV_WERROR=ON -DMORV_BENCHMARKS=OFF "${fast_link[@]}" >/dev/null
cmake --build build/tsan --target morv_thread_tests -j"$jobs"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -L threads -j"$jobs"

# A few seconds of each fuzz target (when clang is installed): see scripts/fuzz.sh.
bash scripts/fuzz.sh 4

# The Debian package: the same bytes from two folders, hardened programs, and
# lintian (pedantic) without an error or a warning. (Debian 12's start files
# carry no control-flow marks, so no program of it shows control-flow
# protection: hardening-check leaves that out.)
bash scripts/check_reproducible.sh build/reproducible
package="$(ls build/reproducible/a/morvworld_*.deb)"
rm -rf build/reproducible/unpacked
dpkg-deb -x "$package" build/reproducible/unpacked
(cd build/reproducible/unpacked/usr &&
  hardening-check --nocfprotection games/morvworld lib/games/morvworld/lib3impact.so libexec/morvworld/morv-gl-probe)
lintian --pedantic --info --fail-on error,warning "$package"

# Replays written by the Debug build play the same game in Release (the
# package's replayer), with -O2 -march=native and on aarch64 (a cross build
# run by qemu-user).
MORV_RELEASE_REPLAYER=build/reproducible/a/bin/morvworld-replay MORV_LINKER_FLAGS="$lld" \
  bash scripts/replay_portability.sh build/asan/bin/write_replays
