// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The three record files read at start (settings, high-score table, restart
// record). The input is cut into the three files: its first three bytes give
// their lengths (so that wrong sizes are tried as well as right ones).
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz_files.h"
#include "menus/records.h"
#include "platform/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Folder();
  if (size < 3) return 0;
  // A length byte of 255 leaves that file missing.
  const uint8_t lengths[3] = {data[0], data[1], data[2]};
  const char* names[3] = {"data\\settings.dat", "data\\records.dat", "data\\boss.dat"};
  size_t at = 3;
  for (int i = 0; i < 3; ++i) {
    const std::string path = UserFile(names[i]);
    std::filesystem::remove(path);
    if (lengths[i] == 255) continue;
    // The table is 160 bytes: its length byte counts in units of 1 from 0..254.
    const size_t n = std::min<size_t>(lengths[i], size - at);
    fuzz::WriteFile(path, data + at, n);
    at += n;
  }
  ReadStartupFiles();
  // What was read is in range, whatever the files held.
  if (!CheckSettings(Settings).empty() || !CheckHighScoreTable(HighScoreTable).empty()) __builtin_trap();
  return 0;
}
