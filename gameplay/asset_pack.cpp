// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/asset_pack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/engine_api.h"
#include "platform/engine_face.h"
#include "platform/paths.h"

namespace {

// Reads exactly `size` bytes at `offset`; false on any short read.
bool ReadAt(int fd, uint64_t offset, void* data, size_t size) {
  auto* p = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

uint32_t LittleEndian32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

// Reads entry `index` of a pack. A missing pack is quietly false (the game
// goes on without the picture); a pack too short for the entry is reported.
bool ReadEntry(const std::string& pack_file, int64_t index, std::vector<uint8_t>& out) {
  const std::string path = GameFile(pack_file);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = false;
  struct stat st {};
  uint8_t record[8];
  if (index >= 0 && fstat(fd, &st) == 0 &&
      ReadAt(fd, static_cast<uint64_t>(index) * 8, record, sizeof record)) {
    const uint64_t offset = LittleEndian32(record);
    const uint64_t size = LittleEndian32(record + 4);
    // The size is checked against the file before anything is allocated, so
    // a damaged index never asks for gigabytes.
    if (offset + size <= static_cast<uint64_t>(st.st_size)) {
      out.assign(static_cast<size_t>(size), 0);
      ok = size == 0 || ReadAt(fd, offset, out.data(), out.size());
    }
  }
  close(fd);
  if (!ok)
    std::fprintf(stderr, "MorvWorld: %s has no complete entry %lld\n", path.c_str(),
                 static_cast<long long>(index));
  return ok;
}

}  // namespace

void ReadPackBlob(AssetBlob& blob, int32_t index, const std::string& pack_file) {
  std::vector<uint8_t> data;
  if (!ReadEntry(pack_file, index, data)) return;
  blob.Size = static_cast<uint32_t>(data.size());
  blob.Data = std::move(data);
}

int32_t LoadPackTexture(const std::string& pack_file, uint16_t index, int32_t texture_id) {
  std::vector<uint8_t> data;
  if (!ReadEntry(pack_file, index, data)) return 0;
  static const uint8_t kNothing = 0;
  const void* bytes = data.empty() ? &kNothing : data.data();
  return iTextureCreateFromMemory(bytes, static_cast<uint32_t>(data.size()), texture_id);
}

int32_t CreateTexturedSprite(const std::string& texture_file, float scale_x, float scale_y) {
  return face::MakeSprite(0, [&] { return iTextureCreate(texture_file.c_str()); },
                          {.scale = {scale_x, scale_y}});
}
