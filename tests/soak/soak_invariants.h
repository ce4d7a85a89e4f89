// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The rules that the soak checks after every frame, whoever played it (the
// random player, the level bot, a timer, a restart). Each rule reads only
// public state: the game's globals, the player's files and what the
// recording engine recorded. Among them: the stored settings change only
// through APPLY (and the display switch); the sprites shown (panels, the
// dialog frame, the cursor, the hero's layer) are those of the current
// screen; no screen stays without a way out; one game gives at most one
// row on the server; every text is printed at a size made at start-up.
// The game keeps moving its fields around; where a field lives is known in
// ReadPhase and nowhere else.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menus/records.h"

class TGame;
namespace harness {
class RecordingEngine;
}

namespace soak {

// The flags and steps of the level's phase and of the hero's move, wherever
// the game keeps them.
struct PhaseView {
  bool arriving = false;
  bool scrollingBack = false;
  bool levelComplete = false;
  bool timeOver = false;
  bool gameOver = false;
  bool delivering = false;
  bool falling = false;
  bool jumping = false;
  int32_t jumpStep = 0;
};
PhaseView ReadPhase(const TGame& game);

// One broken rule.
struct Violation {
  std::string rule;    // short stable name, e.g. "screen-sprites"
  std::string detail;  // what was seen
  bool fatal = false;  // the next frame would read out of bounds: stop
};

// Every text of the frame is printed at a size whose copy of the font was
// made ahead (engFontPrepare at start-up), so that no frame makes one.
std::vector<Violation> CheckTextSizes(const harness::RecordingEngine& eng);

// One game gives at most one row on the server. Each row the server keeps
// is counted against its game twice over: by the game the soak was playing
// when the row arrived (its serial; -1 when none) and, as the server itself
// would know a repeat, by the replay sent before the record in the same
// exchange (empty when none came).
class RowsPerGame {
 public:
  // A row kept; `what` describes it for the report.
  std::vector<Violation> Row(int serial, const std::string& replay, const std::string& what);

 private:
  std::map<int, int> bySerial_;          // rows per game serial
  std::map<std::string, int> byReplay_;  // rows per replay (its bytes)
};

// The rules, with what they must remember from frame to frame and from one
// process of the game to the next.
class Invariants {
 public:
  // A new process of the game has started (its engine is fresh): the
  // per-process baselines are taken from what its start-up recorded.
  void ProcessStarted(const harness::RecordingEngine& eng);

  // What the window manager shows of the game before the coming frame
  // ends: whether the window is on the screen (not minimised) and has the
  // focus.
  void SetWindow(bool shown, bool focused) {
    windowShown_ = shown;
    windowFocused_ = focused;
  }

  // After every frame; returns the rules broken in it.
  std::vector<Violation> AfterFrame(const harness::RecordingEngine& eng);

  // The server kept a score record (a row) with this name and score, and
  // the replay that came before it in the same exchange (empty: none).
  std::vector<Violation> RecordSent(const std::string& name, int32_t score, const std::string& replay);

  // What the run went through, so that a run shows what it covered.
  struct Coverage {
    int games = 0;  // games begun from the main menu
    int levelStarts = 0;
    int levelsCompleted = 0;
    int livesLost = 0;
    int gamesOver = 0;
    int tableEntries = 0;
    int recordsSent = 0;
    int deliveries = 0;
  };
  const Coverage& coverage() const { return coverage_; }

 private:
  void CheckIndices(std::vector<Violation>& out) const;
  void CheckLevelStart(const harness::RecordingEngine& eng, std::vector<Violation>& out);
  void CheckJingles(const harness::RecordingEngine& eng, std::vector<Violation>& out);
  void CheckScreen(const harness::RecordingEngine& eng, std::vector<Violation>& out) const;
  void TrackGame(std::vector<Violation>& out);
  void CheckTable(std::vector<Violation>& out);
  void CheckSettings(std::vector<Violation>& out);
  void CheckScreenSprites(const harness::RecordingEngine& eng, std::vector<Violation>& out) const;
  void CheckWayOut(std::vector<Violation>& out);

  // Per process.
  uint8_t prevState_ = 0;  // the state at the end of the frame before
  int loadingRenders_ = 0;
  int jingles_ = 0;
  bool firstFrame_ = true;

  // Across processes: the game in progress and what it reached.
  int gameSerial_ = 0;
  bool inGame_ = false;
  int32_t gameScore_ = 0;  // the score at the last frame of play
  int32_t gameLives_ = 0;
  bool gameOverSeen_ = false;
  bool levelCompleteSeen_ = false;
  bool deliveringSeen_ = false;
  uint8_t prevInMenus_ = 1;
  std::set<int> gamesEntered_;  // serials with an entry in the table
  struct Entry {
    int serial;
    std::string name;
    int32_t score;
  };
  std::vector<Entry> entries_;  // entries made by finished games, in order
  RowsPerGame rows_;            // the server's rows
  THighScoreTable prevTable_{};
  bool haveTable_ = false;

  // The settings the player chose (APPLY, or the display switch), across
  // processes.
  TSettings stored_{};  // what settings.dat holds
  TSettings chosen_{};  // what the game runs with
  bool haveChosen_ = false;
  bool startSettingsWrong_ = false;

  // The way out of every screen: how long the screen, a wait for the
  // window, a minimise or a silence has lasted with the window shown.
  bool windowShown_ = true;
  bool windowFocused_ = true;
  uint8_t sameState_ = 0;
  uint32_t sameGeneration_ = 0;
  int sameScreenFrames_ = 0;
  int waitingShownFrames_ = 0;
  int pendingShownFrames_ = 0;
  int silentShownFrames_ = 0;

  Coverage coverage_;
};

}  // namespace soak
