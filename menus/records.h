// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The three small record files the game keeps: settings, the local top-ten
// table and the restart hand-off. Exact byte layouts, little-endian, short
// strings with a length byte; they live in the player's data folder.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "gameplay/score_cap.h"

static_assert(std::endian::native == std::endian::little,
              "the record layouts are written as they lie in memory");

#pragma pack(push, 1)

// A short string: one length byte, then up to N 8-bit characters.
template <int N>
struct ShortString {
  uint8_t Length;
  char Chars[static_cast<size_t>(N)];

  std::string str() const {
    const int n = Length > N ? N : Length;
    return std::string(Chars, static_cast<size_t>(n));
  }
  void assign(const std::string& s) {
    const size_t n = s.size() > static_cast<size_t>(N) ? static_cast<size_t>(N) : s.size();
    Length = static_cast<uint8_t>(n);
    std::memcpy(Chars, s.data(), n);
  }
};

// "data\settings.dat", 20 bytes.
struct TSettings {
  uint8_t Display;  // 1 = windowed 800x600, 0 = full screen
  uint8_t Sound;    // 1 = sound effects on
  uint8_t Music;    // 1 = music on
  ShortString<10> Country;
  uint16_t BossKey;  // engine key code
  uint8_t BossKeyShift;
  uint8_t BossKeyAlt;
  uint8_t BossKeyCtrl;
  uint8_t Fill;
};

// One place of the high-score table, 16 bytes.
struct THighScoreEntry {
  ShortString<10> Name;
  uint8_t Fill;
  int32_t Score;
};

// "data\records.dat", 160 bytes, place 1 (the best) first.
struct THighScoreTable {
  THighScoreEntry Entries[10];
};

// "data\boss.dat", 6 bytes.
struct TRestartRecord {
  uint8_t StartMode;  // 0: start minimised, engine starts when the window returns
  uint8_t SavedGameState;
  uint8_t SavedInMenus;
  uint8_t RestartedFlag;  // in memory: 1 when the file was read at start
  uint8_t OpenHomePage;
  uint8_t OpenScorePage;
};

#pragma pack(pop)

static_assert(sizeof(TSettings) == 20);
static_assert(sizeof(THighScoreEntry) == 16);
static_assert(sizeof(THighScoreTable) == 160);
static_assert(sizeof(TRestartRecord) == 6);

extern TSettings Settings;
extern TSettings SettingsEdit;  // the copy the options menu edits
extern THighScoreTable HighScoreTable;
extern TRestartRecord RestartRecord;

TSettings DefaultSettings();
THighScoreTable DefaultHighScoreTable();

// Why a record read from its file holds a value the game cannot use; empty
// when every field is in its range. The start-up read treats such a file as
// damaged.
std::string CheckSettings(const TSettings& settings);
std::string CheckHighScoreTable(const THighScoreTable& table);
std::string CheckRestartRecord(const TRestartRecord& record);

// The display mode given on the command line for this run only (-1: none,
// 1 = windowed, 0 = full screen; shell/run_options.h). Set once at start.
void SetRunDisplay(int display);
// Just read from the settings file: the display mode of this run replaces the
// stored one in memory; the stored one is kept for SettingsToStore.
void ApplyRunDisplay(TSettings& settings);
// What goes into the settings file: the stored display mode while `settings`
// still holds the one of this run (the player changed something else), the
// record as it is when the player chose a display mode himself.
TSettings SettingsToStore(const TSettings& settings);

// Reads Settings, HighScoreTable and a pending RestartRecord at start (writing
// the defaults of a missing file; a file of the wrong size, that cannot be
// read or that holds a value out of its range is reported on standard error
// and replaced by its defaults; such a restart record is ignored, so the
// main menu opens). Returns true when a usable restart record was read. A
// damaged restart record is deleted at once; a usable one stays on disk
// until FinishRestartRecord, so that a process that dies before it has
// brought the game back leaves the record to the next start. With
// `take_restart_record` false (a run that only watches a replay) the record
// is not read and stays for the next start.
bool ReadStartupFiles(bool take_restart_record = true);
// The restart record read at start has acted (its game restored or
// refused): its file is deleted. Does nothing when no record was read.
void FinishRestartRecord();

// Each write replaces the whole file through a temporary file, a flush to the
// disk and a rename; a failure raises std::system_error (on the engine thread
// it ends the engine host, like every error of a frame).
void WriteSettings(const TSettings& settings);
// Any other file of the player's written the same way (`path` from UserFile).
void WriteFileWhole(const std::string& path, const void* data, size_t size);
void WriteHighScoreTable();
// Before a self-restart that keeps the game: byte 0 = start mode, byte 1 =
// GameState, byte 2 = InMenus.
void WriteRestartRecord(uint8_t start_mode);
// Before opening a web page in full screen: byte 1 = GameState, byte 2 = 1,
// byte 4 (home page) or byte 5 (score page) = 1.
void WriteRestartRecordForWebPage(bool score_page);
