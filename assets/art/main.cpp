// Draws every picture of the game into the data folder given on the command
// line: loose PNG files and indexed packs of PNG entries.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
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

  const auto start = std::chrono::steady_clock::now();
  int written = 0;
  for (const art::Output& out : art::Catalog()) {
    if (!only.empty() && std::find(only.begin(), only.end(), out.file) == only.end()) continue;
    const std::vector<art::Picture> pictures = out.make();
    std::vector<art::Bytes> entries;
    entries.reserve(pictures.size());
    for (const art::Picture& p : pictures) entries.push_back(p.Png());
    const std::string path = (dir / out.file).string();
    const bool ok = out.pack ? art::WritePack(path, entries)
                             : (entries.size() == 1 && art::WriteFile(path, entries[0]));
    if (!ok) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("drew %d picture files in %.2f s\n", written, secs);
  return 0;
}
