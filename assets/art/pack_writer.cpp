// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pack_writer.h"

#include <cstdio>
#include <stdexcept>

namespace art {
namespace {

void PutU32(Bytes& out, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// Example: entries of 10 and 20 bytes give a 16-byte index with records {16, 10} and {26, 20}, and
// 46 bytes in all. No entries give an empty pack.
Bytes BuildPack(const std::vector<Bytes>& entries) {
  std::size_t total = 8 * entries.size();
  for (const Bytes& e : entries) total += e.size();
  // This is checked before any cast below, so no offset or size is cut down to 32 bits.
  if (total > 0xFFFFFFFFu) throw std::length_error("pack larger than 4 GiB");

  Bytes out(8 * entries.size());
  out.reserve(total);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // out.size() is where entry i begins, because the entries are appended in index order.
    PutU32(out, 8 * i, static_cast<std::uint32_t>(out.size()));
    PutU32(out, 8 * i + 4, static_cast<std::uint32_t>(entries[i].size()));
    out.insert(out.end(), entries[i].begin(), entries[i].end());
  }
  return out;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // A buffered write can also fail at fclose, so its result counts as well.
  return std::fclose(f) == 0 && ok;
}

bool WritePack(const std::string& path, const std::vector<Bytes>& entries) {
  return WriteFile(path, BuildPack(entries));
}

}  // namespace art
