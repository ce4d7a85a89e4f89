// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The start-up after a self-restart in the middle of a game: the game is read
// back from the snapshot; a snapshot that cannot be read opens the main menu
// instead of an empty level.
#include "creatures/enemy.h"
#include "creatures/morv.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "hero/hero.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/title_screen.h"
#include "online/pending_submission.h"
#include "shell/restart.h"
#include "tests/restart/restart_fixture.h"

namespace {

class ResumeTest : public RestartTest {
 protected:
  void SaveAGame() {
    StartGameFromMenu();
    for (int i = 0; i < 5; ++i) Frame();
    Game->SetScore(777);
    ASSERT_TRUE(SaveGameSnapshot());
  }
};

TEST_F(ResumeTest, EveryGameStateResumesTheSavedGame) {
  SaveAGame();
  const int32_t countdown = Game->UfoCountdown;
  for (uint8_t state : {gsPlaying, gsPaused, gsConfirmExitToMenu, gsLevelStart, gsConfirmSubmit}) {
    SCOPED_TRACE(testing::Message() << "state " << int(state));
    // A snapshot is read back once: the game just restored is saved again
    // for the next case.
    ASSERT_TRUE(SaveGameSnapshot());
    // A restart in the send dialog keeps the result waiting to be sent.
    if (IsSubmissionState(state)) {
      SetPendingResult({"morv", 777, "es"});
      SavePendingResult();
    }
    StartAgainIn(state, 0);
    EXPECT_EQ(GameState, state);
    EXPECT_EQ(InMenus, 0);
    EXPECT_EQ(Game->GetScore(), 777);
    EXPECT_EQ(Game->UfoCountdown, countdown);
    // The level's screens show the level; the send dialog stands over the
    // title screen, as when it was opened.
    const bool send_dialog = IsSubmissionState(state);
    EXPECT_EQ(eng->Sprite(BackdropSprites[0]).visible, send_dialog);
    ASSERT_FALSE(Game->Platforms.empty());
    EXPECT_EQ(eng->Sprite(Game->Platforms[0]->Blocks.at(0)).visible, !send_dialog);
    // The game's cursor over the dialogs only, never over play; a dialog
    // comes back with its frame.
    const bool dialog = state == gsConfirmExitToMenu || send_dialog;
    EXPECT_EQ(eng->Sprite(CursorSprite).visible, dialog);
    EXPECT_EQ(eng->Sprite(ExitMenu->FrameSprite).visible, dialog);
  }
}

// A game resumed in pause shows the level as it was, though no frame of play
// places anything before Pause is pressed again.
TEST_F(ResumeTest, PausedGameShowsTheLevelWhereItWas) {
  StartGameFromMenu();
  for (int i = 0; i < 300; ++i) Frame();  // past the arrival
  PressFrame(KEY_PAUSE);
  ASSERT_EQ(GameState, gsPaused);
  std::vector<std::pair<float, float>> before;
  auto sprites_of_level = [] {
    std::vector<int32_t> sprites;
    for (const TPlatform* p : Game->Platforms)
      sprites.insert(sprites.end(), p->Blocks.begin(), p->Blocks.end());
    for (const TMorv* m : Game->Morvs) sprites.push_back(m->Sprite);
    for (const TEnemy* e : Game->Enemies) sprites.push_back(e->Sprite);
    sprites.push_back(Game->Hero->Sprite);
    return sprites;
  };
  for (int32_t s : sprites_of_level()) before.emplace_back(eng->Sprite(s).x, eng->Sprite(s).y);
  std::vector<double> platform_x;
  for (const TPlatform* p : Game->Platforms) platform_x.push_back(static_cast<double>(p->X));
  ASSERT_TRUE(SaveGameSnapshot());

  StartAgainIn(gsPaused, 0);
  const std::vector<int32_t> after = sprites_of_level();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "sprite " << i);
    EXPECT_NEAR(eng->Sprite(after[i]).x, before[i].first, 1e-4);
    EXPECT_NEAR(eng->Sprite(after[i]).y, before[i].second, 1e-4);
  }
  // Sliding platforms did not move while being placed.
  for (size_t i = 0; i < platform_x.size(); ++i) EXPECT_DOUBLE_EQ(Game->Platforms[i]->X, platform_x[i]);
}

TEST_F(ResumeTest, UnreadableSnapshotOpensTheMainMenu) {
  struct Case {
    const char* name;
    void (*spoil)();
  };
  const Case cases[] = {
      {"no snapshot",
       [] {
         for (const char* f : {"data\\game.dat", "data\\hero.dat", "data\\platforms.dat", "data\\morvs.dat",
                               "data\\enemies.dat"})
           RemoveUserFile(f);
       }},
      {"game file cut short", [] { std::filesystem::resize_file(UserFile("data\\game.dat"), 100); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAgainIn(gsMainMenu, 1);
    SaveAGame();
    c.spoil();
    testing::internal::CaptureStderr();
    StartAgainIn(gsPlaying, 0);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("main menu"), std::string::npos) << report;

    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_EQ(InMenus, 1);
    EXPECT_TRUE(eng->Sprite(MainMenu->NormalSprites[0]).visible);
    EXPECT_TRUE(eng->Sprite(BackdropSprites[0]).visible);
    EXPECT_FALSE(eng->Sprite(Game->InterfaceSprite).visible);
    ASSERT_NE(CurrentSong, 0);
    EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\1.xm");
    EXPECT_EQ(Game->GetScore(), 0);

    // The menu works: a new game starts from it.
    StartGameFromMenu();
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_EQ(Game->GetLevel(), 1);
  }
}

}  // namespace
