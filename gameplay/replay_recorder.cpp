// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/replay_recorder.h"

#include <cstring>

#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/bonus.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/play_clock.h"
#include "hero/hero.h"
#include "platform/random.h"

// The last finished replay and its count are left as they are.
void TReplayRecorder::Begin(uint32_t seed) {
  current_ = TReplay{};
  current_.Seed = seed;
  recording_ = true;
}

// After Finish this does nothing, so Current() still holds the ended game.
void TReplayRecorder::Abandon() {
  if (!recording_) return;
  recording_ = false;
  current_ = TReplay{};
}

// An ended replay also becomes the last finished one, but it is not counted in `finished_count_`.
void TReplayRecorder::Resume(const TReplay& replay) {
  current_ = replay;
  recording_ = !replay.Ended;
  if (replay.Ended) {
    finished_ = replay;
    has_finished_ = true;
  }
}

// The frame cap matches what DecodeReplay accepts, so a recording never grows past what a reader
// takes. Frames is kept equal to Inputs.size().
void TReplayRecorder::NoteFrame(const TPlayInput& input) {
  if (!recording_) return;
  // A game longer than a replay can hold is no longer recorded.
  if (current_.Inputs.size() >= kMaxReplayFrames) {
    Abandon();
    return;
  }
  current_.Inputs.push_back(input.Bits());
  current_.Outcome.Frames = static_cast<uint32_t>(current_.Inputs.size());
}

// Marks past the cap are dropped while recording goes on. A mark's frame is the number of frames
// recorded before it.
void TReplayRecorder::NoteLevelEnd(int32_t level, uint64_t hash) {
  if (!recording_ || current_.LevelMarks.size() >= kMaxReplayLevelMarks) return;
  current_.LevelMarks.push_back(TReplayLevelMark{static_cast<uint32_t>(current_.Inputs.size()), level, hash});
}

// Unlike level marks, a restart past the cap ends the whole recording.
void TReplayRecorder::NoteRestart(uint32_t kept, uint32_t seed) {
  if (!recording_) return;
  if (current_.Restarts.size() >= kMaxReplayRestarts) {
    Abandon();
    return;
  }
  current_.Restarts.push_back(TReplayRestart{static_cast<uint32_t>(current_.Inputs.size()), kept, seed});
}

// The ended replay is copied into `finished_`, where it stays through the next Begin.
void TReplayRecorder::Finish(int32_t score, int32_t level, int32_t lives) {
  if (!recording_) return;
  current_.Outcome = TReplayOutcome{score, level, lives, static_cast<uint32_t>(current_.Inputs.size())};
  current_.Ended = true;
  recording_ = false;
  finished_ = current_;
  has_finished_ = true;
  ++finished_count_;
}

// The recorder is made on first use and shared by the whole process.
TReplayRecorder& Recorder() {
  static TReplayRecorder recorder;
  return recorder;
}

namespace {

// This is 64-bit FNV-1a: each value is added as its 8 bytes, low first, each XORed in and then
// multiplied by the FNV prime.
class Fnv {
 public:
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (v >> (8 * i)) & 0xFF;
      hash_ *= 0x100000001B3ull;
    }
  }
  // A negative value adds its two's-complement bits, so -1 adds eight 0xFF bytes.
  void AddInt(int64_t v) { Add(static_cast<uint64_t>(v)); }
  // The static_assert stops the build where Real80 is not 8 bytes. memcpy reads the value's bits
  // without aliasing it.
  void AddReal(Real80 v) {
    uint64_t bits = 0;
    static_assert(sizeof(Real80) == sizeof bits);
    std::memcpy(&bits, &v, sizeof bits);
    Add(bits);
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace

// Level marks store this hash and TReplayDriver compares it, so any change to what is added, or to
// its order, makes existing replays depart. Containers are hashed in their stored order. Followers
// count only by number.
uint64_t PlayStateHash(const TGame& game) {
  Fnv h;
  h.Add(PlayFrames());
  h.AddInt(game.GetScore());
  h.AddInt(game.GetLevel());
  h.AddInt(game.GetLives());
  h.Add(RandomState());
  h.AddReal(game.TimeLeft);
  if (game.Hero != nullptr) {
    const THero& hero = *game.Hero;
    h.AddReal(hero.X);
    h.AddReal(hero.Y);
    h.AddInt(hero.JumpStep);
    h.AddInt(hero.ScrollPos);
    // The hero's flags are packed into one value: Running and Jumping alone give 1 | 4 = 5.
    h.AddInt(hero.Running | hero.Falling << 1 | hero.Jumping << 2 | hero.Delivering << 3);
    h.Add(hero.Followers.size());
  }
  for (const TPlatform* p : game.Platforms) {
    h.AddReal(p->X);
    h.AddReal(p->Y);
    h.AddInt(p->Offset);
  }
  for (const TMorv* m : game.Morvs) {
    h.AddReal(m->X);
    h.AddReal(m->Y);
    h.AddInt(m->Removed | m->Following << 1);
  }
  for (const TEnemy* e : game.Enemies) {
    h.AddReal(e->X);
    h.AddReal(e->Y);
    h.AddInt(e->Dead | e->Eating << 1 | e->Dying << 2);
  }
  for (const TBonus* b : game.Bonuses) {
    h.AddReal(b->X);
    h.AddReal(b->Y);
    h.AddInt(b->Taken ? 1 : 0);
  }
  return h.Value();
}
