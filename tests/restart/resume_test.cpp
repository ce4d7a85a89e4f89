// The start-up after a self-restart in the middle of a game: the game is read
// back from the snapshot; a snapshot that cannot be read opens the main menu
// instead of an empty level.
#include "gameplay/game.h"
#include "gameplay/snapshot.h"
#include "menus/main_menu.h"
#include "shell/game_state.h"
#include "shell/music.h"
#include "shell/startup_resources.h"
#include "tests/restart/restart_fixture.h"

namespace {

class ResumeTest : public RestartTest {
 protected:
  void SaveAGame() {
    StartGameFromMenu();
    for (int i = 0; i < 5; ++i) Frame();
    Game->SetScore(777);
    ASSERT_TRUE(SaveSnapshot(*Game));
  }
};

TEST_F(ResumeTest, EveryGameStateResumesTheSavedGame) {
  SaveAGame();
  const int32_t countdown = Game->UfoCountdown;
  for (uint8_t state : {gsPlaying, gsPaused, gsConfirmExitToMenu, gsLevelStart, gsConfirmSubmit}) {
    SCOPED_TRACE(testing::Message() << "state " << int(state));
    StartAgainIn(state, 0);
    EXPECT_EQ(GameState, state);
    EXPECT_EQ(InMenus, 0);
    EXPECT_EQ(Game->GetScore(), 777);
    EXPECT_EQ(Game->UfoCountdown, countdown);
    EXPECT_FALSE(eng->Sprite(BackdropSprites[0]).visible);
  }
}

TEST_F(ResumeTest, UnreadableSnapshotOpensTheMainMenu) {
  struct Case {
    const char* name;
    void (*spoil)();
  };
  const Case cases[] = {
      {"no snapshot", [] {
         for (const char* f : {"data\\game.dat", "data\\hero.dat", "data\\platforms.dat",
                               "data\\morvs.dat", "data\\enemies.dat"})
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
