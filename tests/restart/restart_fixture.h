// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The started front end of the front-end tests, with what a self-restart
// leaves behind: the restart record and the snapshot files in the player's
// data folder, the close timers, the engine told to stop.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine_tasks.h"
#include "platform/paths.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "shell/ui_loop.h"
#include "shell/window_events.h"
#include "tests/frontend/frontend_fixture.h"

class RestartTest : public FrontEndTest {
 protected:
  void SetUp() override {
    ResetInterrupt();
    ResetWindowEvents();
    FrontEndTest::SetUp();
  }

  void TearDown() override {
    StopCloseTimers();
    ResetInterrupt();
    ResetWindowEvents();
    RunUiWork();
    FrontEndTest::TearDown();
  }

  // A frame as the form's engine host runs it: the window's events first.
  void FormFrame() {
    MainForm->ThreeImpact.OnRun();
    eng->NextFrame();
  }

  // Runs the work handed to the user-interface thread so far.
  static void RunUiWork() {
    PostToUi([] { UiLoop().Quit(); });
    UiLoop().Run();
  }

  static void StopCloseTimers() {
    for (TFormTimer* t : {&MainForm->HideCloseTimer, &MainForm->DisplayCloseTimer, &MainForm->QuitCloseTimer,
                          &MainForm->WebPageCloseTimer})
      t->SetEnabled(false);
  }

  // Which close timer runs: 1..4 (the interrupt's type), 0 when none.
  static int CloseTimerOn() {
    int on = 0;
    const TFormTimer* timers[] = {&MainForm->HideCloseTimer, &MainForm->DisplayCloseTimer,
                                  &MainForm->QuitCloseTimer, &MainForm->WebPageCloseTimer};
    for (int i = 0; i < 4; ++i) {
      if (timers[i]->Enabled()) {
        EXPECT_EQ(on, 0) << "more than one close timer runs";
        on = i + 1;
      }
    }
    return on;
  }

  // The bytes of a file of the player's data folder; nothing when missing.
  static std::optional<std::vector<uint8_t>> UserBytes(const std::string& game_path) {
    std::ifstream in(UserFile(game_path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void RemoveUserFile(const std::string& game_path) {
    std::error_code ec;
    std::filesystem::remove(UserFile(game_path), ec);
  }

  // Forgets every file a restart writes, and the interrupt, so that a case
  // of a table starts clean.
  void ForgetRestart() {
    StopCloseTimers();
    ResetInterrupt();
    for (const char* f : {"data\\boss.dat", "data\\game.dat", "data\\hero.dat", "data\\platforms.dat",
                          "data\\morvs.dat", "data\\enemies.dat"})
      RemoveUserFile(f);
    eng->exitCalls = 0;
  }
};
