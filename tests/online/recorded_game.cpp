// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorded_game.h"

#include "gameplay/game.h"
#include "gameplay/play_input.h"
#include "gameplay/replay_recorder.h"
#include "menus/game_state.h"
#include "platform/random.h"

namespace {

constexpr uint32_t kMaxFrames = 75u * 60u * 30u;  // half an hour of play

// A small generator of the player's keys, apart from the game's own.
struct Keys {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

// One game from seed to its end; false when it did not end in time.
bool PlayOneGame(harness::RecordingEngine& eng, uint32_t seed) {
  RandSeed(seed);
  Game->NewGame();
  GameState = gsPlaying;
  Game->StartLevel();
  Keys keys{seed * 2654435761u + 1};
  TPlayInput held;
  int hold_for = 0;
  for (uint32_t frame = 0; frame < kMaxFrames; ++frame) {
    if (hold_for-- <= 0) {
      const uint32_t k = keys.Next();
      held = TPlayInput{};
      switch (k % 5) {
        case 0: held.Left = true; break;
        case 1:
        case 2: held.Right = true; break;
        case 3: held.Down = true; break;
        default: break;
      }
      hold_for = static_cast<int>(5 + (k >> 8) % 60);
    }
    TPlayInput input = held;
    input.Up = keys.Next() % 9 == 0;
    // The level-start screen starts the next level in the frame that asks.
    if (GameState == gsLevelStart) {
      Game->StartLevel();
      GameState = gsPlaying;
    }
    Game->PlayFrame(input);
    eng.NextFrame();
    if (Game->GameOver) return true;
  }
  return false;
}

}  // namespace

std::vector<uint8_t> PlayAndRecordGame(harness::RecordingEngine& eng, uint32_t seed) {
  if (!PlayOneGame(eng, seed) || !Recorder().HasFinished()) return {};
  return Recorder().LastFinishedBytes();
}
