// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Seeded games played live on the recording engine (random keys, or the level
// bot), recorded, written to a file, read back and played again from the file
// alone: play's state is the same after every frame, and a game with
// self-restarts in the middle ends the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "gameplay/play_clock.h"
#include "gameplay/replay_driver.h"
#include "gameplay/replay_file.h"
#include "gameplay/replay_recorder.h"
#include "shell/restart.h"
#include "tests/creatures/level_bot.h"
#include "tests/gameplay/game_fixture.h"

namespace {

constexpr int kFrameLimit = 40000;
// Enough for the bot to complete the first level of the seeds below.
constexpr int kBotLevelFrames = 2500;

class ReplayGame : public GameTest {
 protected:
  // The level-start screen runs in the frame that asks for it.
  void StartLevelIfAsked() {
    if (GameState != gsLevelStart) return;
    game->StartLevel();
    GameState = gsPlaying;
  }

  // A new game as the main menu starts it, with the generator at `seed`.
  void NewGame(uint32_t seed) {
    RandSeed(seed);
    game->NewGame();
    game->StartLevel();
    GameState = gsPlaying;
  }

  // One live frame with the given keys held and Up clicked or not.
  void LiveFrame(uint8_t held, bool up) {
    eng->keysDown.clear();
    eng->keysClicked.clear();
    if ((held & 1) != 0) eng->keysDown.insert(KeyCodeLeft);
    if ((held & 2) != 0) eng->keysDown.insert(KeyCodeRight);
    if ((held & 4) != 0) eng->keysDown.insert(KeyCodeDown);
    if (up) {
      eng->keysDown.insert(KeyCodeUp);
      eng->keysClicked.insert(KeyCodeUp);
    }
    game->UpdateGame();
    eng->NextFrame();
    StartLevelIfAsked();
    hashes.push_back(PlayStateHash(*game));
  }

  // Random keys until the game ends: a held set that changes now and then,
  // and clicks of Up. `restart_at` frames get a self-restart before them.
  void PlayRandomGame(uint32_t seed, std::vector<int> restart_at = {}) {
    NewGame(seed);
    std::mt19937 keys(seed * 7919u + 1u);
    uint8_t held = 0;
    for (int frame = 0; frame < kFrameLimit && !Recorder().Current().Ended; ++frame) {
      if (!restart_at.empty() && frame == restart_at.front()) {
        SelfRestart(seed + static_cast<uint32_t>(frame));
        restart_at.erase(restart_at.begin());
      }
      if (keys() % 12 == 0) held = static_cast<uint8_t>(keys() % 8);
      LiveFrame(held, keys() % 14 == 0);
    }
    ASSERT_TRUE(Recorder().Current().Ended) << "seed " << seed << ": the game did not end";
  }

  // The level bot plays the first level through its end; then the hero
  // runs left off the start platform, life after life, until the game is
  // over. The level starts in the frame that asks for it, as the front end
  // starts it.
  void PlayBotGame(uint32_t seed) {
    NewGame(seed);
    bot::LevelBot bot(*game, *eng);
    // The bot stops at the level start, which is taken below.
    bot.AfterFrame = [this] {
      if (GameState != gsLevelStart) hashes.push_back(PlayStateHash(*game));
    };
    ASSERT_TRUE(bot.PlayLevel(kBotLevelFrames)) << "seed " << seed << ": the bot did not complete level 1";
    StartLevelIfAsked();
    hashes.push_back(PlayStateHash(*game));
    ASSERT_EQ(game->GetLevel(), 2);
    for (int i = 0; i < kFrameLimit && !Recorder().Current().Ended; ++i) LiveFrame(1, false);
    ASSERT_TRUE(Recorder().Current().Ended) << "seed " << seed << ": the game did not end";
  }

  // What a boss-key restart or a display switch does to a game in play: the
  // snapshot is saved, the process ends, a new one seeds its generator from
  // the clock (here: `new_seed`), makes the game object and restores the
  // snapshot with the replay so far.
  void SelfRestart(uint32_t new_seed) {
    ASSERT_TRUE(SaveGameSnapshot());
    delete game;
    RandSeed(new_seed);
    SetPlayFrames(0);
    Recorder() = TReplayRecorder{};
    FreshGame();
    ASSERT_TRUE(RestoreGameSnapshot());
    ++restarts;
  }

  void FreshGame() {
    game = new TGame();
    Game = game;
    game->CreateGameResources();
    hero = game->Hero;
  }

  // The finished game's replay through a file: written, read back, decoded.
  TReplay ThroughAFile() {
    EXPECT_TRUE(Recorder().HasFinished());
    const std::vector<uint8_t> written = Recorder().LastFinishedBytes();
    const std::string path = ::testing::TempDir() + "replay_game_test.mwrp";
    {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    TReplay replay;
    std::string why;
    EXPECT_TRUE(DecodeReplay(bytes, replay, why)) << why;
    return replay;
  }

  // Plays the replay on a fresh game object and compares play's state after
  // every frame with the live game's.
  void ReplayAndCompare(const TReplay& replay, const char* what) {
    const TReplayOutcome live{game->GetScore(), game->GetLevel(), game->GetLives(),
                              static_cast<uint32_t>(hashes.size())};
    EXPECT_EQ(replay.Outcome, live) << what;
    delete game;
    RandSeed(999);  // whatever the generator holds, the replay seeds it
    FreshGame();
    std::vector<uint64_t> replayed;
    {
      TReplayDriver driver(replay, [this] {
        delete game;
        FreshGame();
      });
      EXPECT_TRUE(TReplayDriver::Unplayable(replay).empty());
      for (;;) {
        const uint32_t before = driver.Frame();
        const bool more = driver.Step();
        if (driver.Frame() != before) replayed.push_back(PlayStateHash(*Game));
        if (!more) break;
      }
      EXPECT_FALSE(driver.Departed())
          << what << ": departs at frame " << driver.DepartureFrame() << ": " << driver.DepartureReason();
      EXPECT_EQ(driver.Outcome(), live) << what;
    }
    ASSERT_EQ(replayed.size(), hashes.size()) << what;
    for (size_t i = 0; i < hashes.size(); ++i)
      ASSERT_EQ(replayed[i], hashes[i]) << what << ": frame " << i + 1;
  }

  std::vector<uint64_t> hashes;
  int restarts = 0;
};

TEST_F(ReplayGame, RandomKeyGamesReplayFrameByFrame) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    hashes.clear();
    PlayRandomGame(seed);
    const TReplay replay = ThroughAFile();
    EXPECT_GE(replay.LevelMarks.size(), 1u);
    ReplayAndCompare(replay, "random keys");
  }
}

// The bot stomps, gathers and delivers creatures and completes the level: the
// replay holds a level end reached by play like a player's. The bot's
// planning is what costs, so the seeds are ones whose first level it
// completes in a few moves.
TEST_F(ReplayGame, BotGamesReplayFrameByFrame) {
  for (uint32_t seed : {26u}) {
    SCOPED_TRACE(seed);
    hashes.clear();
    PlayBotGame(seed);
    if (HasFatalFailure()) return;
    const TReplay replay = ThroughAFile();
    // Level 1 completed, and the end of the game on level 2.
    ASSERT_EQ(replay.LevelMarks.size(), 2u);
    EXPECT_EQ(replay.LevelMarks[0].Level, 1);
    EXPECT_EQ(replay.Outcome.Level, 2);
    ReplayAndCompare(replay, "bot");
  }
}

// A boss-key restart early in the game and a display switch later: the
// replay holds both, and the game played from it goes through the same
// rebuilds and ends the same.
TEST_F(ReplayGame, GamesWithSelfRestartsReplayToTheSameOutcome) {
  PlayRandomGame(11, {300, 900});
  ASSERT_EQ(restarts, 2);
  const TReplay replay = ThroughAFile();
  ASSERT_EQ(replay.Restarts.size(), 2u);
  EXPECT_EQ(replay.Restarts[0].Frame, 300u);
  EXPECT_EQ(replay.Restarts[0].Seed, 11u + 300u);
  EXPECT_EQ(replay.Restarts[1].Frame, 900u);
  ReplayAndCompare(replay, "restarts");
}

// Changed keys in one frame make play depart, and the driver says where.
TEST_F(ReplayGame, ATamperedReplayDepartsAtALevelEnd) {
  PlayRandomGame(3);
  TReplay replay = ThroughAFile();
  ASSERT_GE(replay.Inputs.size(), 200u);
  // Right held through the whole first level instead of what was played.
  for (size_t i = 0; i < replay.Inputs.size(); ++i) replay.Inputs[i] = i % 9 == 0 ? 10 : 2;
  delete game;
  FreshGame();
  TReplayDriver driver(replay, [this] {
    delete game;
    FreshGame();
  });
  EXPECT_FALSE(driver.Run());
  EXPECT_TRUE(driver.Departed());
  EXPECT_LE(driver.DepartureFrame(), replay.Inputs.size());
  EXPECT_FALSE(driver.DepartureReason().empty());
}

// The outcome is fixed when the game ends: the frames until the game-over
// picture change neither the score nor the recorded outcome.
TEST_F(ReplayGame, TheOutcomeIsFixedAtTheEndOfTheGame) {
  PlayRandomGame(2);
  const TReplayOutcome at_end = Recorder().LastFinished().Outcome;
  for (int i = 0; i < 200; ++i) LiveFrame(static_cast<uint8_t>(i % 3), i % 5 == 0);
  EXPECT_EQ(game->GetScore(), at_end.Score);
  EXPECT_EQ(game->GetLives(), at_end.Lives);
  EXPECT_EQ(game->GetLevel(), at_end.Level);
  EXPECT_EQ(Recorder().LastFinished().Outcome, at_end);
}

}  // namespace
