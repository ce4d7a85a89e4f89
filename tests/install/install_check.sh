#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the game into a temporary prefix, moves the tree elsewhere, checks
# its layout, desktop entry, AppStream metadata, icons and manual page, and
# starts the installed program from another folder under Xvfb until its main
# menu is on the screen (compared with the main menu that the headless engine
# draws from the build tree). A second run starts a copy of the program whose
# tree has no share/ folder, with --data-dir pointing at the installed data,
# and a third the tree rearranged into the Debian package's layout.
#
#   install_check.sh <build folder> <morv_screenshots program> <app id>
set -euo pipefail
script="$(readlink -f "$0")"

if [ "${1:-}" = "--under-xvfb" ]; then
  # Inner part, run by xvfb-run: start the program, wait for its window, take
  # pictures of it until one matches the reference, stop it.
  shift
  program="$1" reference="$2" out="$3"
  shift 3
  "$program" "$@" >"$out.log" 2>&1 &
  pid=$!
  status=1
  for _ in $(seq 1 120); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended early:" >&2
      cat "$out.log" >&2
      exit 1
    fi
    wid="$(xdotool search --name 'Morv World' 2>/dev/null | tail -n 1 || true)"
    if [ -n "$wid" ] && import -window "$wid" "$out.png" 2>/dev/null; then
      size="$(identify -format '%wx%h' "$out.png")"
      if [ "$size" = "800x600" ]; then
        convert "$out.png" -resize '80x60!' "$out.small.png"
        rmse="$(compare -metric RMSE "$out.small.png" "$reference" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p' || true)"
        echo "window $wid $size, difference from the main menu $rmse"
        if awk -v d="$rmse" 'BEGIN { exit !(d < 0.08) }'; then
          status=0
          break
        fi
      fi
    fi
    sleep 0.5
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit "$status"
fi

build="$(cd "$1" && pwd)"
screenshots="$(readlink -f "$2")"
id="$3"
tmp="$(mktemp -d /tmp/morv-install-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Install, then move the tree: nothing in it may point back to the prefix.
cmake --install "$build" --prefix "$tmp/first" >"$tmp/install.log"
mv "$tmp/first" "$tmp/prefix"
P="$tmp/prefix"
for f in bin/morvworld lib/morvworld/lib3impact.so share/morvworld/data/sprite.x \
         share/morvworld/data/_font/Bountiful.wid share/morvworld/data/MainMenu.dat \
         share/morvworld/sound/1.xm share/morvworld/sound/mainmenuchg.WAV \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         share/man/man6/morvworld.6.gz share/doc/morvworld/copyright share/doc/morvworld/changelog.gz \
         "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -f "$P/$f" ] || fail "$f is not installed"
done
[ -x "$P/bin/morvworld" ] || fail "bin/morvworld cannot be run"
if readelf -d "$P/bin/morvworld" "$P/lib/morvworld/lib3impact.so" | grep -E 'RPATH|RUNPATH' | grep -q "$build"; then
  fail "an installed binary looks for libraries in the build folder"
fi
for size in 16 22 24 32 48 64 128 256 512; do
  png="$P/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon $png is not ${size}x${size}"
done
grep -q '<svg' "$P/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"
echo "layout and icons: ok"

desktop-file-validate "$P/share/applications/$id.desktop"
appstreamcli validate --pedantic --no-net "$P/share/metainfo/$id.metainfo.xml"
man_warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$P/share/man/man6/morvworld.6.gz" 2>&1 >/dev/null || true)"
[ -z "$man_warnings" ] || fail "the manual page: $man_warnings"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$P/share/man/man6/morvworld.6.gz" 2>/dev/null | grep -q -- '--data-dir' ||
  fail "the manual page names no --data-dir"
echo "desktop entry, metadata and manual page: ok"

# The command line, from a folder of its own.
mkdir -p "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
export XDG_DATA_HOME="$tmp/home"
"$P/bin/morvworld" --help | grep -q -- '--fullscreen' || fail "--help"
"$P/bin/morvworld" --version | grep -q '^Morv World [0-9]' || fail "--version"
set +e
"$P/bin/morvworld" --no-such-option >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
set -e
[ "$status" = 2 ] || fail "an unknown option ends with status $status, not 2"
grep -q "unknown option '--no-such-option'" "$tmp/err.txt" || fail "no message for an unknown option"
[ ! -s "$tmp/out.txt" ] || fail "an unknown option printed on standard output"
echo "command line: ok"

# The main menu as the engine draws it headless from the build tree.
"$screenshots" "$build/game" "$tmp/reference" menu >/dev/null
convert "$tmp/reference/main-menu.png" -resize '80x60!' "$tmp/reference.png"
# The check tells the menu from the loading picture that comes before it.
convert "$P/share/morvworld/data/loading.png" -resize '80x60!' "$tmp/loading.png"
loading="$(compare -metric RMSE "$tmp/loading.png" "$tmp/reference.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p' || true)"
awk -v d="$loading" 'BEGIN { exit !(d >= 0.08) }' || fail "the loading picture passes for the main menu ($loading)"

touch "$tmp/before-start"
sleep 1
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1024x768x24" bash "$script" --under-xvfb "$P/bin/morvworld" "$tmp/reference.png" "$tmp/installed" ||
  fail "the installed game showed no main menu"
echo "installed game: main menu drawn"

# A copy of the program and its engine in a tree without data: --data-dir.
mkdir -p "$tmp/bare/bin" "$tmp/bare/lib/morvworld"
cp "$P/bin/morvworld" "$tmp/bare/bin/"
cp "$P/lib/morvworld/lib3impact.so" "$tmp/bare/lib/morvworld/"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$script" --under-xvfb "$tmp/bare/bin/morvworld" "$tmp/reference.png" \
  "$tmp/data-dir" --data-dir "$P/share/morvworld" || fail "the game with --data-dir showed no main menu"
echo "--data-dir: main menu drawn"

# Debian's layout, made from the installed tree by the package's own script:
# the program in games/ finds the engine in lib/games/morvworld/, which
# starts its probe through the link there, and the data in share/games/.
mkdir -p "$tmp/debian"
cp -a "$P" "$tmp/debian/usr"
cmake -DMORV_LAYOUT_ROOT="$tmp/debian" -P "$(dirname "$script")/../../dist/deb_layout.cmake" >/dev/null
D="$tmp/debian/usr"
for f in games/morvworld games/morvworld-replay lib/games/morvworld/lib3impact.so libexec/morvworld/morv-gl-probe \
         share/games/morvworld/data/MainMenu.dat share/games/morvworld/play.url; do
  [ -f "$D/$f" ] || fail "Debian layout: no $f"
done
[ -x "$D/lib/games/morvworld/morv-gl-probe" ] || fail "Debian layout: the engine's probe link does not lead to the probe"
[ ! -e "$D/bin" ] && [ ! -e "$D/lib/morvworld" ] && [ ! -e "$D/share/morvworld" ] ||
  fail "Debian layout: folders of the other layout are left"
touch "$tmp/before-debian"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$script" --under-xvfb "$D/games/morvworld" "$tmp/reference.png" \
  "$tmp/debian-run" || fail "the game in Debian's layout showed no main menu"
echo "Debian layout: main menu drawn"

# Only the player's data folder was written.
changed="$(find "$P" "$tmp/elsewhere" -newer "$tmp/before-start" | head -n 5)"
changed+="$(find "$tmp/debian" -newer "$tmp/before-debian" | head -n 5)"
[ -z "$changed" ] || fail "the game wrote outside the player's folder: $changed"
[ -f "$tmp/home/MorvWorld/data/settings.dat" ] || fail "no settings in the player's data folder"
echo "files written: only $tmp/home/MorvWorld"
echo "PASS"
