// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/engine_tasks.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {

std::mutex g_mutex;
std::deque<std::function<void()>> g_tasks;

}  // namespace

void PostToEngine(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_tasks.push_back(std::move(task));
}

void RunEngineTasks() {
  // Only the tasks posted so far: one that posts another leaves it for the
  // next frame. Each task runs outside the lock, so tasks may post freely.
  size_t count = 0;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    count = g_tasks.size();
  }
  for (; count > 0; --count) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      if (g_tasks.empty()) return;
      task = std::move(g_tasks.front());
      g_tasks.pop_front();
    }
    if (task) task();
  }
}

void ClearEngineTasks() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    dropped.swap(g_tasks);
  }
  // The tasks' captures are destroyed outside the lock.
}
