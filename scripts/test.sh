#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sets up, builds and runs every test: all of them under AddressSanitizer and
# UndefinedBehaviorSanitizer, and those that start threads under
# ThreadSanitizer as well (that build makes only their programs). Ends with
# the time of each step.
set -euo pipefail
cd "$(dirname "$0")/.."

# step NAME COMMAND...: runs a step and notes its time for the summary.
timings=()
step() {
  local name="$1" start="$SECONDS"
  shift
  "$@"
  local line
  line="$(printf '%5d s  %s' $((SECONDS - start)) "$name")"
  timings+=("$line")
  # Steps run beside another note their times in a file as well.
  [ -z "${timings_file:-}" ] || echo "$line" >>"$timings_file"
}
summary() {
  local status=$?
  [ ${#timings[@]} -eq 0 ] || printf 'time of each step:\n%s\n%5d s  in all\n' \
    "$(printf '%s\n' "${timings[@]}")" "$SECONDS"
  return "$status"
}
trap summary EXIT

# Every include points down its floors, and play reads no clock, no other
# random source and no transcendental (cheap: before anything is set up).
step "layers and play purity" bash -c 'bash scripts/check_layers.sh && bash scripts/check_play_purity.sh'
step "packages" bash scripts/setup.sh
# Every source is in the project's format (.clang-format), and every file
# says its copyright and licence (REUSE: SPDX headers, .reuse/dep5, LICENSES/).
step "format and licences" bash -c 'bash scripts/format.sh --check &&
  { reuse lint --quiet || { reuse lint | tail -n 20; exit 1; }; }'
jobs="$(nproc)"
# The test builds link with lld (several times faster than ld.bfd on the
# sanitizer builds' many programs); the package keeps Debian's default linker.
lld=-fuse-ld=lld
fast_link=(-DCMAKE_EXE_LINKER_FLAGS="$lld" -DCMAKE_SHARED_LINKER_FLAGS="$lld"
           -DCMAKE_MODULE_LINKER_FLAGS="$lld")

# The sanitizer build also keeps the strict warnings clean.
asan_build() {
  cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DMORV_SANITIZE=address,undefined \
        -DMORV_WERROR=ON -DMORV_STRICT_WARNINGS=ON -DMORV_BENCHMARKS=OFF "${fast_link[@]}" >/dev/null
  cmake --build build/asan -j"$jobs"
}
step "AddressSanitizer build" asan_build

tsan_build() {
  cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DMORV_SANITIZE=thread \
        -DMORV_WERROR=ON -DMORV_BENCHMARKS=OFF "${fast_link[@]}" >/dev/null
  cmake --build build/tsan --target morv_thread_tests -j"$jobs"
}
# The Debian package: the same bytes from two folders (scripts/check_reproducible.sh).
package_build() { bash scripts/check_reproducible.sh build/reproducible; }

# background NAME FUNCTION: builds at a low priority beside the tests, on
# the time they leave the cores idle (many of them wait on servers and
# windows); its output goes to build/NAME.log. finish NAME waits for it.
declare -A background_pids
background() {
  mkdir -p build
  (renice -n 10 -p "$BASHPID" >/dev/null && "$2") >"build/$1.log" 2>&1 &
  background_pids[$1]=$!
}
finish() {
  if ! wait "${background_pids[$1]}"; then
    tail -n 40 "build/$1.log"
    echo "FAILED: $1 (build/$1.log)"
    return 1
  fi
}
# The fuzz targets (clang), the replayers of the portability check and the
# web version: built beside the tests too, and used after them.
fuzz_build() { bash scripts/fuzz.sh --build-only; }
portability_build() { MORV_LINKER_FLAGS="$lld" bash scripts/replay_portability.sh --build-only; }
web_build() { bash scripts/web_test.sh --build-only build/asan; }
background tsan-build tsan_build
background package-build package_build
background fuzz-build fuzz_build
background portability-build portability_build
background web-build web_build

step "AddressSanitizer tests" env ASAN_OPTIONS=detect_leaks=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs"

finish_all() {
  for build in tsan-build fuzz-build package-build portability-build web-build; do
    finish "$build"
  done
}
step "builds beside the tests (rest)" finish_all
tail -n 1 build/package-build.log

# The checks after the AddressSanitizer tests. The web page's test plays the
# game in Chromium in real time at the normal priority; the others run one
# after the other beside it at a low priority, on the cores Chromium leaves.
# Their output goes to build/later-checks.log, shown once they are over.
later_checks() {
  step "ThreadSanitizer tests" env TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build/tsan --output-on-failure -L threads -j"$jobs"

  # A few seconds of each fuzz target (when clang is installed): see scripts/fuzz.sh.
  step "fuzzing" bash scripts/fuzz.sh 4

  # The package's programs are hardened and lintian (pedantic) finds no
  # error and no warning. (Debian 12's start files carry no control-flow
  # marks, so no program of it shows control-flow protection:
  # hardening-check leaves that out.)
  step "hardening and lintian" package_checks

  # Replays written by the Debug build play the same game in Release (the
  # package's replayer), with -O2 -march=native and on aarch64 (a cross
  # build run by qemu-user).
  step "replay portability" env MORV_RELEASE_REPLAYER=build/reproducible/a/bin/morvworld-replay \
    MORV_LINKER_FLAGS="$lld" bash scripts/replay_portability.sh build/asan/bin/write_replays
}
package_checks() {
  local package
  package="$(ls build/reproducible/a/morvworld_*.deb)"
  rm -rf build/reproducible/unpacked
  dpkg-deb -x "$package" build/reproducible/unpacked
  (cd build/reproducible/unpacked/usr &&
    hardening-check --nocfprotection games/morvworld lib/games/morvworld/lib3impact.so \
      libexec/morvworld/morv-gl-probe)
  lintian --pedantic --info --fail-on error,warning "$package"
}
rm -f build/later-checks.times
(
  renice -n 10 -p "$BASHPID" >/dev/null
  timings_file=build/later-checks.times
  later_checks
) >build/later-checks.log 2>&1 &
later_pid=$!

# The web version, built from the same sources with Emscripten, played in
# headless Chromium: the title, a level, the settings across a reload, a
# game sent to a real score server and verified, a native replay played in
# the page (scripts/web_test.sh).
web_status=0
web_start=$SECONDS
bash scripts/web_test.sh build/asan || web_status=$?
timings+=("$(printf '%5d s  %s' $((SECONDS - web_start)) "web page")")

later_status=0
wait "$later_pid" || later_status=$?
cat build/later-checks.log
[ -f build/later-checks.times ] && mapfile -t -O "${#timings[@]}" timings <build/later-checks.times
[ "$later_status" = 0 ] || { echo "FAILED: the checks after the tests (build/later-checks.log)"; exit 1; }
exit "$web_status"
