// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine host against a fake engine: the order of the engine's phases and
// the form's handlers, the settings record, the ways the loop ends, and the
// work handed to the engine thread.
#include "shell/engine_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "fake_engine.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_binding.h"
#include "platform/engine_tasks.h"
#include "tests/harness/front_end.h"

namespace {

using fake_engine::Count;
using fake_engine::Log;
using fake_engine::LogCopy;

// Keeps the log entries whose text is one of names, in log order and with repeats kept; for
// example, the log {"open", "main", "init", "run", "init"} with names {"init", "open"} gives
// {"open", "init", "init"}.
std::vector<std::string> Only(const std::vector<std::string>& log, std::initializer_list<const char*> names) {
  std::vector<std::string> out;
  for (const std::string& e : log)
    if (std::find(names.begin(), names.end(), e) != names.end()) out.push_back(e);
  return out;
}

// Each handler writes its own name into the fake engine's log, so one list shows the engine's
// phases and the form's handlers in the order the host called them.
class EngineHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_engine::Install();
    // The task queue is emptied first, so only work posted by the running test can reach its log.
    ClearEngineTasks();
    Settings = DefaultSettings();
    host.OnInit = [] { Log("init"); };
    host.OnRun = [] { Log("run"); };
    host.OnExit = [] { Log("exit"); };
    // The count is atomic because the host reports from its own thread while the test thread reads
    // the count.
    host.OnError = [this](const std::string& message) {
      Log("error: " + message);
      ++errors_reported;
    };
  }
  void TearDown() override {
    // Stop comes before the binding is reset, so a host still running does not go on calling
    // engine functions after their table is cleared.
    host.Stop();
    ResetEngineBinding();
  }

  // Waits until the host's thread has run its exit sequence.
  void WaitForEnd() {
    // Running() turns false only once the host's thread has left its loop; the assertion fails the
    // test if WaitUntil gives up first.
    ASSERT_TRUE(harness::WaitUntil([&] { return !host.Running(); }));
    host.Stop();
  }

  TThreeImpact host;
  std::atomic<int> errors_reported{0};
};

// With no engine bound, Start throws before the engine opens, so not even "open" reaches the log.
TEST_F(EngineHostTest, WithoutEngineStartRaisesAndRunsNothing) {
  ResetEngineBinding();
  try {
    host.Start(nullptr);
    FAIL() << "Start did not raise";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The 3Impact DLL was not loaded or could not be found.");
  }
  EXPECT_FALSE(host.Running());
  EXPECT_TRUE(LogCopy().empty());
}

TEST_F(EngineHostTest, MissingLibraryLeavesEngineUnloaded) {
  ResetEngineBinding();
  EXPECT_FALSE(BindEngine("/nonexistent/lib3impact.so"));
  EXPECT_FALSE(EngineLoaded());
  EXPECT_THROW(host.Start(nullptr), std::runtime_error);
}

// With frame_limit 2 there are two frames: init runs once between initBegin and initEnd, each
// frame logs main, runBegin, run, runEnd and render, and then the exit sequence and close follow.
TEST_F(EngineHostTest, PhasesAndHandlersRunInOrderUntilEngineStops) {
  fake_engine::frame_limit = 2;
  host.Start(nullptr);
  WaitForEnd();
  const std::vector<std::string> expected = {"open",      "settings", "main",    "initBegin", "init",
                                             "initEnd",   "runBegin", "run",     "runEnd",    "render",
                                             "main",      "runBegin", "run",     "runEnd",    "render",
                                             "exitBegin", "exit",     "exitEnd", "close"};
  EXPECT_EQ(LogCopy(), expected);
  EXPECT_TRUE(host.LastError().empty());
  EXPECT_EQ(errors_reported, 0);
}

// The fifth value is the full-screen flag, the sixth the skipped settings
// panel. A refused settings record runs no frame but the exit sequence, and
// is reported (no window would be left on the screen).
TEST_F(EngineHostTest, SettingsRecordFollowsDisplaySetting) {
  // Case {1, true, 0, -1}: display 1 gives a full-screen flag of 0. Case {0, true, -1, -1}:
  // display 0 gives -1. Case {2, false, -1, 0}: display 2 also gives -1, and a panel that is not
  // skipped gives a sixth value of 0 instead of -1.
  struct Case {
    uint8_t display;
    bool skip_panel;
    int32_t full_screen;
    int32_t skip;
  };
  for (const Case c : {Case{1, true, 0, -1}, Case{0, true, -1, -1}, Case{2, false, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << "Display " << int(c.display));
    // Installing the fake engine again gives each case a fresh log; settings_result 0 makes the
    // engine refuse the record.
    fake_engine::Install();
    fake_engine::settings_result = 0;
    Settings.Display = c.display;
    host.SkipSettingsPanel = c.skip_panel;
    host.Start(nullptr);
    WaitForEnd();
    // The first four values are the same in every case; only the last two follow the case.
    const std::array<int32_t, 6> expected = {0, 0, 15360000, 0, c.full_screen, c.skip};
    EXPECT_EQ(fake_engine::LastSettingsRecord(), expected);
    const std::vector<std::string> log = {"open",
                                          "settings",
                                          "exitBegin",
                                          "exit",
                                          "exitEnd",
                                          "close",
                                          std::string("error: ") + kEngineNoDisplayMessage};
    EXPECT_EQ(LogCopy(), log);
  }
}

// iExit in the second run does not cut the frame short. runEnd and render still follow, and then
// the exit sequence runs once.
TEST_F(EngineHostTest, ExitDuringFrameFinishesThePassThenExitsOnce) {
  host.OnRun = [] {
    Log("run");
    if (Count("run") == 2) iExit();
  };
  host.Start(nullptr);
  WaitForEnd();
  const std::vector<std::string> log = LogCopy();
  EXPECT_EQ(Count("run"), 2);
  EXPECT_EQ(Count("exit"), 1);
  // The pass of the second frame ends normally before the exit sequence.
  const std::vector<std::string> tail(log.end() - 8, log.end());
  const std::vector<std::string> expected = {"run",       "iExit", "runEnd",  "render",
                                             "exitBegin", "exit",  "exitEnd", "close"};
  EXPECT_EQ(tail, expected);
}

// Filtering to open, init, exit and close shows that the first host fully closed before the second
// opened.
TEST_F(EngineHostTest, SecondStartExitsTheFirstHostBeforeInitialisingAgain) {
  host.Start(nullptr);
  ASSERT_TRUE(harness::WaitUntil([] { return Count("run") >= 1; }));
  host.Start(nullptr);
  ASSERT_TRUE(harness::WaitUntil([] { return Count("init") == 2 && Count("run") >= 2; }));
  host.Stop();
  const std::vector<std::string> expected = {"open", "init", "exit", "close",
                                             "open", "init", "exit", "close"};
  EXPECT_EQ(Only(LogCopy(), {"open", "init", "exit", "close"}), expected);
}

// Stop does not abandon the loop: the log still ends with the whole exit sequence and close.
TEST_F(EngineHostTest, StopEndsARunningHostWithItsExitSequence) {
  host.Start(nullptr);
  ASSERT_TRUE(harness::WaitUntil([] { return Count("run") >= 3; }));
  host.Stop();
  EXPECT_FALSE(host.Running());
  const std::vector<std::string> log = LogCopy();
  ASSERT_GE(log.size(), 4u);
  const std::vector<std::string> tail(log.end() - 4, log.end());
  const std::vector<std::string> expected = {"exitBegin", "exit", "exitEnd", "close"};
  EXPECT_EQ(tail, expected);
}

// An engine error flag after a handler, or an error raised by a handler,
// ends the loop; the exit sequence still runs and the error is reported.
TEST_F(EngineHostTest, ErrorsEndTheLoopAndRunTheExitSequence) {
  struct Case {
    const char* name;
    std::function<void()> init, run;
    const char* message;
    int runs;
  };
  // Traced counts: the init flag allows no run, the run flag set in the second run leaves two runs
  // and one runEnd, and the throwing handler leaves one run and no runEnd. In each case the report
  // comes after close.
  const Case cases[] = {
      {"init flag",
       [] {
         Log("init");
         fake_engine::error_flag = 1;
       },
       [] { Log("run"); }, "Problem with running game dll init procedure", 0},
      {"run flag", [] { Log("init"); },
       [] {
         Log("run");
         if (Count("run") == 2) fake_engine::error_flag = 1;
       },
       "Problem with running game dll run procedure", 2},
      {"run raises", [] { Log("init"); },
       [] {
         Log("run");
         throw std::runtime_error("cannot create data/settings.dat.tmp");
       },
       "cannot create data/settings.dat.tmp", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // errors_reported is reset with the engine, because the fixture's count carries over from the
    // case before.
    fake_engine::Install();
    errors_reported = 0;
    host.OnInit = c.init;
    host.OnRun = c.run;
    host.Start(nullptr);
    WaitForEnd();
    EXPECT_EQ(host.LastError(), c.message);
    EXPECT_EQ(errors_reported, 1);
    EXPECT_EQ(Count("run"), c.runs);
    // No runEnd after the failed run; the exit sequence closes the engine.
    EXPECT_EQ(Count("runEnd"), c.runs > 0 ? c.runs - 1 : 0);
    const std::vector<std::string> log = LogCopy();
    const std::vector<std::string> tail(log.end() - 5, log.end());
    const std::vector<std::string> expected = {"exitBegin", "exit", "exitEnd", "close",
                                               std::string("error: ") + c.message};
    EXPECT_EQ(tail, expected);
  }
}

TEST_F(EngineHostTest, PostedWorkRunsInOrderOnTheHostBeforeTheRunCall) {
  // Thread ids are kept in atomics because the host's thread writes them and the test thread reads
  // them afterwards.
  std::atomic<std::thread::id> run_thread{};
  std::atomic<std::thread::id> task_thread{};
  host.OnRun = [&] {
    run_thread = std::this_thread::get_id();
    Log("run");
  };
  // Work posted before Start waits in the queue until the host has finished init.
  for (const char* name : {"task1", "task2", "task3"})
    PostToEngine([name, &task_thread] {
      task_thread = std::this_thread::get_id();
      Log(name);
    });
  host.Start(nullptr);
  ASSERT_TRUE(harness::WaitUntil([] { return Count("run") >= 2; }));
  PostToEngine([] { Log("late"); });
  ASSERT_TRUE(harness::WaitUntil([] { return Count("late") == 1 && Count("run") >= 4; }));
  host.Stop();

  const std::vector<std::string> log = LogCopy();
  const auto first = std::find(log.begin(), log.end(), "task1");
  ASSERT_NE(first, log.end());
  // The slice runs from the entry just before task1 to the entry three past it, so it checks both
  // what comes before the tasks and what comes after them.
  const std::vector<std::string> head(first - 1, first + 4);
  const std::vector<std::string> expected = {"initEnd", "task1", "task2", "task3", "runBegin"};
  EXPECT_EQ(head, expected);
  const auto late = std::find(log.begin(), log.end(), "late");
  // The check comes before the dereference of late + 1, so a "late" that is the log's last entry
  // fails the test instead of reading past the end.
  ASSERT_NE(late + 1, log.end());
  EXPECT_EQ(*(late + 1), "runBegin");
  // Tasks run on the same thread as OnRun, and that thread is not the test thread.
  EXPECT_EQ(task_thread.load(), run_thread.load());
  EXPECT_NE(task_thread.load(), std::this_thread::get_id());
}

// The task posted in the same run that calls iExit never runs. RunEngineTasks after the end runs
// nothing, so the queue was emptied when the host stopped.
TEST_F(EngineHostTest, WorkLeftWhenTheHostEndsIsDropped) {
  host.OnRun = [] {
    Log("run");
    iExit();
    PostToEngine([] { Log("never"); });
  };
  host.Start(nullptr);
  WaitForEnd();
  RunEngineTasks();
  EXPECT_EQ(Count("never"), 0);
}

}  // namespace
