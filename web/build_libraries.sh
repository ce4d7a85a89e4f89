#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the C libraries of the web version (SDL2, zlib, libpng, libxmp) with
# emcc from Debian's source packages, once, into a cache outside the clone:
#   $XDG_CACHE_HOME/morvworld-web/<versions>/{include,lib}
# The sources come through `apt-get source` with an apt configuration of our
# own (its own source list, lists and cache folders), so the system's apt
# setup is left as it is. A later run finds the finished prefix and returns.
# Prints the prefix on its last line.
set -euo pipefail

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The versions this game was built and tested with; they name the cache.
sdl_version=2.26.5+dfsg-1
zlib_version=1:1.2.13.dfsg-1
png_version=1.6.39-2+deb12u5
xmp_version=4.5.0-2
ems_version=$(emcc --version 2>/dev/null | sed -n "1s/.*) \([0-9.]*\).*/\1/p")
key="ems${ems_version}-sdl2-${sdl_version%%+*}-zlib-1.2.13-png-${png_version%%-*}-xmp-${xmp_version%%-*}"
root="${XDG_CACHE_HOME:-$HOME/.cache}/morvworld-web"
prefix="$root/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# Each library that finished leaves a stamp, so that an interrupted run goes
# on where it stopped.
work="$root/work-$key"
mkdir -p "$work" "$prefix"
jobs="$(nproc)"

# A private apt: deb-src lines of the release this machine runs.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
  >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Get::List-Cleanup=0" -o "Debug::NoLocking=1")
src="$work/src"
if [ ! -f "$src/.complete" ]; then
  echo "web libraries: fetching Debian sources into $work" >&2
  rm -rf "$src"
  mkdir -p "$src"
  apt-get "${apt_opts[@]}" -qq update >&2
  (cd "$src" && apt-get "${apt_opts[@]}" -qq source \
     "libsdl2=$sdl_version" "zlib=$zlib_version" "libpng1.6=$png_version" "libxmp=$xmp_version" >&2)
  touch "$src/.complete"
fi

# The unpacked folder of a source package (name-version/).
unpacked() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }

flags="-O2"
export CFLAGS="$flags" CXXFLAGS="$flags"

# Runs step "$1" (a function) once.
once() {
  [ -f "$prefix/.$1" ] && return 0
  echo "web libraries: $1" >&2
  "build_$1"
  touch "$prefix/.$1"
}

build_zlib() {
  (cd "$(unpacked zlib)" && emconfigure ./configure --static --prefix="$prefix" >&2 &&
     emmake make -j"$jobs" libz.a >&2 && emmake make install >&2)
}

build_libpng() {
emcmake cmake -S "$(unpacked libpng1.6)" -B "$work/png" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DSKIP_INSTALL_EXECUTABLES=ON >&2
cmake --build "$work/png" -j"$jobs" >&2
cmake --install "$work/png" >&2
}

build_libxmp() {
  (cd "$(unpacked libxmp)" && emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared \
     --enable-static --prefix="$prefix" >&2 && emmake make -j"$jobs" >&2 && emmake make install >&2)
}

# SDL2 with its Emscripten video, audio and gamepad back ends and no
# threads. SDL ships a fixed configuration for Emscripten
# (include/SDL_config_emscripten.h), so its sources are compiled directly,
# without its configure checks (hundreds of emcc runs): the common parts and
# the back ends that configuration names. Files of a back end it does not
# name compile to nothing.
build_sdl2() {
  local sdl obj
  sdl="$(unpacked libsdl2)"
  obj="$work/sdl"
  rm -rf "$obj"
  mkdir -p "$obj"
  local dirs=(. atomic audio audio/emscripten audio/disk audio/dummy cpuinfo dynapi events file
              filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual
              loadso/dlopen locale locale/emscripten main/dummy misc misc/emscripten power power/emscripten
              render render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer
              timer/unix video video/emscripten video/dummy video/yuv2rgb)
  local sources=()
  for d in "${dirs[@]}"; do
    d="${d#.}"
    for f in "$sdl/src${d:+/$d}"/*.c; do [ -e "$f" ] && sources+=("$f"); done
  done
  printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} sh -c \
    'o="$2/$(echo "$3" | sed "s|^$1/src/||; s|/|_|g").o"; emcc -O2 -w -I"$1/include" -c "$3" -o "$o"' \
    sh "$sdl" "$obj" {} >&2
  rm -f "$prefix/lib/libSDL2.a"
  emar rcs "$prefix/lib/libSDL2.a" "$obj"/*.o
  mkdir -p "$prefix/include/SDL2"
  cp "$sdl"/include/*.h "$prefix/include/SDL2/"
}

once zlib
once libpng
once libxmp
once sdl2
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
