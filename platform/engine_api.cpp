// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine_api.h"

#define ENGINE_FN(ret, name, params, args) ret(*name) params = nullptr;
#include "engine_functions.def"

extern "C" void LibInit(const EngineTable* table) {
#define ENGINE_FN(ret, name, params, args) name = table->name;
#include "engine_functions.def"
}
