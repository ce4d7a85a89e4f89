// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The user-interface loop with real threads: posted work and timers run on
// the loop's thread, a disabled timer stays silent, Quit ends the loop.
#include "shell/ui_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

TEST(UiLoopTest, PostedWorkRunsInOrderOnTheLoopThread) {
  TUiLoop loop;
  std::string order;  // written only on the loop's thread
  std::thread::id worker_id;
  std::thread poster([&] {
    for (char c : std::string("abc")) loop.Post([&order, c] { order += c; });
    loop.Post([&] { worker_id = std::this_thread::get_id(); });
    // An error in posted work is reported and the loop goes on.
    loop.Post([] { throw std::runtime_error("reported"); });
    loop.Post([&] { order += 'd'; });
    loop.Post([&] { loop.Quit(); });
  });
  loop.Run();
  poster.join();
  EXPECT_EQ(order, "abcd");
  EXPECT_EQ(worker_id, std::this_thread::get_id());
}

TEST(UiLoopTest, TimerSwitchedOnFromAnotherThreadFiresUntilSwitchedOff) {
  TUiLoop loop;
  int fired = 0;  // loop thread only
  std::thread::id fired_on;
  // The slow timer gives the fast one several intervals in which it must
  // stay silent once it is off, then ends the loop.
  TFormTimer slow(60, [&] { loop.Quit(); });
  TFormTimer fast(5, [&] {
    fired_on = std::this_thread::get_id();
    if (++fired == 3) {
      fast.SetEnabled(false);
      slow.SetEnabled(true);
    }
  });
  loop.AddTimer(&fast);
  loop.AddTimer(&slow);
  // No timer runs: the loop waits until the timer is switched on elsewhere.
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fast.SetEnabled(true);
  });
  loop.Run();
  other.join();
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(fired_on, std::this_thread::get_id());
}

TEST(UiLoopTest, QuitEndsAnIdleLoopFromAnyThreadAtAnyTime) {
  TUiLoop loop;
  std::thread quitter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.Quit();
  });
  loop.Run();
  quitter.join();
  // A quit that comes before the loop runs is not lost.
  loop.Quit();
  loop.Run();
}

}  // namespace
