// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Plays a game from a replay, frame by frame, on the global Game: the new
// game seeded as recorded, the keys of each frame, the level starts in the
// frame that asks for them (as the front end does), and each self-restart as
// a new process makes it: a fresh game object rebuilt from the snapshot of the
// game at that frame, the generator seeded as recorded. While it plays, it
// compares the hashes of play's state at the end of each level and the
// outcome with the recorded ones, and names the first frame where play
// departs from them.
//
// The headless replayer steps it as fast as it can; a watch screen steps it
// once a frame (or more, to play faster) and draws the game as usual.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "gameplay/play_host.h"
#include "gameplay/replay_file.h"

class TReplayDriver {
 public:
  // `fresh_game` replaces the global Game by a new game object with its
  // resources made (CreateGameResources), as a new process has it before it
  // restores a snapshot. `host` answers sound and music while the replay
  // plays (nullptr: none); the driver takes the level starts itself.
  TReplayDriver(const TReplay& replay, std::function<void()> fresh_game, TPlayHost* host = nullptr);
  ~TReplayDriver();
  TReplayDriver(const TReplayDriver&) = delete;
  TReplayDriver& operator=(const TReplayDriver&) = delete;

  // Why the replay cannot be played (other rules, an unknown restore, a game
  // that did not end); empty when it can.
  static std::string Unplayable(const TReplay& replay);

  // Starts the game: NewGame, the generator's recorded state, level 1.
  void Start();
  // Plays one frame (after the restarts due before it); false once the
  // replay is over (all its frames played, the game ended, or play departed).
  bool Step();
  // Plays to the end; true when play matched the replay throughout.
  bool Run();

  bool Over() const { return over_; }
  // Frames played so far.
  uint32_t Frame() const { return frame_; }
  // Play departed from the recorded hashes or outcome: at DepartureFrame().
  bool Departed() const { return departed_; }
  uint32_t DepartureFrame() const { return departure_frame_; }
  // What departed, for a message.
  const std::string& DepartureReason() const { return departure_reason_; }
  // Score, level and lives of the game now, and the frames played.
  TReplayOutcome Outcome() const;

 private:
  class Host;
  void Depart(const std::string& why);
  void CheckMarks();
  void Restart(const TReplayRestart& restart);

  const TReplay& replay_;
  std::function<void()> fresh_game_;
  Host* host_;
  TPlayHost* previous_host_;
  uint32_t frame_ = 0;
  size_t next_restart_ = 0;
  size_t marks_checked_ = 0;
  bool started_ = false;
  bool over_ = false;
  bool departed_ = false;
  uint32_t departure_frame_ = 0;
  std::string departure_reason_;
};
