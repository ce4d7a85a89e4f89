// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A seeded random-input soak of the whole game on the recording engine: the
// front end and play, driven by random keys, quick taps of several keys in
// one frame, gamepad buttons and its unplugging, clicks and window events
// (also while the window is minimised: maximise, restore, focus), with
// stretches of play by the level bot, the form's timers on a virtual clock,
// the submission's exchange held at the server for frames (and across
// restarts), and every self-restart and quit replayed as the next process
// would start. The rules of soak_invariants.h are checked after every frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/soak/soak_invariants.h"

namespace soak {

struct Options {
  uint32_t seed = 1;
  int frames = 10000;
  bool bot = true;       // stretches of play by the level bot
  int botFrames = -1;    // at most this many frames by the bot (-1: no limit)
  bool verbose = false;  // a line per process start
  // A planted fault, to show that the rule of one row per game can break:
  // the server keeps every score record twice.
  bool serverKeepsRowsTwice = false;
};

// A broken rule, where it broke, and how to get there again.
struct Failure {
  std::string rule;
  std::string detail;
  uint32_t seed = 0;
  int frame = 0;
  std::vector<std::string> lastInputs;  // the last frames' inputs, oldest first
  std::string Describe() const;
};

struct Result {
  std::vector<Failure> failures;  // the first break of each rule
  int failuresTotal = 0;          // every break, counted
  int frames = 0;
  int botFrames = 0;
  int processes = 0;  // starts of the game (the first included)
  int minimisedStarts = 0;
  int quits = 0;
  int replaysChecked = 0;       // games that ended, played again from their replays
  int heldSends = 0;            // exchanges that lasted several frames
  int sendsAcrossRestarts = 0;  // exchanges still running when the process ended
  Invariants::Coverage coverage;
  bool stoppedEarly = false;  // a rule broke that makes the next frame unsafe
};

// Plays one seeded run in a fresh temporary data folder.
Result Run(const Options& options);

// The seed of MORV_SOAK_SEED, when set.
bool SeedFromEnvironment(uint32_t& seed);
// The frame count of MORV_SOAK_FRAMES, when set.
bool FramesFromEnvironment(int& frames);

}  // namespace soak
