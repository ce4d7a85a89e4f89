// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Takes pictures of every front-end screen in the real engine window: the
// program runs as usual, and a script brings each screen up and saves the
// frame drawn next. Run under a display (e.g. Xvfb):
//   frontend_screens <game folder> <output folder>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "shell/main_form.h"
#include "tests/frontend/shot_program.h"

namespace {

using shots::Always;

// Holds the output folder and the steps below. Each step pairs a condition and an action with a
// frame count and a picture name, which is empty for steps that save nothing.
shots::ShotScript g_script;

// Converts canvas units, 32 wide and 24 high with y pointing up, to the window fractions
// iMouseReset takes. For example, (9, 3) gives (25/32, 9/24), about (0.78, 0.38).
void MouseTo(float x, float y) {
  const float at[2] = {(x + 16) / 32, (12 - y) / 24};
  iMouseReset(at);
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = StartShotProgram(argc, argv, "morv_screens", &g_script.out); status >= 0)
    return status;

  // Steps run in order, and each one undoes the screen the previous step left. A step moved
  // elsewhere would open its screen over the wrong one.
  g_script.steps = {
      {Always, [] { MouseTo(9, 3); }, 90, "01_main_menu"},
      {Always,
       [] {
         MainMenu->Options();
         OptMenu->Selected = 4;
         MouseTo(6.5, -5);
       },
       20, "02_options"},
      {Always,
       [] {
         // Sets the boss-key state directly, so the capture screen shows without pressing a key.
         GameState = gsOptionsBossKey;
         OptMenu->Selected = 5;
       },
       20, "03_options_bosskey"},
      {Always,
       [] {
         // Returns to the options state before Cancel leaves the options screen for help.
         GameState = gsOptions;
         OptMenu->Cancel();
         MainMenu->Help();
       },
       20, "04_help_page1"},
      {Always,
       [] {
         HelpMenu->Turn(true);
         HelpMenu->Selected = 2;
       },
       20, "05_help_page8"},
      {Always,
       [] {
         HelpMenu->Back();
         MainMenu->HighScores();
       },
       20, "06_high_scores"},
      {Always,
       [] {
         RecordsMenu->Back();
         MainMenu->Exit();
       },
       20, "07_dialog_quit"},
      {Always,
       [] {
         ExitMenu->No();
         MainMenu->HighScores();
         RecordsMenu->Clear();
       },
       20, "08_dialog_clear"},
      {Always,
       [] {
         // The 300 frames after NewGame let play run before the HUD picture is taken.
         ExitMenu->No();
         RecordsMenu->Back();
         MainMenu->Selected = 1;
         MainMenu->NewGame();
       },
       300, "09_play_hud"},
      {Always, [] { GameState = gsPaused; }, 20, "10_pause"},
      {Always,
       [] {
         GameState = gsPlaying;
         shots::ShowExitDialogInPlay();
         MouseTo(-1.5, -2.5);
       },
       20, "11_dialog_exit_to_menu"},
      {Always,
       [] {
         // A score of 5000, one life and 0.05 time left end the game soon, with a score that
         // reaches the name entry the later steps wait for.
         ExitMenu->No();
         Game->SetScore(5000);
         Game->SetLives(1);
         Game->TimeLeft = 0.05;
       },
       0, ""},
      {[] { return GameState == gsGameOver; }, [] {}, 30, "12_game_over"},
      {[] { return GameState == gsNameEntryName; }, [] { RecordInputMenu->Name = "Zed"; }, 30,
       "13_name_entry"},
      {Always, [] { RecordInputMenu->Store(); }, 20, "14_dialog_send"},
      {Always, [] { GameState = gsSubmitting; }, 20, "15_dialog_wait"},
      {Always,
       [] {
         // Shows the failure dialog with NO as its selection.
         GameState = gsSubmitFailed;
         ExitMenu->Selection = TExitMenu::kNo;
       },
       20, "16_dialog_failed"},
      {Always, [] { ExitMenu->No(); }, 20, "17_table_new_entry"},
      {Always, [] { MainForm->Close(); }, 0, ""},
  };

  shots::RunMainForm([] { g_script.Frame(); });
  // The last step closes the program; every step before it has run.
  return g_script.Finished() ? 0 : 1;
}
