// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The three record files: exact bytes of the defaults, files read as they
// are, damaged files (wrong size, values out of range) replaced, and the
// restart record's hand-off.
#include "menus/records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "menus/game_state.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class RecordsTest : public ::testing::Test {
 protected:
  // Each test gets a new temporary user folder and resets the globals that ReadStartupFiles fills,
  // so no file or value carries over between tests.
  void SetUp() override {
    char pattern[] = "/tmp/morv-records-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    SetUserDir(dir_);
    Settings = {};
    HighScoreTable = {};
    RestartRecord = {};
    GameState = gsMainMenu;
    InMenus = 1;
  }
  void TearDown() override {
    SetUserDir("");
    fs::remove_all(dir_);
  }

  std::string DataFile(const std::string& name) const { return dir_ + "/data/" + name; }

  // Returns every byte of the file, or an empty vector when the file cannot be opened.
  Bytes ReadFile(const std::string& name) const {
    std::ifstream in(DataFile(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteFile(const std::string& name, const Bytes& bytes) const {
    fs::create_directories(dir_ + "/data");
    std::ofstream out(DataFile(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  bool Exists(const std::string& name) const { return fs::exists(DataFile(name)); }

  // The twenty bytes of the default settings file. The offsets the rows below use are: 0 display,
  // 1 sound, 2 music, 3 country length with its letters from 4, 14 and 15 the boss key in
  // little-endian order, 16 to 18 Shift, Alt and Ctrl, and 19 a fill byte.
  static Bytes DefaultSettingsBytes() {
    return {0x01, 0x01, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x58, 0x00, 0x00, 0x00, 0x00, 0x00};
  }

  std::string dir_;
};

TEST_F(RecordsTest, FirstStartWritesTheDefaults) {
  // False means no restart record was taken over; with no files present, the defaults are written
  // and the start is ordinary.
  EXPECT_FALSE(ReadStartupFiles());

  EXPECT_EQ(ReadFile("settings.dat"), DefaultSettingsBytes());
  EXPECT_EQ(Settings.Display, 1);
  EXPECT_EQ(Settings.BossKey, 88);

  const Bytes table = ReadFile("records.dat");
  // Ten places of sixteen bytes each: a length byte, the name from byte 1, and a little-endian
  // 32-bit score in bytes 12 to 15.
  ASSERT_EQ(table.size(), 160u);
  for (int place = 1; place <= 10; ++place) {
    SCOPED_TRACE(place);
    const uint8_t* e = table.data() + 16 * (place - 1);
    EXPECT_EQ(e[0], 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 1), 9), "Anonymous");
    const int32_t score = e[12] | e[13] << 8 | e[14] << 16 | e[15] << 24;
    // The default scores fall by 100 from 1000 at place 1 to 100 at place 10.
    EXPECT_EQ(score, 1100 - 100 * place);
    EXPECT_EQ(HighScoreTable.Entries[place - 1].Name.str(), "Anonymous");
    EXPECT_EQ(HighScoreTable.Entries[place - 1].Score, 1100 - 100 * place);
  }

  EXPECT_FALSE(Exists("boss.dat"));
  EXPECT_EQ(RestartRecord.RestartedFlag, 0);
  EXPECT_EQ(GameState, gsMainMenu);
  // Nothing is left behind by the replacing writes.
  EXPECT_FALSE(Exists("settings.dat.tmp"));
  EXPECT_FALSE(Exists("records.dat.tmp"));
}

TEST_F(RecordsTest, ExistingFilesAreTakenAsTheyAre) {
  Bytes settings = DefaultSettingsBytes();
  settings[0] = 0;  // full screen
  settings[3] = 6;  // "Latvia"
  // Copies the six letters after the length byte; the string's closing zero is not copied.
  for (size_t i = 0; i < 6; ++i) settings[4 + i] = static_cast<uint8_t>("Latvia"[i]);
  settings[14] = 0x1f;  // boss key 31 (S)
  settings[17] = 1;     // Alt
  WriteFile("settings.dat", settings);
  Bytes table(160, 0);
  table[0] = 3;
  table[1] = 'B';
  table[2] = 'e';
  table[3] = 'a';
  table[12] = 0x10;
  // Written as 0x10 then 0x27, the little-endian value 0x2710 is 10000.
  table[13] = 0x27;  // 10000
  WriteFile("records.dat", table);

  EXPECT_FALSE(ReadStartupFiles());
  EXPECT_EQ(Settings.Display, 0);
  EXPECT_EQ(Settings.Country.str(), "Latvia");
  EXPECT_EQ(Settings.BossKey, 31);
  EXPECT_EQ(Settings.BossKeyAlt, 1);
  EXPECT_EQ(HighScoreTable.Entries[0].Name.str(), "Bea");
  EXPECT_EQ(HighScoreTable.Entries[0].Score, 10000);
  // Valid files are taken without being rewritten, so their bytes stay exactly as written.
  EXPECT_EQ(ReadFile("settings.dat"), settings);
  EXPECT_EQ(ReadFile("records.dat"), table);
}

// A file of the wrong size is reported and replaced by the defaults, so that
// the game always starts.
TEST_F(RecordsTest, DamagedFilesFallBackToDefaults) {
  struct Case {
    const char* name;
    size_t size;
  };
  // Sizes 5 and 21 lie on either side of the 20-byte settings size, and 0 covers an empty file.
  // Each case writes both files at that size.
  for (const Case c : {Case{"short", 5}, Case{"empty", 0}, Case{"long", 21}}) {
    SCOPED_TRACE(c.name);
    WriteFile("settings.dat", Bytes(c.size, 0x7f));
    WriteFile("records.dat", Bytes(c.size, 0x7f));
    // The damage report goes to standard error, which is captured here so the test can find both
    // file names in it.
    testing::internal::CaptureStderr();
    ReadStartupFiles();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("settings.dat"), std::string::npos) << report;
    EXPECT_NE(report.find("records.dat"), std::string::npos) << report;
    EXPECT_EQ(ReadFile("settings.dat"), DefaultSettingsBytes());
    EXPECT_EQ(ReadFile("records.dat").size(), 160u);
    // A score of 100 at place 10 shows that the default table was loaded into memory, not only
    // written to disk.
    EXPECT_EQ(HighScoreTable.Entries[9].Score, 100);
  }
}

// A file of the right size with one value the game cannot use: settings and
// the table fall back to their defaults, a restart record is ignored (the
// main menu opens). Rows marked `accepted` are the edges of the ranges.
struct BadValue {
  const char* name;
  const char* file;
  size_t at;
  // Overwrites the file starting at `at`. Multi-byte values are little-endian, so boss key 300 is
  // written as 0x2c then 0x01.
  Bytes bytes;  // written at `at`
  // True for values the reader must take without any report.
  bool accepted;
};

// Each row damages one file only and leaves the other two valid, so the test can check that damage
// in one file leaves the others as written.
const BadValue kBadValues[] = {
    {"Display 2", "settings.dat", 0, {2}, false},
    {"Display 0 (full screen)", "settings.dat", 0, {0}, true},
    {"Sound 7", "settings.dat", 1, {7}, false},
    {"Music 255", "settings.dat", 2, {255}, false},
    {"country of 11 characters", "settings.dat", 3, {11}, false},
    {"country with a control character", "settings.dat", 3, {2, 'N', 10}, false},
    {"country of 10 letters",
     "settings.dat",
     3,
     {10, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'},
     true},
    {"boss key 0", "settings.dat", 14, {0, 0}, false},
    {"boss key Escape", "settings.dat", 14, {1, 0}, false},
    {"boss key 300", "settings.dat", 14, {0x2c, 0x01}, false},
    {"boss key F1", "settings.dat", 14, {59, 0}, true},
    {"Shift 2", "settings.dat", 16, {2}, false},
    {"Alt 9", "settings.dat", 17, {9}, false},
    {"Ctrl 3", "settings.dat", 18, {3}, false},
    {"fill byte set", "settings.dat", 19, {0xAA}, true},
    {"best score negative", "records.dat", 12, {0xFB, 0xFF, 0xFF, 0xFF}, false},
    {"best score INT_MAX", "records.dat", 12, {0xFF, 0xFF, 0xFF, 0x7F}, false},
    {"best score at the cap", "records.dat", 12, {0x00, 0xCA, 0x9A, 0x3B}, true},
    {"third place above the second", "records.dat", 16 * 2 + 12, {0xE8, 0x03, 0, 0}, false},
    {"third place equal to the second", "records.dat", 16 * 2 + 12, {0x84, 0x03, 0, 0}, true},
    {"name of 12 characters", "records.dat", 16 * 4, {12}, false},
    {"name with byte 0xFF", "records.dat", 16 * 5 + 3, {0xFF}, false},
    {"state 99", "boss.dat", 1, {99}, false},
    {"state 0", "boss.dat", 1, {0}, false},
    {"state 5 (never entered)", "boss.dat", 1, {5}, false},
    {"state 25", "boss.dat", 1, {gsSubmitFailed}, true},
    {"start mode 2", "boss.dat", 0, {2}, false},
    {"InMenus 7", "boss.dat", 2, {7}, false},
    {"home page 2", "boss.dat", 4, {2}, false},
    {"score page 255", "boss.dat", 5, {255}, false},
    {"byte 3 set (ignored)", "boss.dat", 3, {9}, true},
};

TEST_F(RecordsTest, ValuesOutOfRangeCountAsDamage) {
  // The table bytes are copied from the in-memory default table, so this struct's layout must
  // match the 160-byte file.
  THighScoreTable table = DefaultHighScoreTable();
  Bytes table_bytes(sizeof table);
  std::memcpy(table_bytes.data(), &table, sizeof table);
  // A usable restart record with start mode 1 and state gsPaused; each boss.dat row changes one
  // byte of it.
  const Bytes restart = {1, gsPaused, 0, 0, 0, 0};

  for (const BadValue& c : kBadValues) {
    SCOPED_TRACE(c.name);
    Bytes files[3] = {DefaultSettingsBytes(), table_bytes, restart};
    const char* names[3] = {"settings.dat", "records.dat", "boss.dat"};
    int changed = 0;
    while (std::string(names[changed]) != c.file) ++changed;
    // The bytes are overwritten in place, so the file keeps its size and only its values go out of
    // range.
    std::copy(c.bytes.begin(), c.bytes.end(), files[changed].begin() + static_cast<long>(c.at));
    for (int i = 0; i < 3; ++i) WriteFile(names[i], files[i]);
    // The globals are reset each round because a taken-over record changes GameState, InMenus and
    // RestartRecord.
    GameState = gsMainMenu;
    InMenus = 1;
    RestartRecord = {};

    testing::internal::CaptureStderr();
    const bool restarted = ReadStartupFiles();
    const std::string report = testing::internal::GetCapturedStderr();
    if (c.accepted) {
      // An accepted edge value must produce no report at all.
      EXPECT_EQ(report, "");
    } else {
      EXPECT_NE(report.find(c.file), std::string::npos) << report;
    }
    // Settings and the table in memory are compared byte for byte with the file contents, which
    // relies on both structs having the file's exact layout.
    Bytes in_memory[3] = {Bytes(sizeof Settings), Bytes(sizeof HighScoreTable), Bytes()};
    std::memcpy(in_memory[0].data(), &Settings, sizeof Settings);
    std::memcpy(in_memory[1].data(), &HighScoreTable, sizeof HighScoreTable);
    const Bytes defaults[2] = {DefaultSettingsBytes(), table_bytes};
    for (int i = 0; i < 2; ++i) {
      const bool changed_here = i == changed;
      // Defaults are expected only where this row's value was rejected in this very file; an
      // accepted value, or damage in another file, leaves the written bytes.
      const Bytes& expected = changed_here && !c.accepted ? defaults[i] : files[i];
      EXPECT_EQ(in_memory[i], expected) << names[i];
      EXPECT_EQ(ReadFile(names[i]), expected) << names[i];  // the defaults are written back
    }
    // A damaged restart record goes at once; a usable one stays until the
    // start-up has brought its screen back, then goes.
    EXPECT_EQ(Exists("boss.dat"), restarted);
    // After this call the record is gone whether it was usable or not.
    FinishRestartRecord();
    EXPECT_FALSE(Exists("boss.dat"));
    // A rejected restart record leaves an ordinary start: the main menu, in menus, and restart
    // flag 0.
    if (changed == 2 && !c.accepted) {
      EXPECT_FALSE(restarted);
      EXPECT_EQ(GameState, gsMainMenu);
      EXPECT_EQ(InMenus, 1);
      EXPECT_EQ(RestartRecord.RestartedFlag, 0);
    } else {
      EXPECT_TRUE(restarted);
      // A taken-over record sets GameState from its byte 1.
      EXPECT_EQ(static_cast<int>(GameState.load()), files[2][1]);
      EXPECT_EQ(RestartRecord.RestartedFlag, 1);
    }
  }
}

TEST_F(RecordsTest, UnreadableFileGivesDefaultsInMemory) {
  // A folder where the file should be can be neither read nor replaced.
  fs::create_directories(DataFile("settings.dat"));
  // Settings is cleared so that the checks below pass only if the reader fills in the defaults
  // itself.
  Settings = {};
  testing::internal::CaptureStderr();
  ReadStartupFiles();
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("settings.dat"), std::string::npos) << report;
  // These are the default values, held in memory even though the file at that path could be
  // neither read nor replaced.
  EXPECT_EQ(Settings.Display, 1);
  EXPECT_EQ(Settings.Music, 1);
  EXPECT_EQ(Settings.BossKey, 88);
}

TEST_F(RecordsTest, RestartRecordIsTakenOverAndDeleted) {
  // Start mode 1, state gsPlaying, not in menus, and a home-page request of 1 at byte 4.
  WriteFile("boss.dat", {1, gsPlaying, 0, 0, 1, 0});
  EXPECT_TRUE(ReadStartupFiles());
  EXPECT_EQ(GameState, gsPlaying);
  EXPECT_EQ(InMenus, 0);
  EXPECT_EQ(RestartRecord.StartMode, 1);
  EXPECT_EQ(RestartRecord.RestartedFlag, 1);
  EXPECT_EQ(RestartRecord.OpenHomePage, 1);
  // It stays until the start-up has brought its screen back.
  EXPECT_TRUE(Exists("boss.dat"));
  // The record stays on disk until this call; ReadStartupFiles alone does not delete it.
  FinishRestartRecord();
  EXPECT_FALSE(Exists("boss.dat"));

  // It acts once: the next start is an ordinary one.
  EXPECT_FALSE(ReadStartupFiles());
}

TEST_F(RecordsTest, RestartRecordOfTheWrongSizeIsDeletedAndIgnored) {
  // Three bytes instead of six: the record is rejected on size, reported, and deleted at once.
  WriteFile("boss.dat", {0, gsPlaying, 0});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ReadStartupFiles());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("boss.dat"), std::string::npos);
  EXPECT_FALSE(Exists("boss.dat"));
  EXPECT_EQ(GameState, gsMainMenu);
  EXPECT_EQ(InMenus, 1);
  EXPECT_EQ(RestartRecord.RestartedFlag, 0);
}

// Every writer sets some bytes of the in-memory copy and writes all six, so
// a page request read at start is written again by a later restart.
TEST_F(RecordsTest, RestartWritersKeepTheBytesTheyDoNotSet) {
  // The home-page request at byte 4 is set here, and WriteRestartRecord must write it back from
  // the copy read at start.
  WriteFile("boss.dat", {1, gsMainMenu, 1, 0, 1, 0});
  ASSERT_TRUE(ReadStartupFiles());
  GameState = gsPaused;
  InMenus = 0;
  WriteRestartRecord(1);
  EXPECT_EQ(ReadFile("boss.dat"), (Bytes{1, gsPaused, 0, 1, 1, 0}));

  fs::remove(DataFile("boss.dat"));
  // With the in-memory copy cleared, every byte the web-page writer does not set comes out as 0.
  RestartRecord = {};  // a process that did not start from a record
  GameState = gsHighScores;
  WriteRestartRecordForWebPage(true);
  EXPECT_EQ(ReadFile("boss.dat"), (Bytes{0, gsHighScores, 1, 0, 0, 1}));
}

TEST_F(RecordsTest, WritesReplaceTheWholeFile) {
  ASSERT_FALSE(ReadStartupFiles());
  // Starting from the loaded defaults, only music and country change, so every other byte must
  // match the default record.
  TSettings edit = Settings;
  edit.Music = 0;
  edit.Country.assign("Estonia");
  WriteSettings(edit);
  Bytes expected = DefaultSettingsBytes();
  expected[2] = 0;
  expected[3] = 7;
  for (size_t i = 0; i < 7; ++i) expected[4 + i] = static_cast<uint8_t>("Estonia"[i]);
  EXPECT_EQ(ReadFile("settings.dat"), expected);

  HighScoreTable.Entries[0].Score = 5000;
  WriteHighScoreTable();
  const Bytes table = ReadFile("records.dat");
  ASSERT_EQ(table.size(), 160u);
  // Only the two low bytes are checked, which is enough because 5000 fits in them.
  EXPECT_EQ(table[12] | table[13] << 8, 5000);
  // No temporary ".tmp" file remains after the writes.
  EXPECT_FALSE(Exists("settings.dat.tmp"));
}

TEST_F(RecordsTest, FailedWriteRaises) {
  // A folder at the file's path makes the write fail.
  fs::create_directories(DataFile("records.dat"));
  // The failure comes back as std::system_error, and no temporary file is left behind.
  EXPECT_THROW(WriteHighScoreTable(), std::system_error);
  EXPECT_FALSE(Exists("records.dat.tmp"));
}

}  // namespace
