// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Cost of the game logic, measured on the recording engine (no drawing):
// StartLevel of level 1 (layout, resources of every level object) and one
// UpdateGame frame of normal play on a full level 1 with the hero running.
#include <benchmark/benchmark.h>

#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "menus/game_state.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "platform/random.h"
#include "shell/hosts.h"
#include "shell/main_form.h"
#include "tests/harness/recording_engine.h"
#include "tests/harness/test_packs.h"

namespace {

TGame* NewGameWithResources() {
  harness::InstallRecordingEngine();
  harness::InstallTestGameDir();
  if (MainForm == nullptr) MainForm = new TMainForm();
  InstallShellHosts();
  Settings = DefaultSettings();
  Settings.Sound = 1;
  Settings.Music = 0;
  MainCamera = iCameraCreate(0, 0, 1, 1);
  LoadingSprite = iSpriteCreate("data\\sprite.x", MainCamera);
  GameOverSprite = iSpriteCreate("data\\sprite.x", 0);
  auto* game = new TGame();
  Game = game;
  game->CreateGameResources();
  return game;
}

void BM_StartLevel(benchmark::State& state) {
  TGame* game = NewGameWithResources();
  uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    RandSeed(seed++);
    game->NewGame();
    state.ResumeTiming();
    game->StartLevel();
  }
  delete game;
  Game = nullptr;
}
BENCHMARK(BM_StartLevel)->Unit(benchmark::kMillisecond);

void BM_UpdateGameFrame(benchmark::State& state) {
  TGame* game = NewGameWithResources();
  harness::RecordingEngine& eng = harness::Engine();
  RandSeed(4242);
  game->NewGame();
  game->StartLevel();
  while (game->Arriving) {
    game->UpdateGame();
    eng.NextFrame();
  }
  eng.HoldKey(KEY_RIGHT);
  int frames = 0;
  for (auto _ : state) {
    game->UpdateGame();
    eng.NextFrame();
    // Keep the level in normal play: a fresh clock and the hero back on his
    // feet every few seconds of play.
    if (++frames % 300 == 0 || game->TimeOver || game->ScrollingBack || game->GameOver) {
      state.PauseTiming();
      RandSeed(4242 + static_cast<uint32_t>(frames));
      game->NewGame();
      game->StartLevel();
      while (game->Arriving) {
        game->UpdateGame();
        eng.NextFrame();
      }
      state.ResumeTiming();
    }
  }
  state.counters["creatures"] = static_cast<double>(game->Morvs.size());
  state.counters["enemies"] = static_cast<double>(game->Enemies.size());
  delete game;
  Game = nullptr;
}
BENCHMARK(BM_UpdateGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
