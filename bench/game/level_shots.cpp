// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Plays levels of the game on the real engine, in its window (run it under
// Xvfb on a machine without a display), with scripted arrow keys, and saves
// the frames named below as PNG files, so that the playing screen can be
// looked at: the UFO arriving, play on levels 1, 2 and 3, and "TIME IS OVER!".
//
//   level_shots <game folder with lib3impact.so, data/ and sound/> <output folder>
//
// The levels come from a seeded generator, so the pictures are the same on
// every run.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gameplay/game.h"
#include "gameplay/indicators.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "menus/game_state.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "platform/random.h"
#include "shell/engine_host.h"
#include "shell/hosts.h"
#include "tests/frontend/shot_program.h"

namespace {

std::string g_out;
std::atomic<bool> g_done{false};
shots::KeyScript g_keys;

// One scene: a level started from a seed, played for some frames with a key
// script, with the frames to save.
struct Shot {
  int frame;
  const char* name;
};
struct Scene {
  int level;
  uint32_t seed;
  int frames;
  std::function<void(int frame)> keys;
  std::vector<Shot> shots;
  std::function<void(int frame)> before;  // optional changes to the game
};

std::vector<Scene> g_scenes;
size_t g_scene = 0;
int g_frame = -1;
std::string g_pendingShot;

void Hud() {
  if (Game->GameOver) return;
  iPrintColorSet(1, 1, 0, 1);
  const float scale[2] = {0.8f, 0.8f};
  const std::string level = "LEVEL" + std::to_string(Game->GetLevel());
  const float levelAt[2] = {0, 10.5f};
  iPrint(level.c_str(), levelAt, scale, 0.1f, MenuFont);
  const std::string score = "SCORE" + std::to_string(Game->GetScore());
  const float scoreAt[2] = {-9, 10.5f};
  iPrint(score.c_str(), scoreAt, scale, 0.1f, MenuFont);
  iPrintColorSet(1, 1, 1, 1);
}

void Init() {
  shots::MakeSharedPictures();
  Game->CreateGameResources();
  iSpriteHide(LoadingSprite);
}

void Run() {
  if (g_done) return;
  // The frame drawn last is the one asked for on the previous pass.
  if (!g_pendingShot.empty()) {
    const std::string path = g_out + "/" + g_pendingShot + ".png";
    std::printf("%s %s\n", engSaveFrame(path.c_str()) ? "saved" : "could not save", path.c_str());
    g_pendingShot.clear();
  }
  if (g_scene >= g_scenes.size()) {
    g_done = true;
    iExit();
    return;
  }
  Scene& scene = g_scenes[g_scene];
  if (g_frame < 0) {
    RandSeed(scene.seed);
    Game->NewGame();
    Game->SetLevel(scene.level - 1);
    GameState = gsLevelStart;
    Game->StartLevel();
    GameState = gsPlaying;
    g_frame = 0;
    return;
  }
  g_keys.NextFrame();
  if (scene.keys) scene.keys(g_frame);
  if (scene.before) scene.before(g_frame);
  if (GameState == gsPlaying) Game->UpdateGame();
  Hud();
  for (const Shot& s : scene.shots) {
    if (s.frame == g_frame) g_pendingShot = s.name;
  }
  ++g_frame;
  if (g_frame > scene.frames) {
    Game->HideGameSprites();
    Game->ClearLevel();
    ++g_scene;
    g_frame = -1;
  }
}

void Hold(int code, bool down) { g_keys.Hold(code, down); }
void Press(int code) { g_keys.Press(code); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "use: level_shots <game folder> <output folder>\n");
    return 2;
  }
  g_out = argv[2];
  if (!shots::BindGameEngine(argv[1])) return 1;
  shots::ScriptTheKeys();
  shots::UsePlaySettings();
  InstallShellHosts();
  Game = new TGame();

  // Level 1: the UFO comes down, the hero walks out, runs right, jumps onto
  // the higher platforms, and finally the clock runs out.
  g_scenes.push_back(Scene{1,
                           2024,
                           1300,
                           [](int f) {
                             Hold(KEY_RIGHT, (f >= 210 && f < 330) || (f >= 420 && f < 470));
                             if (f == 260 || f == 420) Press(KEY_UP);
                             Hold(KEY_LEFT, f >= 520 && f < 560);
                           },
                           {{60, "level1_ufo_descending"},
                            {165, "level1_walk_out"},
                            {205, "level1_start"},
                            {300, "level1_jump"},
                            {480, "level1_play"},
                            {700, "level1_standing"},
                            {1250, "level1_time_over"}},
                           [](int f) {
                             // Run the clock down to see the end of the level.
                             if (f == 1100) Game->TimeLeft = 0.01;
                           }});
  // Level 2: two columns; the hero runs across the field.
  g_scenes.push_back(Scene{2,
                           77,
                           500,
                           [](int f) {
                             Hold(KEY_RIGHT, f >= 205 && f < 400);
                             if (f == 230 || f == 330) Press(KEY_UP);
                           },
                           {{205, "level2_start"}, {300, "level2_run"}, {420, "level2_play"}},
                           nullptr});
  // Level 3: the third backdrop.
  g_scenes.push_back(Scene{3,
                           9001,
                           500,
                           [](int f) {
                             Hold(KEY_RIGHT, f >= 205 && f < 450);
                             if (f == 250 || f == 360) Press(KEY_UP);
                           },
                           {{205, "level3_start"}, {320, "level3_run"}, {460, "level3_play"}},
                           nullptr});

  T3ImpactThread host(
      nullptr, true, Init, Run, [] {},
      [](const std::string& e) {
        std::fprintf(stderr, "engine: %s\n", e.c_str());
        g_done = true;
      });
  host.Resume();
  while (!host.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  host.WaitFor();
  return 0;
}
