#include "bench/chain/chain_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "menus/records.h"
#include "platform/engine_api.h"
#include "platform/engine_binding.h"
#include "platform/engine_constants.h"
#include "platform/paths.h"
#include "shell/engine_host.h"
#include "shell/hosts.h"

namespace chain {

namespace {
// The headless engine does not wait for the display: frames are paced here
// at the game's 75 per second, so that the game's clock-driven animations
// run at their speed.
constexpr std::chrono::nanoseconds kFramePeriod{1000000000 / 75};
std::chrono::steady_clock::time_point g_nextFrame{};

int g_down[256] = {};
int g_click[256] = {};
int ScriptKeyDown(int code) { return code >= 0 && code < 256 ? g_down[code] : 0; }
int ScriptKeyClick(int code) { return code >= 0 && code < 256 ? g_click[code] : 0; }

// The start-up pictures that the game's resources expect, as the front end
// makes them.
void MakeSharedPictures() {
  iEscEnable(0);
  MainCamera = iCameraCreate(0, 0, 1, 1);
  CameraLocation[0] = 0;
  CameraLocation[1] = 0;
  CameraLocation[2] = -10;
  iCameraLocationSet(MainCamera, CameraLocation);
  iCameraFovSet(MainCamera, 45);
  iTextureMipLevelsSet(1);
  LoadingSprite = iSpriteCreate("data\\sprite.x", MainCamera);
  iSpriteTextureSwap(LoadingSprite, iTextureCreate("data\\loading.png"));
  const float full[2] = {20, 15};
  iSpriteScaleSet(LoadingSprite, full);
  iSpritePrioritySet(LoadingSprite, 1);
  iSpriteHide(LoadingSprite);
  GameOverSprite = iSpriteCreate("data\\sprite.x", 0);
  iSpriteTextureSwap(GameOverSprite, iTextureCreate("data\\gameover.png"));
  const float over[2] = {18, 8};
  iSpriteScaleSet(GameOverSprite, over);
  iSpriteHide(GameOverSprite);
  iTextureMipLevelsSet(0);
  MenuFont = iFontCreate("data\\_font\\Bountiful.wid", MainCamera);
  iTextureMipLevelsSet(1);
}
}  // namespace

void KeyScript::Hold(int code, bool down) {
  if (code >= 0 && code < 256) g_down[code] = down ? 1 : 0;
}
void KeyScript::Press(int code) {
  if (code < 0 || code >= 256) return;
  g_click[code] = 1;
  g_down[code] = 1;
}
void KeyScript::NextFrame() {
  for (int& k : g_click) k = 0;
}

bool OpenHeadlessGame(const std::string& gameDir) {
  SetGameDir(gameDir);
  if (!BindEngine(gameDir + "/" + kEngineLibraryName)) {
    std::fprintf(stderr, "no engine in %s\n", gameDir.c_str());
    return false;
  }
  iKeyDown = ScriptKeyDown;
  iKeyClick = ScriptKeyClick;
  Settings = DefaultSettings();
  Settings.Display = 1;
  Settings.Sound = 0;
  Settings.Music = 0;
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
  MakeSharedPictures();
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
