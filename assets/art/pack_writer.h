// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes the game's indexed picture packs: an index of {offset, size} records
// (two little-endian uint32 each, entry 0 first) at byte 0, then the entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

using Bytes = std::vector<std::uint8_t>;

// The whole pack as bytes: index first, then the entries in order.
Bytes BuildPack(const std::vector<Bytes>& entries);

// Writes BuildPack(entries) to path; false when the file cannot be written.
bool WritePack(const std::string& path, const std::vector<Bytes>& entries);

// Writes bytes to path as they are; false on failure.
bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace art
