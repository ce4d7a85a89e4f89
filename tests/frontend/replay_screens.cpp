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

struct Step {
  std::function<bool()> ready;  // the step starts once this holds
  std::function<void()> action;
  int wait;             // frames between the action and the picture
  const char* picture;  // file name, or nullptr for no picture
};

std::string g_out;
std::vector<Step> g_steps;
size_t g_step = 0;
int g_countdown = -1;
bool g_save_next = false;
std::string g_save_name;
shots::KeyScript g_keys;
int g_frame = 0;

bool Always() { return true; }

// Before each frame of the engine thread.
void ScriptFrame() {
  g_keys.NextFrame();
  ++g_frame;
  // The bot of the game: Right held, the jet pack now and then.
  g_keys.Hold(KEY_RIGHT, GameState == gsPlaying);
  if (GameState == gsPlaying && g_frame % 45 == 0) g_keys.Press(KEY_UP);
  if (g_save_next) {
    const std::string path = g_out + "/" + g_save_name + ".png";
    std::printf("%s %s\n", engSaveFrame(path.c_str()) ? "saved" : "FAILED", path.c_str());
    std::fflush(stdout);
    g_save_next = false;
  }
  if (g_step >= g_steps.size()) return;
  Step& s = g_steps[g_step];
  if (g_countdown < 0) {
    if (!s.ready()) return;
    s.action();
    g_countdown = s.wait;
    return;
  }
  if (g_countdown-- > 0) return;
  if (s.picture != nullptr) {
    g_save_next = true;  // the frame drawn after this run
    g_save_name = s.picture;
  }
  ++g_step;
  g_countdown = -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = StartShotProgram(argc, argv, "morv_replay_screens", &g_out); status >= 0)
    return status;
  shots::ScriptTheKeys();

  g_steps = {
      {Always,
       [] {
         // Any score enters this table.
         for (THighScoreEntry& e : HighScoreTable.Entries) e.Score = 0;
         MainMenu->Selected = 1;
         MainMenu->NewGame();
       },
       0, nullptr},
      {[] { return GameState == gsNameEntryName; },
       [] {
         std::printf("game over: score %d, %u frames\n", Game->GetScore(),
                     Recorder().LastFinished().Outcome.Frames);
         RecordInputMenu->Name = "Zed";
         RecordInputMenu->Store();
       },
       5, nullptr},
      {Always, [] { ExitMenu->No(); }, 30, "01_table_with_replay"},
      {Always, [] { g_keys.Press(KEY_1); }, 3, nullptr},
      {Always, [] { g_keys.Press(KEY_4); }, 160, "02_replay_4x"},
      {Always, [] { g_keys.Press(KEY_PAUSE); }, 10, "03_replay_paused"},
      {Always, [] { g_keys.Press(KEY_ESCAPE); }, 30, "04_table_after_replay"},
      {Always, [] { MainForm->Close(); }, 0, nullptr},
  };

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
