#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The self-restart in the real program under Xvfb with a window manager:
# Alt+Enter in the main menu to full screen and back, then a game in full
# screen hidden by the boss key (F12) and brought back. Takes a screenshot
# before and after each restart and checks that one instance runs at a time.
# Not a test of the test command: it needs a display.
#
#   tests/restart/xvfb_restart_check.sh <game folder with MorvWorld> <output folder>
set -euo pipefail

game_dir="$(cd "$1" && pwd)"
out="$2"
mkdir -p "$out"
export DISPLAY="${DISPLAY_NUMBER:-:91}"
data_home="$(mktemp -d /tmp/morv-xvfb-data-XXXXXX)"
export XDG_DATA_HOME="$data_home"
log="$out/game.log"
: >"$log"

started=()
cleanup() {
  for p in $(mine); do kill "$p" 2>/dev/null || true; done
  for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$data_home"
}
trap cleanup EXIT

if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
  Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
  started+=($!)
  sleep 1
fi
openbox >/dev/null 2>&1 &
started+=($!)
sleep 1

# The games started from this folder (other games may run on the machine).
mine() {
  for p in $(pgrep -x MorvWorld || true); do
    [ "$(readlink -f /proc/$p/exe 2>/dev/null)" = "$game_dir/MorvWorld" ] && echo "$p"
  done
  return 0
}
instances() { mine | wc -l; }
game_pid() { mine | sort -n | tail -n 1; }

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits until one game runs whose pid differs from $1 (a new process), with
# its window mapped; checks on the way that never two run.
wait_for_new_instance() {
  local old="$1" most=0
  for _ in $(seq 1 200); do
    local n
    n="$(instances)"
    [ "$n" -gt "$most" ] && most="$n"
    local p
    p="$(game_pid)"
    if [ -n "$p" ] && [ "$p" != "$old" ] && xdotool search --onlyvisible --name "Morv World" >/dev/null 2>&1; then
      sleep 2
      n="$(instances)"
      [ "$n" -gt "$most" ] && most="$n"
      echo "new instance $p (most at once: $most)"
      [ "$most" -le 1 ] || fail "$most instances ran at once"
      return 0
    fi
    sleep 0.05
  done
  fail "no new instance after pid $old"
}

key() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

shot() {
  import -window root "$out/$1.png"
  echo "screenshot $1: $(instances) instance(s)"
}

window() { xdotool search --name "Morv World" | tail -n 1; }

"$game_dir/MorvWorld" >>"$log" 2>&1 &
wait_for_new_instance none
sleep 2
shot 01-menu-window

# Alt+Enter: to full screen and back.
old="$(game_pid)"
key alt+Return
wait_for_new_instance "$old"
sleep 2
shot 02-menu-fullscreen
old="$(game_pid)"
key alt+Return
wait_for_new_instance "$old"
sleep 2
shot 03-menu-window-again

# Full screen again, then a game.
old="$(game_pid)"
key alt+Return
wait_for_new_instance "$old"
sleep 2
key Return
sleep 6
key Right
sleep 1
shot 04-play-fullscreen-before-boss-key

# The boss key: the new process starts minimised and runs no frame.
old="$(game_pid)"
key F12
wait_for_new_instance "$old"
sleep 1
xprop -id "$(window)" WM_STATE | tee "$out/wm_state_after_boss_key.txt"
shot 05-boss-key-minimised
sleep 3
shot 06-still-minimised

# Brought back: the same level goes on.
xdotool windowactivate "$(window)" || xdotool windowmap "$(window)"
sleep 2
xprop -id "$(window)" WM_STATE | tee "$out/wm_state_brought_back.txt"
shot 07-brought-back
sleep 3
shot 08-playing-on
echo "instances at the end: $(instances)"
echo "log:"
cat "$log"
