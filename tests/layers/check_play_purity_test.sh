#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# check_play_purity_test.sh SOURCE_DIR: runs scripts/check_play_purity.sh on a
# fresh copy of the play folders for each case of the table: as they are (it
# passes), and with one line planted in one file (a clock read, a random
# source or a transcendental fails, naming the file and line; the same words
# in a comment, a string or another name pass).
set -euo pipefail

src="$1"
# shellcheck source=tests/layers/planted_cases.sh
source "$(dirname "$0")/planted_cases.sh"
copy_paths=(gameplay hero creatures shell/play_screens.cpp)

# name | file to plant in | line planted | expected status | text the report must hold
cases=(
  "clean copy|||0|read no clock"
  "the engine's tick in an enemy|creatures/enemy.cpp|const uint32_t now = GetTickCount();|1|creatures/enemy.cpp:2: reads a clock (GetTickCount)"
  "the steady clock in the game|gameplay/game.cpp|auto t = std::chrono::steady_clock::now();|1|gameplay/game.cpp:2: reads a clock (std::chrono)"
  "the chrono header|hero/hero.cpp|#include <chrono>|1|hero/hero.cpp:2: includes a clock or a random source (#include <chrono>)"
  "time() in a bonus|gameplay/bonus.cpp|int seed = time(nullptr);|1|gameplay/bonus.cpp:2: reads a clock or a random source outside the generator (time)"
  "rand() in a creature|creatures/morv.cpp|int r = rand() % 4;|1|creatures/morv.cpp:2: reads a clock or a random source outside the generator (rand)"
  "SDL ticks in the playing screen|shell/play_screens.cpp|Uint32 t = SDL_GetTicks();|1|shell/play_screens.cpp:2: reads a clock (SDL_GetTicks)"
  "sinl in an enemy|creatures/enemy.cpp|Real80 y = sinl(HopPhase);|1|creatures/enemy.cpp:2: calls a library transcendental (sinl)"
  "std::atan in the followers|hero/followers.cpp|Real80 a = std::atan(dy / dx);|1|hero/followers.cpp:2: calls a library transcendental (std::atan)"
  "pow in the level builder|gameplay/level_builder.cpp|double p = pow(2.0, 3.0);|1|gameplay/level_builder.cpp:2: calls a library transcendental (pow)"
  "std::hypot in the hero|hero/hero_movement.cpp|double d = std::hypot(1.0, 2.0);|1|hero/hero_movement.cpp:2: calls a library transcendental (std::hypot)"
  "sqrt is exact|hero/followers.cpp|double d = std::sqrt(2.0);|0|read no clock"
  "a comment may say so|gameplay/game.cpp|// sin(x) and GetTickCount() were once used here|0|read no clock"
  "a string may say so|gameplay/game.cpp|const char* kText = \"time(0) sin(1)\";|0|read no clock"
  "names that only contain the words|gameplay/game.cpp|int n = PlayTime(3) + Cosine(2) + StepSine(1) + x.log(2);|0|read no clock"
)


run_planted_cases "$src/scripts/check_play_purity.sh" "$src"
