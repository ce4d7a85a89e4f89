// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine library's interface version, exported beside the function table
// so that a game checks it before it binds anything else.
#include "engine_interface.h"

extern "C" __attribute__((visibility("default"))) uint32_t engInterfaceVersion() {
  return kEngineInterfaceVersion;
}
