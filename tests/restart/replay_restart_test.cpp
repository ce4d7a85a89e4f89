// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Games interrupted by self-restarts through the program's own restart path:
// the boss key or the display switch pressed in play or in the pause writes
// the restart record, the snapshot and the replay so far; a new process reads
// them back at its start-up (the restore, the placing of the sprites, the
// screen of the saved state). The finished game's replay, played again from
// its bytes alone on a fresh game object, goes through the same states frame
// by frame and ends the same.
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "gameplay/game.h"
#include "gameplay/play_clock.h"
#include "gameplay/replay_driver.h"
#include "gameplay/replay_file.h"
#include "gameplay/replay_recorder.h"
#include "menus/game_state.h"
#include "menus/records.h"
#include "platform/random.h"
#include "tests/restart/restart_fixture.h"

namespace {

constexpr int kFrameLimit = 30000;

enum class Trigger { BossKey, DisplaySwitch };

// One self-restart: before play frame `frame`, in play or in the pause.
struct Interruption {
  uint32_t frame;
  Trigger trigger;
  bool paused;
};

class ReplayRestartTest : public RestartTest {
 protected:
  // Notes play's state after a frame of the front end when the frame played
  // (a frame played again after a restart replaces the one before).
  void NotePlay() {
    if (PlayFrames() == last_frames_) return;
    last_frames_ = PlayFrames();
    live_[last_frames_] = PlayStateHash(*Game);
  }
  void NotedFrame() {
    Frame();
    NotePlay();
  }
  void NotedPress(int code) {
    PressFrame(code);
    NotePlay();
  }

  // The restart itself: the trigger's frame, then a new process (the play
  // clock at 0, nothing recorded, the generator seeded from the clock, here
  // `seed`) reads the restart record and starts in the state it names.
  void SelfRestart(const Interruption& in, uint32_t seed) {
    if (in.trigger == Trigger::BossKey) {
      Settings.Display = 0;  // the boss key restarts in full screen only
      PressFrame(KEY_F12);
    } else {
      // A maximise of the window (or a double click on its caption): the
      // display switch of play, where Alt+Enter does nothing.
      eng->QueueWindowEvent(ENG_EVENT_MAXIMIZE);
      FormFrame();
    }
    ASSERT_NE(CloseTimerOn(), 0) << "no restart";
    StopCloseTimers();
    ResetInterrupt();
    ResetWindowEvents();
    eng->ReleaseAllKeys();
    SetPlayFrames(0);
    Recorder() = TReplayRecorder{};
    RandSeed(seed);
    ASSERT_TRUE(ReadStartupFiles());
    StartAgainIn(GameState, InMenus);
    ASSERT_EQ(GameState, in.paused ? gsPaused : gsPlaying);
    last_frames_ = PlayFrames();
    ++restarts_;
  }

  // A game from the main menu with random keys until it ends, interrupted
  // as `interruptions` say (in the order of their frames).
  void PlayGame(uint32_t seed, const std::vector<Interruption>& interruptions) {
    SetPlayFrames(0);
    Recorder() = TReplayRecorder{};
    RandSeed(seed);
    last_frames_ = 0;
    StartGameFromMenu();
    std::mt19937 keys(seed * 7919u + 1u);
    size_t next = 0;
    int held = 0;
    for (int i = 0; i < kFrameLimit && !Recorder().HasFinished(); ++i) {
      while (next < interruptions.size() && PlayFrames() == interruptions[next].frame) {
        const Interruption& in = interruptions[next++];
        if (in.paused) {
          NotedPress(KEY_PAUSE);
          ASSERT_EQ(GameState, gsPaused);
          for (int p = 0; p < 5; ++p) NotedFrame();
        }
        SelfRestart(in, seed * 31u + static_cast<uint32_t>(in.frame));
        if (::testing::Test::HasFatalFailure()) return;
        if (in.paused) {
          for (int p = 0; p < 5; ++p) NotedFrame();
          ASSERT_EQ(PlayFrames(), in.frame) << "play went on in the pause";
          NotedPress(KEY_PAUSE);
          ASSERT_EQ(GameState, gsPlaying);
        }
      }
      if (keys() % 12 == 0) {
        eng->ReleaseAllKeys();
        held = static_cast<int>(keys() % 8);
        if ((held & 1) != 0) eng->HoldKey(KEY_LEFT);
        if ((held & 2) != 0) eng->HoldKey(KEY_RIGHT);
        if ((held & 4) != 0) eng->HoldKey(KEY_DOWN);
      }
      const bool up = keys() % 14 == 0;
      if (up) eng->PressKey(KEY_UP);
      NotedFrame();
      if (up) eng->ReleaseKey(KEY_UP);
    }
    eng->ReleaseAllKeys();
    ASSERT_TRUE(Recorder().HasFinished()) << "the game did not end";
    ASSERT_EQ(next, interruptions.size()) << "the game ended before its restarts";
  }

  // Plays the finished game's replay, decoded from its bytes, on a fresh
  // game object and compares play's state after every frame and the outcome
  // with the live game's.
  void ReplayAndCompare() {
    TReplay replay;
    std::string why;
    ASSERT_TRUE(DecodeReplay(Recorder().LastFinishedBytes(), replay, why)) << why;
    EXPECT_EQ(replay.Restarts.size(), static_cast<size_t>(restarts_));
    const TReplayOutcome live{Game->GetScore(), Game->GetLevel(), Game->GetLives(),
                              static_cast<uint32_t>(replay.Inputs.size())};
    EXPECT_EQ(replay.Outcome, live);

    TGame* const kept = Game;
    auto fresh = [] {
      delete Game;
      Game = new TGame();
      Game->CreateGameResources();
    };
    Game = nullptr;
    fresh();
    std::map<uint32_t, uint64_t> replayed;
    {
      TReplayDriver driver(replay, fresh);
      ASSERT_TRUE(TReplayDriver::Unplayable(replay).empty());
      while (driver.Step()) replayed[driver.Frame()] = PlayStateHash(*Game);
      if (!driver.Departed()) replayed[driver.Frame()] = PlayStateHash(*Game);
      EXPECT_FALSE(driver.Departed())
          << "departs at frame " << driver.DepartureFrame() << ": " << driver.DepartureReason();
      EXPECT_EQ(driver.Outcome(), live);
    }
    delete Game;
    Game = kept;

    for (uint32_t f = 1; f <= replay.Inputs.size(); ++f) {
      ASSERT_EQ(live_.count(f), 1u) << "frame " << f << " was not played live";
      ASSERT_EQ(replayed.count(f), 1u) << "frame " << f << " was not replayed";
      ASSERT_EQ(replayed[f], live_[f]) << "play's state differs after frame " << f;
    }
  }

  std::map<uint32_t, uint64_t> live_;
  uint32_t last_frames_ = 0;
  int restarts_ = 0;
};

TEST_F(ReplayRestartTest, GamesRestartedInPlayAndInThePauseReplayFrameByFrame) {
  struct Case {
    const char* name;
    uint32_t seed;
    std::vector<Interruption> interruptions;
  };
  const Case cases[] = {
      {"boss key in play during the arrival", 5, {{60, Trigger::BossKey, false}}},
      {"boss key in the pause", 6, {{400, Trigger::BossKey, true}}},
      {"display switch in play", 7, {{500, Trigger::DisplaySwitch, false}}},
      {"display switch in the pause", 8, {{700, Trigger::DisplaySwitch, true}}},
      {"both kinds, in play and in the pause, one after the other",
       9,
       {{250, Trigger::DisplaySwitch, true},
        {251, Trigger::BossKey, false},
        {600, Trigger::BossKey, true},
        {750, Trigger::DisplaySwitch, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRestart();
    StartAgainIn(gsMainMenu, 1);
    live_.clear();
    restarts_ = 0;
    PlayGame(c.seed, c.interruptions);
    if (HasFatalFailure()) return;
    ReplayAndCompare();
  }
}

}  // namespace
