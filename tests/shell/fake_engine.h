// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A fake engine bound through LibInit: its life-cycle functions simulate an
// engine that renders frames until it is told to stop, and every call is
// written to a log that the tests compare with the expected order.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace fake_engine {

// Binds the fake and marks the engine loaded; resets every setting below.
// Every other engine function is left null.
void Install();
// Puts only the life-cycle functions and iExit of the fake in place, over an
// engine that is bound already (the recording engine of the test harness).
void InstallLifeCycleOver();

// Appends to the log (the tests' handlers log through it as well).
void Log(const std::string& entry);
std::vector<std::string> LogCopy();
int Count(const std::string& entry);

// 0: renders until iExit or until the host stops; n: stops rendering by
// itself after n rendered frames.
extern std::atomic<int> frame_limit;
extern std::atomic<int> settings_result;  // what i3ImpactSettings returns
extern std::atomic<int> error_flag;       // what i3ImpactErrorFlag returns
std::array<int32_t, 6> LastSettingsRecord();

}  // namespace fake_engine
