// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Game logic of one frame with the follower chain at its longest, on the
// recording engine (no drawing): every follower moves and draws its dotted
// leash each frame while the hero runs back and forth. The argument is the
// number of followers (0 for the same level without a chain).
#include <benchmark/benchmark.h>

#include "bench/chain/chain_level.h"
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

// Frames of each run to one side once the chain is complete.
constexpr int kLeg = 100;

TGame* NewGameWithResources() {
  harness::InstallRecordingEngine();
  harness::InstallTestGameDir();
  if (MainForm == nullptr) MainForm = new TMainForm();
  InstallShellHosts();
  MainForm->GameOverPictureTimer.SetEnabled(false);
  GameState = gsPlaying;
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

// Holds Right or Left for leg `frame / kLeg`: left first, then right.
void RunLeg(harness::RecordingEngine& eng, int frame) {
  const bool right = (frame / kLeg) % 2 == 1;
  eng.ReleaseKey(right ? KEY_LEFT : KEY_RIGHT);
  eng.HoldKey(right ? KEY_RIGHT : KEY_LEFT);
}

void BM_ChainFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TGame* game = NewGameWithResources();
  harness::RecordingEngine& eng = harness::Engine();
  RandSeed(7);
  chain::LayOutChain(count);
  // Collect the chain by running through it.
  eng.HoldKey(KEY_RIGHT);
  for (int i = 0; i < chain::kChainRunFrames; ++i) {
    game->UpdateGame();
    eng.NextFrame();
  }
  if (static_cast<int>(game->Hero->Followers.size()) != count) {
    state.SkipWithError("the hero did not collect the whole chain");
    delete game;
    Game = nullptr;
    return;
  }
  int frame = 0;
  size_t fewest = game->Hero->Followers.size();
  for (auto _ : state) {
    RunLeg(eng, frame);
    game->UpdateGame();
    eng.NextFrame();
    if (++frame % 1000 == 0) {
      // A full clock, so that the level never runs out of time.
      state.PauseTiming();
      game->TimeLeft = 70;
      state.ResumeTiming();
    }
    if (game->Hero->Followers.size() < fewest) fewest = game->Hero->Followers.size();
  }
  // The chain must have stayed whole and the level in normal play.
  if (static_cast<int>(fewest) != count || game->TimeOver || game->GameOver || game->ScrollingBack)
    state.SkipWithError("the level left normal play during the run");
  state.counters["followers"] = static_cast<double>(fewest);
  delete game;
  Game = nullptr;
}
BENCHMARK(BM_ChainFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
