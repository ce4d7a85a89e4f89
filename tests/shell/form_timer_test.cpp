// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The form's timers, driven with explicit clock readings.
#include "shell/form_timer.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using Clock = TFormTimer::Clock;

class FormTimerTest : public ::testing::Test {
 protected:
  int fired = 0;
  // A 100 ms timer whose handler counts its firings. It starts disabled, as the first test checks.
  TFormTimer timer{100, [this] { ++fired; }};
  // A single real reading that every test offsets, so the outcomes never depend on how long the
  // test takes.
  const Clock::time_point t0 = Clock::now();
};

TEST_F(FormTimerTest, DisabledTimerNeverFires) {
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(timer.Poll(t0 + milliseconds(5000)));
  // A disabled timer reports the largest duration as its wait.
  EXPECT_EQ(timer.DueIn(t0), milliseconds::max());
  EXPECT_EQ(fired, 0);
}

TEST_F(FormTimerTest, FiresEveryIntervalUntilDisabled) {
  timer.SetEnabled(true, t0);
  EXPECT_EQ(timer.DueIn(t0), milliseconds(100));
  EXPECT_FALSE(timer.Poll(t0 + milliseconds(99)));
  EXPECT_EQ(timer.DueIn(t0 + milliseconds(99)), milliseconds(1));
  EXPECT_TRUE(timer.Poll(t0 + milliseconds(100)));
  // 150 ms is before the next due time of 200 ms, so nothing fires.
  EXPECT_FALSE(timer.Poll(t0 + milliseconds(150)));
  // The timer is due at 200 and polled at 205, so it fires and the next due time becomes 300.
  EXPECT_TRUE(timer.Poll(t0 + milliseconds(205)));
  // The interval counts from the due time, not from a late poll.
  EXPECT_EQ(timer.DueIn(t0 + milliseconds(205)), milliseconds(95));
  EXPECT_EQ(fired, 2);

  timer.SetEnabled(false, t0 + milliseconds(210));
  EXPECT_FALSE(timer.Poll(t0 + milliseconds(1000)));
  EXPECT_EQ(fired, 2);
}

TEST_F(FormTimerTest, LateLoopFiresOnceNotInABurst) {
  timer.SetEnabled(true, t0);
  EXPECT_TRUE(timer.Poll(t0 + milliseconds(1000)));
  EXPECT_FALSE(timer.Poll(t0 + milliseconds(1001)));
  // After a poll 900 ms late, the timer fires once and the next due time is 1100, one interval
  // after that poll, rather than 200.
  EXPECT_EQ(timer.DueIn(t0 + milliseconds(1000)), milliseconds(100));
  EXPECT_EQ(fired, 1);
}

TEST_F(FormTimerTest, EnablingStartsTheIntervalOnlyWhenOff) {
  timer.SetEnabled(true, t0);
  // The due time stays at 100. Restarting the interval here would have moved it to 160, and the
  // poll at 100 would then return false.
  timer.SetEnabled(true, t0 + milliseconds(60));  // already on: no change
  EXPECT_TRUE(timer.Poll(t0 + milliseconds(100)));
  timer.SetEnabled(false, t0 + milliseconds(120));
  timer.SetEnabled(true, t0 + milliseconds(150));  // off and on: a new interval
  // The timer was re-enabled at 150, so it is now due at 250, not 200.
  EXPECT_FALSE(timer.Poll(t0 + milliseconds(200)));
  EXPECT_TRUE(timer.Poll(t0 + milliseconds(250)));
  EXPECT_EQ(fired, 2);
}

TEST_F(FormTimerTest, HandlerThatSwitchesItselfOffFiresOnce) {
  TFormTimer once(1000, [&] {
    ++fired;
    // The handler disables the timer from inside Poll, and the second poll shows that this takes
    // effect.
    once.SetEnabled(false);
  });
  once.SetEnabled(true, t0);
  EXPECT_TRUE(once.Poll(t0 + milliseconds(1000)));
  EXPECT_FALSE(once.Poll(t0 + milliseconds(2000)));
  EXPECT_EQ(fired, 1);
}

}  // namespace
