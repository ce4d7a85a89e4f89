// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Paths of the build folder a test program runs from. A program defines the
// ones it opens in a small source that CMake writes into the build folder
// (morv_test_paths in tests/CMakeLists.txt): its own sources then hold no
// path of the build, so they compile alike in every clone and ccache serves
// them from one clone to the next.
#pragma once

extern const char kTestEngineLibrary[];   // the engine, game/lib3impact.so
extern const char kTestGameDir[];         // the generated game folder
extern const char kTestReplayer[];        // morvworld-replay
extern const char kTestScoreServer[];     // server/morv_score_server.py
extern const char kStubEngineComplete[];  // the binding test's stub engines
extern const char kStubEngineLacking[];
extern const char kStubEngineStale[];
