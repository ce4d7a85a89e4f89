// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The game's view of the engine: one function pointer per engine function,
// filled by LibInit from the table that the binding (or a test) hands over.
// Game code calls them by their plain names, e.g. iSpriteShow(sprite).
#pragma once
#include <cstdint>

#include "engine_constants.h"

struct EngineTable {
#define ENGINE_FN(ret, name, params, args) ret(*name) params;
#include "engine_functions.def"
};

#define ENGINE_FN(ret, name, params, args) extern ret(*name) params;
#include "engine_functions.def"

// Copies every entry of the table into the pointer the game calls through.
extern "C" void LibInit(const EngineTable* table);
