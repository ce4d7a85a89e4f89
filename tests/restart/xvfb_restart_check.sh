#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The self-restart in the real program under Xvfb with a window manager:
# Alt+Enter in the main menu to full screen and back, then a game in full
# screen hidden by the boss key (F12) and brought back. Takes a screenshot
# before and after each restart and checks that the restart keeps the
# process (the same pid, a new window) and that one instance runs at a time.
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

# The sockets the process $1 holds: a restart (exec in the same process)
# closes them all and opens new ones (the display connection among them).
sockets() { ls -l "/proc/$1/fd" 2>/dev/null | grep -o 'socket:\[[0-9]*\]' | sort | tr '\n' ' '; }

# Waits until the game runs in the process $1 (a restart keeps it; "none" at
# the first start) with other sockets than $2 and its window mapped; checks
# on the way that never two run.
wait_for_restart() {
  local pid="$1" old_sockets="$2" most=0
  for _ in $(seq 1 200); do
    local n
    n="$(instances)"
    [ "$n" -gt "$most" ] && most="$n"
    local p s
    p="$(game_pid)"
    s="$( [ -n "$p" ] && sockets "$p" || true)"
    if [ -n "$p" ] && [ -n "$s" ] && [ "$s" != "$old_sockets" ] &&
      xdotool search --onlyvisible --name "Morv World" >/dev/null 2>&1; then
      sleep 2
      n="$(instances)"
      [ "$n" -gt "$most" ] && most="$n"
      echo "pid $p (most at once: $most)"
      [ "$most" -le 1 ] || fail "$most instances ran at once"
      [ "$pid" = none ] || [ "$p" = "$pid" ] || fail "the restart started a new process $p (was $pid)"
      return 0
    fi
    sleep 0.05
  done
  fail "no restart of pid $pid"
}

key() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

# Alt+Enter with the Alt held around the Return, as a player types it.
alt_enter() {
  xdotool keydown alt
  sleep 0.1
  key Return
  sleep 0.1
  xdotool keyup alt
}

shot() {
  import -window root "$out/$1.png"
  echo "screenshot $1: $(instances) instance(s)"
}

window() { xdotool search --name "Morv World" | tail -n 1; }

"$game_dir/MorvWorld" >>"$log" 2>&1 &
wait_for_restart none ""
pid="$(game_pid)"
sleep 2
shot 01-menu-window

# Alt+Enter: to full screen and back.
s="$(sockets "$pid")"
alt_enter
wait_for_restart "$pid" "$s"
sleep 2
shot 02-menu-fullscreen
s="$(sockets "$pid")"
alt_enter
wait_for_restart "$pid" "$s"
sleep 2
shot 03-menu-window-again

# Full screen again, then a game.
s="$(sockets "$pid")"
alt_enter
wait_for_restart "$pid" "$s"
sleep 2
key Return
sleep 6
key Right
sleep 1
shot 04-play-fullscreen-before-boss-key

# The boss key: the game starts again minimised and runs no frame. Its
# window is not visible, so the wait looks at the sockets only.
s="$(sockets "$pid")"
key F12
for _ in $(seq 1 200); do
  ns="$(sockets "$pid")"
  [ -n "$ns" ] && [ "$ns" != "$s" ] && break
  sleep 0.05
done
[ "$(game_pid)" = "$pid" ] || fail "the boss key's restart started a new process"
sleep 2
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
