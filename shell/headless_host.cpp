// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/headless_host.h"

#include "menus/game_state.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "platform/engine_tasks.h"
#include "shell/main_form.h"

bool OpenHeadlessEngine() {
  engConfigure(ENG_HEADLESS);
  i3ImpactOpen(nullptr, 0);
  // The settings record handed to the engine; the engine is counted as open only when it answers
  // exactly 1.
  const int32_t record[6] = {0, 0, 15360000, 0, 0, -1};
  return i3ImpactSettings(record) == 1;
}

void UsePlaySettings(uint8_t display) {
  Settings = DefaultSettings();
  Settings.Display = display;
  Settings.Sound = 0;
  Settings.Music = 0;
  // The edited copy starts equal to the live settings, so the options screen opens on the same
  // values.
  SettingsEdit = Settings;
  HighScoreTable = DefaultHighScoreTable();
  RestartRecord = TRestartRecord{};
  GameState = gsMainMenu;
  InMenus = 1;
}

void StartFrontEnd() {
  // Static, so MainForm stays valid after this returns and across later frames.
  static TMainForm form;
  MainForm = &form;
  CreateGameObjects();
  i3ImpactMain();
  i3ImpactInitBegin();
  ThreeImpactInit();
  i3ImpactInitEnd();
  i3ImpactRender();
}

void HostFrame() {
  i3ImpactMain();
  i3ImpactRunBegin();
  ThreeImpactRun();
  i3ImpactRunEnd();
  i3ImpactRender();
}

bool HostFramesUntil(const std::function<bool()>& done, int most) {
  // `done` is tested before each frame, so no frame runs when it already holds or when `most` is
  // zero or less.
  for (int i = 0; i < most && !done(); ++i) HostFrame();
  // Tested once more, so a frame that made `done` true on the last pass still counts.
  return done();
}

void CloseFrontEnd() {
  ClearEngineTasks();
  DeleteGameObjects();
  i3ImpactClose();
}
