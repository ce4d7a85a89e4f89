// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Kills a process at random moments while it saves what a self-restart
// saves (settings, high-score table, the restart sequence with its snapshot),
// alternating two different games, and checks after every kill that each file
// reads back as the old or the new whole version and that the restore never
// accepts a set made of both. The benchmark build runs the same with hundreds
// of kills (bench/crash).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "gameplay/snapshot.h"
#include "menus/records.h"
#include "shell/restart.h"
#include "tests/snapshot/snapshot_fixture.h"

#ifndef MORV_CRASH_KILLS
#define MORV_CRASH_KILLS 30
#endif

namespace {

// What one of the two saved versions leaves on the disk.
struct Version {
  TGame* game = nullptr;
  uint8_t state = 0;
  TSettings settings{};
  THighScoreTable table{};
  SnapshotTest::Bytes settings_bytes, table_bytes, restart_bytes;
  SnapshotTest::Bytes snapshot[5];
  SnapshotTest::Bytes commit;
};

class CrashTest : public SnapshotTest {
 protected:
  void TearDown() override {
    delete second_;
    second_ = nullptr;
    SnapshotTest::TearDown();
  }

  // Game 0: level 1, score 1111, after its arrival, saved while playing.
  // Game 1: level 3, score 3333, still arriving, saved in pause.
  void MakeVersions() {
    StartLevel(1, 1717);
    FinishArrival();
    for (int i = 0; i < 20; ++i) Frame();
    game->SetScore(1111);
    v_[0].game = game;
    v_[0].state = gsPlaying;

    second_ = new TGame();
    Game = second_;
    second_->CreateGameResources();
    RandSeed(3131);
    second_->NewGame();
    second_->SetLevel(2);
    second_->StartLevel();
    for (int i = 0; i < 30; ++i) second_->UpdateGame();
    second_->SetScore(3333);
    second_->SetLives(2);
    v_[1].game = second_;
    v_[1].state = gsPaused;

    for (int i = 0; i < 2; ++i) {
      Version& v = v_[i];
      v.settings = DefaultSettings();
      v.settings.Music = static_cast<uint8_t>(i);
      v.settings.Country.assign(i == 0 ? "Norway" : "Peru");
      v.table = DefaultHighScoreTable();
      v.table.Entries[0].Score = i == 0 ? 5000 : 7000;
      v.table.Entries[0].Name.assign(i == 0 ? "Ada" : "Grace");
    }
  }

  // One save of version i, as a process does it before its self-restart;
  // the record of the previous round was taken by the next process.
  void SaveRound(int i) {
    Version& v = v_[i];
    unlink(UserFile("data\\boss.dat").c_str());
    WriteSettings(v.settings);
    HighScoreTable = v.table;
    WriteHighScoreTable();
    RestartRecord = {};
    Game = v.game;
    GameState = v.state;
    InMenus = 0;
    RequestRestart(RestartKind::HideFullScreen);
    ResetInterrupt();
  }

  // The files of one round of each version, and how long a round takes: the
  // quickest of a few, as a round measured while the machine was busy could
  // be many times longer and would stretch every kill's wait with it.
  std::chrono::microseconds RecordVersions() {
    std::chrono::microseconds longest{0};
    for (int i = 0; i < 2; ++i) {
      std::chrono::microseconds quickest = std::chrono::microseconds::max();
      for (int repeat = 0; repeat < 5; ++repeat) {
        const auto start = std::chrono::steady_clock::now();
        SaveRound(i);
        quickest = std::min(quickest, std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - start));
      }
      longest = std::max(longest, quickest);
      Version& v = v_[i];
      v.settings_bytes = Read("data\\settings.dat");
      v.table_bytes = Read("data\\records.dat");
      v.restart_bytes = Read("data\\boss.dat");
      for (int f = 0; f < 5; ++f) v.snapshot[f] = Read(kRecordFiles[f]);
      v.commit = Read(snapshot::kCommitFile);
    }
    // The next process took the last record.
    unlink(UserFile("data\\boss.dat").c_str());
    EXPECT_NE(v_[0].snapshot[0], v_[1].snapshot[0]);
    EXPECT_NE(v_[0].snapshot[2], v_[1].snapshot[2]);
    return longest;
  }

  // Which version `bytes` are: 0 or 1, -1 for neither.
  template <typename Get>
  int WhichVersion(Get get, const Bytes& bytes) const {
    for (int i = 0; i < 2; ++i)
      if (get(v_[i]) == bytes) return i;
    return -1;
  }

  [[noreturn]] void SaveForever(int first, int ready_fd) {
    try {
      const char ready = 1;
      if (write(ready_fd, &ready, 1) != 1) _exit(3);
      for (int i = first;; i = 1 - i) SaveRound(i);
    } catch (...) {
      _exit(2);
    }
  }

  Version v_[2];
  TGame* second_ = nullptr;
};

TEST_F(CrashTest, AKilledSaveLeavesTheOldOrTheNewVersionNeverAMix) {
  const char* given = std::getenv("MORV_CRASH_SEED");
  const uint32_t seed =
      given != nullptr ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (MORV_CRASH_SEED=" + std::to_string(seed) +
               " repeats the kills)");
  std::mt19937 random(seed);

  MakeVersions();
  const std::chrono::microseconds round = RecordVersions();
  ASSERT_FALSE(HasFailure());
  // Kills fall anywhere in the child's first round or the start of its second.
  std::uniform_int_distribution<long> delay(0, 3 * round.count() / 2 + 1000);

  int restored[2] = {0, 0}, menu_after_record = 0, ordinary = 0, refused_without_record = 0;
  for (int k = 0; k < MORV_CRASH_KILLS && !HasFailure(); ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The other game's whole snapshot lies in the folder, left by a save
    // that no restore took; the child saves `first` over it, then the other.
    const int first = static_cast<int>(random() % 2);
    for (int f = 0; f < 5; ++f) Write(kRecordFiles[f], v_[1 - first].snapshot[f]);
    Write(snapshot::kCommitFile, v_[1 - first].commit);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      SaveForever(first, ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    ssize_t got = 0;
    do got = read(ready[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    close(ready[0]);
    ASSERT_EQ(got, 1) << "the saving child did not start";
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    pid_t waited = 0;
    do waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    ASSERT_EQ(waited, child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving child failed: status " << status;

    // Each record file is one whole version.
    EXPECT_NE(WhichVersion([](const Version& v) { return v.settings_bytes; }, Read("data\\settings.dat")),
              -1);
    EXPECT_NE(WhichVersion([](const Version& v) { return v.table_bytes; }, Read("data\\records.dat")), -1);
    const bool has_record = Exists("data\\boss.dat");
    int record_version = -1;
    if (has_record) {
      record_version = WhichVersion([](const Version& v) { return v.restart_bytes; }, Read("data\\boss.dat"));
      EXPECT_NE(record_version, -1);
    }

    // The next process: the record files, then the snapshot.
    testing::internal::CaptureStderr();
    const bool restarted = ReadStartupFiles();
    delete restored_;
    restored_ = new TGame();
    Game = restored_;
    restored_->CreateGameResources();
    const bool ok = RestoreSnapshot(*restored_, name, record_slot);
    // The record has acted once its game is back or refused.
    FinishRestartRecord();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(restarted, has_record && record_version != -1);
    ExpectNoSnapshot();

    if (ok) {
      // The game restored is one of the two, every file of it.
      ASSERT_TRUE(SaveSnapshot(*restored_, name, record_slot));
      Bytes files[5];
      for (int f = 0; f < 5; ++f) files[f] = Read(kRecordFiles[f]);
      int game_version = -1;
      for (int i = 0; i < 2; ++i) {
        bool all = true;
        for (int f = 0; f < 5; ++f) all = all && files[f] == v_[i].snapshot[f];
        if (all) game_version = i;
      }
      EXPECT_NE(game_version, -1) << "a snapshot made of two games was restored (score "
                                  << restored_->GetScore() << ", level " << restored_->GetLevel() << ")";
      // The restart record names the state of that same game.
      if (has_record) {
        EXPECT_EQ(record_version, game_version) << "a record over another game";
      }
      if (game_version >= 0) ++restored[game_version];
      unlink(UserFile(snapshot::kCommitFile).c_str());
      for (const char* f : kRecordFiles) unlink(UserFile(f).c_str());
    } else if (has_record) {
      // The main menu opens, with a report.
      EXPECT_NE(report.find("cannot be restored"), std::string::npos) << report;
      ++menu_after_record;
    } else if (report.find("snapshot.dat cannot be read") != std::string::npos) {
      ++ordinary;  // no snapshot was there
    } else {
      ++refused_without_record;  // a save was under way
    }
    RestartRecord = {};
  }
  std::printf(
      "seed %u: %d kills; restored game 0: %d, game 1: %d; main menu after a record: %d; "
      "no snapshot: %d; a save under way, refused: %d\n",
      seed, MORV_CRASH_KILLS, restored[0], restored[1], menu_after_record, ordinary, refused_without_record);
}

}  // namespace
