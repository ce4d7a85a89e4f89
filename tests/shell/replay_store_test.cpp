// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The replays kept for the player: the index that gives each place of the
// high-score table its replay, kept in step with the table; the pruning of
// old replays; damaged files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gameplay/replay_file.h"
#include "menus/records.h"
#include "menus/replay_store.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

// A small finished replay whose bytes differ with `n`.
std::vector<uint8_t> ReplayBytes(uint32_t n) {
  TReplay r;
  r.Ended = true;
  r.Seed = n;
  r.Inputs.assign(10 + n % 7, static_cast<uint8_t>(n % 16));
  r.Outcome = TReplayOutcome{static_cast<int32_t>(100 + n), 1, 0, static_cast<uint32_t>(r.Inputs.size())};
  return EncodeReplay(r);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ReplayStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morv_replays_XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    user_dir = dir;
    SetUserDir(user_dir);
    HighScoreTable = DefaultHighScoreTable();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(user_dir, ec);
  }

  // Inserts an entry into HighScoreTable as the name entry does (the places
  // below move down), then tells the store, with the replay `file`.
  void Insert(int place, const std::string& name, int32_t score, const std::string& file) {
    for (int p = 9; p >= place; --p) HighScoreTable.Entries[p] = HighScoreTable.Entries[p - 1];
    HighScoreTable.Entries[place - 1].Name.assign(name);
    HighScoreTable.Entries[place - 1].Score = score;
    NoteTableInsert(place, file);
  }

  std::string IndexPath() const { return user_dir + "/data/replays.dat"; }
  std::string Folder() const { return user_dir + "/replays"; }

  std::string user_dir;
};

TEST_F(ReplayStoreTest, FileNamesComeFromTheBytesAndOnlyThoseAreAccepted) {
  const std::string a = ReplayFileName(ReplayBytes(1));
  EXPECT_EQ(a, ReplayFileName(ReplayBytes(1)));
  EXPECT_NE(a, ReplayFileName(ReplayBytes(2)));
  EXPECT_TRUE(IsReplayFileName(a));
  // The suffix of replay files everywhere (the server, the scripts).
  EXPECT_EQ(a.substr(a.size() - 5), ".mwrp") << a;
  EXPECT_TRUE(IsReplayFileName("replay-0123456789abcdef.mwrp"));
  for (const char* bad :
       {"", "replay-0123456789abcdef.mw", "replay-0123456789abcdef.mwr", "replay-0123456789ABCDEF.mwrp",
        "../replay-0123456789abcdef.mwrp", "replay-0123456789abcde/.mwrp", "x.mwrp"})
    EXPECT_FALSE(IsReplayFileName(bad)) << bad;
}

TEST_F(ReplayStoreTest, InsertionsMoveTheReplaysDownWithTheirEntries) {
  const std::string a = KeepReplay(ReplayBytes(1));
  const std::string b = KeepReplay(ReplayBytes(2));
  const std::string c = KeepReplay(ReplayBytes(3));
  ASSERT_FALSE(a.empty());
  ASSERT_TRUE(fs::exists(Folder() + "/" + a));

  Insert(1, "Ann", 5000, a);   // Ann 1st
  Insert(2, "Bob", 3000, b);   // Ann, Bob
  Insert(2, "Cid", 4000, c);   // Ann, Cid, Bob
  Insert(4, "Dan", 2000, "");  // a game without a replay

  const std::array<std::string, 10> replays = TableReplays();
  EXPECT_EQ(replays[0], a);
  EXPECT_EQ(replays[1], c);
  EXPECT_EQ(replays[2], b);
  for (size_t i = 3; i < 10; ++i) EXPECT_EQ(replays[i], "") << "place " << i + 1;

  // A new best pushes everyone down; the last place falls off with its replay.
  for (int n = 0; n < 7; ++n) Insert(1, "Top" + std::to_string(n), 6000 + n, "");
  const std::array<std::string, 10> after = TableReplays();
  EXPECT_EQ(after[7], a);
  EXPECT_EQ(after[8], c);
  EXPECT_EQ(after[9], b);
  Insert(1, "Last", 9000, "");
  EXPECT_EQ(TableReplays()[9], c);
  EXPECT_EQ(TableReplays()[8], a);
}

TEST_F(ReplayStoreTest, ClearingTheTableForgetsEveryReplay) {
  Insert(1, "Ann", 5000, KeepReplay(ReplayBytes(1)));
  ASSERT_NE(TableReplays()[0], "");
  HighScoreTable = DefaultHighScoreTable();
  NoteTableCleared();
  for (const std::string& f : TableReplays()) EXPECT_EQ(f, "");
  // Even an entry equal to the old one does not find its replay again.
  Insert(1, "Ann", 5000, "");
  EXPECT_EQ(TableReplays()[0], "");
}

TEST_F(ReplayStoreTest, AnIndexThatNoLongerMatchesTheTableGivesNoReplay) {
  Insert(1, "Ann", 5000, KeepReplay(ReplayBytes(1)));
  // The table changed behind the index (written by a program without it).
  HighScoreTable.Entries[0].Score = 5001;
  EXPECT_EQ(TableReplays()[0], "");
  HighScoreTable.Entries[0].Score = 5000;
  HighScoreTable.Entries[0].Name.assign("Anne");
  EXPECT_EQ(TableReplays()[0], "");
}

TEST_F(ReplayStoreTest, DamagedIndexFilesCountAsEmpty) {
  Insert(1, "Ann", 5000, KeepReplay(ReplayBytes(1)));
  std::vector<uint8_t> good;
  {
    std::ifstream in(IndexPath(), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_EQ(good.size(), kReplayIndexSize);
  TReplayIndex decoded;
  std::string why;
  ASSERT_TRUE(DecodeReplayIndex(good.data(), good.size(), decoded, why)) << why;
  EXPECT_EQ(decoded[0].Name, "Ann");

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto with = [&](size_t at, uint8_t v) {
    std::vector<uint8_t> b = good;
    b[at] = v;
    return b;
  };
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> escape = good;
  const std::string outside = "../data/settings.dat";  // 20 characters
  escape[8 + 16] = static_cast<uint8_t>(outside.size());
  std::copy(outside.begin(), outside.end(), escape.begin() + 8 + 17);
  const Case cases[] = {
      {"empty", {}},
      {"cut", cut},
      {"longer", longer},
      {"magic", with(0, 'X')},
      {"version", with(4, 2)},
      {"places", with(6, 9)},
      {"name length", with(8, 11)},
      {"file name length", with(8 + 16, 32)},
      {"file name outside the folder", escape},
      {"name character", with(9, 7)},
  };
  for (const Case& c : cases) {
    TReplayIndex index;
    EXPECT_FALSE(DecodeReplayIndex(c.bytes.data(), c.bytes.size(), index, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    WriteBytes(IndexPath(), c.bytes);
    for (const std::string& f : TableReplays()) EXPECT_EQ(f, "") << c.what;
  }
  // A damaged index is replaced at the next change of the table.
  Insert(1, "Bob", 6000, KeepReplay(ReplayBytes(2)));
  EXPECT_EQ(TableReplays()[0], ReplayFileName(ReplayBytes(2)));
}

TEST_F(ReplayStoreTest, PruningKeepsTheNewestAndThoseOfTheTable) {
  // 60 replays, each written a second after the one before.
  fs::create_directories(Folder());
  std::vector<std::string> names;
  const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (uint32_t n = 0; n < 60; ++n) {
    const std::vector<uint8_t> bytes = ReplayBytes(100 + n);
    names.push_back(ReplayFileName(bytes));
    const std::string path = Folder() + "/" + names.back();
    WriteBytes(path, bytes);
    fs::last_write_time(path, start + std::chrono::seconds(n));
  }
  // The table holds the two oldest; a file of the player's own stays.
  Insert(1, "Ann", 5000, names[0]);
  Insert(2, "Bob", 4000, names[1]);
  WriteBytes(Folder() + "/notes.txt", {1, 2, 3});

  const std::string newest = KeepReplay(ReplayBytes(1));
  ASSERT_FALSE(newest.empty());

  EXPECT_TRUE(fs::exists(Folder() + "/" + newest));
  EXPECT_TRUE(fs::exists(Folder() + "/" + names[0]));
  EXPECT_TRUE(fs::exists(Folder() + "/" + names[1]));
  EXPECT_TRUE(fs::exists(Folder() + "/notes.txt"));
  // The newest 50 are the new one and names[11..59]: names[2..10] are gone.
  for (size_t i = 2; i < 60; ++i) EXPECT_EQ(fs::exists(Folder() + "/" + names[i]), i >= 11) << names[i];
  size_t kept = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(Folder()))
    if (IsReplayFileName(e.path().filename().string())) ++kept;
  EXPECT_EQ(kept, kKeptReplays + 2);
}

TEST_F(ReplayStoreTest, KeepingTheSameReplayTwiceKeepsOneFile) {
  const std::string a = KeepReplay(ReplayBytes(5));
  EXPECT_EQ(KeepReplay(ReplayBytes(5)), a);
  size_t files = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(Folder())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1u);
  TReplay read;
  std::string why;
  ASSERT_TRUE(LoadReplayFile(ReplayPath(a), read, why)) << why;
  EXPECT_EQ(EncodeReplay(read), ReplayBytes(5));
}

TEST_F(ReplayStoreTest, ReplaysThatCannotBePlayedAreRefusedWithTheirReason) {
  TReplay unfinished;
  unfinished.Inputs.assign(5, 0);
  unfinished.Outcome.Frames = 5;
  TReplay other_rules;
  other_rules.Ended = true;
  other_rules.RulesVersion = kRulesVersion + 1;
  std::vector<uint8_t> flipped = ReplayBytes(3);
  flipped[20] ^= 0x40;
  fs::create_directories(Folder() + "/folder.mwrp");

  struct Case {
    const char* what;
    std::string path;
    std::vector<uint8_t> bytes;  // written to path unless empty
  };
  const Case cases[] = {
      {"missing", Folder() + "/none.mwrp", {}},
      {"a folder", Folder() + "/folder.mwrp", {}},
      {"garbage", Folder() + "/garbage.mwrp", {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'p', 'l', 'a', 'y'}},
      {"damaged", Folder() + "/flipped.mwrp", flipped},
      {"unfinished", Folder() + "/unfinished.mwrp", EncodeReplay(unfinished)},
      {"other rules", Folder() + "/rules.mwrp", EncodeReplay(other_rules)},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) WriteBytes(c.path, c.bytes);
    TReplay replay;
    std::string why;
    EXPECT_FALSE(LoadReplayFile(c.path, replay, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

}  // namespace
