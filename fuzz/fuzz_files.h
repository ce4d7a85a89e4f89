// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Fuzz inputs that the game reads as files: a private folder for the
// player's files and the game's files, made once per process.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A fresh temporary folder (made once), set as the game folder and the
// player's data folder.
const std::string& Folder();
// Writes `size` bytes to `path` (a real path), replacing it.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);

}  // namespace fuzz
