// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The version of the engine's function table, shared by the engine library
// and the game that binds it: a hash of every line of engine_functions.def,
// so that any change of a name, a return type or a parameter list changes it.
// The library exports it as engInterfaceVersion; the binding compares it
// with its own before it hands any function to the game.
#pragma once
#include <cstdint>

namespace engine_interface {

constexpr uint32_t Fnv1a(const char* text) {
  uint32_t h = 2166136261u;
  for (; *text != '\0'; ++text) {
    h ^= static_cast<uint8_t>(*text);
    h *= 16777619u;
  }
  return h;
}

// Every function of the table as one text.
inline constexpr char kTableText[] =
#define ENGINE_FN(ret, name, params, args) #ret " " #name #params "\n"
#include "engine_functions.def"
    "";

}  // namespace engine_interface

inline constexpr uint32_t kEngineInterfaceVersion = engine_interface::Fnv1a(engine_interface::kTableText);

// The exported name of the library's version function.
inline constexpr const char* kEngineVersionSymbol = "engInterfaceVersion";
using EngineVersionFn = uint32_t (*)();
