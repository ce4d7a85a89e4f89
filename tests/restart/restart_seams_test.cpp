// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What a self-restart must carry over besides the state byte: the way of a
// game whose last life is gone, the result that waits to be sent, the
// settings being edited, the page asked for once; and a start minimised that
// shows nothing before its window comes back.
#include <chrono>

#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/snapshot.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/title_screen.h"
#include "online/game_link.h"
#include "online/pending_submission.h"
#include "platform/engine_api.h"
#include "shell/game_over_timers.h"
#include "tests/restart/restart_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class RestartSeamsTest : public RestartTest {
 protected:
  void SetUp() override {
    RestartTest::SetUp();
    ClearPendingResult();
    RemoveUserFile("data\\submit.dat");
  }
  void TearDown() override {
    ClearPendingResult();
    RestartTest::TearDown();
  }

  void TimersAfter(int ms) {
    const auto now = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MainForm->GameOverPictureTimer.Poll(now);
    MainForm->HighScoreCheckTimer.Poll(now);
    RunEngineTasks();
  }

  // The restart of the boss key in full screen, taken up by a new process.
  void RestartHidden() {
    Settings.Display = 0;
    RequestRestart(RestartKind::HideFullScreen);
    const Bytes record = UserBytes("data\\boss.dat").value();
    // The new process knows only what is on disk, and the record acts once.
    ClearPendingResult();
    RemoveUserFile("data\\boss.dat");
    StopCloseTimers();
    ResetInterrupt();
    StartAgainIn(record[1], record[2]);
  }
};

// A restart in the second after the last life: the new process takes the
// dead game on to its game-over screens (from a pause, once play goes on).
TEST_F(RestartSeamsTest, DeadGameGoesOnToTheGameOverScreensAfterARestart) {
  for (uint8_t state : {gsPlaying, gsPaused}) {
    SCOPED_TRACE(int(state));
    ForgetRestart();
    StartAgainIn(gsMainMenu, 1);
    StartGameFromMenu();
    Game->SetScore(50);
    Game->SetLives(1);
    Game->GameOver = true;
    SwitchOnEndOfGameTimer();
    GameState = state;
    RestartHidden();
    ASSERT_EQ(int(GameState), int(state));
    ASSERT_TRUE(Game->GameOver);
    if (state == gsPaused) {
      TimersAfter(1001);
      EXPECT_EQ(int(GameState), int(gsPaused));
      PressFrame(KEY_PAUSE);
    }
    EXPECT_TRUE(MainForm->GameOverPictureTimer.Enabled());
    TimersAfter(1001);
    EXPECT_EQ(int(GameState), int(gsGameOver));
    TimersAfter(3002);
    EXPECT_EQ(int(GameState), int(gsMainMenu));
    EXPECT_EQ(Game->GetScore(), 0);
  }
}

// A restart in the send dialogs keeps the stored result and sends that one;
// when its file is lost, nothing is offered or sent.
TEST_F(RestartSeamsTest, ResultWaitingToBeSentSurvivesARestart) {
  struct Case {
    const char* name;
    uint8_t state;
    bool lose_file;
    uint8_t after;
  };
  const Case cases[] = {
      {"Please wait...", gsSubmitting, false, gsSubmitFailed},
      {"Send the result?", gsConfirmSubmit, false, gsConfirmSubmit},
      {"Can't connect", gsSubmitFailed, false, gsSubmitFailed},
      {"Please wait..., file lost", gsSubmitting, true, gsHighScores},
      {"Can't connect, file lost", gsSubmitFailed, true, gsHighScores},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRestart();
    StartAgainIn(gsMainMenu, 1);
    StartGameFromMenu();
    Game->SetScore(4321);
    ASSERT_TRUE(RunHighScoreCheck());
    RecordInputMenu->Name = "Ann";
    RecordInputMenu->Country = "Chile";
    RecordInputMenu->Store();
    ASSERT_EQ(int(GameState), int(gsConfirmSubmit));
    GameState = c.state;  // the submission's states, without its thread
    Settings.Display = 0;
    RequestRestart(RestartKind::HideFullScreen);
    if (c.lose_file) RemoveUserFile("data\\submit.dat");
    const Bytes record = UserBytes("data\\boss.dat").value();
    ClearPendingResult();
    StartAgainIn(record[1], record[2]);

    EXPECT_EQ(int(GameState), int(c.after));
    EXPECT_FALSE(UserBytes("data\\submit.dat").has_value());  // read once
    const SubmissionInputs in = ReadSubmissionInputs();
    if (c.lose_file) {
      EXPECT_FALSE(PendingResult().has_value());
      EXPECT_TRUE(eng->Sprite(RecordsMenu->FrameSprite).visible);
    } else {
      EXPECT_EQ(in.name, "Ann");
      EXPECT_EQ(in.score, 4321);
      EXPECT_EQ(in.country, "Chile");
      EXPECT_TRUE(eng->Sprite(ExitMenu->FrameSprite).visible);
      EXPECT_TRUE(eng->Sprite(BackdropSprites[0]).visible);
    }
  }
}

// A second restart in the send dialogs (the boss key in full screen, a
// maximise) keeps the game and the result: after one in "Please wait..."
// the next process is in "Can't connect", and a restart there comes back
// to "Can't connect" with the same result, which is then sent or dropped.
TEST_F(RestartSeamsTest, SecondRestartInTheSendDialogsKeepsTheResult) {
  struct Case {
    const char* name;
    uint8_t first;        // the state of the first restart
    uint8_t after_first;  // where the next process comes back
  };
  const Case cases[] = {
      {"Please wait..., then Can't connect", gsSubmitting, gsSubmitFailed},
      {"Send the result?, twice", gsConfirmSubmit, gsConfirmSubmit},
      {"Can't connect, twice", gsSubmitFailed, gsSubmitFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRestart();
    StartAgainIn(gsMainMenu, 1);
    StartGameFromMenu();
    Game->SetScore(4321);
    ASSERT_TRUE(RunHighScoreCheck());
    RecordInputMenu->Name = "Ann";
    RecordInputMenu->Country = "Chile";
    RecordInputMenu->Store();
    GameState = c.first;  // the submission's states, without its thread
    RestartHidden();
    ASSERT_EQ(int(GameState), int(c.after_first));
    RestartHidden();
    EXPECT_EQ(int(GameState), int(c.after_first));
    EXPECT_EQ(Game->GetScore(), 4321);
    const SubmissionInputs in = ReadSubmissionInputs();
    EXPECT_EQ(in.name, "Ann");
    EXPECT_EQ(in.score, 4321);
    EXPECT_TRUE(eng->Sprite(ExitMenu->FrameSprite).visible);
    EXPECT_FALSE(UserBytes("data\\submit.dat").has_value());  // read once
    // NO ends the game at the table, and nothing is left behind.
    ExitMenu->Answer(TExitMenu::kNo);
    EXPECT_EQ(int(GameState), int(gsHighScores));
    EXPECT_FALSE(PendingResult().has_value());
    EXPECT_FALSE(UserBytes("data\\submit.dat").has_value());
  }
}

// A restart while the game is over (in the second before the picture, or
// during the picture) comes back with the level and the game-over picture
// as they were, and goes on to the high-score check.
TEST_F(RestartSeamsTest, RestartAfterTheLastLifeShowsTheLevelAndThePicture) {
  for (uint8_t state : {gsPlaying, gsGameOver}) {
    SCOPED_TRACE(int(state));
    ForgetRestart();
    StartAgainIn(gsMainMenu, 1);
    StartGameFromMenu();
    for (int i = 0; i < 5; ++i) Frame();
    Game->SetScore(50);
    Game->SetLives(1);
    Game->GameOver = true;
    iSpriteShow(GameOverSprite);
    SwitchOnEndOfGameTimer();
    if (state == gsGameOver) TimersAfter(1001);
    ASSERT_EQ(int(GameState), int(state));
    const bool hero_shown = eng->Sprite(Game->Hero->Sprite).visible;
    RestartHidden();
    ASSERT_EQ(int(GameState), int(state));
    Frame();
    EXPECT_TRUE(eng->Sprite(GameOverSprite).visible);
    ASSERT_FALSE(Game->Platforms.empty());
    EXPECT_TRUE(eng->Sprite(Game->Platforms[0]->Blocks.at(0)).visible);
    EXPECT_EQ(eng->Sprite(Game->Hero->Sprite).visible, hero_shown);
    EXPECT_TRUE(eng->Sprite(Game->InterfaceSprite).visible);
    EXPECT_FALSE(eng->Sprite(BackdropSprites[0]).visible);
    EXPECT_FALSE(eng->Sprite(CursorSprite).visible);
    if (state == gsPlaying) TimersAfter(1001);
    ASSERT_EQ(int(GameState), int(gsGameOver));
    TimersAfter(2001);
    EXPECT_EQ(int(GameState), int(gsMainMenu));  // 50 beats no place
    EXPECT_FALSE(eng->Sprite(GameOverSprite).visible);
  }
}

// The restart record acts once, but only once its game is back or refused:
// a process that dies after reading it and before the restore leaves it,
// with the snapshot, to the next start.
TEST_F(RestartSeamsTest, RestartRecordStaysUntilTheRestoreIsDone) {
  struct Case {
    const char* name;
    bool spoil_snapshot;
    uint8_t state_after;
  };
  const Case cases[] = {
      {"restored", false, gsPlaying},
      {"snapshot refused", true, gsMainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRestart();
    StartAgainIn(gsMainMenu, 1);
    StartGameFromMenu();
    Game->SetScore(777);
    Settings.Display = 0;
    RequestRestart(RestartKind::HideFullScreen);
    ASSERT_TRUE(UserBytes("data\\boss.dat").has_value());
    if (c.spoil_snapshot) RemoveUserFile("data\\game.dat");

    // A process reads the record and is killed before its engine is up.
    ASSERT_TRUE(ReadStartupFiles());
    EXPECT_TRUE(UserBytes("data\\boss.dat").has_value());

    // The next start finds the record again and takes the game up.
    ASSERT_TRUE(ReadStartupFiles());
    EXPECT_EQ(int(GameState), int(gsPlaying));
    testing::internal::CaptureStderr();
    StartAgainIn(GameState, InMenus);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(int(GameState), int(c.state_after));
    EXPECT_EQ(Game->GetScore(), c.spoil_snapshot ? 0 : 777);
    EXPECT_FALSE(UserBytes("data\\boss.dat").has_value());  // it has acted
    EXPECT_FALSE(ReadStartupFiles());
  }
}

// A restart in the options (Alt+Enter while typing the country, or while
// waiting for the boss key) edits the player's current settings, in the
// options' frame.
TEST_F(RestartSeamsTest, OptionsAfterARestartEditTheCurrentSettings) {
  for (uint8_t state : {gsOptions, gsOptionsCountry, gsOptionsBossKey}) {
    SCOPED_TRACE(int(state));
    Settings = DefaultSettings();
    Settings.Country.assign("Peru");
    Settings.BossKey = KEY_F5;
    Settings.Sound = 0;
    Settings.Music = 0;
    SettingsEdit = DefaultSettings();
    StartAgainIn(state, 1);
    EXPECT_EQ(SettingsEdit.Country.str(), "Peru");
    EXPECT_EQ(SettingsEdit.BossKey, KEY_F5);
    EXPECT_EQ(SettingsEdit.Sound, 0);
    EXPECT_EQ(SettingsEdit.Music, 0);
    EXPECT_TRUE(eng->Sprite(OptMenu->FrameSprite).visible);
    OptMenu->Apply();
    EXPECT_EQ(Settings.Country.str(), "Peru");
    EXPECT_EQ(Settings.BossKey, KEY_F5);
  }
}

// A start minimised draws no loading picture before its window is back.
TEST_F(RestartSeamsTest, StartMinimisedShowsNoLoadingPicture) {
  StartMinimised();
  WindowBeforeStartup();
  StartAgainIn(gsMainMenu, 1);
  EXPECT_EQ(eng->Sprite(LoadingSprite).renders, 0);
  EXPECT_FALSE(eng->Sprite(LoadingSprite).visible);
}

}  // namespace
