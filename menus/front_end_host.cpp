// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/front_end_host.h"

#include <stdexcept>

namespace {

// Set on the user-interface thread before the engine host starts, read on
// the engine thread.
TFrontEndHost* g_host = nullptr;

}  // namespace

void InstallFrontEndHost(TFrontEndHost* host) { g_host = host; }

TFrontEndHost& FrontEndHost() {
  if (g_host == nullptr) throw std::logic_error("the front end runs with no host installed");
  return *g_host;
}
