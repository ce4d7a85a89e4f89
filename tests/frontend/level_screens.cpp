// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Takes pictures of play on the three level backdrops in the real engine
// window: a new game, then levels 1, 2 and 3, each at its start, twice more
// while it runs (whatever keys the caller sends to the window move the hero),
// with the exit dialog over it and with the sand-glass running low. Run
// under a display (e.g. Xvfb):
//   level_screens <game folder> <output folder>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "shell/main_form.h"
#include "tests/frontend/shot_program.h"

namespace {

shots::ShotScript g_script;

void BackToPlay() {
  ExitMenu->No();
  GameState = gsPlaying;
}

// The way a completed level hands over to the next one.
void NextLevel() {
  Game->HideGameSprites();
  Game->ClearLevel();
  GameState = gsLevelStart;
}

void Nothing() {}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = StartShotProgram(argc, argv, "morv_levels", &g_script.out); status >= 0)
    return status;

  g_script.steps.push_back({shots::Always, Nothing, 60, ""});
  g_script.steps.push_back({shots::Always,
                            [] {
                              MainMenu->Selected = 1;
                              MainMenu->NewGame();
                            },
                            0, ""});
  for (int level = 1; level <= 3; ++level) {
    const std::string name = "level" + std::to_string(level);
    if (level > 1) g_script.steps.push_back({shots::Always, NextLevel, 0, ""});
    // Lives stay topped up so that the script outlives the enemies.
    g_script.steps.push_back({shots::Always,
                              [] {
                                Game->SetLives(3);
                                Game->ShowLifeIcons();
                              },
                              240, name + "_start"});
    g_script.steps.push_back({shots::Always, Nothing, 150, name + "_play_a"});
    g_script.steps.push_back({shots::Always, Nothing, 150, name + "_play_b"});
    g_script.steps.push_back({shots::Always, shots::ShowExitDialogInPlay, 20, name + "_dialog"});
    g_script.steps.push_back({shots::Always, BackToPlay, 0, ""});
    // Two sevenths of the time left: the sand-glass's last pictures pulse red.
    g_script.steps.push_back(
        {shots::Always, [] { Game->TimeLeft = Game->LevelTime * 0.2; }, 20, name + "_low_time"});
  }
  g_script.steps.push_back({shots::Always, [] { MainForm->Close(); }, 0, ""});

  shots::RunMainForm([] { g_script.Frame(); });
  return g_script.Finished() ? 0 : 1;
}
