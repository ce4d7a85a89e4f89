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
# shellcheck source=tests/layers/planted_cases.sh
source "$(dirname "$0")/planted_cases.sh"
copy_paths=(platform gameplay hero creatures menus online shell)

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


run_planted_cases "$src/scripts/check_layers.sh" "$src"
