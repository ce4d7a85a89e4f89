// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What morvworld-replay costs: seeded games with random keys are played and
// recorded on the null engine (no window, no sound), then played again from
// their replays by the driver, as the replayer does. Counters: CPU
// milliseconds of replaying per minute of play (4500 frames), and replay
// bytes per minute of play.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "gameplay/game.h"
#include "gameplay/play_host.h"
#include "gameplay/replay_driver.h"
#include "gameplay/replay_recorder.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "replayer/null_engine.h"

namespace {

constexpr double kFramesPerMinute = 75.0 * 60;

void FreshGame() {
  delete Game;
  Game = new TGame();
  Game->CreateGameResources();
}

// Plays one game live (random keys) on the null engine and returns its replay.
TReplay RecordGame(uint32_t seed) {
  std::mt19937 keys(seed);
  uint8_t held = 0;
  struct Host : TPlayHost {
    bool SoundOn() const override { return false; }
    void PlaySong(const std::string&) override {}
    void StopSong() override {}
    void RequestLevelStart() override { start = true; }
    void GameOverReached() override {}
    bool start = false;
  } host;
  TPlayHost* previous = InstalledPlayHost();
  InstallPlayHost(&host);
  FreshGame();
  RandSeed(seed);
  Game->NewGame();
  Game->StartLevel();
  for (int frame = 0; frame < 200000 && !Recorder().Current().Ended; ++frame) {
    if (keys() % 12 == 0) held = static_cast<uint8_t>(keys() % 8);
    const uint8_t up = keys() % 14 == 0 ? 8 : 0;
    Game->PlayFrame(TPlayInput::FromBits(static_cast<uint8_t>(held | up)));
    if (host.start) {
      host.start = false;
      Game->StartLevel();
    }
  }
  InstallPlayHost(previous);
  return Recorder().LastFinished();
}

void BM_ReplayGames(benchmark::State& state) {
  SetGameDir("/nonexistent/replay-bench");
  InstallNullEngine();
  std::vector<TReplay> replays;
  double frames = 0;
  double bytes = 0;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    replays.push_back(RecordGame(seed));
    frames += static_cast<double>(replays.back().Inputs.size());
    bytes += static_cast<double>(EncodeReplay(replays.back()).size());
  }
  for (auto _ : state) {
    for (const TReplay& r : replays) {
      FreshGame();
      TReplayDriver driver(r, FreshGame);
      if (!driver.Run()) state.SkipWithError("a replay departs");
    }
  }
  const double minutes = frames / kFramesPerMinute;
  state.counters["minutes_of_play"] = minutes;
  state.counters["replay_bytes_per_minute"] = bytes / minutes;
  // Per iteration all replays, `minutes` of play: CPU seconds per minute.
  state.counters["cpu_seconds_per_minute_of_play"] = benchmark::Counter(
      minutes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  delete Game;
  Game = nullptr;
}
BENCHMARK(BM_ReplayGames)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
