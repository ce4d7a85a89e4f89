// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replayer/null_engine.h"

#include <type_traits>

#include "platform/engine_api.h"

namespace {

// Gives T's value-initialised answer (0, null, false), or nothing for void.
template <typename T>
T Zero() {
  if constexpr (std::is_void_v<T>) {
    return;
  } else {
    return T{};
  }
}

EngineTable MakeNullTable() {
  EngineTable t{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Each engine_functions.def entry becomes a captureless lambda that ignores its parameters and
// returns Zero of its return type.
#define ENGINE_FN(ret, name, params, args) t.name = [] params -> ret { return Zero<ret>(); };
#include "platform/engine_functions.def"
#pragma GCC diagnostic pop
  return t;
}

}  // namespace

void InstallNullEngine() {
  // Static, so the table passed to LibInit stays valid for the program's life.
  static const EngineTable table = MakeNullTable();
  LibInit(&table);
}
