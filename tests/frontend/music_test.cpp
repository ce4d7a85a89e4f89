// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Music: starting and stopping songs, the Music setting, a missing file, and
// the restart when the module's order position comes back to 0.
#include "menus/music.h"
#include "menus/game_state.h"
#include "menus/records.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

class MusicTest : public FrontEndTest {
 protected:
  int Loads() const { return eng->Calls("SongLoadFromFile"); }
};

TEST_F(MusicTest, StartUpInTheMenusPlaysSongOne) {
  ASSERT_NE(CurrentSong, 0);
  EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\1.xm");
  EXPECT_EQ(eng->songs.at(CurrentSong).plays, 1);
}

TEST_F(MusicTest, PlayFreesThePreviousSong) {
  const int first = CurrentSong;
  PlayMusic("2");
  EXPECT_TRUE(eng->songs.at(first).freed);
  EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\2.xm");
  StopMusic("2");
  EXPECT_EQ(CurrentSong, 0);
}

TEST_F(MusicTest, MusicOffLeavesAPlayingSongAloneButStopStillStops) {
  const int playing = CurrentSong;
  Settings.Music = 0;
  const int loads = Loads();
  PlayMusic("2");
  EXPECT_EQ(Loads(), loads);
  EXPECT_EQ(CurrentSong, playing);
  EXPECT_FALSE(eng->songs.at(playing).freed);
  StopMusic("1");
  EXPECT_EQ(CurrentSong, 0);
  EXPECT_TRUE(eng->songs.at(playing).freed);
}

TEST_F(MusicTest, AMissingSongLeavesNoMusicAndNoRestarts) {
  eng->MarkSongMissing("sound\\2.xm");
  PlayMusic("2");
  EXPECT_EQ(CurrentSong, 0);
  const int loads = Loads();
  eng->SetSongOrder(0);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Loads(), loads);
}

TEST_F(MusicTest, RestartNeedsANonzeroOrderFirst) {
  const int loads = Loads();
  eng->SetSongOrder(0);
  for (int i = 0; i < 10; ++i) Frame();  // the song's first frames at position 0
  EXPECT_EQ(Loads(), loads);
  eng->SetSongOrder(3);
  Frame();
  EXPECT_EQ(LastSongOrder, 3);
  EXPECT_EQ(Loads(), loads);
  eng->SetSongOrder(0);  // back to the start: the module ended
  const int ended = CurrentSong;
  Frame();
  EXPECT_EQ(Loads(), loads + 1);
  EXPECT_TRUE(eng->songs.at(ended).freed);
  EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\1.xm");
  EXPECT_EQ(LastSongOrder, 0);
  Frame();  // still at 0: no second restart
  EXPECT_EQ(Loads(), loads + 1);
}

TEST_F(MusicTest, TheRestartedSongFollowsInMenus) {
  InMenus = 0;  // as during a game
  eng->SetSongOrder(2);
  Frame();
  eng->SetSongOrder(0);
  Frame();
  EXPECT_EQ(eng->songs.at(CurrentSong).file, "sound\\2.xm");
}

TEST_F(MusicTest, NoRestartWhileMusicIsOff) {
  eng->SetSongOrder(2);
  Frame();
  Settings.Music = 0;
  const int loads = Loads();
  eng->SetSongOrder(0);
  Frame();
  EXPECT_EQ(Loads(), loads);
}

}  // namespace
