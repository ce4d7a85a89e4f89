// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/harness/front_end.h"

#include <stdlib.h>

#include "gameplay/game.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "platform/engine_tasks.h"
#include "platform/paths.h"
#include "shell/main_form.h"

namespace harness {

namespace {
template <typename T>
void Free(T*& p) {
  delete p;
  p = nullptr;
}
}  // namespace

void FreeFrontEndGlobals() {
  Free(MainMenu);
  Free(HelpMenu);
  Free(ExitMenu);
  Free(RecordsMenu);
  Free(OptMenu);
  Free(RecordInputMenu);
  Free(Game);
}

std::string UseNewUserDir(const char* name) {
  std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  SetUserDir(pattern);
  return pattern;
}

bool OpenHeadlessEngine() {
  engConfigure(ENG_HEADLESS);
  i3ImpactOpen(nullptr, 0);
  const int32_t record[6] = {0, 0, 15360000, 0, 0, -1};
  return i3ImpactSettings(record) == 1;
}

void UsePlaySettings(uint8_t display) {
  Settings = DefaultSettings();
  Settings.Display = display;
  Settings.Sound = 0;
  Settings.Music = 0;
  SettingsEdit = Settings;
  HighScoreTable = DefaultHighScoreTable();
  RestartRecord = TRestartRecord{};
  GameState = gsMainMenu;
  InMenus = 1;
}

void StartFrontEnd() {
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

void CloseFrontEnd() {
  ClearEngineTasks();
  DeleteGameObjects();
  i3ImpactClose();
}

}  // namespace harness
