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
#include "menus/music.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "shell/minimise.h"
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

// Alt+Tab in a window minimises without pausing; its own minimise event and
// the loss of focus that comes with it must not pause either.
TEST_F(WindowEventsTest, AltTabInAWindowLeavesTheLevelRunning) {
  ::engWindowMinimized = [] { return 1; };  // the window stays in the task bar
  StartGameFromMenu();
  eng->HoldKey(KEY_LMENU);
  eng->HoldKey(KEY_TAB);
  FormFrame();
  eng->ReleaseAllKeys();
  ASSERT_EQ(RestorePending, 1);
  EventFrame(ENG_EVENT_MINIMIZED);
  EventFrame(ENG_EVENT_FOCUS_LOST);
  EXPECT_EQ(GameState, gsPlaying);
}

// The boss key in a window silences the game without touching the player's
// settings: a display switch before the window is back (a maximise from the
// task bar, or Alt+Enter) writes them as he chose them, and the next process
// starts with its sound.
TEST_F(WindowEventsTest, BossKeyThenADisplaySwitchKeepsSoundAndMusic) {
  struct Case {
    const char* name;
    bool play;
    bool maximise;  // else the switch itself, as Alt+Enter makes it
  };
  const Case cases[] = {
      {"main menu, maximise", false, true},
      {"main menu, display switch", false, false},
      {"play, maximise", true, true},
  };
  ::engWindowMinimized = [] { return 1; };  // the window stays in the task bar
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRestart();
    ResetMinimise();
    Settings = DefaultSettings();
    WriteSettings(Settings);
    StartAgainIn(gsMainMenu, 1);
    if (c.play) StartGameFromMenu();
    PressFrame(KEY_F12);
    ASSERT_EQ(RestorePending, 1);
    EXPECT_EQ(CurrentSong, 0);
    if (c.maximise)
      EventFrame(ENG_EVENT_MAXIMIZE);
    else
      SwitchDisplayMode();
    ASSERT_EQ(CloseTimerOn(), 2);
    const Bytes stored = UserBytes("data\\settings.dat").value();
    EXPECT_EQ(stored.at(0), 0);  // the display switched
    EXPECT_EQ(stored.at(1), 1);  // sound
    EXPECT_EQ(stored.at(2), 1);  // music
    ASSERT_TRUE(ReadStartupFiles());
    FinishRestartRecord();
    EXPECT_EQ(Settings.Sound, 1);
    EXPECT_EQ(Settings.Music, 1);
  }
}

// Losing the focus during play (a notification, a click on another window
// or screen) pauses and silences the game, nothing more: no minimise, no
// restart, in a window and in full screen. The focus back ends the silence,
// not the pause. In the menus nothing happens.
TEST_F(WindowEventsTest, FocusLostDuringPlayPausesAndSilencesNothingMore) {
  struct Case {
    const char* name;
    uint8_t display;
    uint8_t state;  // at the loss
    bool pauses;
  };
  const Case cases[] = {
      {"window, play", 1, gsPlaying, true},
      {"full screen, play", 0, gsPlaying, true},
      {"full screen, level start", 0, gsLevelStart, true},
      {"window, main menu", 1, gsMainMenu, false},
      {"full screen, main menu", 0, gsMainMenu, false},
  };
  static int minimise_calls = 0;
  static int last_mute = -1;
  ::engWindowMinimize = [] { ++minimise_calls; };
  ::engAudioMute = [](int mute) { last_mute = mute; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRestart();
    ResetMinimise();
    ResetWindowEvents();
    Settings = DefaultSettings();
    Settings.Display = c.display;
    StartAgainIn(gsMainMenu, 1);
    if (c.state != gsMainMenu) StartGameFromMenu();
    if (c.state == gsLevelStart) GameState = gsLevelStart;  // the level is built in the next frame
    minimise_calls = 0;
    last_mute = -1;
    const int exits = eng->exitCalls;
    const int32_t countdown = Game->UfoCountdown;

    EventFrame(ENG_EVENT_FOCUS_LOST);
    eng->NextFrame();
    if (c.state == gsLevelStart) FormFrame();  // the frame after the level start
    RunFrame();
    EXPECT_EQ(int(GameState), c.pauses ? int(gsPaused) : int(c.state));
    EXPECT_EQ(Printed("P A U S E"), c.pauses);
    eng->NextFrame();
    if (c.state == gsPlaying) {
      EXPECT_EQ(Game->UfoCountdown, countdown);  // no frame of play ran
    }
    EXPECT_EQ(last_mute, c.pauses ? 1 : -1);
    EXPECT_EQ(minimise_calls, 0);
    EXPECT_EQ(RestorePending, 0);
    EXPECT_EQ(eng->exitCalls, exits);
    EXPECT_EQ(CloseTimerOn(), 0);
    EXPECT_FALSE(UserBytes("data\\boss.dat").has_value());
    EXPECT_EQ(Settings.Sound, 1);
    EXPECT_EQ(Settings.Music, 1);

    EventFrame(ENG_EVENT_RESTORED);  // the focus is back
    eng->NextFrame();
    EXPECT_EQ(last_mute, c.pauses ? 0 : -1);
    if (!c.pauses) continue;
    FormFrame();
    EXPECT_EQ(GameState, gsPaused);  // until the player resumes
    PressFrame(KEY_PAUSE);
    EXPECT_EQ(GameState, gsPlaying);
  }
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
