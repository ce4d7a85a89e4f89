// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Cost of a whole frame with the follower chain at its longest, on the real
// engine drawing headless into its software canvas: the game logic, the
// drawing of the frame, and the time between frame starts (the engine paces
// frames at 75 per second, 13.3 ms). The hero collects ten followers, then
// runs back and forth with the chain on its leashes. A second run without
// creatures gives the cost of the bare level for comparison.
//
//   chain_frame_time <game folder> [frames]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/chain/chain_engine.h"
#include "bench/chain/chain_level.h"
#include "gameplay/game.h"
#include "hero/hero.h"
#include "menus/game_state.h"
#include "platform/engine_constants.h"
#include "platform/random.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

struct Series {
  const char* name;
  std::vector<double> ms;
};

void PrintSeries(const Series& s) {
  std::printf("  %-28s median %7.3f  p95 %7.3f  max %7.3f ms\n", s.name, Percentile(s.ms, 0.5),
              Percentile(s.ms, 0.95), Percentile(s.ms, 1.0));
}

// Plays the chain level with `count` creatures; returns false when the
// chain did not stay whole.
bool Measure(int count, int frames) {
  constexpr int kLeg = 100;
  chain::KeyScript keys;
  RandSeed(7);
  chain::EngineFrame([&] {
    chain::LayOutChain(count);
    chain::ShowLevel();
  });
  // Collect the chain.
  for (int f = 0; f < chain::kChainRunFrames; ++f) {
    chain::EngineFrame([&] {
      keys.Hold(KEY_RIGHT, true);
      Game->UpdateGame();
    });
  }
  keys.Hold(KEY_RIGHT, false);
  const size_t collected = Game->Hero->Followers.size();

  Series logic{"game logic", {}}, draw{"drawing", {}}, work{"whole frame (logic+drawing)", {}},
      cpu{"whole frame, thread CPU", {}}, interval{"frame start to frame start", {}};
  size_t fewest = collected;
  Clock::time_point lastStart{};
  for (int f = 0; f < frames; ++f) {
    chain::EnginePass();
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    if (f > 0) interval.ms.push_back(Ms(start - lastStart));
    lastStart = start;
    const bool right = (f / kLeg) % 2 == 1;
    keys.Hold(KEY_LEFT, !right);
    keys.Hold(KEY_RIGHT, right);
    Game->UpdateGame();
    const Clock::time_point logicEnd = Clock::now();
    chain::EngineDraw();
    const Clock::time_point end = Clock::now();
    logic.ms.push_back(Ms(logicEnd - start));
    draw.ms.push_back(Ms(end - logicEnd));
    work.ms.push_back(Ms(end - start));
    cpu.ms.push_back(ThreadCpuMs() - cpuStart);
    fewest = std::min(fewest, Game->Hero->Followers.size());
    if (f % 1000 == 999) Game->TimeLeft = 70;
  }
  keys.Hold(KEY_LEFT, false);
  keys.Hold(KEY_RIGHT, false);
  const bool whole = static_cast<int>(collected) == count && static_cast<int>(fewest) == count &&
                     !Game->TimeOver && !Game->GameOver && !Game->ScrollingBack;
  const auto over = std::count_if(work.ms.begin(), work.ms.end(), [](double ms) { return ms > 13.3; });
  const auto late = std::count_if(interval.ms.begin(), interval.ms.end(), [](double ms) { return ms > 20; });
  std::printf("%d followers (%zu collected, fewest %zu during the run), %d frames:\n", count, collected,
              fewest, frames);
  for (const Series* s : {&logic, &draw, &work, &cpu, &interval}) PrintSeries(*s);
  std::printf("  frames over 13.3 ms of work: %ld; frame starts more than 20 ms apart: %ld\n",
              static_cast<long>(over), static_cast<long>(late));
  Game->HideGameSprites();
  Game->ClearLevel();
  return whole;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "use: chain_frame_time <game folder> [frames]\n");
    return 2;
  }
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1500;
  if (!chain::OpenHeadlessGame(argv[1])) return 1;
  GameState = gsPlaying;
  const bool full = Measure(10, frames);
  const bool bare = Measure(0, frames);
  chain::CloseHeadlessGame();
  if (!full || !bare) {
    std::printf("the chain did not stay whole or the level left normal play\n");
    return 1;
  }
  return 0;
}
