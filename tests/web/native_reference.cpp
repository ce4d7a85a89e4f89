// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The native game's pictures that the page's test compares the web version
// with: the title with the mouse at the bottom right, and the first level a
// fixed number of frames after New Game, both with the generator seeded.
// Run under a display (e.g. Xvfb):
//   web_native_reference <game folder> <output folder> <seed> <frames>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "platform/engine_api.h"
#include "platform/random.h"
#include "shell/main_form.h"
#include "tests/frontend/shot_program.h"

namespace {

constexpr int kTitleFrames = 90;
// Where the page's test puts the mouse: the canvas's bottom right.
constexpr float kMouseAt[2] = {780.0f / 800.0f, 580.0f / 600.0f};

std::string g_out;
int g_level_frames = 0;
int g_frame = 0;
int g_level_started = -1;
std::string g_save_next;
bool g_done = false;

void Save(const std::string& name) {
  const std::string path = g_out + "/" + name + ".png";
  std::printf("%s %s\n", engSaveFrame(path.c_str()) != 0 ? "saved" : "FAILED", path.c_str());
  std::fflush(stdout);
}

// Before each frame: the picture of the frame drawn last, then the script.
void ScriptFrame() {
  ++g_frame;
  if (!g_save_next.empty()) {
    Save(g_save_next);
    g_save_next.clear();
    if (g_done) {
      MainForm->Close();
      return;
    }
  }
  if (g_frame == 1) iMouseReset(kMouseAt);
  if (g_frame == kTitleFrames) g_save_next = "title";
  if (g_frame == kTitleFrames + 1) {
    // As Return on the main menu does in the page; the page counts the
    // level's frames from the next one.
    MainMenu->Selected = 1;
    MainMenu->NewGame();
    g_level_started = g_frame + 1;
  }
  if (g_level_started >= 0 && g_frame - g_level_started == g_level_frames) {
    g_save_next = "level";
    g_done = true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <game folder> <output folder> <seed> <frames>\n", argv[0]);
    return 2;
  }
  if (const int status = StartShotProgram(argc, argv, "morv_web_reference", &g_out); status >= 0)
    return status;
  const unsigned long seed = std::strtoul(argv[3], nullptr, 10);
  g_level_frames = std::atoi(argv[4]);

  MainForm = new TMainForm();
  MainForm->ThreeImpact.OnRun = [] {
    ScriptFrame();
    ThreeImpactRun();
  };
  MainForm->FormCreate();
  // As the page does with ?seed=: after the start-up's own seeding.
  RandSeed(static_cast<uint32_t>(seed));
  MainForm->Run();
  MainForm->ThreeImpact.Stop();
  return g_done ? 0 : 1;
}
