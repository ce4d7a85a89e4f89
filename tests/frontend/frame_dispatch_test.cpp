// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One frame of the front end: a new game is started in the frame it was
// chosen, the HUD and pause texts, the banner, and the end-of-game timers.
#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/green_label.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/title_screen.h"
#include "platform/engine_tasks.h"
#include "shell/game_over_timers.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

// Adds nothing to FrontEndTest: each test begins where SetUp leaves the front end, in the main
// menu after ThreeImpactInit and one finished frame.
class FrameDispatchTest : public FrontEndTest {};

TEST_F(FrameDispatchTest, OrdinaryStartShowsTheMainMenuOverTheTitle) {
  EXPECT_FALSE(eng->Sprite(LoadingSprite).visible);
  // A positive render count on a hidden sprite shows the loading picture was drawn at least once
  // and then hidden.
  EXPECT_GT(eng->Sprite(LoadingSprite).renders, 0);
  for (int32_t s : MainMenu->NormalSprites) EXPECT_TRUE(eng->Sprite(s).visible);
  for (int32_t s : BackdropSprites) EXPECT_TRUE(eng->Sprite(s).visible);
  EXPECT_TRUE(eng->Sprite(GreenLabel->Sprite).visible);
  EXPECT_TRUE(eng->Sprite(CursorSprite).visible);
  EXPECT_EQ(eng->Sprite(CursorSprite).priority, 1);
  EXPECT_FALSE(eng->Sprite(GameOverSprite).visible);
  EXPECT_FALSE(eng->Sprite(OptMenu->FrameSprite).visible);
  // The playing screen's objects are made at start-up, behind the loading
  // picture, and none of them shows over the menu.
  EXPECT_TRUE(Game->ResourcesCreated);
  EXPECT_FALSE(eng->Sprite(Game->InterfaceSprite).visible);
  EXPECT_FALSE(eng->Sprite(Game->SplashSprite).visible);
}

TEST_F(FrameDispatchTest, RestartInTheOptionsEditsTheCurrentSettings) {
  Settings.Country.assign("Peru");
  // SettingsEdit is reset to the defaults first. Finding Peru in it after the restart shows the
  // options screen copied the kept Settings in rather than keeping the old edit.
  SettingsEdit = DefaultSettings();
  StartAgainIn(gsOptions, 1);
  EXPECT_EQ(SettingsEdit.Country.str(), "Peru");
  EXPECT_TRUE(eng->Sprite(OptMenu->FrameSprite).visible);
  EXPECT_FALSE(eng->Sprite(MainMenu->NormalSprites[0]).visible);
  EXPECT_TRUE(eng->Sprite(BackdropSprites[0]).visible);
}

TEST_F(FrameDispatchTest, RestartInStatesWhoseWorkDidNotSurvive) {
  // The game-over picture: the timer to the high-score check runs again.
  StartGameFromMenu();
  // Saved before the restart, so StartAgainIn, which deletes the game objects and makes them
  // again, has the running game to bring back.
  ASSERT_TRUE(SaveGameSnapshot());
  StartAgainIn(gsGameOver, 0);
  EXPECT_TRUE(MainForm->HighScoreCheckTimer.Enabled());
  EXPECT_TRUE(Game->ResourcesCreated);
  EXPECT_EQ(CurrentSong, 0);  // no menu song during a game
  // Switched off here so the next restart is checked on its own; TearDown switches every form
  // timer off in any case.
  MainForm->HighScoreCheckTimer.SetEnabled(false);
  // A submission that was running with no stored result to send again (the
  // result survives in a file of its own; see the restart tests): nothing
  // is sent, the table is shown.
  StartAgainIn(gsSubmitting, 0);
  EXPECT_EQ(int(GameState), int(gsHighScores));
  EXPECT_FALSE(eng->Sprite(ExitMenu->FrameSprite).visible);
  // InMenus is 1 although the restart passed 0: going to the table puts the front end back in the
  // menus.
  EXPECT_EQ(InMenus, 1);
}

TEST_F(FrameDispatchTest, RestartDuringPlayShowsTheGameNotTheMenu) {
  StartGameFromMenu();
  ASSERT_TRUE(SaveGameSnapshot());
  StartAgainIn(gsPaused, 0);
  EXPECT_TRUE(Game->ResourcesCreated);
  EXPECT_TRUE(eng->Sprite(Game->InterfaceSprite).visible);
  EXPECT_FALSE(eng->Sprite(MainMenu->NormalSprites[0]).visible);
  EXPECT_FALSE(eng->Sprite(BackdropSprites[0]).visible);
  EXPECT_EQ(CurrentSong, 0);
}

TEST_F(FrameDispatchTest, NewGameStartsTheLevelInTheSameFrame) {
  // Taken before the game starts, so the menu song's handle can be checked as freed once the level
  // song replaces it.
  const int song_one = CurrentSong;
  StartGameFromMenu();
  EXPECT_EQ(int(GameState), int(gsPlaying));
  EXPECT_EQ(InMenus, 0);
  EXPECT_EQ(Game->GetLevel(), 1);
  EXPECT_TRUE(Game->Arriving);
  EXPECT_EQ(Game->UfoCountdown, 160);  // UpdateGame has not run yet
  EXPECT_TRUE(eng->songs.at(song_one).freed);
  EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\2.xm");
  EXPECT_FALSE(eng->Sprite(CursorSprite).visible);
  EXPECT_FALSE(eng->Sprite(BackdropSprites[0]).visible);
  EXPECT_FALSE(eng->Sprite(MainMenu->NormalSprites[0]).visible);
  // One Frame brings UfoCountdown from 160 to 159, so UpdateGame runs in the first frame after the
  // start and not in the frame that started it.
  Frame();
  EXPECT_EQ(Game->UfoCountdown, 159);
}

TEST_F(FrameDispatchTest, ASecondGameDoesNotMakeTheResourcesAgain) {
  StartGameFromMenu();
  const int32_t hud = Game->InterfaceSprite;
  // A score of 0 takes no place in the table, so answering yes below goes straight to the main
  // menu instead of the name entry.
  Game->SetScore(0);
  PressFrame(KEY_ESCAPE);
  ExitMenu->Selection = TExitMenu::kYes;
  PressFrame(KEY_RETURN);
  ASSERT_EQ(int(GameState), int(gsMainMenu));
  StartGameFromMenu();
  EXPECT_EQ(int(GameState), int(gsPlaying));
  EXPECT_EQ(Game->GetLevel(), 1);
  EXPECT_EQ(Game->InterfaceSprite, hud);
  int ufo_sounds = 0;
  // Exactly one loaded UFO.wav after two games shows that the second start reused the first one's
  // sounds, along with its HUD sprite.
  for (const auto& [handle, sound] : eng->sounds) ufo_sounds += sound.file == "sound\\UFO.wav";
  EXPECT_EQ(ufo_sounds, 1);
}

TEST_F(FrameDispatchTest, HudLinesWhilePlayingPausedAndAskingButNotAfterGameOver) {
  StartGameFromMenu();
  Game->SetScore(1234);
  for (uint8_t state : {gsPlaying, gsPaused, gsConfirmExitToMenu}) {
    SCOPED_TRACE(int(state));
    GameState = state;
    // RunFrame rather than Frame keeps this frame's texts in eng->prints; the NextFrame at the end
    // of the loop drops them before the next state.
    RunFrame();
    const harness::PrintRec* score = FindPrint("SCORE1234");
    const harness::PrintRec* level = FindPrint("LEVEL1");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(score->x, -9);
    EXPECT_FLOAT_EQ(score->y, 10.5f);
    EXPECT_FLOAT_EQ(level->x, 0);
    EXPECT_FLOAT_EQ(level->scaleX, 0.8f);
    EXPECT_FLOAT_EQ(level->r, 1);
    EXPECT_FLOAT_EQ(level->g, 1);
    EXPECT_FLOAT_EQ(level->b, 0);
    // LEVEL is printed in yellow (1, 1, 0), so a blue component of 1 afterwards shows the print
    // colour was set back.
    EXPECT_FLOAT_EQ(eng->printColor[2], 1);  // back to white
    eng->NextFrame();
  }
  GameState = gsPaused;
  // With GameOver set, a paused frame prints the pause text but neither HUD line.
  Game->GameOver = true;
  RunFrame();
  EXPECT_FALSE(Printed("SCORE1234"));
  EXPECT_TRUE(Printed("P A U S E"));
  const harness::PrintRec* pause = FindPrint("P A U S E");
  EXPECT_TRUE(pause->centered);
  EXPECT_FLOAT_EQ(pause->x, 2);
  EXPECT_FLOAT_EQ(pause->scaleX, 2);
  EXPECT_FLOAT_EQ(pause->r, 0.65f);
}

TEST_F(FrameDispatchTest, PausedAndAskingFreezeTheLevel) {
  StartGameFromMenu();
  PressFrame(KEY_PAUSE);
  const int countdown = Game->UfoCountdown;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Game->UfoCountdown, countdown);
  PressFrame(KEY_PAUSE);
  PressFrame(KEY_ESCAPE);
  ASSERT_EQ(int(GameState), int(gsConfirmExitToMenu));
  const int asked = Game->UfoCountdown;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Game->UfoCountdown, asked);
  EXPECT_TRUE(eng->Sprite(CursorSprite).visible);
}

TEST_F(FrameDispatchTest, TheBannerRunsOnlyInTheMenus) {
  const int frame = GreenLabel->Frame;
  // The banner advances in a menu frame but keeps its frame number over five in-game frames that
  // get the same NextFrame(100) each.
  eng->NextFrame(100);
  Frame();
  EXPECT_NE(GreenLabel->Frame, frame);
  StartGameFromMenu();
  const int in_game = GreenLabel->Frame;
  for (int i = 0; i < 5; ++i) {
    eng->NextFrame(100);
    Frame();
  }
  EXPECT_EQ(GreenLabel->Frame, in_game);
}

TEST_F(FrameDispatchTest, GameOverTimersLeadToTheCheckOnTheEngineThread) {
  StartGameFromMenu();
  Game->SetScore(3000);
  Game->GameOver = true;
  // GameOver and the score are set by hand, and the timer is switched on directly instead of
  // waiting for the game to end.
  SwitchOnEndOfGameTimer();
  EXPECT_TRUE(MainForm->GameOverPictureTimer.Enabled());
  GameOverPictureTimerFired();
  EXPECT_FALSE(MainForm->GameOverPictureTimer.Enabled());
  EXPECT_EQ(int(GameState), int(gsPlaying));  // the step waits for the engine thread
  RunEngineTasks();
  EXPECT_EQ(int(GameState), int(gsGameOver));
  EXPECT_TRUE(MainForm->HighScoreCheckTimer.Enabled());
  Frame();  // state 23: nothing happens
  EXPECT_EQ(int(GameState), int(gsGameOver));

  HighScoreCheckTimerFired();
  EXPECT_FALSE(MainForm->HighScoreCheckTimer.Enabled());
  EXPECT_EQ(int(GameState), int(gsGameOver));  // the check waits for the engine thread
  RunEngineTasks();
  EXPECT_EQ(int(GameState), int(gsNameEntryName));
  // 3000 lands in slot 1 of the default table, so the name entry opens with its input frame shown
  // and the game-over picture hidden.
  EXPECT_EQ(RecordSlot, 1);
  EXPECT_TRUE(eng->Sprite(CursorSprite).visible);
  EXPECT_FALSE(eng->Sprite(GameOverSprite).visible);
  EXPECT_TRUE(eng->Sprite(RecordInputMenu->FrameSprite).visible);
}

TEST_F(FrameDispatchTest, GameOverWithoutARecordRestartsTheMenuSong) {
  StartGameFromMenu();
  // A score of 50 reaches no slot: after the same two timer steps, the front end goes back to the
  // main menu and the menu song.
  Game->SetScore(50);
  SwitchOnEndOfGameTimer();
  GameOverPictureTimerFired();
  RunEngineTasks();
  HighScoreCheckTimerFired();
  RunEngineTasks();
  EXPECT_EQ(int(GameState), int(gsMainMenu));
  EXPECT_EQ(InMenus, 1);
  ASSERT_NE(CurrentSong, 0);
  EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\1.xm");
  EXPECT_TRUE(eng->Sprite(CursorSprite).visible);
}

}  // namespace
