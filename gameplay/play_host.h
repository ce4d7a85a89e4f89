// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What play asks of the program around it: whether sound effects are on,
// the level's song, and the two ends of a level that the front end carries
// on (the next level start, the game-over picture). Play knows nothing of
// the screens, the settings or the timers; the shell implements this
// interface (shell/hosts.cpp) and installs it at start, before the first
// frame. Tests install the shell's implementation or one of their own.
#pragma once
#include <string>

class TPlayHost {
 public:
  virtual ~TPlayHost() = default;

  // True while sound effects are switched on.
  virtual bool SoundOn() const = 0;
  // Starts song `name` from its start (when music is on); stops the song
  // playing, if any.
  virtual void PlaySong(const std::string& name) = 0;
  virtual void StopSong() = 0;
  // The level is over and cleared (complete, or a life lost to the clock):
  // the level whose number the game holds is to be built and started, in
  // this same frame.
  virtual void RequestLevelStart() = 0;
  // The last life is gone (TGame::EndGame): the way to the game-over picture
  // begins.
  virtual void GameOverReached() = 0;
};

// The host play talks to; set once at start (nullptr: none).
void InstallPlayHost(TPlayHost* host);
// The installed host; raises std::logic_error when none is installed.
TPlayHost& PlayHost();
// The installed host, nullptr when none is.
TPlayHost* InstalledPlayHost();
