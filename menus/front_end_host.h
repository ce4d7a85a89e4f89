// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the front end asks of the program around it: the self-restarts and
// quitting, the way back to play and out of a finished game. The menus know
// nothing of the main form, its timers or the restart sequence; the shell
// implements this interface (shell/hosts.cpp) and installs it at start,
// before the first frame.
#pragma once
#include <cstdint>
#include <string>

// Why the program restarts itself.
enum class RestartKind : uint8_t {
  HideFullScreen,  // boss key or Alt+Tab in full screen: start minimised
  NewDisplayMode,  // options APPLY with a changed display: ordinary start
  HomePage,        // web page from full screen: the new process opens it
  ScorePage,
};

class TFrontEndHost {
 public:
  virtual ~TFrontEndHost() = default;

  // The restart sequence of `kind` (shell/restart.h). Engine thread.
  virtual void RequestRestart(RestartKind kind) = 0;
  // "Exit The Game?" YES: the program ends.
  virtual void QuitGame() = 0;
  // Back to play (state 2) from the pause or the "Exit To Menu?" dialog.
  virtual void ResumePlay() = 0;
  // The game has ended: the name entry when its score beats a place of the
  // table (true), else the main menu with a new game.
  virtual bool RunHighScoreCheck() = 0;
  // Plays the replay file at `path` in the window (from the high-score
  // table, which comes back when it ends). False, with the reason in `why`,
  // when it cannot be read or played: nothing changed.
  virtual bool WatchReplay(const std::string& path, std::string& why) = 0;
};

// The host the front end talks to; set once at start (nullptr: none).
void InstallFrontEndHost(TFrontEndHost* host);
// The installed host; raises std::logic_error when none is installed.
TFrontEndHost& FrontEndHost();
