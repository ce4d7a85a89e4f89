// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "engine_api.h"
#include "engine_interface.h"
#include "paths.h"

namespace {
std::atomic<bool> g_loaded{false};
std::atomic<bool> g_bound{false};
}  // namespace

std::string EngineLibraryPath(const std::string& program_dir) {
  const std::string beside = program_dir + "/" + kEngineLibraryName;
  if (access(beside.c_str(), F_OK) == 0) return beside;
  // An installed tree (bin/ beside lib/morvworld/), or Debian's layout for
  // games (games/ beside lib/games/morvworld/).
  for (const char* folder : {"/../lib/morvworld/", "/../lib/games/morvworld/"}) {
    const std::string installed = program_dir + folder + kEngineLibraryName;
    if (access(installed.c_str(), F_OK) == 0) return installed;
  }
  return beside;
}

bool EngineLoaded() { return g_loaded; }
void SetEngineLoaded(bool loaded) { g_loaded = loaded; }

void ResetEngineBinding() {
  g_loaded = false;
  g_bound = false;
  const EngineTable empty{};
  LibInit(&empty);
}

bool BindEngine(const std::string& path) {
  if (g_bound) return g_loaded;
  g_bound = true;
  const std::string file = path.empty() ? EngineLibraryPath(ProgramDir()) : path;
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    // The reason (missing file, missing dependency) helps whoever installs the game.
    const char* why = dlerror();
    std::fprintf(stderr, "MorvWorld: %s\n", why != nullptr ? why : file.c_str());
    return false;
  }
  // The library stays loaded until the process ends. Nothing of it reaches
  // the game unless its interface version is the game's and every function
  // of the table is there: a stale library must not leave a null pointer
  // that crashes on first use.
  const auto version = reinterpret_cast<EngineVersionFn>(dlsym(module, kEngineVersionSymbol));
  if (version == nullptr) {
    std::fprintf(stderr, "MorvWorld: %s is no engine library of this game (it has no %s)\n", file.c_str(),
                 kEngineVersionSymbol);
    return false;
  }
  if (version() != kEngineInterfaceVersion) {
    std::fprintf(stderr,
                 "MorvWorld: %s has engine interface version %08x, this game needs %08x; "
                 "install the library that came with the game\n",
                 file.c_str(), version(), kEngineInterfaceVersion);
    return false;
  }
  EngineTable table{};
  std::string missing;
#define ENGINE_FN(ret, name, params, args)                            \
  table.name = reinterpret_cast<ret(*) params>(dlsym(module, #name)); \
  if (table.name == nullptr) missing += std::string(missing.empty() ? "" : ", ") + #name;
#include "engine_functions.def"
  if (!missing.empty()) {
    std::fprintf(stderr, "MorvWorld: the engine library %s lacks %s\n", file.c_str(), missing.c_str());
    return false;
  }
  LibInit(&table);
  g_loaded = true;
  return true;
}
