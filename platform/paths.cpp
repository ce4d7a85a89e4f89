// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace {

std::mutex g_mutex;
std::string g_game_dir;  // empty: the executable's folder
std::string g_user_dir;  // empty: from the environment
// The last base given to FindGameDir by GameFile and what it found, so that
// the folders are looked at once, not for every file.
std::string g_resolved_base;
std::string g_resolved_dir;

std::string Normalise(std::string_view game_path) {
  std::string s(game_path);
  for (char& c : s)
    if (c == '\\') c = '/';
  while (!s.empty() && s.front() == '/') s.erase(0, 1);
  return s;
}

// Replaces the first folder name with the spelling found on disk, if any.
std::string MatchFirstFolder(const std::string& root, const std::string& rel) {
  const size_t slash = rel.find('/');
  if (slash == std::string::npos) return rel;
  const std::string first = rel.substr(0, slash);
  DIR* dir = opendir(root.c_str());
  if (dir == nullptr) return rel;
  std::string found;
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, first.c_str()) == 0) {
      found = e->d_name;
      if (found == first) break;  // an exact match wins
    }
  }
  closedir(dir);
  return found.empty() ? rel : found + rel.substr(slash);
}

bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// `path` without "." and ".." parts where the folders exist.
std::string Tidy(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string tidy(real);
  std::free(real);
  return tidy;
}

void MakeDirs(const std::string& path) {
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  }
}

std::string DefaultUserDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/MorvWorld";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "/tmp") + "/.local/share/MorvWorld";
}

}  // namespace

std::string ProgramPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string exe(buf, static_cast<size_t>(n));
  // A program replaced on disk while it runs (a package upgrade) reads as
  // "path (deleted)"; the new file has the same path.
  const std::string deleted = " (deleted)";
  if (exe.size() > deleted.size() && exe.ends_with(deleted)) exe.resize(exe.size() - deleted.size());
  return exe;
}

std::string ProgramDir() {
  const std::string exe = ProgramPath();
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

bool HoldsGameData(const std::string& dir) { return IsDir(dir + "/" + MatchFirstFolder(dir, "data/")); }

std::string FindGameDir(const std::string& base) {
  // From the program (bin/, or games/ in Debian's layout) or the engine
  // library (lib/morvworld/, or lib/games/morvworld/).
  for (const char* up : {"", "/../share/morvworld", "/../share/games/morvworld", "/../../share/morvworld",
                         "/../../../share/games/morvworld"}) {
    const std::string dir = base + up;
    if (HoldsGameData(dir)) return up[0] == '\0' ? dir : Tidy(dir);
  }
  return base;
}

std::string GameFile(std::string_view game_path) {
  std::string root;
  const char* chosen = std::getenv(kDataDirVariable);
  if (chosen != nullptr && chosen[0] != '\0') {
    root = chosen;
  } else {
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string base = g_game_dir.empty() ? ProgramDir() : g_game_dir;
    if (base != g_resolved_base || g_resolved_dir.empty()) {
      g_resolved_base = base;
      g_resolved_dir = FindGameDir(base);
    }
    root = g_resolved_dir;
  }
  return root + "/" + MatchFirstFolder(root, Normalise(game_path));
}

std::string UserFile(std::string_view game_path) {
  std::string root;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    root = g_user_dir;
  }
  if (root.empty()) root = DefaultUserDir();
  std::string rel = Normalise(game_path);
  // The written files keep the game's lower-case folder names.
  const size_t slash = rel.find('/');
  if (slash != std::string::npos)
    for (size_t i = 0; i < slash; ++i) rel[i] = static_cast<char>(tolower(rel[i]));
  std::string full = root + "/" + rel;
  MakeDirs(full);
  return full;
}

void SetGameDir(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_game_dir = dir;
}

void SetUserDir(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_user_dir = dir;
}
