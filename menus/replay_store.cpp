// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/replay_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "gameplay/game.h"
#include "gameplay/replay_driver.h"
#include "gameplay/replay_recorder.h"
#include "platform/paths.h"

namespace {

constexpr const char* kIndexFile = "data\\replays.dat";
constexpr uint16_t kIndexFormat = 1;
// Layout of the index: an 8-byte header ("MWRI", then the format and the place count, both 16-bit
// little-endian), then 10 places of kPlaceSize bytes. Each place holds the name length at 0, up to
// 10 name characters from 1, a zero byte at 11, the score at 12, the file name length at 16 and up
// to kNameField characters from 17, so 17 + 31 fills the 48.
constexpr size_t kPlaceSize = 48;
constexpr size_t kNameField = 31;
constexpr const char* kPrefix = "replay-";
constexpr const char* kSuffix = ".mwrp";

void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool Printable(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// Goes through WriteFileWhole, so the index shares the records' write lock and their
// temporary-file rename.
void WriteIndex(const TReplayIndex& index) {
  const std::vector<uint8_t> bytes = EncodeReplayIndex(index);
  WriteFileWhole(UserFile(kIndexFile), bytes.data(), bytes.size());
}

// The index changed in memory: written, or reported when it cannot be (a
// stale index gives no wrong replay, see the header).
void WriteIndexOrReport(const TReplayIndex& index) {
  try {
    WriteIndex(index);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MorvWorld: the replays of the high-score table are not kept: %s\n", e.what());
  }
}

TReplayIndexPlace PlaceOf(const THighScoreEntry& entry, const std::string& file) {
  return TReplayIndexPlace{entry.Name.str(), entry.Score, file};
}

}  // namespace

std::string ReplayFileName(const std::vector<uint8_t>& bytes) {
  // The name depends only on the replay's bytes, so the same replay always maps to the same file.
  // KeepReplay relies on this to skip rewriting it.
  uint64_t hash = 0xCBF29CE484222325ull;  // 64-bit FNV-1a
  for (uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x100000001B3ull;
  }
  char name[40];
  // The 7 prefix characters, 16 lowercase hex digits and 5 suffix characters make 28, within the
  // 40-byte buffer and the 31-character field of the index.
  std::snprintf(name, sizeof name, "%s%016llx%s", kPrefix, static_cast<unsigned long long>(hash), kSuffix);
  return name;
}

bool IsReplayFileName(const std::string& name) {
  const size_t prefix = std::strlen(kPrefix);
  const size_t suffix = std::strlen(kSuffix);
  // Only names of exactly the form ReplayFileName produces pass. They hold lowercase hex and
  // nothing else between prefix and suffix, so a passing name holds no folder separator.
  if (name.size() != prefix + 16 + suffix) return false;
  if (name.compare(0, prefix, kPrefix) != 0 || name.compare(prefix + 16, suffix, kSuffix) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix),
                     name.begin() + static_cast<std::ptrdiff_t>(prefix + 16),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string ReplayPath(const std::string& name) { return UserFile("replays\\" + name); }

std::vector<uint8_t> EncodeReplayIndex(const TReplayIndex& index) {
  std::vector<uint8_t> out(kReplayIndexSize, 0);
  std::memcpy(out.data(), "MWRI", 4);
  PutU16(out, 4, kIndexFormat);
  PutU16(out, 6, 10);
  for (size_t i = 0; i < 10; ++i) {
    const TReplayIndexPlace& p = index[i];
    const size_t at = 8 + kPlaceSize * i;
    // Names are cut to 10 characters. A file name that is not a replay name is stored with length
    // 0, which reads back as no replay.
    const size_t name = std::min<size_t>(p.Name.size(), 10);
    out[at] = static_cast<uint8_t>(name);
    std::memcpy(&out[at + 1], p.Name.data(), name);
    // The score is stored as its 32-bit pattern, and DecodeReplayIndex casts it back, so negative
    // scores round-trip unchanged.
    PutU32(out, at + 12, static_cast<uint32_t>(p.Score));
    const size_t file = IsReplayFileName(p.File) ? p.File.size() : 0;
    out[at + 16] = static_cast<uint8_t>(file);
    std::memcpy(&out[at + 17], p.File.data(), file);
  }
  return out;
}

bool DecodeReplayIndex(const uint8_t* bytes, size_t size, TReplayIndex& index, std::string& why) {
  if (size != kReplayIndexSize) {
    why = "it holds " + std::to_string(size) + " bytes instead of " + std::to_string(kReplayIndexSize);
    return false;
  }
  if (std::memcmp(bytes, "MWRI", 4) != 0) {
    why = "it is no index of replays";
    return false;
  }
  if (GetU16(bytes + 4) != kIndexFormat || GetU16(bytes + 6) != 10) {
    why = "it is of format " + std::to_string(GetU16(bytes + 4)) + " with " +
          std::to_string(GetU16(bytes + 6)) + " places";
    return false;
  }
  // Places are decoded into a local copy, so a failure at any place leaves the caller's index
  // unchanged.
  TReplayIndex read;
  for (size_t i = 0; i < 10; ++i) {
    const uint8_t* p = bytes + 8 + kPlaceSize * i;
    const std::string place = "place " + std::to_string(i + 1);
    if (p[0] > 10) {
      why = place + "'s name has " + std::to_string(p[0]) + " characters";
      return false;
    }
    read[i].Name.assign(reinterpret_cast<const char*>(p + 1), p[0]);
    read[i].Score = static_cast<int32_t>(GetU32(p + 12));
    const size_t file = p[16];
    if (file > kNameField) {
      why = place + "'s file name has " + std::to_string(file) + " characters";
      return false;
    }
    read[i].File.assign(reinterpret_cast<const char*>(p + 17), file);
    if (!Printable(read[i].Name) || (file != 0 && !IsReplayFileName(read[i].File))) {
      why = place + " names no replay this game keeps";
      return false;
    }
  }
  index = read;
  return true;
}

TReplayIndex ReadReplayIndex() {
  const std::string path = UserFile(kIndexFile);
  std::vector<uint8_t> bytes;
  std::string why;
  bool missing = false;
  TReplayIndex index;
  if (ReadFileBounded(path, kReplayIndexSize, bytes, why, &missing) &&
      DecodeReplayIndex(bytes.data(), bytes.size(), index, why))
    return index;
  // Unless ReadFileBounded flagged the file as missing, the failure is reported. Either way the
  // result has every place empty.
  if (!missing)
    std::fprintf(stderr, "MorvWorld: %s cannot be read (%s); the table's replays are forgotten.\n",
                 path.c_str(), why.c_str());
  return TReplayIndex{};
}

std::string ReplayOfPlace(const TReplayIndex& index, const THighScoreTable& table, int place) {
  if (place < 1 || place > 10) return {};
  const TReplayIndexPlace& p = index[static_cast<size_t>(place - 1)];
  const THighScoreEntry& entry = table.Entries[place - 1];
  // A place gives its replay only while its name and score still equal the table's entry, so a
  // stale index yields no replay rather than another game's.
  if (p.File.empty() || p.Name != entry.Name.str() || p.Score != entry.Score) return {};
  return p.File;
}

std::array<std::string, 10> TableReplays() {
  const TReplayIndex index = ReadReplayIndex();
  std::array<std::string, 10> files;
  for (int place = 1; place <= 10; ++place)
    files[static_cast<size_t>(place - 1)] = ReplayOfPlace(index, HighScoreTable, place);
  return files;
}

std::string KeepReplay(const std::vector<uint8_t>& bytes) {
  const std::string name = ReplayFileName(bytes);
  const std::string path = ReplayPath(name);
  struct stat st {};
  // Named after its bytes: a file of that name and size is this replay.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<size_t>(st.st_size) != bytes.size()) {
    // A missing file, something that is not a regular file, or a file of another size is written
    // anew. A failed write returns an empty name and skips pruning.
    try {
      WriteFileWhole(path, bytes.data(), bytes.size());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "MorvWorld: the replay of the game is not kept: %s\n", e.what());
      return {};
    }
  }
  // The new name is passed as keep, so pruning never removes the file just kept.
  PruneReplays(name);
  return name;
}

std::vector<uint8_t> FinishedGameReplay() {
  if (Game == nullptr || !Game->GameOver || !Game->OutcomeFinal || !Recorder().HasFinished()) return {};
  const TReplay& replay = Recorder().LastFinished();
  // A game left for the menu before its end has no replay; the last finished
  // one is then of another game.
  const TReplayOutcome& o = replay.Outcome;
  if (o.Score != Game->GetScore() || o.Level != Game->GetLevel() || o.Lives != Game->GetLives()) return {};
  return Recorder().LastFinishedBytes();
}

std::string KeepFinishedReplay() {
  const std::vector<uint8_t> bytes = FinishedGameReplay();
  if (bytes.empty()) return {};
  return KeepReplay(bytes);
}

// The table must already hold the new entry at `place`. Example with place 3: places 1 and 2 keep
// their replay only if they still match, place 3 takes `file`, places 4 to 10 take the old places
// 3 to 9, and the old place 10 drops out.
void NoteTableInsert(int place, const std::string& file) {
  if (place < 1 || place > 10) return;
  const TReplayIndex before = ReadReplayIndex();
  TReplayIndex after;
  // The index keeps only the places that still match the table, each moved
  // down with its entry.
  for (int p = 1; p <= 10; ++p) {
    const size_t i = static_cast<size_t>(p - 1);
    if (p < place)
      after[i] = PlaceOf(HighScoreTable.Entries[i], ReplayOfPlace(before, HighScoreTable, p));
    else if (p == place)
      after[i] = PlaceOf(HighScoreTable.Entries[i], IsReplayFileName(file) ? file : std::string());
    else
      after[i] = before[i - 1];
  }
  WriteIndexOrReport(after);
}

// The replay files themselves stay on disk until PruneReplays removes them.
void NoteTableCleared() { WriteIndexOrReport(TReplayIndex{}); }

void PruneReplays(const std::string& keep) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(ReplayPath(keep.empty() ? std::string("x") : keep)).parent_path();
  // Replays the table still names are never removed, whatever their age.
  const std::array<std::string, 10> held = TableReplays();
  struct Kept {
    fs::file_time_type written;
    std::string name;
  };
  std::vector<Kept> files;
  std::error_code ec;
  // A folder that cannot be listed ends the loop quietly. Entries whose type or write time cannot
  // be read are skipped.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code stat_ec;
    if (!IsReplayFileName(name) || !it->is_regular_file(stat_ec)) continue;
    const fs::file_time_type written = it->last_write_time(stat_ec);
    if (!stat_ec) files.push_back({written, name});
  }
  // At or under kKeptReplays files, nothing is removed.
  if (files.size() <= kKeptReplays) return;
  // Newest first; of two written in the same instant, the greater name.
  std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) {
    // Ties are broken by name, so the order, and with it the files removed, does not depend on the
    // listing order.
    return a.written != b.written ? a.written > b.written : a.name > b.name;
  });
  for (size_t i = kKeptReplays; i < files.size(); ++i) {
    const std::string& name = files[i].name;
    // Files past the newest kKeptReplays are removed unless kept or held by the table, so more
    // than kKeptReplays may remain. A failed removal is ignored.
    if (name == keep || std::find(held.begin(), held.end(), name) != held.end()) continue;
    std::error_code rm_ec;
    fs::remove(folder / name, rm_ec);
  }
}

// The file is read up to kMaxReplayBytes and decoded. The replay counts as playable only when
// TReplayDriver::Unplayable returns an empty reason, which also ends up in why.
bool LoadReplayFile(const std::string& path, TReplay& replay, std::string& why) {
  std::vector<uint8_t> bytes;
  bool missing = false;
  if (!ReadFileBounded(path, kMaxReplayBytes, bytes, why, &missing)) {
    why = "it cannot be read: " + why;
    return false;
  }
  if (!DecodeReplay(bytes, replay, why)) return false;
  why = TReplayDriver::Unplayable(replay);
  return why.empty();
}
