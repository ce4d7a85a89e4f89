// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/chain/chain_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_constants.h"
#include "shell/engine_host.h"
#include "shell/hosts.h"

namespace chain {

namespace {
// The headless engine does not wait for the display: frames are paced here
// at the game's 75 per second, so that the game's clock-driven animations
// run at their speed.
constexpr std::chrono::nanoseconds kFramePeriod{1000000000 / 75};
std::chrono::steady_clock::time_point g_nextFrame{};
}  // namespace

bool OpenHeadlessGame(const std::string& gameDir) {
  if (!shots::BindGameEngine(gameDir)) return false;
  shots::ScriptTheKeys();
  shots::UsePlaySettings();
  engConfigure(ENG_HEADLESS);
  i3ImpactOpen(nullptr, 0);
  const auto record = EngineSettingsRecord(Settings.Display, true);
  if (i3ImpactSettings(record.data()) == 0) {
    std::fprintf(stderr, "the engine could not open its canvas\n");
    i3ImpactClose();
    return false;
  }
  // The first pass starts the engine's frame cycle; resources are made in
  // its init phase as the host does.
  i3ImpactMain();
  i3ImpactInitBegin();
  shots::MakeSharedPictures();
  InstallShellHosts();
  Game = new TGame();
  Game->CreateGameResources();
  // The resources show the loading picture while they are made.
  iSpriteHide(LoadingSprite);
  i3ImpactInitEnd();
  return i3ImpactErrorFlag() == 0;
}

void CloseHeadlessGame() {
  if (Game != nullptr) {
    Game->HideGameSprites();
    Game->ClearLevel();
  }
  i3ImpactExitBegin();
  delete Game;
  Game = nullptr;
  i3ImpactExitEnd();
  i3ImpactClose();
}

void EnginePass() {
  const auto now = std::chrono::steady_clock::now();
  if (g_nextFrame > now) std::this_thread::sleep_until(g_nextFrame);
  // A late frame starts the count anew rather than hurrying to catch up.
  g_nextFrame = std::max(g_nextFrame, now) + kFramePeriod;
  i3ImpactMain();
  i3ImpactRunBegin();
}

void EngineDraw() {
  i3ImpactRunEnd();
  i3ImpactRender();
}

}  // namespace chain
