// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A plain queue of work handed to the engine thread from other threads
// (timers, window messages, a network exchange). The engine host runs it
// before each frame's work, in the order it was posted, so that everything
// that touches engine objects stays on the engine thread.
#pragma once
#include <functional>

void PostToEngine(std::function<void()> task);
// Runs every task posted so far; called by the engine host before each frame.
void RunEngineTasks();
// Drops tasks that were never run (the engine host has ended).
void ClearEngineTasks();
