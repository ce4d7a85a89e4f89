// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The table from state number to screen.
#include "shell/screens.h"

#include <array>

#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "shell/play_screens.h"
#include "shell/watch_screen.h"

namespace {

TPlayScreen g_play;
TPauseScreen g_pause;
TLevelStartScreen g_level_start;
TGameOverScreen g_game_over;

// The menus are made (and made again by a test) after this table, so the
// table holds where to find each screen, not the screen itself.
using ScreenGetter = TScreen* (*)();

constexpr std::array<ScreenGetter, 256> MakeTable() {
  std::array<ScreenGetter, 256> t{};
  t[gsPlaying] = []() -> TScreen* { return &g_play; };
  t[gsMainMenu] = []() -> TScreen* { return MainMenu; };
  t[gsOptions] = t[gsOptionsCountry] = t[gsOptionsBossKey] = []() -> TScreen* { return OptMenu; };
  t[gsHelp] = []() -> TScreen* { return HelpMenu; };
  t[gsConfirmQuit] = t[gsConfirmClearTable] = t[gsConfirmExitToMenu] = t[gsConfirmSubmit] = t[gsSubmitting] =
      t[gsSubmitFailed] = []() -> TScreen* { return ExitMenu; };
  t[gsHighScores] = []() -> TScreen* { return RecordsMenu; };
  t[gsPaused] = []() -> TScreen* { return &g_pause; };
  t[gsLevelStart] = []() -> TScreen* { return &g_level_start; };
  t[gsNameEntry] = t[gsNameEntryName] = t[gsNameEntryCountry] = []() -> TScreen* { return RecordInputMenu; };
  t[gsGameOver] = []() -> TScreen* { return &g_game_over; };
  t[gsWatchReplay] = []() -> TScreen* { return &WatchScreen(); };
  return t;
}

constexpr std::array<ScreenGetter, 256> kScreens = MakeTable();

}  // namespace

TScreen* ScreenOf(uint8_t state) {
  const ScreenGetter get = kScreens[state];
  return get != nullptr ? get() : nullptr;
}
