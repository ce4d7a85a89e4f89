// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz_files.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"

namespace fuzz {

const std::string& Folder() {
  // Never destroyed: the handler that removes the folder at exit reads it.
  static const std::string* folder = [] {
    char pattern[] = "/tmp/morv-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    const std::string dir = pattern;
    std::filesystem::create_directories(dir + "/data");
    SetGameDir(dir);
    SetUserDir(dir);
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return new std::string(dir);
  }();
  return *folder;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzz
