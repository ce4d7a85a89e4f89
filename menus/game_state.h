// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The front end's state and the other one-byte flags shared between the
// user-interface thread, the engine thread and the submission thread.
#pragma once
#include <atomic>
#include <cstdint>

// What the screen is. The numbers are stored in "data\boss.dat" and must
// not change; the values not listed are never entered.
enum TGameState : uint8_t {
  gsPlaying = 2,
  gsMainMenu = 3,
  gsOptions = 4,
  gsHelp = 6,
  gsOptionsCountry = 7,
  gsOptionsBossKey = 8,
  gsConfirmQuit = 9,
  gsHighScores = 10,
  gsConfirmClearTable = 11,
  gsPaused = 12,
  gsConfirmExitToMenu = 14,
  gsLevelStart = 15,
  gsNameEntry = 17,
  gsNameEntryName = 18,
  gsNameEntryCountry = 19,
  gsConfirmSubmit = 22,
  gsGameOver = 23,
  gsSubmitting = 24,
  gsSubmitFailed = 25,
  gsWatchReplay = 26,  // a replay plays (shell/watch_screen.h)
};

// The state with a generation that moves on at every change of state (and
// whenever a game ends or starts), so that work armed for one screen or game
// (a form timer, a task posted to the engine thread) can tell that it is
// gone and drop itself. Written on the engine thread only; read anywhere.
class TGameStateCell {
 public:
  TGameState load() const { return value_.load(); }
  operator TGameState() const { return load(); }
  TGameStateCell& operator=(TGameState s) {
    if (value_.exchange(s) != s) generation_.fetch_add(1);
    return *this;
  }
  // A stored byte (the restart record keeps the state as its number).
  TGameStateCell& operator=(uint8_t raw) { return *this = static_cast<TGameState>(raw); }
  // Moves the generation on without a change of state (a game ended or
  // started).
  void NewGeneration() { generation_.fetch_add(1); }
  uint32_t Generation() const { return generation_.load(); }

 private:
  std::atomic<TGameState> value_{gsMainMenu};
  std::atomic<uint32_t> generation_{0};
};

extern TGameStateCell GameState;

// What a timer or a posted task was armed for: the state and its generation.
struct TScreenToken {
  TGameState state = gsMainMenu;
  uint32_t generation = 0;
};
// The screen as it is now.
inline TScreenToken CurrentScreen() { return {GameState.load(), GameState.Generation()}; }
// True while the screen `token` was taken on is still the one shown.
inline bool StillOn(const TScreenToken& token) {
  return GameState.load() == token.state && GameState.Generation() == token.generation;
}

// 1 while the front end owns the screen, 0 while a game is in progress.
extern std::atomic<uint8_t> InMenus;
// 1 after the boss key or Alt+Tab minimised the window (sound and music are
// given back when the window returns).
extern std::atomic<uint8_t> RestorePending;

// The states in which a game is in progress (saved as a snapshot before a
// self-restart), up to the end of its send dialogs: a restart in any of
// them, and a second one after it, keeps the same game.
constexpr bool IsSnapshotState(uint8_t s) {
  return s == 2 || s == 12 || s == 14 || s == 15 || s == 17 || s == 18 || s == 19 || s == 22 || s == 23 ||
         s == 24 || s == 25;
}
