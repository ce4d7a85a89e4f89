// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The recorder of the game being played: play tells it when a game's first
// level starts (the generator's state then), the keys of every frame, the end
// of each level with a hash of play's state, the self-restarts, and the end of
// the game. The replay so far goes with the snapshot across a self-restart
// (gameplay/snapshot.h); a game that ended leaves its replay as the last
// finished one, for the front end to keep or show.
#pragma once
#include <cstdint>
#include <vector>

#include "gameplay/play_input.h"
#include "gameplay/replay_file.h"

class TGame;

class TReplayRecorder {
 public:
  // A game's first level starts with the generator in state `seed`.
  void Begin(uint32_t seed);
  // Forgets a recording under way (a new game, a game left for the menu).
  void Abandon();
  // Goes on with `replay` (the replay so far of a restored game).
  void Resume(const TReplay& replay);

  // Between Begin and Finish.
  bool Recording() const { return recording_; }
  void NoteFrame(const TPlayInput& input);
  void NoteLevelEnd(int32_t level, uint64_t hash);
  void NoteRestart(uint32_t kept, uint32_t seed);
  // The game ended with this outcome (frames: those recorded).
  void Finish(int32_t score, int32_t level, int32_t lives);

  // The recording under way, or the last one when none is.
  const TReplay& Current() const { return current_; }
  // The replay of the last game that ended (Ended set), and whether there is
  // one. A new recording does not replace it until that game ends.
  bool HasFinished() const { return has_finished_; }
  const TReplay& LastFinished() const { return finished_; }
  std::vector<uint8_t> LastFinishedBytes() const { return EncodeReplay(finished_); }
  // How many games ended since the process began (a new finished replay
  // shows as a new count).
  uint64_t FinishedCount() const { return finished_count_; }

 private:
  bool recording_ = false;
  TReplay current_;
  bool has_finished_ = false;
  TReplay finished_;
  uint64_t finished_count_ = 0;
};

// The recorder of this process.
TReplayRecorder& Recorder();

// A hash (64-bit FNV-1a) of play's state: frame, counters, generator, the
// hero's place and motion, and the place and state of every platform,
// creature, enemy and pick-up. Two games with equal hashes at the end of a
// level played the level alike.
uint64_t PlayStateHash(const TGame& game);
