// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The native game on the scenes that bench/web/web_bench.py measures in the
// page: the title, then the first level (seeded) once the hero has landed.
// For each scene: frames a second and the engine thread's CPU time a frame
// (the whole pass: events, the game's frame, drawing). Run under a display:
//   web_native_frames <game folder> <seed> <frames a scene>
// Prints one line of JSON.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "menus/main_menu.h"
#include "platform/random.h"
#include "shell/main_form.h"
#include "tests/frontend/shot_program.h"

namespace {

constexpr int kSettleFrames = 240;  // before each scene is measured

struct Scene {
  double cpu_s = 0;
  double wall_s = 0;
  int frames = 0;
};

int g_frames_a_scene = 0;
int g_frame = 0;
Scene g_scenes[2];
double g_cpu_start = 0, g_wall_start = 0;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Frames 1..settle: title settles; then the title is measured; New Game;
// the level settles and is measured.
void ScriptFrame() {
  ++g_frame;
  const int scene_length = kSettleFrames + g_frames_a_scene;
  const int scene = (g_frame - 1) / scene_length;
  const int in_scene = (g_frame - 1) % scene_length;
  if (scene >= 2) {
    MainForm->Close();
    return;
  }
  if (in_scene == kSettleFrames) {
    g_cpu_start = ThreadCpuSeconds();
    g_wall_start = WallSeconds();
  }
  if (in_scene == scene_length - 1) {
    g_scenes[scene] = {ThreadCpuSeconds() - g_cpu_start, WallSeconds() - g_wall_start, g_frames_a_scene - 1};
    if (scene == 0) {
      MainMenu->Selected = 1;
      MainMenu->NewGame();
    }
  }
}

void PrintScene(const char* name, const Scene& s, bool last) {
  std::printf("\"%s\": {\"fps\": %.2f, \"cpu_ms_per_frame\": %.3f}%s", name, s.frames / s.wall_s,
              1000 * s.cpu_s / s.frames, last ? "" : ", ");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <game folder> <seed> <frames a scene>\n", argv[0]);
    return 2;
  }
  shots::UseThrowawayPlayerDir("morv_web_bench");
  if (!shots::BindGameEngine(argv[1])) return 1;
  g_frames_a_scene = std::atoi(argv[3]);
  if (g_frames_a_scene < 2) return 2;
  MainForm = new TMainForm();
  MainForm->ThreeImpact.OnRun = [] {
    ScriptFrame();
    ThreeImpactRun();
  };
  MainForm->FormCreate();
  RandSeed(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  MainForm->Run();
  MainForm->ThreeImpact.Stop();
  std::printf("{");
  PrintScene("title", g_scenes[0], false);
  PrintScene("level", g_scenes[1], true);
  std::printf("}\n");
  return g_scenes[1].frames > 0 ? 0 : 1;
}
