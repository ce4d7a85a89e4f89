// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A picture of the main menu after the game-over race: Esc in the second
// after the last life, YES, and the old game's timers running out over the
// menu. Run under a display (e.g. Xvfb):
//   frontend_race_screens <game folder> <output folder>

#include <cstdio>
#include <string>

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "shell/main_form.h"
#include "tests/frontend/shot_program.h"

namespace {

std::string g_out;
int g_frame = 0;
int g_over_at = -1;

void Save(const char* name) { shots::SaveFrame(g_out, name); }

// Before each frame of the engine thread.
void ScriptFrame() {
  ++g_frame;
  if (g_frame == 60) {
    MainMenu->Selected = 1;
    MainMenu->NewGame();
  }
  if (g_frame == 360) {
    Game->SetScore(50);  // no record: the game ends at the main menu
    Game->SetLives(1);
    Game->TimeLeft = 0.05;
  }
  if (g_over_at < 0 && g_frame > 360 && Game->GameOver) {
    g_over_at = g_frame;
    // Esc, as the keyboard handler does in play, then YES.
    GameState = gsConfirmExitToMenu;
    iSpriteShow(CursorSprite);
    Game->SendHeroBehind();
    ExitMenu->Show();
    ExitMenu->Selection = TExitMenu::kYes;
  }
  if (g_over_at > 0 && g_frame == g_over_at + 10) ExitMenu->Yes();
  // Four seconds later both of the old game's timers have had their time.
  if (g_over_at > 0 && g_frame == g_over_at + 310) Save("main_menu_after_game_over_esc");
  if (g_over_at > 0 && g_frame == g_over_at + 312) {
    std::printf("state %d\n", int(GameState));
    MainForm->Close();
  }
  if (g_frame > 5000) MainForm->Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = StartShotProgram(argc, argv, "morv_race", &g_out); status >= 0) return status;
  shots::RunMainForm(ScriptFrame);
  return g_over_at > 0 ? 0 : 1;
}
