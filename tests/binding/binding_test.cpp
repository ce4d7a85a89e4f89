// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Binding an engine library: the interface version is checked first, then
// every function of the table; a library that fails either is refused by
// name and hands nothing to the game.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine_api.h"
#include "platform/engine_binding.h"
#include "tests/build_paths.h"

namespace {

struct Case {
  const char* what;
  const char* library;
  bool binds;
  const char* message;  // part of what standard error says
};

TEST(EngineBinding, RefusesAStaleOrIncompleteLibraryByName) {
  const Case cases[] = {
      {"complete", kStubEngineComplete, true, ""},
      {"lacks one function", kStubEngineLacking, false, "lacks iSpriteShow"},
      {"other interface version", kStubEngineStale, false, "engine interface version"},
      {"not there", "/nonexistent/lib3impact.so", false, "/nonexistent/lib3impact.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEngineBinding();
    testing::internal::CaptureStderr();
    const bool bound = BindEngine(c.library);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bound, c.binds);
    EXPECT_EQ(EngineLoaded(), c.binds);
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    // A refused library leaves every function unbound.
    EXPECT_EQ(iSpriteShow != nullptr, c.binds);
  }
  ResetEngineBinding();
}

}  // namespace
