#include "engine_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "engine_api.h"
#include "paths.h"

namespace {
std::atomic<bool> g_loaded{false};
std::atomic<bool> g_bound{false};
}  // namespace

std::string EngineLibraryPath(const std::string& program_dir) {
  const std::string beside = program_dir + "/" + kEngineLibraryName;
  const std::string installed = program_dir + "/../lib/morvworld/" + kEngineLibraryName;
  if (access(beside.c_str(), F_OK) != 0 && access(installed.c_str(), F_OK) == 0) return installed;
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
  // The library stays loaded until the process ends.
  EngineTable table{};
#define ENGINE_FN(ret, name, params, args) \
  table.name = reinterpret_cast<ret(*) params>(dlsym(module, #name));
#include "engine_functions.def"
  LibInit(&table);
  g_loaded = true;
  return true;
}
