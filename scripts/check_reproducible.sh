#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian package in two folders (of other names, so that a path of
# the build leaking into it shows) with the same SOURCE_DATE_EPOCH and checks
# that the two .deb files are the same byte for byte. Release builds without
# tests; ccache makes the second compilation cheap (the folders have the same
# depth, so the relative paths ccache sees are the same), while the generated
# pictures, sounds and songs and the packing run in full in both.
#
#   bash scripts/check_reproducible.sh [folder]   (default build/reproducible)
set -euo pipefail
cd "$(dirname "$0")/.."
top="${1:-build/reproducible}"
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 1765843200)}"
jobs="$(nproc)"
debs=()
for build in "$top/a" "$top/b"; do
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMORV_TESTS=OFF -DMORV_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j"$jobs" >/dev/null
  rm -f "$build"/morvworld_*.deb
  (cd "$build" && cpack -G DEB >/dev/null)
  debs+=("$(ls "$build"/morvworld_*.deb)")
done
if ! cmp "${debs[0]}" "${debs[1]}"; then
  echo "FAIL: the packages differ (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH):" >&2
  for i in 0 1; do mkdir -p "$top/x$i" && dpkg-deb -R "${debs[$i]}" "$top/x$i"; done
  diff -r "$top/x0" "$top/x1" | head -n 20 >&2 || true
  exit 1
fi
echo "reproducible: $(basename "${debs[0]}") is the same from $top/a and $top/b ($(sha256sum <"${debs[0]}" | cut -c1-16))"
