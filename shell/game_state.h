// The front end's state byte and the other one-byte flags shared between the
// user-interface thread, the engine thread and the submission thread.
#pragma once
#include <atomic>
#include <cstdint>

enum : uint8_t {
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
};

// What the screen is; see the state table of the front end.
extern std::atomic<uint8_t> GameState;
// 1 while the front end owns the screen, 0 while a game is in progress.
extern std::atomic<uint8_t> InMenus;
// 1 after the boss key or Alt+Tab minimised the window (sound and music are
// given back when the window returns).
extern std::atomic<uint8_t> RestorePending;

// The states in which a game is in progress (saved as a snapshot before a
// self-restart).
constexpr bool IsSnapshotState(uint8_t s) {
  return s == 2 || s == 12 || s == 14 || s == 15 || s == 17 || s == 18 || s == 19 ||
         s == 22 || s == 23 || s == 25;
}
