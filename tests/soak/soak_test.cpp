// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Random play of the whole game, seeded: menus, games, pauses, the boss key,
// display switches, window events, the end-of-game timers, name entries,
// submissions and every self-restart, with the game's rules checked after
// every frame. A broken rule names its seed; MORV_SOAK_SEED=<seed> replays
// it alone, MORV_SOAK_FRAMES=<n> plays n frames per seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine_api.h"
#include "tests/harness/recording_engine.h"
#include "tests/soak/soak_run.h"

namespace {

// Under ThreadSanitizer the soak is there for the threads it starts (the
// submission and its server), which a shorter run meets as well.
// The level bot plays well but thinks hard: a share of each run is its play.
#if defined(__SANITIZE_THREAD__)
constexpr bool kShortRun = true;
constexpr int kFramesPerSeed = 1000;
constexpr int kBotFramesPerSeed = 150;
#else
constexpr bool kShortRun = false;
constexpr int kFramesPerSeed = 6000;
constexpr int kBotFramesPerSeed = 1000;
#endif

TEST(Soak, RandomPlayKeepsTheRules) {
  std::vector<uint32_t> seeds = {1, 2, 3, 4};
  uint32_t seed = 0;
  if (soak::SeedFromEnvironment(seed)) seeds = {seed};
  int frames = kFramesPerSeed;
  soak::FramesFromEnvironment(frames);

  soak::Invariants::Coverage total;
  int processes = 0;
  int botFrames = 0;
  int replays = 0;
  for (uint32_t s : seeds) {
    soak::Options options;
    options.seed = s;
    options.frames = frames;
    options.botFrames = getenv("MORV_SOAK_FRAMES") != nullptr ? -1 : kBotFramesPerSeed;
    options.verbose = getenv("MORV_SOAK_VERBOSE") != nullptr;
    const soak::Result r = soak::Run(options);
    const soak::Invariants::Coverage& c = r.coverage;
    std::printf(
        "seed %u: %d frames (%d by the bot), %d processes (%d minimised, %d quits), %d games, %d level "
        "starts, %d levels complete, %d lives lost, %d games over, %d deliveries, %d table entries, %d "
        "records sent (%d waited several frames, %d outlived their process), %d replays played again; %d "
        "rule breaks%s\n",
        s, r.frames, r.botFrames, r.processes, r.minimisedStarts, r.quits, c.games, c.levelStarts,
        c.levelsCompleted, c.livesLost, c.gamesOver, c.deliveries, c.tableEntries, c.recordsSent, r.heldSends,
        r.sendsAcrossRestarts, r.replaysChecked, r.failuresTotal, r.stoppedEarly ? " (stopped early)" : "");
    for (const soak::Failure& f : r.failures) ADD_FAILURE() << f.Describe();
    total.games += c.games;
    total.levelStarts += c.levelStarts;
    total.livesLost += c.livesLost;
    total.gamesOver += c.gamesOver;
    processes += r.processes;
    botFrames += r.botFrames;
    replays += r.replaysChecked;
  }
  // The default seeds went where they are meant to go (a short run may end
  // before a game does; a replayed seed goes where it goes).
  if (seeds.size() > 1) {
    EXPECT_GT(total.games, 0);
    EXPECT_GE(total.levelStarts, total.games);
    EXPECT_GT(processes, static_cast<int>(seeds.size()));
    EXPECT_GT(botFrames, 0);
    if (!kShortRun) {
      EXPECT_GT(total.livesLost, 0);
      EXPECT_GT(total.gamesOver, 0);
      // Games that ended were played again from their replays.
      EXPECT_GT(replays, 0);
    }
  }
}

// The rule of one row per game, fed rows as the soak's server keeps them:
// (game serial, replay) in order, and the rows that must break it.
struct RowsCase {
  const char* name;
  struct Row {
    int serial;
    std::string replay;
  };
  std::vector<Row> rows;
  std::vector<int> breaking;  // indices into rows
};

TEST(SoakRules, OneGameGivesAtMostOneRowOnTheServer) {
  const RowsCase cases[] = {
      {"two games, one row each", {{1, "replay one"}, {2, "replay two"}}, {}},
      {"games without replays", {{1, ""}, {2, ""}, {3, ""}}, {}},
      {"one game sent twice", {{1, "replay one"}, {1, "replay one"}}, {1}},
      {"one game sent twice without its replay", {{4, ""}, {4, ""}}, {1}},
      {"one game sent three times", {{1, "r"}, {2, "s"}, {1, "r"}, {1, "r"}}, {2, 3}},
      // The soak took the repeat for another game (or for none), the server
      // knows it by its replay.
      {"the same replay for two serials", {{1, "replay one"}, {2, "replay one"}}, {1}},
      {"the same replay with no game in progress", {{1, "replay one"}, {-1, "replay one"}}, {1}},
      {"rows with no game in progress and no replay", {{-1, ""}, {-1, ""}}, {}},
  };
  for (const RowsCase& c : cases) {
    soak::RowsPerGame rule;
    std::vector<int> broke;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const std::vector<soak::Violation> v = rule.Row(c.rows[i].serial, c.rows[i].replay, "row");
      for (const soak::Violation& one : v) EXPECT_EQ(one.rule, "one-row-per-game") << c.name;
      EXPECT_LE(v.size(), 1u) << c.name << ": one repeat reported once";
      if (!v.empty()) broke.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(broke, c.breaking) << c.name;
  }
}

// The rule is wired to the soak's server: with the server planted to keep
// every record twice, the first seed that sends a record breaks it.
TEST(Soak, AServerThatKeepsARecordTwiceBreaksTheRuleOfOneRowPerGame) {
  // The short runs under ThreadSanitizer reach no submission; the rule's
  // wiring is the same in the other builds, which check it.
  if (kShortRun) GTEST_SKIP() << "the short soak sends no record";
  int sent = 0;
  bool broke = false;
  for (uint32_t seed = 3; seed < 12 && sent == 0; ++seed) {
    soak::Options options;
    options.seed = seed;
    options.frames = kFramesPerSeed;
    options.botFrames = kBotFramesPerSeed;
    options.serverKeepsRowsTwice = true;
    const soak::Result r = soak::Run(options);
    sent = r.coverage.recordsSent;
    for (const soak::Failure& f : r.failures) {
      if (f.rule == "one-row-per-game")
        broke = true;
      else
        ADD_FAILURE() << f.Describe();
    }
  }
  ASSERT_GT(sent, 0) << "no seed reached a submission: choose other seeds";
  EXPECT_TRUE(broke);
}

// The rule of text sizes, on a recording engine: a text at a size made
// ahead passes, one at any other size (or of another font) breaks it.
TEST(SoakRules, EveryTextIsPrintedAtASizeMadeAtStartUp) {
  harness::RecordingEngine& eng = harness::InstallRecordingEngine();
  const int font = iFontCreate("data\\_font\\Bountiful.wid", 0);
  const int other = iFontCreate("data\\_font\\Other.wid", 0);
  for (const float s : {0.5f, 0.8f}) {
    const float scale[2] = {s, s};
    engFontPrepare(font, scale);
  }
  struct Case {
    const char* what;
    int font;
    float sx, sy;
    bool breaks;
  };
  const Case cases[] = {
      {"a prepared size", font, 0.5f, 0.5f, false},
      {"another prepared size", font, 0.8f, 0.8f, false},
      {"a size never prepared", font, 0.7f, 0.7f, true},
      {"a prepared width with another height", font, 0.5f, 0.8f, true},
      {"a prepared size of another font", other, 0.5f, 0.5f, true},
  };
  for (const Case& c : cases) {
    const float at[2] = {0, 0}, scale[2] = {c.sx, c.sy};
    iPrint("TEXT", at, scale, 0.1f, c.font);
    const std::vector<soak::Violation> v = soak::CheckTextSizes(eng);
    ASSERT_EQ(v.size(), c.breaks ? 1u : 0u) << c.what;
    if (c.breaks) {
      EXPECT_EQ(v[0].rule, "text-size-prepared") << c.what;
    }
    eng.NextFrame();
  }
}

}  // namespace
