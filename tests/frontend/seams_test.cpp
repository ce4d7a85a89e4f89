// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The front end at its seams: the minimised window and its sound, the
// end-of-game timers against the screens the player reaches meanwhile, the
// second name entry, the help pages under the quit dialog and the end of a
// submission handed back to the engine thread.
#include <chrono>
#include <functional>
#include <string>

#include "gameplay/game.h"
#include "gameplay/play_host.h"
#include "gameplay/stage.h"
#include "hero/hero.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/title_screen.h"
#include "online/game_link.h"
#include "online/pending_submission.h"
#include "platform/engine_api.h"
#include "platform/engine_tasks.h"
#include "shell/game_over_timers.h"
#include "shell/main_form.h"
#include "shell/minimise.h"
#include "shell/restart.h"
#include "shell/window_events.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

class SeamsTest : public FrontEndTest {
 protected:
  void SetUp() override {
    ResetInterrupt();
    FrontEndTest::SetUp();
    ResetMinimise();
    ClearPendingResult();
  }
  void TearDown() override {
    ResetInterrupt();
    ResetMinimise();
    ClearPendingResult();
    FrontEndTest::TearDown();
  }

  std::string Song() const { return CurrentSong == 0 ? "" : eng->songs.at(CurrentSong).file; }

  // The last life is lost in play: what the game does at that moment.
  void LoseLastLife(int32_t score) {
    Game->SetScore(score);
    Game->SetLives(1);
    Game->GameOver = true;
    iSpriteShow(GameOverSprite);
    SwitchOnEndOfGameTimer();
  }

  // The user-interface thread's side after `ms` more milliseconds: the
  // end-of-game timers that are due, then what they handed to the engine.
  void TimersAfter(int ms) {
    const auto now = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MainForm->GameOverPictureTimer.Poll(now);
    MainForm->HighScoreCheckTimer.Poll(now);
    RunEngineTasks();
  }
  void AllTimersRun() {
    TimersAfter(1001);
    TimersAfter(3002);
    TimersAfter(6003);
  }

  int EntriesWithScore(int32_t score) const {
    int n = 0;
    for (const THighScoreEntry& e : HighScoreTable.Entries) n += e.Score == score;
    return n;
  }
};

// The boss key in a window: the window goes down only in a later frame, and
// the game stays silent (the engine muted, no song, play's sounds off) until
// it has been down and is back; the player's settings never change.
int g_minimised = 0;
int g_mute = -1;
TEST_F(SeamsTest, BossKeyInAWindowKeepsTheSoundOffUntilTheWindowReturns) {
  struct Query {
    int (*saved)() = engWindowMinimized;
    Query() {
      engWindowMinimized = [] { return g_minimised; };
    }
    ~Query() { engWindowMinimized = saved; }
  } query;
  engAudioMute = [](int mute) { g_mute = mute; };
  g_minimised = 0;
  g_mute = -1;
  StartGameFromMenu();
  PressFrame(KEY_F12);  // the window is still normal in this frame
  EXPECT_EQ(int(GameState), int(gsPaused));
  EXPECT_EQ(g_mute, 1);
  EXPECT_FALSE(PlayHost().SoundOn());
  EXPECT_EQ(CurrentSong, 0);
  g_minimised = 1;
  for (int i = 0; i < 3 * kMinimiseWaitFrames; ++i) Frame();
  EXPECT_EQ(g_mute, 1);
  EXPECT_EQ(CurrentSong, 0);
  EXPECT_EQ(Settings.Sound, 1);
  EXPECT_EQ(Settings.Music, 1);
  g_minimised = 0;
  Frame();
  EXPECT_EQ(g_mute, 0);
  EXPECT_TRUE(PlayHost().SoundOn());
  EXPECT_EQ(Settings.Sound, 1);
  EXPECT_EQ(Settings.Music, 1);
  EXPECT_EQ(Song(), "sound\\2.xm");
}

// Esc in the second between the last life and the game-over picture, and
// what the player does next: the old game's timers never act on the screen
// or the game that follows.
TEST_F(SeamsTest, EscAfterTheLastLifeLeavesNoTimerBehind) {
  struct Case {
    const char* name;
    int32_t score;
    std::function<void()> then;   // after Esc, before the timers run out
    std::function<void()> check;  // once every timer has had its time
  };
  const Case cases[] = {
      {"NO: back to the dead game, which goes on to its game-over screens", 50,
       [this] { PressFrame(KEY_ESCAPE); },
       [this] {
         EXPECT_EQ(int(GameState), int(gsMainMenu));
         EXPECT_FALSE(eng->Sprite(ExitMenu->FrameSprite).visible);
         EXPECT_EQ(Game->GetScore(), 0);
       }},
      {"YES without a record: the menu stays usable, no dialog frame", 50,
       [this] {
         ExitMenu->Selection = TExitMenu::kYes;
         PressFrame(KEY_RETURN);
       },
       [this] {
         EXPECT_EQ(int(GameState), int(gsMainMenu));
         EXPECT_FALSE(eng->Sprite(ExitMenu->FrameSprite).visible);
         EXPECT_TRUE(eng->Sprite(MainMenu->NormalSprites[0]).visible);
         PressFrame(KEY_DOWN);  // the menu answers
         EXPECT_EQ(MainMenu->Selected, 2);
       }},
      {"YES, then a new game at once: the new game is kept", 50,
       [this] {
         ExitMenu->Selection = TExitMenu::kYes;
         PressFrame(KEY_RETURN);
         StartGameFromMenu();
         Game->SetScore(321);
       },
       [this] {
         EXPECT_EQ(int(GameState), int(gsPlaying));
         EXPECT_EQ(Game->GetScore(), 321);
         EXPECT_FALSE(Game->GameOver);
         EXPECT_EQ(InMenus, 0);
       }},
      {"YES with a record: the game enters the table once", 5000,
       [this] {
         ExitMenu->Selection = TExitMenu::kYes;
         PressFrame(KEY_RETURN);
         ASSERT_EQ(int(GameState), int(gsNameEntryName));
         RecordInputMenu->Selected = 3;
         GameState = gsNameEntry;
         PressFrame(KEY_RETURN);  // OK
         ASSERT_EQ(int(GameState), int(gsConfirmSubmit));
         PressFrame(KEY_ESCAPE);  // not sent: the table
       },
       [this] {
         EXPECT_EQ(int(GameState), int(gsHighScores));
         EXPECT_EQ(EntriesWithScore(5000), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HighScoreTable = DefaultHighScoreTable();
    StartAgainIn(gsMainMenu, 1);
    StartGameFromMenu();
    Frame();
    LoseLastLife(c.score);
    Frame();
    PressFrame(KEY_ESCAPE);
    ASSERT_EQ(int(GameState), int(gsConfirmExitToMenu));
    TimersAfter(1001);  // the picture's time comes while the dialog is open
    EXPECT_EQ(int(GameState), int(gsConfirmExitToMenu));
    c.then();
    Frame();
    AllTimersRun();
    Frame();
    c.check();
    MainForm->GameOverPictureTimer.SetEnabled(false);
    MainForm->HighScoreCheckTimer.SetEnabled(false);
  }
}

// Pause in the game-over second: the picture comes one second after play
// goes on, not while paused.
TEST_F(SeamsTest, PauseAfterTheLastLifeDelaysTheGameOverPicture) {
  StartGameFromMenu();
  LoseLastLife(50);
  PressFrame(KEY_PAUSE);
  TimersAfter(1001);
  EXPECT_EQ(int(GameState), int(gsPaused));
  PressFrame(KEY_PAUSE);
  EXPECT_EQ(int(GameState), int(gsPlaying));
  EXPECT_TRUE(MainForm->GameOverPictureTimer.Enabled());
  TimersAfter(1001);
  EXPECT_EQ(int(GameState), int(gsGameOver));
  TimersAfter(3002);
  EXPECT_EQ(int(GameState), int(gsMainMenu));
  EXPECT_EQ(Song(), "sound\\1.xm");
}

// Every name entry opens typing the name, with the name's row selected
// (underlined), whatever the previous entry ended on.
TEST_F(SeamsTest, SecondNameEntryOpensOnTheName) {
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE(entry);
    StartGameFromMenu();
    Game->SetScore(5000 + entry);
    ASSERT_TRUE(RunHighScoreCheck());
    EXPECT_EQ(int(GameState), int(gsNameEntryName));
    EXPECT_EQ(RecordInputMenu->Selected, 1);
    RunFrame();
    EXPECT_TRUE(Printed("____________________"));
    const harness::PrintRec* ok = FindPrint("OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_FLOAT_EQ(ok->r, 1.0f);  // plain, not highlighted
    eng->NextFrame();
    PressFrame(KEY_RETURN);
    PressFrame(KEY_DOWN);
    PressFrame(KEY_DOWN);
    ASSERT_EQ(RecordInputMenu->Selected, 3);
    PressFrame(KEY_RETURN);  // OK
    ASSERT_EQ(int(GameState), int(gsConfirmSubmit));
    PressFrame(KEY_ESCAPE);
    PressFrame(KEY_ESCAPE);
    ASSERT_EQ(int(GameState), int(gsMainMenu));
  }
}

// Closing the window on any help page and answering NO leaves no page over
// the main menu.
TEST_F(SeamsTest, QuitDialogFromAnyHelpPageLeavesNoPageBehind) {
  for (int page = 1; page <= THelpMenu::kPages; ++page) {
    SCOPED_TRACE(page);
    MainMenu->Help();
    for (int i = 1; i < page; ++i) HelpMenu->Turn(false);
    ASSERT_EQ(HelpMenu->Page, page);
    HandleWindowEvent(ENG_EVENT_CLOSE);
    ASSERT_EQ(int(GameState), int(gsConfirmQuit));
    PressFrame(KEY_ESCAPE);  // NO
    ASSERT_EQ(int(GameState), int(gsMainMenu));
    for (int32_t s : HelpMenu->PageSprites) EXPECT_FALSE(eng->Sprite(s).visible);
    EXPECT_FALSE(eng->Sprite(HelpMenu->FrameSprite).visible);
    EXPECT_TRUE(eng->Sprite(MainMenu->NormalSprites[0]).visible);
  }
}

// The end of a submission, handed back to the engine thread: success is the
// main menu with its song; failure the "Can't connect" dialog; and nothing
// when the waiting screen is gone.
TEST_F(SeamsTest, SubmissionEndRunsOnTheEngineThreadForItsOwnScreen) {
  struct Case {
    const char* name;
    bool reached;
    bool leave_first;
    uint8_t state;
    bool menu_song;
  };
  const Case cases[] = {
      {"sent", true, false, gsMainMenu, true},
      {"server not reached", false, false, gsSubmitFailed, false},
      {"sent, but the screen was left", true, true, gsHighScores, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopMusic("1");
    InMenus = 0;
    SetPendingResult({"Ann", 4321, "Chile"});
    ExitMenu->Show();
    GameState = gsSubmitting;
    SubmissionStarted();
    if (c.leave_first) GameState = gsHighScores;
    HandBackSubmission(c.reached);
    EXPECT_EQ(int(GameState), c.leave_first ? int(gsHighScores) : int(gsSubmitting));
    RunEngineTasks();
    EXPECT_EQ(int(GameState), int(c.state));
    EXPECT_EQ(Song() == "sound\\1.xm", c.menu_song);
    EXPECT_EQ(PendingResult().has_value(), !(c.reached && !c.leave_first));
  }
}

// The result that is sent is the one stored by the name entry, whatever the
// texts hold later; a dialog with no result sends nothing.
TEST_F(SeamsTest, SubmissionSendsTheStoredResult) {
  StartGameFromMenu();
  Game->SetScore(4321);
  ASSERT_TRUE(RunHighScoreCheck());
  RecordInputMenu->Name = "Ann";
  RecordInputMenu->Country = "Chile";
  RecordInputMenu->Store();
  RecordInputMenu->Name = "Bob";
  const SubmissionInputs in = ReadSubmissionInputs();
  EXPECT_EQ(in.name, "Ann");
  EXPECT_EQ(in.score, 4321);
  EXPECT_EQ(in.country, "Chile");

  ClearPendingResult();
  ASSERT_EQ(int(GameState), int(gsConfirmSubmit));
  ExitMenu->Answer(TExitMenu::kYes);
  EXPECT_EQ(int(GameState), int(gsHighScores));  // as NO: nothing to send
}

// Esc with Pause (or the gamepad pulled out) in one frame of play ends in
// the pause, and nothing of "Exit To Menu?" stays: no dialog frame, no
// cursor, the hero in front, in the pause and once play goes on.
TEST_F(SeamsTest, EscAndPauseInOneFrameLeaveNothingOfTheExitDialog) {
  struct Case {
    const char* name;
    int pause_key;
  };
  const Case cases[] = {{"Pause", KEY_PAUSE}, {"gamepad pulled out", KEY_PAD_GONE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAgainIn(gsMainMenu, 1);
    StartGameFromMenu();
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(int(GameState), int(gsPlaying));
    const int hero_layer = eng->Sprite(Game->Hero->Sprite).priority;
    eng->PressKey(KEY_ESCAPE);
    eng->PressKey(c.pause_key);
    Frame();
    eng->ReleaseAllKeys();
    EXPECT_EQ(int(GameState), int(gsPaused));
    for (const char* phase : {"paused", "resumed"}) {
      SCOPED_TRACE(phase);
      RunFrame();
      EXPECT_FALSE(eng->Sprite(ExitMenu->FrameSprite).visible);
      EXPECT_FALSE(eng->Sprite(CursorSprite).visible);
      EXPECT_EQ(eng->Sprite(Game->Hero->Sprite).priority, hero_layer);
      EXPECT_FALSE(Printed("Exit To Menu?"));
      eng->NextFrame();
      if (GameState == gsPaused) PressFrame(KEY_PAUSE);
    }
    EXPECT_EQ(int(GameState), int(gsPlaying));
  }
}

// The song after a restart comes back (the form's activation) or after the
// window returns: the level's during a game, the menu's in the front end.
TEST_F(SeamsTest, SongOfTheScreenAfterARestart) {
  StartGameFromMenu();
  StopMusic("1");
  PlaySongOfScreen();
  EXPECT_EQ(Song(), "sound\\2.xm");
  StartAgainIn(gsMainMenu, 1);
  StopMusic("1");
  PlaySongOfScreen();
  EXPECT_EQ(Song(), "sound\\1.xm");
}

// The system's arrow is hidden over the game in both display modes.
int g_cursor_hidden = -1;
TEST_F(SeamsTest, SystemCursorHiddenInBothDisplayModes) {
  for (uint8_t display : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(int(display));
    g_cursor_hidden = -1;
    iWindowsMouseHide = [](int hide) { g_cursor_hidden = hide; };
    Settings.Display = display;
    StartAgainIn(gsMainMenu, 1);
    EXPECT_EQ(g_cursor_hidden, 1);
  }
}

}  // namespace
