// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures of the seams of play in the real engine window: Esc and Pause in
// one frame, the focus lost during play and back, and a restart during the
// game-over picture (the program closes as a restart does and starts again
// from the restart record and the snapshot in the same process). Run under
// a display (e.g. Xvfb):
//   frontend_seam_screens <game folder> <output folder>

#include <cstdio>
#include <string>

#include "gameplay/game.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "shell/window_events.h"
#include "tests/frontend/shot_program.h"

namespace {

std::string g_out;
shots::KeyScript g_keys;
int g_frame = 0;
int g_over_at = -1;
bool g_done = false;

void Save(const char* name) {
  const std::string path = g_out + "/" + name + ".png";
  std::printf("%s %s (state %d)\n", engSaveFrame(path.c_str()) ? "saved" : "FAILED", path.c_str(),
              int(GameState.load()));
  std::fflush(stdout);
}

void Tap(int code) { g_keys.Press(code); }

void ReleaseTaps() {
  for (int code : {KEY_ESCAPE, KEY_PAUSE}) g_keys.Hold(code, false);
}

// Before each frame of the first run.
void FirstRun() {
  ++g_frame;
  g_keys.NextFrame();
  ReleaseTaps();
  if (g_frame == 60) {
    MainMenu->Selected = 1;
    MainMenu->NewGame();
  }
  if (g_frame == 360) {
    Tap(KEY_ESCAPE);  // both in one frame
    Tap(KEY_PAUSE);
  }
  if (g_frame == 380) Save("seam_05_esc_and_pause");
  if (g_frame == 381) Tap(KEY_PAUSE);
  if (g_frame == 420) Save("seam_05_resumed");
  if (g_frame == 430) HandleWindowEvent(ENG_EVENT_FOCUS_LOST);
  if (g_frame == 450) Save("seam_06_focus_lost");
  if (g_frame == 451) HandleWindowEvent(ENG_EVENT_RESTORED);
  if (g_frame == 470) Save("seam_06_focus_back");
  if (g_frame == 471) Tap(KEY_PAUSE);
  if (g_frame == 480) {
    Game->SetScore(50);
    Game->SetLives(1);
    Game->TimeLeft = 0.05;
  }
  if (g_over_at < 0 && GameState == gsGameOver) g_over_at = g_frame;
  if (g_over_at > 0 && g_frame == g_over_at + 20) Save("seam_07_game_over_before_restart");
  if (g_over_at > 0 && g_frame == g_over_at + 21) {
    // What a restart leaves for the next start, and the close.
    SaveGameSnapshot();
    WriteRestartRecord(1);
    MainForm->Close();
  }
  if (g_frame > 9000) MainForm->Close();
}

// Before each frame after the restart.
void SecondRun() {
  ++g_frame;
  if (g_frame == 30) Save("seam_07_game_over_after_restart");
  if (g_frame == 300) {
    Save("seam_07_after_the_check");
    g_done = true;
    MainForm->Close();
  }
}

void RunForm(void (*script)()) {
  MainForm = new TMainForm();
  MainForm->ThreeImpact.OnRun = [script] {
    script();
    if (WindowEventsBeforeFrame()) ThreeImpactRun();
  };
  MainForm->FormCreate();
  MainForm->Run();
  MainForm->ThreeImpact.Stop();
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = StartShotProgram(argc, argv, "morv_seams", &g_out); status >= 0) return status;
  shots::ScriptTheKeys();
  RunForm(FirstRun);
  if (g_over_at < 0) return 1;
  delete MainForm;
  g_frame = 0;
  RunForm(SecondRun);
  return g_done ? 0 : 1;
}
