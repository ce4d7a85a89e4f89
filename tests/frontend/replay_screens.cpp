// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pictures of replays in the real engine window: a game played by scripted
// keys enters the high-score table with its replay, the table marks the
// line, and the replay plays at 4x, paused, and is left. Run under a display
// (e.g. Xvfb):
//   frontend_replay_screens <game folder> <output folder>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/game.h"
#include "gameplay/replay_recorder.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "shell/main_form.h"
#include "shell/watch_screen.h"
#include "tests/frontend/shot_program.h"

namespace {

using shots::Always;

shots::ShotScript g_script;
shots::KeyScript g_keys;
int g_frame = 0;

// Before each frame of the engine thread.
void ScriptFrame() {
  g_keys.NextFrame();
  ++g_frame;
  // The bot of the game: Right held, the jet pack now and then.
  g_keys.Hold(KEY_RIGHT, GameState == gsPlaying);
  if (GameState == gsPlaying && g_frame % 45 == 0) g_keys.Press(KEY_UP);
  g_script.Frame();
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = StartShotProgram(argc, argv, "morv_replay_screens", &g_script.out); status >= 0)
    return status;
  shots::ScriptTheKeys();

  g_script.steps = {
      {Always,
       [] {
         // Any score enters this table.
         for (THighScoreEntry& e : HighScoreTable.Entries) e.Score = 0;
         MainMenu->Selected = 1;
         MainMenu->NewGame();
       },
       0, ""},
      {[] { return GameState == gsNameEntryName; },
       [] {
         std::printf("game over: score %d, %u frames\n", Game->GetScore(),
                     Recorder().LastFinished().Outcome.Frames);
         RecordInputMenu->Name = "Zed";
         RecordInputMenu->Store();
       },
       5, ""},
      {Always, [] { ExitMenu->No(); }, 30, "01_table_with_replay"},
      {Always, [] { g_keys.Press(KEY_1); }, 3, ""},
      {Always, [] { g_keys.Press(KEY_4); }, 160, "02_replay_4x"},
      {Always, [] { g_keys.Press(KEY_PAUSE); }, 10, "03_replay_paused"},
      {Always, [] { g_keys.Press(KEY_ESCAPE); }, 30, "04_table_after_replay"},
      {Always, [] { MainForm->Close(); }, 0, ""},
  };

  shots::RunMainForm(ScriptFrame);
  return g_script.Finished() ? 0 : 1;
}
