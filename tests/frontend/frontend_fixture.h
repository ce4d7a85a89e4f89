// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A started front end on the recording engine: the settings, the table and
// the global objects made fresh, ThreeImpactInit run, and helpers to play
// frames with keys and the mouse.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine_constants.h"
#include "tests/harness/recording_engine.h"

class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame: ThreeImpactRun, then the end of the frame (texts and clicks
  // dropped).
  void Frame();
  // ThreeImpactRun only: the texts of the frame stay readable.
  void RunFrame();
  // A frame in which `code` is pressed (released afterwards).
  void PressFrame(int code);
  // Puts the mouse on world position (x, y).
  void MouseAt(double x, double y);
  // A frame with a left click at world position (x, y).
  void ClickAt(double x, double y);
  // Starts the front end again as a new process would after a restart that
  // left `state` and `in_menus` (the settings and the table are kept).
  void StartAgainIn(uint8_t state, uint8_t in_menus);
  // Starts a game from the main menu and plays its first frame.
  void StartGameFromMenu();

  // True when a text with exactly `text` was printed in the current frame.
  bool Printed(const std::string& text) const;
  const harness::PrintRec* FindPrint(const std::string& text) const;

 private:
  void CreateGlobalsAndInit();
  void DeleteGlobals();

 protected:
  harness::RecordingEngine* eng = nullptr;
  std::string user_dir;
  std::string game_dir;
};
