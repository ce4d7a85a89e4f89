// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Work handed to the engine thread, run from one thread here.
#include "platform/engine_tasks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EngineTasksTest : public ::testing::Test {
 protected:
  // SetUp and TearDown both clear the queue, so tasks left by one test never run in another test.
  void SetUp() override { ClearEngineTasks(); }
  void TearDown() override { ClearEngineTasks(); }
  std::string order;
};

TEST_F(EngineTasksTest, RunInTheOrderPostedAndOnlyOnce) {
  PostToEngine([this] { order += 'a'; });
  PostToEngine([this] { order += 'b'; });
  PostToEngine([this] { order += 'c'; });
  RunEngineTasks();
  // The second call finds the queue empty, which is how the test shows that each task runs only
  // once.
  RunEngineTasks();
  EXPECT_EQ(order, "abc");
}

TEST_F(EngineTasksTest, WorkPostedByATaskWaitsForTheNextRound) {
  PostToEngine([this] {
    order += 'a';
    // This task is posted while a round is running, so it waits for the next RunEngineTasks call,
    // as the two checks below show.
    PostToEngine([this] { order += 'c'; });
  });
  PostToEngine([this] { order += 'b'; });
  RunEngineTasks();
  EXPECT_EQ(order, "ab");
  RunEngineTasks();
  EXPECT_EQ(order, "abc");
}

TEST_F(EngineTasksTest, ARaisingTaskLeavesTheRestForLater) {
  PostToEngine([] { throw std::runtime_error("boom"); });
  PostToEngine([this] { order += 'b'; });
  EXPECT_THROW(RunEngineTasks(), std::runtime_error);
  // The throw comes before 'b' runs, so 'b' stays queued, and the next call runs it.
  EXPECT_EQ(order, "");
  RunEngineTasks();
  EXPECT_EQ(order, "b");
}

TEST_F(EngineTasksTest, ClearDropsWhatNeverRan) {
  PostToEngine([this] { order += 'a'; });
  ClearEngineTasks();
  RunEngineTasks();
  EXPECT_EQ(order, "");
}

}  // namespace
