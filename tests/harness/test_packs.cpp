// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/harness/test_packs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/paths.h"

namespace harness {
namespace {

// One pack to write: its file name under data/ and how many entries its index lists.
struct Pack {
  const char* name;
  int entries;
};

// WriteTestPacks writes one file for each of these packs, each holding the entry count given here.
constexpr Pack kPacks[] = {
    {"Forms.dat", 4},    {"Background.dat", 3},  {"Interface.dat", 2},   {"MainMenu.dat", 12},
    {"GameBack.dat", 3}, {"GreenLabel.dat", 16}, {"Sandclock.dat", 7},   {"Cosmonaut.dat", 15},
    {"Blocks.dat", 4},   {"Scores.dat", 4},      {"Crystal1.dat", 3},    {"Crystal2.dat", 2},
    {"Crystal3.dat", 3}, {"Snow.dat", 5},        {"hedgehog.dat", 6},    {"caterpillar.dat", 16},
    {"fish.dat", 12},    {"snail.dat", 12},      {"Demutators.dat", 12}, {"Enemy1.dat", 20},
    {"Enemy2.dat", 15},  {"Enemy3.dat", 14},     {"Enemy4.dat", 14},
};

// Stores v little-endian in out[at] to out[at + 3], lowest byte first; for example, v = 0x120
// gives the bytes 20 01 00 00. The caller must have sized out so that at + 4 fits.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// The results of mkdir are not checked, so a folder that already exists is reused as it stands.
void WriteTestPacks(const std::string& dir) {
  mkdir(dir.c_str(), 0755);
  const std::string data = dir + "/data";
  mkdir(data.c_str(), 0755);
  constexpr uint32_t kEntrySize = 8;
  for (const Pack& pack : kPacks) {
    const size_t n = static_cast<size_t>(pack.entries);
    // The layout is an index of n 8-byte slots (offset, then size), followed by n 8-byte entries.
    // For Forms.dat, with 4 entries, that is 32 index bytes plus 32 entry bytes: 64 in all, with
    // entry 0 at offset 32 and entry 3 at offset 56.
    std::vector<uint8_t> bytes(8 * n + kEntrySize * n, 0);
    for (size_t i = 0; i < n; ++i) {
      const uint32_t offset = static_cast<uint32_t>(8 * n + kEntrySize * i);
      PutU32(bytes, 8 * i, offset);
      PutU32(bytes, 8 * i + 4, kEntrySize);
      // Bytes 0 and 1 take the pack name's first two characters, bytes 2 and 3 stay zero, and
      // bytes 4 to 7 hold i, so the entries within one pack differ by their index.
      bytes[offset] = static_cast<uint8_t>(pack.name[0]);
      bytes[offset + 1] = static_cast<uint8_t>(pack.name[1]);
      PutU32(bytes, offset + 4, static_cast<uint32_t>(i));
    }
    // Binary mode keeps the zero bytes as they are; the stream closes when out leaves scope at the
    // end of each pass.
    std::ofstream out(data + "/" + pack.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

namespace {
// Holds the folder for the atexit handler, which must capture nothing so that it converts to the
// plain function pointer that std::atexit takes.
std::string& TestGameDirPath() {
  static std::string path;
  return path;
}
}  // namespace

const std::string& InstallTestGameDir() {
  // The lambda runs once, on the first call; later calls only repeat SetGameDir with the same
  // folder.
  static const std::string dir = [] {
    char pattern[] = "/tmp/morv-test-game-XXXXXX";
    const char* made = mkdtemp(pattern);
    // If mkdtemp fails, a fixed path is used instead, and the exit handler removes that path as
    // well.
    const std::string d = made != nullptr ? made : "/tmp/morv-test-game";
    TestGameDirPath() = d;
    WriteTestPacks(d);
    // The folder goes when the process ends.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(TestGameDirPath(), ignored);
    });
    return d;
  }();
  // Runs on every call, so a test that pointed the game folder elsewhere gets this folder back.
  SetGameDir(dir);
  return dir;
}

}  // namespace harness
