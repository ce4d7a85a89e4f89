// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/pending_submission.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "menus/records.h"
#include "platform/paths.h"

namespace {

constexpr const char* kFile = "data\\submit.dat";

#pragma pack(push, 1)
// "data\submit.dat", 26 bytes, little-endian like the other records.
struct TPendingRecord {
  ShortString<10> Name;
  int32_t Score;
  ShortString<10> Country;
};
#pragma pack(pop)
static_assert(sizeof(TPendingRecord) == 26);

std::mutex g_mutex;
std::optional<TPendingResult> g_pending;

// The whole record to a temporary beside the file, flushed, then renamed
// over it, so that a crash never leaves half a record.
bool WriteWhole(const std::string& path, const void* data, size_t size) {
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const auto* p = static_cast<const char*>(data);
  size_t done = 0;
  bool ok = true;
  while (ok && done < size) {
    const ssize_t n = write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

void SetPendingResult(const TPendingResult& result) {
  TPendingResult r = result;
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
  return g_pending;
}

void SavePendingResult() {
  const std::string path = UserFile(kFile);
  const std::optional<TPendingResult> pending = PendingResult();
  if (!pending) {
    std::remove(path.c_str());
    return;
  }
  TPendingRecord record{};
  record.Name.assign(pending->name);
  record.Score = pending->score;
  record.Country.assign(pending->country);
  if (!WriteWhole(path, &record, sizeof record)) {
    std::fprintf(stderr, "MorvWorld: cannot write %s: %s; the result will not be sent\n", path.c_str(),
                 std::strerror(errno));
    std::remove(path.c_str());
  }
}

bool LoadPendingResult() {
  const std::string path = UserFile(kFile);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ClearPendingResult();
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(path.c_str());
  TPendingRecord record{};
  if (bytes.size() != sizeof record) {
    std::fprintf(stderr, "MorvWorld: %s has %zu bytes, not %zu; the result is not sent\n", path.c_str(),
                 bytes.size(), sizeof record);
    ClearPendingResult();
    return false;
  }
  std::memcpy(&record, bytes.data(), sizeof record);
  SetPendingResult({record.Name.str(), record.Score, record.Country.str()});
  return true;
}
