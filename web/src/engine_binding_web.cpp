// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page's engine binding: the engine is linked into the program, its
// functions renamed morv_engine_<name> (web/CMakeLists.txt), and this static
// table hands them to the game, where the native program loads a library.
#include <string>

#include "platform/engine_api.h"
#include "platform/engine_binding.h"
#include "web_host.h"

#define ENGINE_FN(ret, name, params, args) extern "C" ret morv_engine_##name params;
#include "platform/engine_functions.def"

namespace {
bool g_loaded = false;
}  // namespace

std::string EngineLibraryPath(const std::string& program_dir) {
  return program_dir + "/" + kEngineLibraryName;
}

bool EngineLoaded() { return g_loaded; }
void SetEngineLoaded(bool loaded) { g_loaded = loaded; }

void ResetEngineBinding() {
  g_loaded = false;
  const EngineTable empty{};
  LibInit(&empty);
}

bool BindEngine(const std::string& /*path*/) {
  if (g_loaded) return true;
  EngineTable table{};
#define ENGINE_FN(ret, name, params, args) table.name = &morv_engine_##name;
#include "platform/engine_functions.def"
  // Minimising the page's window covers the game (web/page/page.js).
  table.engWindowMinimize = &PageWindowMinimize;
  table.engWindowRestore = &PageWindowRestore;
  table.engWindowMinimized = &PageWindowMinimized;
  LibInit(&table);
  g_loaded = true;
  return true;
}
