#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# scripts/fuzz.sh [seconds | --build-only]: builds the fuzz targets with
# clang's libFuzzer (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build/fuzz and runs each for the given time (default 60 s), from seed
# inputs made of the game's generated files. Crashes are kept in
# build/fuzz/crashes/<target>/. --build-only builds and stops. Without clang
# it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not installed; skipped"
  exit 0
fi
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMORV_FUZZ=ON -DMORV_BENCHMARKS=OFF \
  -DMORV_SANITIZE=address,undefined -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link -O1" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -O1" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
  -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld >/dev/null
cmake --build "$build" --target morv_fuzz engine_files -j"$(nproc)" >/dev/null
[ "$seconds" = --build-only ] && exit 0

# Seed inputs: the generated pictures, font, packs and play.url of this
# build (and of any other build folder that has the full game data), and
# small hand-made records and replies.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{picture,font,asset_pack,records,play_url,version_reply,snapshot,replay}
for data in "$build"/game/data build/*/game/data; do
  [ -d "$data" ] || continue
  find "$data" -maxdepth 1 \( -name '*.png' -o -name '*.dds' \) -size -64k -exec cp -n {} "$seeds/picture/" \;
  find "$data" -maxdepth 1 -name '*.dat' -size -256k -exec cp -n {} "$seeds/asset_pack/" \;
  find "$data" -name '*.wid' -exec cp -n {} "$seeds/font/" \;
done
for game in "$build"/game build/*/game; do
  [ -f "$game/play.url" ] && cp -n "$game/play.url" "$seeds/play_url/" && break
done
printf '[InternetShortcut]\r\nURL=https://example.org/play\r\n' >"$seeds/play_url/shortcut.url"
# Records: three length bytes (settings 20, table 160, restart 6), then the files.
{ printf '\x14\xa0\x06'; printf '\x01\x01\x01\x00'; head -c 10 /dev/zero; printf '\x58\x00\x00\x00\x00\x00';
  head -c 160 /dev/zero; printf '\x01\x02\x00\x00\x00\x00'; } >"$seeds/records/start"
printf 'OK|1|2|3|token42|' >"$seeds/version_reply/ok"
# Replays: games recorded by a build's tests, and a bare header.
find build -path '*/recorded_games/*.mwrp' -size -64k -exec cp -n {} "$seeds/replay/" \; 2>/dev/null || true
printf 'MWRP\x01\x00\x01\x00' >"$seeds/replay/header"
printf 'NO|update' >"$seeds/version_reply/no"
if [ -x "$build/fuzz/fuzz_snapshot" ]; then
  MORV_FUZZ_SEED="$seeds/snapshot/level2" "$build/fuzz/fuzz_snapshot" >/dev/null 2>&1 || true
fi

# Each target runs on one core: as many run at once as there are cores, and
# their lines come out in the targets' order.
fuzz_one() {
  local target="$1" exe="$build/fuzz/fuzz_$1"
  [ -x "$exe" ] || { echo "fuzz_$target: not built" >"$build/fuzz_$target.result"; return 0; }
  local corpus="$build/corpus/$target" crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  # Standard error of the game code (reports of damaged files) is muted;
  # sanitizer reports go to files beside the crashing inputs.
  if ASAN_OPTIONS=detect_leaks=1:log_path="$crashes/report" UBSAN_OPTIONS=log_path="$crashes/report" "$exe" -max_total_time="$seconds" -rss_limit_mb=1024 \
       -malloc_limit_mb=512 -close_fd_mask=2 -artifact_prefix="$crashes/" "$corpus" "$seeds/$target" \
       >"$build/fuzz_$target.log" 2>&1; then
    echo "fuzz_$target: $(grep -Eo 'Done [0-9]+ runs' "$build/fuzz_$target.log" | tail -1) in ${seconds}s, no crash" >"$build/fuzz_$target.result"
  else
    echo "fuzz_$target: FAILED, see $build/fuzz_$target.log and $crashes" >"$build/fuzz_$target.result"
  fi
}

targets=(picture font asset_pack records play_url version_reply snapshot replay)
running=0
for target in "${targets[@]}"; do
  rm -f "$build/fuzz_$target.result"
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
failed=0
for target in "${targets[@]}"; do
  cat "$build/fuzz_$target.result"
  grep -q FAILED "$build/fuzz_$target.result" && failed=1
done
exit "$failed"
