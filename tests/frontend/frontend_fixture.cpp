// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/frontend/frontend_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "gameplay/game.h"
#include "gameplay/play_clock.h"
#include "gameplay/replay_recorder.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/green_label.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/music.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "platform/engine_tasks.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "shell/input.h"
#include "shell/main_form.h"

namespace {

std::string MakeTempDir() {
  char pattern[] = "/tmp/morv_frontend_XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir != nullptr ? dir : "/tmp";
}

}  // namespace

void FrontEndTest::SetUp() {
  eng = &harness::InstallRecordingEngine();
  user_dir = MakeTempDir();
  game_dir = MakeTempDir();
  SetUserDir(user_dir);
  SetGameDir(game_dir);
  RandSeed(7);
  // Each test is a new process: the play clock at 0, nothing recorded.
  SetPlayFrames(0);
  Recorder() = TReplayRecorder{};

  Settings = DefaultSettings();
  SettingsEdit = Settings;
  HighScoreTable = DefaultHighScoreTable();
  RestartRecord = TRestartRecord{};
  GameState = gsMainMenu;
  InMenus = 1;
  RestorePending = 0;
  CurrentSong = 0;
  LastSongOrder = 0;
  RecordSlot = 0;
  ResetInputState();

  // The form's timers, as the program has them (never started here).
  static TMainForm form;
  MainForm = &form;

  CreateGlobalsAndInit();
}

void FrontEndTest::CreateGlobalsAndInit() {
  CreateGameObjects();
  GreenLabel = nullptr;
  ThreeImpactInit();
  eng->NextFrame();
}

void FrontEndTest::StartAgainIn(uint8_t state, uint8_t in_menus) {
  DeleteGlobals();
  GameState = state;
  InMenus = in_menus;
  CurrentSong = 0;  // a new process plays nothing yet
  LastSongOrder = 0;
  // Nor has it a play clock or a recording of its own yet: the restore puts
  // back the replay so far of the game it restores.
  SetPlayFrames(0);
  Recorder() = TReplayRecorder{};
  CreateGlobalsAndInit();
}

void FrontEndTest::TearDown() {
  for (TFormTimer* t : MainForm->AllTimers()) t->SetEnabled(false);
  ClearEngineTasks();
  DeleteGlobals();
  std::error_code ec;
  std::filesystem::remove_all(user_dir, ec);
  std::filesystem::remove_all(game_dir, ec);
}

void FrontEndTest::DeleteGlobals() {
  DeleteGameObjects();
  delete GreenLabel;
  GreenLabel = nullptr;
}

void FrontEndTest::RunFrame() { ThreeImpactRun(); }

void FrontEndTest::Frame() {
  ThreeImpactRun();
  eng->NextFrame();
}

void FrontEndTest::PressFrame(int code) {
  eng->PressKey(code);
  Frame();
  eng->ReleaseKey(code);
}

void FrontEndTest::MouseAt(double x, double y) {
  eng->SetMouse(static_cast<float>((x + 16) / 32), static_cast<float>((12 - y) / 24));
}

void FrontEndTest::ClickAt(double x, double y) {
  MouseAt(x, y);
  eng->ClickMouse(0);
  Frame();
}

void FrontEndTest::StartGameFromMenu() {
  MainMenu->Selected = 1;
  PressFrame(KEY_RETURN);
}

const harness::PrintRec* FrontEndTest::FindPrint(const std::string& text) const {
  for (const harness::PrintRec& p : eng->prints)
    if (p.text == text) return &p;
  return nullptr;
}

bool FrontEndTest::Printed(const std::string& text) const { return FindPrint(text) != nullptr; }
