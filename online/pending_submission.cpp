// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/pending_submission.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "menus/records.h"
#include "platform/paths.h"

namespace {

// Relative names that UserFile turns into paths in the player's folder.
constexpr const char* kFile = "data\\submit.dat";
constexpr const char* kReplayFile = "data\\submit.rpl";

#pragma pack(push, 1)
// "data\submit.dat", 27 bytes, little-endian like the other records. A file
// of the first 26 bytes alone (written before replays) reads as not delivered.
struct TPendingRecord {
  ShortString<10> Name;
  int32_t Score;
  ShortString<10> Country;
  uint8_t Delivered;  // 0 or 1
};
#pragma pack(pop)
// Packing fixes the record at 27 bytes, so it is copied to and from the file byte for byte; the
// old 26-byte form is the same record without the final Delivered byte.
static_assert(sizeof(TPendingRecord) == 27);
constexpr size_t kOldRecordSize = 26;

// Guards g_pending, which the engine thread writes and the submission thread reads and marks
// delivered.
std::mutex g_mutex;
std::optional<TPendingResult> g_pending;

// The whole record to a temporary beside the file, flushed, then renamed
// over it, so that a crash never leaves half a record.
bool WriteWhole(const std::string& path, const void* data, size_t size) {
  // Every failure path ends with the temporary unlinked and false, so the file at path is either
  // the old one or the whole new one.
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const auto* p = static_cast<const char*>(data);
  size_t done = 0;
  bool ok = true;
  while (ok && done < size) {
    const ssize_t n = write(fd, p + done, size - done);
    // An interrupted write is retried; a write of zero bytes counts as failure so the loop cannot
    // spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so the name never points at data that is not yet on disk; close
  // runs even after a failed write.
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

// The whole file, or nothing when it is missing or larger than limit
// (too_large then tells).
std::optional<std::vector<char>> ReadSmallFile(const std::string& path, size_t limit, bool& too_large) {
  // Reads in 4096-byte chunks and checks the limit after each one. With limit 27, a 27-byte file
  // is returned and a 28-byte one gives nothing with too_large set. An empty file gives an empty
  // vector, not nothing.
  too_large = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> bytes;
  char chunk[4096];
  while (in) {
    in.read(chunk, sizeof chunk);
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (bytes.size() > limit) {
      too_large = true;
      return std::nullopt;
    }
  }
  return bytes;
}

}  // namespace

void SetPendingResult(const TPendingResult& result) {
  TPendingResult r = result;
  // Cut to the 10 characters the record's name and country hold, so the value in memory equals
  // what a restart reads back.
  r.name = r.name.substr(0, 10);
  r.country = r.country.substr(0, 10);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pending = std::move(r);
}

void ClearPendingResult() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pending.reset();
}

std::optional<TPendingResult> PendingResult() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A copy, so the caller uses it without holding the lock.
  return g_pending;
}

void SetPendingReplay(std::vector<uint8_t> replay) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Does nothing when no result waits.
  if (g_pending) g_pending->replay = std::move(replay);
}

void MarkPendingDelivered() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_pending) g_pending->delivered = true;
}

void SavePendingResult() {
  const std::string path = UserFile(kFile);
  const std::string replay_path = UserFile(kReplayFile);
  const std::optional<TPendingResult> pending = PendingResult();
  if (!pending) {
    std::remove(path.c_str());
    std::remove(replay_path.c_str());
    return;
  }
  // The replay first: the record file is what makes the next process look
  // for a result, so a crash between the two never pairs a record with the
  // replay of another game.
  std::remove(replay_path.c_str());
  // A replay over the server's limit is left out without a report.
  if (!pending->replay.empty() && pending->replay.size() <= kMaxSentReplayBytes &&
      !WriteWhole(replay_path, pending->replay.data(), pending->replay.size())) {
    std::fprintf(stderr, "MorvWorld: cannot write %s: %s; the result will be sent without its replay\n",
                 replay_path.c_str(), std::strerror(errno));
    std::remove(replay_path.c_str());
  }
  TPendingRecord record{};
  record.Name.assign(pending->name);
  record.Score = pending->score;
  record.Country.assign(pending->country);
  record.Delivered = pending->delivered ? 1 : 0;
  // Without the record the replay is of no use, so both go.
  if (!WriteWhole(path, &record, sizeof record)) {
    std::fprintf(stderr, "MorvWorld: cannot write %s: %s; the result will not be sent\n", path.c_str(),
                 std::strerror(errno));
    std::remove(path.c_str());
    std::remove(replay_path.c_str());
  }
}

bool LoadPendingResult() {
  const std::string path = UserFile(kFile);
  const std::string replay_path = UserFile(kReplayFile);
  bool too_large = false;
  // Both files are removed as soon as they are read, whatever their contents, so a bad file is not
  // read again by a later start.
  const std::optional<std::vector<char>> bytes = ReadSmallFile(path, sizeof(TPendingRecord), too_large);
  std::remove(path.c_str());
  bool replay_too_large = false;
  const std::optional<std::vector<char>> replay =
      ReadSmallFile(replay_path, kMaxSentReplayBytes, replay_too_large);
  std::remove(replay_path.c_str());
  // No file means no result waits.
  if (!bytes && !too_large) {
    ClearPendingResult();
    return false;
  }
  TPendingRecord record{};
  // too_large is checked first because bytes is empty then.
  if (too_large || (bytes->size() != sizeof record && bytes->size() != kOldRecordSize)) {
    std::fprintf(stderr, "MorvWorld: %s has the wrong size; the result is not sent\n", path.c_str());
    ClearPendingResult();
    return false;
  }
  // A 26-byte file leaves Delivered at the 0 of the value-initialised record, which is why it
  // reads as not delivered.
  std::memcpy(&record, bytes->data(), bytes->size());
  if (record.Delivered > 1) {
    std::fprintf(stderr, "MorvWorld: %s is damaged; the result is not sent\n", path.c_str());
    ClearPendingResult();
    return false;
  }
  if (replay_too_large)
    std::fprintf(stderr, "MorvWorld: %s is larger than %zu bytes; the result is sent without it\n",
                 replay_path.c_str(), kMaxSentReplayBytes);
  TPendingResult result(record.Name.str(), record.Score, record.Country.str(), {}, record.Delivered == 1);
  // A missing or too-large replay leaves the result without one.
  if (replay) result.replay.assign(replay->begin(), replay->end());
  SetPendingResult(result);
  return true;
}
