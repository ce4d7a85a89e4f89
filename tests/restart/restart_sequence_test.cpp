// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What each way of stopping the program leaves for the next process: the
// restart record's bytes, the snapshot of a game in progress, the settings,
// the close timer, and the engine told to stop once.
#include <functional>

#include "gameplay/game.h"
#include "hero/hero.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "platform/browser.h"
#include "shell/game_over_timers.h"
#include "tests/restart/restart_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class RestartSequenceTest : public RestartTest {
 protected:
  // A frame with Alt held and `key` pressed.
  void AltFrame(int key) {
    eng->HoldKey(KEY_LMENU);
    PressFrame(key);
    eng->ReleaseKey(KEY_LMENU);
  }

  void StartPlaying() {
    StartGameFromMenu();
    Frame();
    Game->SetScore(1234);
  }
};

struct Trigger {
  const char* name;
  uint8_t display;              // Settings.Display before
  std::function<void()> setup;  // brings the game to its state
  std::function<void()> act;    // the trigger
  std::optional<Bytes> record;  // boss.dat afterwards
  int timer;                    // close timer switched on
  bool snapshot;                // game.dat and the rest written
  uint8_t display_after;        // Settings.Display afterwards
};

TEST_F(RestartSequenceTest, EachTriggerLeavesItsRecordSnapshotAndTimer) {
  auto in_menu = [] {};
  auto playing = [this] { StartPlaying(); };
  auto paused = [this] {
    StartPlaying();
    PressFrame(KEY_PAUSE);
  };
  auto high_scores = [] { MainMenu->HighScores(); };
  auto boss_key = [this] { PressFrame(KEY_F12); };
  auto alt_tab = [this] { AltFrame(KEY_TAB); };
  auto alt_enter = [this] { AltFrame(KEY_RETURN); };

  const Trigger triggers[] = {
      {"boss key in full screen, main menu", 0, in_menu, boss_key, Bytes{0, 3, 1, 0, 0, 0}, 1, false, 0},
      {"boss key in full screen, playing", 0, playing, boss_key, Bytes{0, 2, 0, 0, 0, 0}, 1, true, 0},
      {"Alt+Tab in full screen, paused", 0, paused, alt_tab, Bytes{0, 12, 0, 0, 0, 0}, 1, true, 0},
      {"Alt+Tab in full screen, high scores", 0, high_scores, alt_tab, Bytes{0, 10, 1, 0, 0, 0}, 1, false, 0},
      {"Alt+Enter in a window, main menu", 1, in_menu, alt_enter, Bytes{1, 3, 1, 0, 0, 0}, 2, false, 0},
      {"Alt+Enter in full screen, high scores", 0, high_scores, alt_enter, Bytes{1, 10, 1, 0, 0, 0}, 2, false,
       1},
      {"home page in full screen", 0, in_menu, [] { MainMenu->RunItem(5); }, Bytes{0, 3, 1, 0, 1, 0}, 4,
       false, 0},
      {"score page in full screen", 0, high_scores, [] { RecordsMenu->RunItem(3); }, Bytes{0, 10, 1, 0, 0, 1},
       4, false, 0},
      {"options APPLY with a new display mode", 1, [] { MainMenu->Options(); },
       [this] {
         OptMenu->Selected = 1;
         PressFrame(KEY_RIGHT);
         OptMenu->Selected = 6;
         PressFrame(KEY_RETURN);
       },
       std::nullopt, 2, false, 0},
      {"quit", 1, [] { MainMenu->Exit(); }, [] { ExitMenu->Answer(TExitMenu::kYes); }, std::nullopt, 3, false,
       1},
  };

  for (const Trigger& c : triggers) {
    SCOPED_TRACE(c.name);
    ForgetRestart();
    Settings = DefaultSettings();
    Settings.Display = c.display;
    WriteSettings(Settings);
    RestartRecord = TRestartRecord{};
    StartAgainIn(gsMainMenu, 1);
    c.setup();
    c.act();

    EXPECT_EQ(UserBytes("data\\boss.dat"), c.record);
    EXPECT_EQ(UserBytes("data\\game.dat").has_value(), c.snapshot);
    EXPECT_EQ(UserBytes("data\\enemies.dat").has_value(), c.snapshot);
    EXPECT_EQ(CloseTimerOn(), c.timer);
    EXPECT_EQ(eng->exitCalls, 1);
    EXPECT_EQ(Settings.Display, c.display_after);
    // The settings file holds what the next process starts in.
    EXPECT_EQ(UserBytes("data\\settings.dat").value_or(Bytes{9}).at(0), c.display_after);
  }
}

// The in-memory record keeps the bytes read at start, but a page that the
// start opened is not asked for again by a later restart of the process.
TEST_F(RestartSequenceTest, RecordKeepsTheBytesReadAtStartButOpensAPageOnce) {
  ForgetRestart();
  {
    std::ofstream out(UserFile("data\\boss.dat"), std::ios::binary);
    const char bytes[6] = {0, 3, 1, 0, 1, 0};
    out.write(bytes, 6);
  }
  ASSERT_TRUE(ReadStartupFiles());
  // The record stays on disk until the start-up has taken its screen up.
  EXPECT_TRUE(UserBytes("data\\boss.dat").has_value());
  SetBrowserCommand("/bin/true");
  OpenPagesOfRestart();  // as the form does at start
  SetBrowserCommand("xdg-open");
  StartAgainIn(GameState, InMenus);
  EXPECT_FALSE(UserBytes("data\\boss.dat").has_value());
  eng->HoldKey(KEY_LMENU);
  PressFrame(KEY_RETURN);
  EXPECT_EQ(UserBytes("data\\boss.dat"), (Bytes{1, 3, 1, 1, 0, 0}));
}

// A restart keeps the game: the next process, starting in the saved state,
// goes on with the same level, score and lives.
TEST_F(RestartSequenceTest, GameSavedByTheBossKeyGoesOnInTheNextProcess) {
  Settings.Display = 0;
  StartPlaying();
  for (int i = 0; i < 300; ++i) Frame();  // past the arrival
  Game->SetLives(2);
  const int32_t level = Game->GetLevel();
  const double time_left = Game->TimeLeft;
  const double hero_x = Game->Hero->X;
  const double hero_y = Game->Hero->Y;
  PressFrame(KEY_F12);
  ASSERT_EQ(CloseTimerOn(), 1);

  const Bytes record = UserBytes("data\\boss.dat").value();
  StartAgainIn(record[1], record[2]);
  EXPECT_EQ(GameState, gsPlaying);
  EXPECT_EQ(Game->GetLevel(), level);
  EXPECT_EQ(Game->GetScore(), 1234);
  EXPECT_EQ(Game->GetLives(), 2);
  EXPECT_DOUBLE_EQ(Game->TimeLeft, time_left);
  EXPECT_DOUBLE_EQ(Game->Hero->X, hero_x);
  EXPECT_DOUBLE_EQ(Game->Hero->Y, hero_y);
  EXPECT_NEAR(eng->Sprite(Game->Hero->Sprite).x, hero_x, 1e-4);
  EXPECT_TRUE(eng->Sprite(Game->InterfaceSprite).visible);
  EXPECT_FALSE(eng->Sprite(MainMenu->NormalSprites[0]).visible);
}

// A restart during the name entry keeps what the entry holds: the next
// process opens it with the place the score took and the name typed so far.
TEST_F(RestartSequenceTest, NameEntrySavedByTheBossKeyKeepsItsPlaceAndName) {
  Settings.Display = 0;
  StartPlaying();
  Game->SetScore(850);  // beats place 3 of the default table
  ASSERT_TRUE(RunHighScoreCheck());
  ASSERT_EQ(GameState, gsNameEntryName);
  ASSERT_EQ(RecordSlot, 3);
  RecordInputMenu->Name = "Zed";
  PressFrame(KEY_F12);
  ASSERT_EQ(CloseTimerOn(), 1);

  RecordSlot = 0;  // the next process starts with none
  const Bytes record = UserBytes("data\\boss.dat").value();
  StartAgainIn(record[1], record[2]);
  EXPECT_EQ(GameState, gsNameEntryName);
  EXPECT_EQ(RecordSlot, 3);
  EXPECT_EQ(RecordInputMenu->Name, "Zed");
  EXPECT_EQ(Game->GetScore(), 850);
}

// Only the first stop of a process acts: Alt+Enter and a maximise in one
// frame switch the display once, and the boss key after it writes nothing.
TEST_F(RestartSequenceTest, OnlyTheFirstStopActs) {
  Settings.Display = 1;
  eng->QueueWindowEvent(ENG_EVENT_MAXIMIZE);
  eng->HoldKey(KEY_LMENU);
  eng->PressKey(KEY_RETURN);
  FormFrame();
  EXPECT_EQ(Settings.Display, 0);
  EXPECT_EQ(CloseTimerOn(), 2);
  EXPECT_EQ(eng->exitCalls, 1);

  eng->ReleaseAllKeys();
  PressFrame(KEY_F12);  // in full screen now: would restart minimised
  EXPECT_EQ(UserBytes("data\\boss.dat").value().at(0), 1);
  EXPECT_EQ(CloseTimerOn(), 2);
  EXPECT_EQ(eng->exitCalls, 1);
}

}  // namespace
