// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A scripted player for tests: it reads the level as a player sees it and
// plays through the keyboard only. Before each move it tries a set of key
// scripts (runs, jumps, hops, walks) on a scratch copy of the platforms,
// the enemies and the hero, run by the game's own code, and takes the one
// that brings it closest to its goal without being caught or falling out.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "gameplay/real80.h"

class TGame;
namespace harness {
class RecordingEngine;
}

namespace bot {

// One move: keys held on the ground, then in the air.
struct Script {
  int dir = -1;          // held on the ground for `run` frames: -1 none, 0 left, 1 right
  int run = 0;           // frames before the jump (or of walking)
  bool jump = false;     // Up is clicked after the run
  bool walkOff = false;  // keep holding dir until the hero leaves the ground
  int air = -1;          // held in the air: -1 none, 0 left, 1 right
  int airFrames = 0;     // for this many frames after take-off
  int downAfter = 0;     // Down held from this many frames after the jump (0: never)
};

// Where a move ends.
struct Outcome {
  bool valid = false;  // standing again, neither caught nor fallen out
  int platform = -1;   // the platform the hero stands on
  Real80 levelX = 0;   // his position along the level
  int frames = 0;
  int stomps = 0;
  bool caught = false;  // an enemy caught the hero
};

struct Stats {
  int frames = 0;
  int moves = 0;
  int stomps = 0;
  int creatures = 0;  // creatures of the level
  int delivered = 0;  // creatures demutated (100 points each)
  int lost = 0;       // creatures eaten or lost in a fall
  int livesLost = 0;
};

class LevelBot {
 public:
  LevelBot(TGame& game, harness::RecordingEngine& eng) : game_(game), eng_(eng) {}

  // Plays until the level is complete (the game asks for the next level),
  // the game is over, or `maxFrames` have passed. True when complete.
  bool PlayLevel(int maxFrames);
  // Walks into an enemy on the first life, then runs off the edge of the
  // start platform on every other life until the game is over. True when
  // it is.
  bool LoseAllLives(int maxFrames);

  const Stats& stats() const { return stats_; }

  // Called after every real frame the bot plays (a test may look at the
  // game there).
  std::function<void()> AfterFrame;

 private:
  // Plays moves toward the goals until `stop` says so, the level is over or
  // `maxFrames` have passed.
  void Play(int maxFrames, const std::function<bool()>& stop);
  // One real frame of the game with the given keys.
  void RealFrame(const std::vector<int>& held, bool clickUp);
  // Plays a script on the real game.
  void Execute(const Script& s);
  // Tries a script on a scratch copy of the level (with the enemies when
  // `withEnemies`), from the hero's current state or, when `startPlatform`
  // is 0 or more, standing on that platform at `startLevelX`.
  Outcome Simulate(const Script& s, bool withEnemies, int startPlatform = -1, Real80 startLevelX = 0);
  // Which platforms the hero can reach from which, by trying moves from
  // both ends and the middle of every platform.
  void BuildGraph();
  // Platform the hero (or something standing at the given height) is on.
  int PlatformUnderHero() const;
  Real80 Offset() const;
  bool Grounded() const;

  TGame& game_;
  harness::RecordingEngine& eng_;
  Stats stats_;
  bool seekCatch_ = false;              // goal: be caught by an enemy
  std::vector<std::vector<int>> dist_;  // moves from platform to platform
  // Where a move from one platform to another starts.
  struct StartPoint {
    int from;
    Real80 x;
    int to;
  };
  std::vector<StartPoint> starts_;
};

}  // namespace bot
