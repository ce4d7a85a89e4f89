#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the web version of Morv World into build/web/: our page
# (index.html, page.js, page.css), MorvWorld.js, MorvWorld.wasm and
# MorvWorld.data. Serve that folder over HTTP (the score server does, at
# /play/) and open it in a browser.
#
# Emscripten comes from Debian's package; SDL2, zlib, libpng and libxmp are
# built with it from Debian's source packages once, into a cache outside the
# clone (web/build_libraries.sh). The pictures, sounds and songs are made by
# the native build (MORV_NATIVE_BUILD, default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="$(nproc)"

bash scripts/setup.sh
if ! dpkg-query -W -f='${Status}' emscripten 2>/dev/null | grep -q 'install ok installed'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: emscripten"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends emscripten >/dev/null
fi
# Debian's emcc finds its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs

# The generated data, natively.
native="${MORV_NATIVE_BUILD:-build/release}"
case "$native" in /*) ;; *) native="$root/$native" ;; esac
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DMORV_TESTS=OFF -DMORV_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$native" --target morv_assets -j"$jobs"

libs="$(bash web/build_libraries.sh | tail -n 1)"

out="${MORV_WEB_OUTPUT:-$root/build/web}"
# The build folder is kept: a second run compiles only what changed, and
# em++ goes through ccache (when installed), so a fresh folder with the same
# sources compiles from the cache.
web_build="${MORV_WEB_BUILD:-$root/build/web-cmake}"
launcher=()
if command -v ccache >/dev/null; then
  # Paths inside the clone are hashed relative to it: another clone (or the
  # same one elsewhere) finds the same objects in the cache.
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S web -B "$web_build" -DCMAKE_BUILD_TYPE=Release -DMORV_WEB_LIBS="$libs" \
  -DMORV_NATIVE_BUILD="$native" -DMORV_WEB_OUTPUT="$out" "${launcher[@]}" >/dev/null
cmake --build "$web_build" -j"$jobs"
echo "The web version is in $out (index.html)."
