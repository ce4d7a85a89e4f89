// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The game in progress across a self-restart: five record files in the
// player's data folder ("data\\game.dat", "data\\hero.dat",
// "data\\platforms.dat", "data\\morvs.dat", "data\\enemies.dat"; layouts in
// snapshot_records.h) made one snapshot by a small commit file
// ("data\\snapshot.dat") that lists the size and CRC-32 of each (layout in
// snapshot.cpp). Demutators and pick-ups are not stored: the restore builds
// the demutators anew from the platforms, and a restored level has no
// pick-ups.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TGame;

namespace snapshot {
// The five file names, in the order they are written.
inline constexpr const char* kGameFile = "data\\game.dat";
inline constexpr const char* kHeroFile = "data\\hero.dat";
inline constexpr const char* kPlatformsFile = "data\\platforms.dat";
inline constexpr const char* kMorvsFile = "data\\morvs.dat";
inline constexpr const char* kEnemiesFile = "data\\enemies.dat";
// Written last: only with it in place are the five files a snapshot.
inline constexpr const char* kCommitFile = "data\\snapshot.dat";
// The replay of the game so far (gameplay/replay_file.h), after the 8-byte
// generation of the snapshot it belongs to (little-endian). Written whole and
// renamed into place before the commit file; a restore takes it only when
// its generation is the commit file's, and the game goes on unrecorded
// otherwise.
inline constexpr const char* kReplayFile = "data\\replay_so_far.dat";
}  // namespace snapshot

// Besides the game, the snapshot keeps what the name entry holds of it: the
// player's name typed so far and the place of the table its score takes (0
// before the high-score check). They belong to the front end: the caller
// (the restart code of the shell) hands them in and takes them back.

// Writes the game, `name` and `record_slot` to the five files. Each is
// written whole to a temporary file and flushed to the disk; when all five
// are written the old commit file is removed, the five are renamed over the
// old ones, and the new commit file is written and renamed into place last.
// So a crash at any moment leaves the old snapshot, the new one or none,
// never a mix. On a failure the error is reported on standard error, the
// temporary files and the old snapshot files are removed (so that the next
// start finds no snapshot rather than an older game) and the result is false.
bool SaveSnapshot(const TGame& game, const std::string& name, int32_t record_slot);

// Reads the five files into `game` (which has its resources made,
// CreateGameResources), `name` and `record_slot`. The commit file and all
// five are read and checked before the game is touched. A missing commit
// file, a file whose size or CRC-32 is not the one listed there, a file cut
// short, or a value outside its range (snapshot_records.h: Check) is
// reported on standard error; the game is then left as NewGame leaves it,
// `name` and `record_slot` are not touched, and the result is false, so that
// the caller can open the main menu instead. The snapshot is deleted either
// way: it acts once.
bool RestoreSnapshot(TGame& game, std::string& name, int32_t& record_slot);

// The five files' bytes of the game (no name, table place 0), in the order of
// the file names above: a snapshot held in memory.
std::vector<std::vector<uint8_t>> SnapshotFiles(const TGame& game);
// Rebuilds `game` from five files' bytes as RestoreSnapshot does from the
// disk (the recorder and the play clock are left alone); false with the
// reason, the game left as NewGame leaves it, when they are not a snapshot.
bool RestoreSnapshotFiles(TGame& game, const std::vector<std::vector<uint8_t>>& files, std::string& why);
