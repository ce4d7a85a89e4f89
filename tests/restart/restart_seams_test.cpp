// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What a self-restart must carry over besides the state byte: the way of a
// game whose last life is gone, the result that waits to be sent, the
// settings being edited, the page asked for once; and a start minimised that
// shows nothing before its window comes back.
#include <chrono>

#include "gameplay/game.h"
#include "gameplay/snapshot.h"
#include "gameplay/stage.h"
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
    ClearPendingResult();  // the new process knows only what is on disk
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
