// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// An engine library that does nothing: every function of the table returns
// zero. Built several times over, with one name left out of its exports or
// with another interface version, to show what the binding refuses.
#include <cstdint>
#include <type_traits>

#include "engine_interface.h"

namespace {
// Takes the arguments only to use them.
template <class T, class... Args>
T Zero(const Args&...) {
  if constexpr (!std::is_void_v<T>) return T{};
}
}  // namespace

#ifndef STUB_VERSION_SHIFT
#define STUB_VERSION_SHIFT 0
#endif

extern "C" {
uint32_t engInterfaceVersion() { return kEngineInterfaceVersion + STUB_VERSION_SHIFT; }

#define ENGINE_FN(ret, name, params, args) \
  ret name params { return Zero<ret> args; }
#include "engine_functions.def"
}
