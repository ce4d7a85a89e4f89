// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Watching a replay on the recording engine: a game played from the menu is
// kept and given to its table entry, the table's keys and clicks open the
// right replay, the watch screen plays it to the recorded end at each speed,
// and Esc leaves without a sprite of play.
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "gameplay/game.h"
#include "gameplay/replay_driver.h"
#include "gameplay/replay_recorder.h"
#include "menus/front_end_host.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/replay_store.h"
#include "menus/title_screen.h"
#include "online/pending_submission.h"
#include "platform/engine_api.h"
#include "platform/random.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "shell/watch_screen.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

class WatchTest : public FrontEndTest {
 protected:
  void TearDown() override {
    WatchScreen().Leave();
    FrontEndTest::TearDown();
  }

  // Plays a game from the main menu to its end: Right held, Up now and then.
  // Returns the replay the recorder kept of it.
  TReplay PlayGame() {
    StartGameFromMenu();
    eng->HoldKey(KEY_RIGHT);
    for (int f = 0; f < 40000 && !Game->GameOver; ++f) {
      if (f % 45 == 0) eng->PressKey(KEY_UP);
      Frame();
      eng->ReleaseKey(KEY_UP);
    }
    eng->ReleaseKey(KEY_RIGHT);
    EXPECT_TRUE(Game->GameOver);
    EXPECT_TRUE(Recorder().HasFinished());
    return Recorder().LastFinished();
  }

  // From the end of a game to the main menu (no place of the table is
  // beaten: its scores are above any this bot makes), then the table.
  void ToTable() {
    RecordSlot = 0;
    for (THighScoreEntry& e : HighScoreTable.Entries) e.Score += 100000;
    FrontEndHost().RunHighScoreCheck();
    iSpriteShow(CursorSprite);  // as the end-of-game timer does after the check
    ASSERT_EQ(GameState, gsMainMenu);
    MainMenu->HighScores();
    Frame();
    ASSERT_EQ(GameState, gsHighScores);
  }

  // Gives table place `place` the replay `replay` (kept as a file).
  void GivePlace(int place, const TReplay& replay) {
    const std::string file = KeepReplay(EncodeReplay(replay));
    ASSERT_FALSE(file.empty());
    for (int p = 9; p >= place; --p) HighScoreTable.Entries[p] = HighScoreTable.Entries[p - 1];
    HighScoreTable.Entries[place - 1].Name.assign("P" + std::to_string(place));
    NoteTableInsert(place, file);
  }

  std::set<int> VisibleSprites() const {
    std::set<int> ids;
    for (const auto& [id, sprite] : eng->sprites)
      if (sprite.visible) ids.insert(id);
    return ids;
  }

  size_t MarksPrinted() const {
    return static_cast<size_t>(std::count_if(eng->prints.begin(), eng->prints.end(),
                                             [](const harness::PrintRec& p) { return p.text == ">"; }));
  }
};

TEST_F(WatchTest, AFinishedGameIsKeptAndItsTableEntryHoldsIt) {
  const TReplay replay = PlayGame();
  const std::string file = ReplayFileName(EncodeReplay(replay));
  // Kept when the game ended, before any screen after it.
  TReplay kept;
  std::string why;
  ASSERT_TRUE(LoadReplayFile(ReplayPath(file), kept, why)) << why;
  EXPECT_EQ(kept, replay);

  // The game beats place 3 of a table of low scores.
  for (int place = 1; place <= 10; ++place) HighScoreTable.Entries[place - 1].Score = place <= 2 ? 900000 : 0;
  HighScoreTable.Entries[2].Name.assign("Old3");
  NoteTableInsert(3, "");
  ASSERT_GT(Game->GetScore(), 0) << "the bot game scores nothing: the table cannot be entered";
  ASSERT_TRUE(FrontEndHost().RunHighScoreCheck());
  ASSERT_EQ(RecordSlot, 3);
  RecordInputMenu->Name = "Zed";
  RecordInputMenu->Store();
  const std::array<std::string, 10> replays = TableReplays();
  EXPECT_EQ(replays[2], file);
  for (size_t i = 0; i < 10; ++i) {
    if (i != 2) {
      EXPECT_EQ(replays[i], "") << "place " << i + 1;
    }
  }
  // The result offered to the score server carries the same replay.
  const std::optional<TPendingResult> pending = PendingResult();
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->replay, EncodeReplay(replay));
}

TEST_F(WatchTest, TheWatchScreenPlaysTheReplayToItsRecordedEndAtEachSpeed) {
  const TReplay replay = PlayGame();
  ASSERT_GT(replay.Outcome.Frames, 100u);
  ToTable();
  GivePlace(1, replay);
  RecordsMenu->Show();

  for (const int speed : {1, 4}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    ASSERT_EQ(GameState, gsHighScores);
    // Key 1 opens place 1, and in that frame one frame of play is shown.
    PressFrame(KEY_1);
    ASSERT_TRUE(WatchScreen().Watching());
    ASSERT_EQ(GameState, gsWatchReplay);
    EXPECT_EQ(WatchScreen().Driver()->Frame(), 1u);
    uint32_t shown = 1;
    PressFrame(speed == 4 ? KEY_4 : KEY_1);
    ++shown;
    EXPECT_EQ(WatchScreen().Speed(), speed);
    while (!WatchScreen().Driver()->Over() && shown < 100000) {
      Frame();
      ++shown;
    }
    const TReplayDriver& driver = *WatchScreen().Driver();
    EXPECT_FALSE(driver.Departed()) << driver.DepartureReason();
    EXPECT_EQ(driver.Outcome(), replay.Outcome);
    const uint32_t step = static_cast<uint32_t>(speed);
    EXPECT_EQ(shown, 1 + (replay.Outcome.Frames - 1 + step - 1) / step);
    EXPECT_EQ(WatchScreen().ExitStatus(), 0);
    // The end stays on screen a while, then the table comes back.
    for (int f = 0; f < TWatchScreen::kEndFrames && WatchScreen().Watching(); ++f) Frame();
    EXPECT_FALSE(WatchScreen().Watching());
    EXPECT_EQ(GameState, gsHighScores);
  }

  // The headless driver plays it to the same end.
  TReplayDriver headless(replay, [] {
    delete Game;
    Game = new TGame();
    Game->CreateGameResources();
  });
  EXPECT_TRUE(headless.Run()) << headless.DepartureReason();
  EXPECT_EQ(headless.Outcome(), replay.Outcome);
}

TEST_F(WatchTest, EscLeavesForTheTableWithoutASpriteOfPlay) {
  const TReplay replay = PlayGame();
  ToTable();
  GivePlace(1, replay);
  RecordsMenu->Show();
  Frame();
  const std::set<int> table_sprites = VisibleSprites();
  const uint32_t seed = RandomState();

  PressFrame(KEY_1);
  ASSERT_TRUE(WatchScreen().Watching());
  PressFrame(KEY_PAUSE);
  EXPECT_TRUE(WatchScreen().Paused());
  const uint32_t paused_at = WatchScreen().Driver()->Frame();
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_EQ(WatchScreen().Driver()->Frame(), paused_at);
  PressFrame(KEY_PAUSE);
  for (int f = 0; f < 300; ++f) Frame();
  EXPECT_GT(WatchScreen().Driver()->Frame(), paused_at + 250);
  EXPECT_NE(VisibleSprites(), table_sprites);

  PressFrame(KEY_ESCAPE);
  EXPECT_FALSE(WatchScreen().Watching());
  EXPECT_EQ(GameState, gsHighScores);
  EXPECT_EQ(InMenus.load(), 1);
  Frame();
  EXPECT_EQ(VisibleSprites(), table_sprites);
  EXPECT_TRUE(Game->Platforms.empty());
  EXPECT_TRUE(Game->Enemies.empty());
  // The player's own recording and generator are as before.
  EXPECT_EQ(Recorder().LastFinished(), replay);
  EXPECT_EQ(RandomState(), seed);
}

TEST_F(WatchTest, TheTableKeysAndClicksOpenTheReplayOfTheirLine) {
  const TReplay a = PlayGame();
  TReplay b = a;  // another file: its recorded score differs
  b.Outcome.Score += 1;
  ToTable();
  GivePlace(2, a);
  GivePlace(5, b);
  // Place 7 names a kept file that has been damaged since.
  TReplay damaged = a;
  damaged.Seed ^= 1;
  GivePlace(7, damaged);
  {
    const std::vector<uint8_t> junk = {1, 2, 3};
    WriteFileWhole(ReplayPath(ReplayFileName(EncodeReplay(damaged))), junk.data(), junk.size());
  }
  RecordsMenu->Show();
  RunFrame();
  EXPECT_EQ(MarksPrinted(), 3u);
  Frame();

  struct Case {
    const char* what;
    int key;            // 0: a click on the line of `place`
    int place;          // the line
    const TReplay* to;  // the replay opened, nullptr: none
  };
  const Case cases[] = {
      {"key 2", KEY_2, 2, &a},
      {"key 5", KEY_5, 5, &b},
      {"click on line 2", 0, 2, &a},
      {"click on line 5", 0, 5, &b},
      {"key 3, no replay", KEY_3, 3, nullptr},
      {"click on line 1, no replay", 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.key != 0)
      PressFrame(c.key);
    else
      ClickAt(0.0, 6.5 - 1.12 * c.place + 0.2);
    if (c.to == nullptr) {
      EXPECT_EQ(GameState, gsHighScores);
      EXPECT_FALSE(WatchScreen().Watching());
      continue;
    }
    ASSERT_TRUE(WatchScreen().Watching());
    EXPECT_EQ(*WatchScreen().Replay(), *c.to);
    PressFrame(KEY_ESCAPE);
    EXPECT_EQ(GameState, gsHighScores);
  }

  // The damaged one: a message, and the table stays.
  PressFrame(KEY_7);
  EXPECT_FALSE(WatchScreen().Watching());
  EXPECT_EQ(GameState, gsHighScores);
  RunFrame();
  EXPECT_TRUE(Printed("This replay cannot be played"));
  // The table's own keys still work: Esc goes back to the main menu.
  Frame();
  PressFrame(KEY_ESCAPE);
  EXPECT_EQ(GameState, gsMainMenu);
}

// --replay: the program ends when watching ends, without the page that
// quitting opens, and a replay that departs from its game ends it with 3.
TEST_F(WatchTest, WatchingForTheCommandLineEndsTheProgram) {
  const TReplay replay = PlayGame();
  TReplay departing = replay;
  departing.Outcome.Score += 1;
  struct Case {
    const char* what;
    const TReplay* replay;
    int status;
  };
  const Case cases[] = {{"as recorded", &replay, 0}, {"departing", &departing, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetInterrupt();
    MainForm->QuitCloseTimer.SetEnabled(false);
    WatchScreen().Begin(*c.replay, true);
    PressFrame(KEY_4);
    for (int f = 0; f < 100000 && WatchScreen().Watching(); ++f) Frame();
    EXPECT_FALSE(WatchScreen().Watching());
    EXPECT_EQ(WatchScreen().ExitStatus(), c.status);
    EXPECT_TRUE(InterruptMade());
    EXPECT_TRUE(MainForm->QuitCloseTimer.Enabled());
    EXPECT_NE(GameState, gsHighScores);
  }
  ResetInterrupt();
  MainForm->QuitCloseTimer.SetEnabled(false);
}

TEST_F(WatchTest, ASelfRestartWhileWatchingComesBackToTheTable) {
  TRestartRecord record{};
  record.StartMode = 1;
  record.SavedGameState = gsWatchReplay;
  EXPECT_EQ(CheckRestartRecord(record), "");
  StartAgainIn(gsWatchReplay, 0);
  EXPECT_EQ(GameState, gsHighScores);
  EXPECT_EQ(InMenus.load(), 1);
  EXPECT_FALSE(WatchScreen().Watching());
}

}  // namespace
