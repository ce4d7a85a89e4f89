// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The replays kept for the player: every finished game's replay is a file of
// the player's folder "replays\" (beside "data\"), named after its contents,
// and the index "data\replays.dat" gives each place of the local high-score
// table its replay. The table's own file (records.dat) is not changed.
//
// The index, 488 bytes, little-endian:
//
//   0   4  "MWRI"
//   4   2  format version, 1
//   6   2  places, 10
//   8  48  per place 1..10:
//           16  the table entry the replay was kept for, as in records.dat
//               (name: length byte and 10 characters, the unused ones 0;
//               a fill byte 0; the score, signed 32-bit)
//            1  length n of the replay's file name, 0 (none) to 31
//           31  the file name (n characters, the rest 0)
//
// A place gives its replay only while the table holds that same entry there:
// an index left behind by a table written without it (an older program, a
// write that failed) gives no replay rather than a wrong one. File names are
// only those this store makes ("replay-" 16 hex digits ".mwrp"), so an index
// never names a file outside the folder. A damaged index counts as empty.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/replay_file.h"
#include "menus/records.h"

// Replays kept beyond those the table holds: the newest.
inline constexpr size_t kKeptReplays = 50;
inline constexpr size_t kReplayIndexSize = 8 + 10 * 48;

struct TReplayIndexPlace {
  std::string Name;   // of the table entry
  int32_t Score = 0;  // of the table entry
  std::string File;   // empty: no replay
  bool operator==(const TReplayIndexPlace&) const = default;
};
using TReplayIndex = std::array<TReplayIndexPlace, 10>;

// The name of the file that keeps a replay with these bytes.
std::string ReplayFileName(const std::vector<uint8_t>& bytes);
// True for a name this store makes.
bool IsReplayFileName(const std::string& name);
// The path of kept replay `name` (the folder is made on demand).
std::string ReplayPath(const std::string& name);

// The index file's bytes, and back (false with the reason when damaged).
std::vector<uint8_t> EncodeReplayIndex(const TReplayIndex& index);
bool DecodeReplayIndex(const uint8_t* bytes, size_t size, TReplayIndex& index, std::string& why);

// The index on disk: empty when missing; a damaged one is reported on
// standard error and counts as empty.
TReplayIndex ReadReplayIndex();

// The replay file of table place 1..10 in `table`, empty when it has none.
std::string ReplayOfPlace(const TReplayIndex& index, const THighScoreTable& table, int place);
// The replay files of the ten places of HighScoreTable (empty: none).
std::array<std::string, 10> TableReplays();

// Writes the replay (whole, renamed into place) unless it is kept already,
// then deletes the old ones (PruneReplays). Returns its file name; empty,
// with a report on standard error, when it cannot be written.
std::string KeepReplay(const std::vector<uint8_t>& bytes);
// The replay of the game that has just ended, or nothing when the last
// finished recording is of another game (one left for the menu before its
// end).
std::vector<uint8_t> FinishedGameReplay();
// The replay of the game that just ended (Game over, and the recorder's last
// finished game is this one): kept, and its file name; empty when there is
// none.
std::string KeepFinishedReplay();

// HighScoreTable got a new entry at `place` 1..10 (the places below moved
// down): the index moves alike and gives the new entry `file` (may be empty).
void NoteTableInsert(int place, const std::string& file);
// The table went back to its defaults: no place has a replay.
void NoteTableCleared();

// Deletes the kept replays beyond the newest kKeptReplays (by the time they
// were written) that no place of the table holds; `keep` is never deleted.
// Only files named as this store names them are touched.
void PruneReplays(const std::string& keep);

// Reads a replay file (at most kMaxReplayBytes) and checks that this program
// can play it; false with the reason (a sentence without a full stop).
bool LoadReplayFile(const std::string& path, TReplay& replay, std::string& why);
