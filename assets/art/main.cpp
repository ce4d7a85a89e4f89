// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Draws every picture of the game into the data folder given on the command
// line: loose PNG files and indexed packs of PNG entries.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "catalog.h"
#include "pack_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <data folder> [file name ...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::vector<std::string> only(argv + 2, argv + argc);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }

  // Two workers take the files in catalogue order; each file is drawn and
  // written by one worker.
  std::vector<const art::Output*> todo;
  for (const art::Output& out : art::Catalog())
    if (only.empty() || std::find(only.begin(), only.end(), out.file) != only.end()) todo.push_back(&out);
  const auto start = std::chrono::steady_clock::now();
  std::atomic<size_t> next{0};
  std::atomic<int> written{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i = next++; i < todo.size() && !failed; i = next++) {
      const art::Output& out = *todo[i];
      try {
        const std::vector<art::Picture> pictures = out.make();
        std::vector<art::Bytes> entries;
        entries.reserve(pictures.size());
        for (const art::Picture& p : pictures) entries.push_back(p.Png());
        const std::string path = (dir / out.file).string();
        const bool ok = out.pack ? art::WritePack(path, entries)
                                 : (entries.size() == 1 && art::WriteFile(path, entries[0]));
        if (!ok) throw std::runtime_error("cannot write " + path);
        ++written;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", out.file.c_str(), e.what());
        failed = true;
      }
    }
  };
  std::thread helper(work);
  work();
  helper.join();
  if (failed) return 1;
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("drew %d picture files in %.2f s\n", written.load(), secs);
  return 0;
}
