// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The table from state number to screen: every state the front end can be
// in (and so every number a restart record may bring back) has a screen; any
// other number has none, and a restart record holding one opens the main
// menu.
#include <filesystem>
#include <fstream>
#include <set>

#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/screen.h"
#include "platform/engine_api.h"
#include "platform/paths.h"
#include "shell/screens.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

constexpr TGameState kStates[] = {
    gsPlaying,           gsMainMenu,       gsOptions,           gsHelp,
    gsOptionsCountry,    gsOptionsBossKey, gsConfirmQuit,       gsHighScores,
    gsConfirmClearTable, gsPaused,         gsConfirmExitToMenu, gsLevelStart,
    gsNameEntry,         gsNameEntryName,  gsNameEntryCountry,  gsConfirmSubmit,
    gsGameOver,          gsSubmitting,     gsSubmitFailed,      gsWatchReplay,
};

bool IsState(int n) {
  for (TGameState s : kStates)
    if (s == n) return true;
  return false;
}

using ScreenTableTest = FrontEndTest;

TEST_F(ScreenTableTest, EveryStateHasAScreenAndNoOtherNumberHasOne) {
  for (int n = 0; n <= 255; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ScreenOf(static_cast<uint8_t>(n)) != nullptr, IsState(n));
    // A game saved before a restart comes back on a screen of its own.
    if (IsSnapshotState(static_cast<uint8_t>(n))) {
      EXPECT_NE(ScreenOf(static_cast<uint8_t>(n)), nullptr);
    }
  }
}

TEST_F(ScreenTableTest, StatesOfOneScreenShareItAndTheOthersHaveTheirOwn) {
  struct Group {
    std::set<TGameState> states;
    TScreen* screen;
  };
  const Group groups[] = {
      {{gsConfirmQuit, gsConfirmClearTable, gsConfirmExitToMenu, gsConfirmSubmit, gsSubmitting,
        gsSubmitFailed},
       ExitMenu},
      {{gsOptions, gsOptionsCountry, gsOptionsBossKey}, OptMenu},
      {{gsNameEntry, gsNameEntryName, gsNameEntryCountry}, RecordInputMenu},
      {{gsMainMenu}, MainMenu},
      {{gsHighScores}, RecordsMenu},
  };
  std::set<TScreen*> seen;
  for (TGameState s : kStates) {
    SCOPED_TRACE(int(s));
    TScreen* screen = ScreenOf(s);
    bool grouped = false;
    for (const Group& g : groups) {
      if (g.states.count(s) == 0) continue;
      EXPECT_EQ(screen, g.screen);
      grouped = true;
    }
    // A state outside the groups has a screen no other state has.
    if (!grouped) {
      EXPECT_TRUE(seen.insert(screen).second);
    }
  }
  for (const Group& g : groups) EXPECT_EQ(seen.count(g.screen), 0u);
}

// The restart record is read before the start-up; the state it names is the
// screen that start-up shows. A number that is no state leaves the record
// unused, and the ordinary start shows the main menu.
TEST_F(ScreenTableTest, RestartRecordOfANumberWithoutScreenOpensTheMainMenu) {
  struct Case {
    uint8_t saved;
    bool used;
    TGameState shown;
  };
  const Case cases[] = {
      {gsHighScores, true, gsHighScores},
      {5, false, gsMainMenu},
      {0, false, gsMainMenu},
      {200, false, gsMainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.saved));
    GameState = gsMainMenu;
    InMenus = 1;
    const std::string path = UserFile("data\\boss.dat");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const uint8_t bytes[6] = {0, c.saved, 1, 0, 0, 0};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);

    EXPECT_EQ(ReadStartupFiles(), c.used);
    EXPECT_EQ(GameState, c.shown);
    StartAgainIn(GameState, InMenus);
    EXPECT_EQ(GameState, c.shown);
    EXPECT_EQ(eng->Sprite(RecordsMenu->FrameSprite).visible, c.shown == gsHighScores);
    EXPECT_EQ(eng->Sprite(MainMenu->NormalSprites[0]).visible, c.shown == gsMainMenu);
  }
}

}  // namespace
