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

struct Step {
  std::function<void()> action;
  int wait;             // frames between the action and the picture
  std::string picture;  // file name, or empty for no picture
};

std::string g_out;
std::vector<Step> g_steps;
size_t g_step = 0;
int g_countdown = -1;
std::string g_save_name;

// Before each frame of the engine thread: saves the frame that the previous
// run drew when a picture is due, then runs the script.
void ScriptFrame() {
  if (!g_save_name.empty()) {
    const std::string path = g_out + "/" + g_save_name + ".png";
    std::printf("%s %s\n", engSaveFrame(path.c_str()) ? "saved" : "FAILED", path.c_str());
    std::fflush(stdout);
    g_save_name.clear();
  }
  if (g_step >= g_steps.size()) return;
  Step& s = g_steps[g_step];
  if (g_countdown < 0) {
    s.action();
    g_countdown = s.wait;
    return;
  }
  if (g_countdown-- > 0) return;
  g_save_name = s.picture;
  ++g_step;
  g_countdown = -1;
}

// The exit dialog over the level, as Esc brings it up in play.
void ExitDialogInPlay() {
  GameState = gsConfirmExitToMenu;
  iSpriteShow(CursorSprite);
  Game->SendHeroBehind();
  ExitMenu->Show();
  iSpriteHide(Game->SplashSprite);
}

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
  if (const int status = StartShotProgram(argc, argv, "morv_levels", &g_out); status >= 0) return status;

  g_steps.push_back({Nothing, 60, ""});
  g_steps.push_back({[] {
                       MainMenu->Selected = 1;
                       MainMenu->NewGame();
                     },
                     0, ""});
  for (int level = 1; level <= 3; ++level) {
    const std::string name = "level" + std::to_string(level);
    if (level > 1) g_steps.push_back({NextLevel, 0, ""});
    // Lives stay topped up so that the script outlives the enemies.
    g_steps.push_back({[] {
                         Game->SetLives(3);
                         Game->ShowLifeIcons();
                       },
                       240, name + "_start"});
    g_steps.push_back({Nothing, 150, name + "_play_a"});
    g_steps.push_back({Nothing, 150, name + "_play_b"});
    g_steps.push_back({ExitDialogInPlay, 20, name + "_dialog"});
    g_steps.push_back({BackToPlay, 0, ""});
    // Two sevenths of the time left: the sand-glass's last pictures pulse red.
    g_steps.push_back({[] { Game->TimeLeft = Game->LevelTime * 0.2; }, 20, name + "_low_time"});
  }
  g_steps.push_back({[] { MainForm->Close(); }, 0, ""});

  MainForm = new TMainForm();
  MainForm->ThreeImpact.OnRun = [] {
    ScriptFrame();
    ThreeImpactRun();
  };
  MainForm->FormCreate();
  MainForm->Run();
  MainForm->ThreeImpact.Stop();
  return g_step + 1 >= g_steps.size() ? 0 : 1;
}
