// Work handed to the engine thread from other threads (timers, window
// messages, the submission thread). Anything that touches game objects, menus
// or engine objects runs there, before the next frame's work, in the order it
// was posted.
#pragma once
#include <functional>

void PostToEngine(std::function<void()> task);
// Runs every task posted so far; called by the engine host before each frame.
void RunEngineTasks();
// Drops tasks that were never run (the engine host has ended).
void ClearEngineTasks();
