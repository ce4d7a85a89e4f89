// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The window manager's requests, read before each frame: closing opens the
// quit dialog from the front end only, the player's minimise pauses a level,
// maximising switches the display mode; and a start minimised runs no frame
// of the game until its window is back.
#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "shell/restart.h"
#include "tests/restart/restart_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class WindowEventsTest : public RestartTest {
 protected:
  // A frame whose window event is `event`; its texts stay readable until
  // the next frame ends.
  void EventFrame(int event) {
    eng->QueueWindowEvent(event);
    MainForm->ThreeImpact.OnRun();
  }
};

TEST_F(WindowEventsTest, CloseOpensTheQuitDialogFromTheFrontEndOnly) {
  struct Case {
    uint8_t state;
    bool asks;
  };
  const Case cases[] = {{gsMainMenu, true},
                        {gsOptions, true},
                        {gsHelp, true},
                        {gsOptionsCountry, true},
                        {gsOptionsBossKey, true},
                        {gsHighScores, true},
                        {gsConfirmClearTable, true},
                        {gsPlaying, false},
                        {gsPaused, false},
                        {gsConfirmQuit, false},
                        {gsConfirmExitToMenu, false},
                        {gsLevelStart, false},
                        {gsNameEntryName, false},
                        {gsConfirmSubmit, false},
                        {gsGameOver, false},
                        {gsSubmitting, false},
                        {gsSubmitFailed, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << int(c.state));
    MainMenu->Show();
    ExitMenu->Hide();
    ExitMenu->Selection = TExitMenu::kYes;
    GameState = c.state;
    HandleWindowEvent(ENG_EVENT_CLOSE);
    if (c.asks) {
      EXPECT_EQ(GameState, gsConfirmQuit);
      EXPECT_EQ(ExitMenu->Selection, TExitMenu::kNo);
      EXPECT_TRUE(eng->Sprite(ExitMenu->FrameSprite).visible);
      EXPECT_FALSE(eng->Sprite(MainMenu->NormalSprites[0]).visible);
    } else {
      EXPECT_EQ(GameState, c.state);
      EXPECT_EQ(ExitMenu->Selection, TExitMenu::kYes);
      EXPECT_FALSE(eng->Sprite(ExitMenu->FrameSprite).visible);
    }
    EXPECT_EQ(CloseTimerOn(), 0);  // the window is never closed this way
  }
}

// Closing during play does nothing; in the main menu the dialog shows its
// texts in the same frame, and Return on NO goes back to the menu.
TEST_F(WindowEventsTest, CloseInTheMainMenuIsAnsweredWithNo) {
  EventFrame(ENG_EVENT_CLOSE);
  EXPECT_EQ(GameState, gsConfirmQuit);
  EXPECT_TRUE(Printed("Exit The Game?"));
  PressFrame(KEY_RETURN);
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_EQ(CloseTimerOn(), 0);

  StartGameFromMenu();
  EventFrame(ENG_EVENT_CLOSE);
  EXPECT_EQ(GameState, gsPlaying);
}

TEST_F(WindowEventsTest, PlayersMinimisePausesALevel) {
  EventFrame(ENG_EVENT_MINIMIZED);  // main menu: nothing
  EXPECT_EQ(GameState, gsMainMenu);

  StartGameFromMenu();
  const int32_t countdown = Game->UfoCountdown;
  EventFrame(ENG_EVENT_MINIMIZED);
  EXPECT_EQ(GameState, gsPaused);
  EXPECT_EQ(Game->UfoCountdown, countdown);  // that frame froze the level
  EXPECT_TRUE(Printed("P A U S E"));
  EventFrame(ENG_EVENT_RESTORED);
  EXPECT_EQ(GameState, gsPaused);  // only Pause resumes
  PressFrame(KEY_PAUSE);
  EXPECT_EQ(GameState, gsPlaying);
}

// Alt+Tab in a window minimises without pausing; its own minimise event must
// not pause either.
TEST_F(WindowEventsTest, AltTabInAWindowLeavesTheLevelRunning) {
  ::engWindowMinimized = [] { return 1; };  // the window stays in the task bar
  StartGameFromMenu();
  eng->HoldKey(KEY_LMENU);
  eng->HoldKey(KEY_TAB);
  FormFrame();
  eng->ReleaseAllKeys();
  ASSERT_EQ(RestorePending, 1);
  EventFrame(ENG_EVENT_MINIMIZED);
  EXPECT_EQ(GameState, gsPlaying);
}

// Maximising is the display switch: during play the game is saved, the
// record asks for a normal start, and the next process opens in full screen.
TEST_F(WindowEventsTest, MaximiseSwitchesTheDisplayMode) {
  StartGameFromMenu();
  Game->SetScore(250);
  EventFrame(ENG_EVENT_MAXIMIZE);
  EXPECT_EQ(UserBytes("data\\boss.dat"), (Bytes{1, gsPlaying, 0, 0, 0, 0}));
  EXPECT_EQ(Settings.Display, 0);
  EXPECT_EQ(UserBytes("data\\settings.dat").value().at(0), 0);
  EXPECT_EQ(CloseTimerOn(), 2);
  EXPECT_EQ(eng->exitCalls, 1);

  StartAgainIn(gsPlaying, 0);
  EXPECT_EQ(Game->GetScore(), 250);
  EXPECT_EQ(GameState, gsPlaying);
}

class StartMinimisedTest : public WindowEventsTest {
 protected:
  static inline int minimise_calls = 0;
  static inline int last_mute = -1;

  void SetUp() override {
    WindowEventsTest::SetUp();
    minimise_calls = 0;
    last_mute = -1;
    ::engWindowMinimize = [] { ++minimise_calls; };
    ::engAudioMute = [](int mute) { last_mute = mute; };
    // A game in play, saved and taken up by a new process.
    StartGameFromMenu();
    ASSERT_TRUE(SaveGameSnapshot());
    StartAgainIn(gsPlaying, 0);
    StartMinimised();
    WindowBeforeStartup();
  }
};

TEST_F(StartMinimisedTest, NoFrameRunsUntilTheWindowIsBack) {
  EXPECT_EQ(minimise_calls, 1);
  EXPECT_EQ(last_mute, 1);
  const int32_t countdown = Game->UfoCountdown;
  for (int i = 0; i < 3; ++i) FormFrame();
  EXPECT_EQ(Game->UfoCountdown, countdown);
  // The window manager minimised it; focus coming and going does not count.
  EventFrame(ENG_EVENT_MINIMIZED);
  for (int i = 0; i < 2 * kMinimiseWaitFrames; ++i) FormFrame();
  EXPECT_TRUE(WaitingForWindow());
  EXPECT_EQ(GameState, gsPlaying);  // our own minimise does not pause
  EXPECT_EQ(Game->UfoCountdown, countdown);
  EXPECT_EQ(last_mute, 1);

  EventFrame(ENG_EVENT_RESTORED);
  EXPECT_FALSE(WaitingForWindow());
  EXPECT_EQ(last_mute, 0);
  EXPECT_EQ(Game->UfoCountdown, countdown - 1);
  EXPECT_EQ(GameState, gsPlaying);
}

TEST_F(StartMinimisedTest, KeysWaitWithTheGame) {
  EventFrame(ENG_EVENT_MINIMIZED);
  eng->PressKey(KEY_ESCAPE);
  FormFrame();
  EXPECT_EQ(GameState, gsPlaying);
}

TEST_F(StartMinimisedTest, FocusBeforeTheMinimiseDoesNotEndTheWait) {
  EventFrame(ENG_EVENT_RESTORED);
  EXPECT_TRUE(WaitingForWindow());
}

// With no window manager nothing minimises the window: after a second of
// frames on the screen the game goes on as after a normal start.
TEST_F(StartMinimisedTest, WindowThatNeverMinimisesGoesOnAfterASecond) {
  const int32_t countdown = Game->UfoCountdown;
  for (int i = 0; i < kMinimiseWaitFrames - 1; ++i) FormFrame();
  EXPECT_TRUE(WaitingForWindow());
  EXPECT_EQ(Game->UfoCountdown, countdown);
  FormFrame();  // that frame runs the game
  EXPECT_FALSE(WaitingForWindow());
  EXPECT_EQ(last_mute, 0);
  EXPECT_EQ(Game->UfoCountdown, countdown - 1);
}

}  // namespace
