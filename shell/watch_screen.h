// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Watching a replay (state 26): the game of a replay file plays again in the
// window with its pictures and sounds, 1, 2 or 4 frames of play a displayed
// frame (keys 1, 2, 4); Pause pauses, Esc leaves. It leaves by itself three
// seconds after the game's end. From the high-score table it goes back there;
// watched with `morvworld --replay FILE`, the program then ends. A self-restart
// while watching comes back to the high-score table: nothing of a game is
// saved, so the player's saved game is never touched.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "gameplay/replay_driver.h"
#include "gameplay/replay_file.h"
#include "menus/screen.h"

class TWatchScreen : public TScreen {
 public:
  static constexpr int32_t kEndFrames = 225;  // shown after the end: 3 s

  ~TWatchScreen() override;

  // Starts watching `replay` (checked by LoadReplayFile, menus/replay_store.h).
  // `end_program`: the program ends when watching ends (--replay).
  void Begin(const TReplay& replay, bool end_program);
  // Stops watching: no sprite of the replayed game stays; back to the table
  // or, for --replay, the program ends.
  void Leave();

  void Keys(TGameState) override;
  void Step(TGameState) override;
  void Overlay(TGameState) override;
  void Restore(TGameState) override;
  bool ShowsLevel(TGameState) const override { return true; }
  bool ShowsCursor(TGameState) const override { return false; }

  bool Watching() const { return driver_ != nullptr; }
  int Speed() const { return speed_; }
  bool Paused() const { return paused_; }
  // The replay being played and its driver, nullptr when none.
  const TReplay* Replay() const { return replay_.get(); }
  const TReplayDriver* Driver() const { return driver_.get(); }
  // How the last replay watched went: 0 played to its end as recorded (or
  // left before), 3 when play departed from it (--replay's exit status).
  int ExitStatus() const { return exit_status_; }

 private:
  // The game object of the driver's self-restarts, placed and shown.
  static void FreshGame();
  void ShowRestoredGame();

  std::unique_ptr<TReplay> replay_;
  std::unique_ptr<TReplayDriver> driver_;
  int speed_ = 1;
  bool paused_ = false;
  bool end_program_ = false;
  int32_t end_frames_ = 0;
  uint32_t saved_seed_ = 0;
  int exit_status_ = 0;
};

// The screen of state 26.
TWatchScreen& WatchScreen();

// Reads the replay file at `path` and starts watching it from the high-score
// table; false with the reason when it cannot be read or played.
bool WatchReplayFile(const std::string& path, std::string& why);
