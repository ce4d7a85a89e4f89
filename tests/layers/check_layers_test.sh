#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# check_layers_test.sh SOURCE_DIR: runs scripts/check_layers.sh on a fresh copy
# of the seven code folders for each case of the table: as they are (it
# passes), and with one include planted in one file (it fails, naming that
# file and line and the rule broken).
set -euo pipefail

src="$1"
check="$src/scripts/check_layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A copy of the code folders, with `line` inserted as line 2 of `file`
# (nothing planted when `file` is empty).
fresh_copy() {
  local file="$1" line="$2"
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  for d in platform gameplay hero creatures menus online shell; do cp -r "$src/$d" "$work/tree/"; done
  if [ -n "$file" ]; then
    [ -f "$work/tree/$file" ] || { fail "no file $file to plant in"; return 1; }
    sed -i "1a $line" "$work/tree/$file"
  fi
}

# name | file to plant in | line planted | expected status | text the report must hold
cases=(
  "clean copy|||0|every include points down"
  "play includes the shell|gameplay/game.cpp|#include \"shell/game_state.h\"|1|gameplay/game.cpp:2: gameplay/ (floor 1, play) includes shell/game_state.h"
  "play includes the front end by a relative path|hero/hero.cpp|#include \"../menus/records.h\"|1|hero/hero.cpp:2: hero/ (floor 1, play) includes menus/records.h"
  "the front end includes the shell|menus/exit_menu.h|#include \"shell/restart.h\"|1|menus/exit_menu.h:2: menus/ (floor 2, front end) includes shell/restart.h"
  "platform includes the game|platform/paths.cpp|#include \"gameplay/game.h\"|1|platform/paths.cpp:2: platform/ (floor 0, platform) includes gameplay/game.h (floor 1, play): platform/ includes nothing of the game"
  "SDL in the front end|menus/main_menu.cpp|#include <SDL.h>|1|menus/main_menu.cpp:2: includes SDL (SDL.h)"
  "SDL by quotes in play|creatures/morv.cpp|#include \"SDL_mixer.h\"|1|creatures/morv.cpp:2: includes SDL (SDL_mixer.h)"
  "same floor: online includes menus|online/game_link.cpp|#include \"menus/opt_menu.h\"|0|every include points down"
  "down: the shell includes platform|shell/keyboard.cpp|#include \"platform/paths.h\"|0|every include points down"
)

for c in "${cases[@]}"; do
  IFS='|' read -r name file line expected text <<<"$c"
  fresh_copy "$file" "$line" || continue
  status=0
  report="$(bash "$check" "$work/tree" 2>&1)" || status=$?
  if [ "$status" != "$expected" ]; then
    fail "$name: exit status $status, expected $expected"$'\n'"$report"
  elif [[ "$report" != *"$text"* ]]; then
    fail "$name: the report does not say \"$text\""$'\n'"$report"
  else
    echo "ok: $name"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
