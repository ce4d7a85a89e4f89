// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The result waiting to be sent, across a self-restart: its file, the replay
// beside it and the mark that the server took it.
#include "online/pending_submission.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace {

class PendingFile : public testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/morv-pending-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    SetUserDir(dir_);
    ClearPendingResult();
  }
  void TearDown() override {
    ClearPendingResult();
    std::remove(UserFile("data\\submit.dat").c_str());
    std::remove(UserFile("data\\submit.rpl").c_str());
    rmdir((dir_ + "/data").c_str());
    rmdir(dir_.c_str());
  }

  static bool Exists(const char* game_path) { return access(UserFile(game_path).c_str(), F_OK) == 0; }
  static void Write(const char* game_path, const std::string& bytes) {
    std::ofstream(UserFile(game_path), std::ios::binary) << bytes;
  }

  std::string dir_;
};

std::vector<uint8_t> Bytes(size_t size) {
  std::vector<uint8_t> v(size);
  for (size_t i = 0; i < size; ++i) v[i] = static_cast<uint8_t>(255 - i % 251);
  return v;
}

TEST_F(PendingFile, TheResultItsReplayAndItsMarkComeBackOnceAfterARestart) {
  struct Case {
    size_t replay;
    bool delivered;
  };
  for (const Case c :
       {Case{0, false}, Case{5000, false}, Case{5000, true}, Case{kMaxSentReplayBytes, false}}) {
    SCOPED_TRACE(testing::Message() << "replay " << c.replay << " delivered " << c.delivered);
    SetPendingResult(TPendingResult("Ann", 4321, "Chile", Bytes(c.replay), c.delivered));
    SavePendingResult();
    EXPECT_EQ(Exists("data\\submit.rpl"), c.replay > 0);
    ClearPendingResult();  // the new process knows only what is on disk

    ASSERT_TRUE(LoadPendingResult());
    const auto got = PendingResult();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->name, "Ann");
    EXPECT_EQ(got->score, 4321);
    EXPECT_EQ(got->country, "Chile");
    EXPECT_EQ(got->replay, Bytes(c.replay));
    EXPECT_EQ(got->delivered, c.delivered);
    // Read once: both files are gone.
    EXPECT_FALSE(Exists("data\\submit.dat"));
    EXPECT_FALSE(Exists("data\\submit.rpl"));
    ClearPendingResult();
    EXPECT_FALSE(LoadPendingResult());
  }
}

TEST_F(PendingFile, TheMarkFollowsTheServersOkAndNothingElse) {
  MarkPendingDelivered();  // nothing waits: nothing to mark
  EXPECT_FALSE(PendingResult().has_value());
  SetPendingResult(TPendingResult("Ann", 1, "x"));
  SetPendingReplay(Bytes(10));
  EXPECT_FALSE(PendingResult()->delivered);
  MarkPendingDelivered();
  EXPECT_TRUE(PendingResult()->delivered);
  EXPECT_EQ(PendingResult()->replay, Bytes(10));
}

TEST_F(PendingFile, NothingWaitingRemovesBothFiles) {
  Write("data\\submit.dat", std::string(27, '\0'));
  Write("data\\submit.rpl", "MWRP");
  SavePendingResult();
  EXPECT_FALSE(Exists("data\\submit.dat"));
  EXPECT_FALSE(Exists("data\\submit.rpl"));
}

// Files as other versions or damage leave them: the record of the version
// before replays (26 bytes) still counts; a record of another size or with a
// mark other than 0 or 1 is refused; a replay over the limit is dropped and
// the result sent without it; a replay with no record is not sent.
TEST_F(PendingFile, OtherAndDamagedFilesAreReadSafely) {
  // Name "Bo", score 77, country "Peru", as ShortString<10> records.
  std::string old(26, '\0');
  old[0] = 2;
  old[1] = 'B';
  old[2] = 'o';
  old[11] = 77;
  old[15] = 4;
  old.replace(16, 4, "Peru");
  struct Case {
    const char* label;
    std::string record;  // empty: no file
    size_t replay;       // 0: no file
    bool loads;
    size_t replay_kept;
  };
  const Case cases[] = {
      {"before replays", old, 0, true, 0},
      {"before replays, with a replay", old, 300, true, 300},
      {"delivered", old + std::string(1, '\1'), 0, true, 0},
      {"mark out of range", old + std::string(1, '\2'), 0, false, 0},
      {"too long", old + std::string(2, '\0'), 0, false, 0},
      {"too short", old.substr(0, 20), 0, false, 0},
      {"replay too large", old + std::string(1, '\0'), kMaxSentReplayBytes + 1, true, 0},
      {"replay without a record", "", 300, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ClearPendingResult();
    if (!c.record.empty()) Write("data\\submit.dat", c.record);
    if (c.replay > 0) {
      const std::vector<uint8_t> r = Bytes(c.replay);
      Write("data\\submit.rpl", std::string(r.begin(), r.end()));
    }
    EXPECT_EQ(LoadPendingResult(), c.loads);
    EXPECT_EQ(PendingResult().has_value(), c.loads);
    if (c.loads) {
      EXPECT_EQ(PendingResult()->name, "Bo");
      EXPECT_EQ(PendingResult()->score, 77);
      EXPECT_EQ(PendingResult()->country, "Peru");
      EXPECT_EQ(PendingResult()->replay.size(), c.replay_kept);
      EXPECT_EQ(PendingResult()->delivered, c.record.size() == 27 && c.record[26] == 1);
    }
    EXPECT_FALSE(Exists("data\\submit.dat"));
    EXPECT_FALSE(Exists("data\\submit.rpl"));
  }
}

}  // namespace
