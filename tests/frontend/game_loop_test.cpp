// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A whole game driven by scripted input, as a player would: the main menu,
// a new game, the level's arrival, the clock running out on the last life,
// the game-over timers, the name entry, the table, and back to the menu,
// with the menu and level songs changing at the right moments.
#include <chrono>
#include <string>

#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/title_screen.h"
#include "platform/engine_tasks.h"
#include "shell/main_form.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

class GameLoopTest : public FrontEndTest {
 protected:
  std::string Song() const { return CurrentSong == 0 ? "" : eng->songs.at(CurrentSong).file; }

  // The user-interface thread's side: the form's timers when their time has
  // come, then the work they handed to the engine thread before its frame.
  void PollTimersAfter(std::chrono::milliseconds elapsed) {
    const auto now = std::chrono::steady_clock::now() + elapsed;
    MainForm->GameOverPictureTimer.Poll(now);
    MainForm->HighScoreCheckTimer.Poll(now);
    RunEngineTasks();
  }

  void Type(int code, bool shift = false) {
    if (shift) eng->HoldKey(KEY_LSHIFT);
    PressFrame(code);
    if (shift) eng->ReleaseKey(KEY_LSHIFT);
  }
};

TEST_F(GameLoopTest, FromTheMenuThroughAGameToTheTableAndBack) {
  ASSERT_EQ(int(GameState), int(gsMainMenu));
  EXPECT_EQ(Song(), "sound\\1.xm");

  // New game: the level starts in this frame with the level song.
  PressFrame(KEY_RETURN);
  ASSERT_EQ(int(GameState), int(gsPlaying));
  EXPECT_EQ(InMenus, 0);
  EXPECT_EQ(Song(), "sound\\2.xm");

  int frames = 0;
  while (Game->Arriving && frames < 1000) {
    Frame();
    ++frames;
  }
  ASSERT_FALSE(Game->Arriving) << "the hero never arrived";

  // The last life, and the clock about to run out.
  Game->SetLives(1);
  Game->SetScore(777);
  Game->TimeLeft = 0.05;
  bool time_over_shown = false;
  frames = 0;
  while (!Game->GameOver && frames < 1000) {
    RunFrame();
    time_over_shown = time_over_shown || Printed("TIME IS OVER!");
    eng->NextFrame();
    ++frames;
  }
  ASSERT_TRUE(Game->GameOver);
  EXPECT_TRUE(time_over_shown);
  EXPECT_TRUE(MainForm->GameOverPictureTimer.Enabled());
  EXPECT_TRUE(eng->Sprite(GameOverSprite).visible);

  // Before a second has passed nothing changes; then the game-over state.
  PollTimersAfter(std::chrono::milliseconds(500));
  EXPECT_EQ(int(GameState), int(gsPlaying));
  PollTimersAfter(std::chrono::milliseconds(1001));
  EXPECT_EQ(int(GameState), int(gsGameOver));
  PressFrame(KEY_ESCAPE);  // no keys in this state
  EXPECT_EQ(int(GameState), int(gsGameOver));

  // Two seconds later the check: 777 takes place 4 of the default table.
  PollTimersAfter(std::chrono::milliseconds(1500));
  EXPECT_EQ(int(GameState), int(gsGameOver));
  PollTimersAfter(std::chrono::milliseconds(2001));
  ASSERT_EQ(int(GameState), int(gsNameEntryName));
  EXPECT_EQ(RecordSlot, 4);
  EXPECT_FALSE(eng->Sprite(GameOverSprite).visible);
  EXPECT_TRUE(eng->Sprite(CursorSprite).visible);

  RunFrame();
  EXPECT_TRUE(Printed("Your score is 777"));
  eng->NextFrame();

  RecordInputMenu->Name.clear();
  Type(KEY_Z, true);
  Type(KEY_E);
  Type(KEY_D);
  Type(KEY_1);  // not a letter: ignored
  EXPECT_EQ(RecordInputMenu->Name, "Zed");
  PressFrame(KEY_RETURN);  // done typing
  EXPECT_EQ(int(GameState), int(gsNameEntry));
  PressFrame(KEY_DOWN);  // country
  PressFrame(KEY_DOWN);  // OK
  EXPECT_EQ(int(GameState), int(gsNameEntry));
  EXPECT_EQ(RecordInputMenu->Selected, 3);
  PressFrame(KEY_RETURN);
  ASSERT_EQ(int(GameState), int(gsConfirmSubmit));
  EXPECT_EQ(HighScoreTable.Entries[3].Name.str(), "Zed");
  EXPECT_EQ(HighScoreTable.Entries[3].Score, 777);
  EXPECT_EQ(HighScoreTable.Entries[4].Score, 700);

  // Not sent: the table with the new entry, and the menu song again.
  PressFrame(KEY_ESCAPE);
  ASSERT_EQ(int(GameState), int(gsHighScores));
  EXPECT_EQ(InMenus, 1);
  EXPECT_EQ(Song(), "sound\\1.xm");
  EXPECT_EQ(Game->GetScore(), 0);
  RunFrame();
  EXPECT_TRUE(Printed("       Zed      777"));
  eng->NextFrame();

  PressFrame(KEY_ESCAPE);
  EXPECT_EQ(int(GameState), int(gsMainMenu));
  for (int32_t s : MainMenu->NormalSprites) EXPECT_TRUE(eng->Sprite(s).visible);
  EXPECT_TRUE(eng->Sprite(BackdropSprites[0]).visible);

  // And a second game starts as the first did.
  MainMenu->Selected = 1;
  PressFrame(KEY_RETURN);
  EXPECT_EQ(int(GameState), int(gsPlaying));
  EXPECT_EQ(Game->GetLevel(), 1);
  EXPECT_EQ(Game->GetLives(), 3);
  EXPECT_EQ(Song(), "sound\\2.xm");
}

}  // namespace
