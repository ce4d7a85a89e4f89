// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/frontend/shot_program.h"

#include <stdlib.h>

#include <cstdio>

#include "gameplay/game.h"
#include "gameplay/stage.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/records.h"
#include "menus/title_screen.h"
#include "platform/engine_api.h"
#include "platform/engine_binding.h"
#include "platform/paths.h"
#include "shell/main_form.h"

namespace shots {

namespace {
// Per-key state for codes 0 to 255: g_down is 1 while a key is held, g_click is 1 only in the
// frame it was pressed; the engine reads both through the functions ScriptTheKeys installs.
int g_down[256] = {};
int g_click[256] = {};
// Codes outside 0 to 255 read as 0, so the engine can ask about any code without going out of the
// arrays.
int ScriptKeyDown(int code) { return code >= 0 && code < 256 ? g_down[code] : 0; }
int ScriptKeyClick(int code) { return code >= 0 && code < 256 ? g_click[code] : 0; }
}  // namespace

std::string UseThrowawayPlayerDir(const char* name) {
  std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
  // mkdtemp replaces the trailing XXXXXX in the string itself, so `pattern` becomes the new
  // folder's path; on failure the player folder is left unchanged.
  if (mkdtemp(pattern.data()) == nullptr) return "";
  SetUserDir(pattern);
  return pattern;
}

bool BindGameEngine(const std::string& game_dir) {
  SetGameDir(game_dir);
  if (!BindEngine(game_dir + "/" + kEngineLibraryName)) {
    std::fprintf(stderr, "no engine in %s\n", game_dir.c_str());
    return false;
  }
  return true;
}

void ScriptTheKeys() {
  iKeyDown = ScriptKeyDown;
  iKeyClick = ScriptKeyClick;
}

void KeyScript::Hold(int code, bool down) {
  if (code >= 0 && code < 256) g_down[code] = down ? 1 : 0;
}
// A press also holds the key, which stays down until Hold(code, false); only the press is cleared
// by NextFrame.
void KeyScript::Press(int code) {
  if (code < 0 || code >= 256) return;
  g_click[code] = 1;
  g_down[code] = 1;
}
void KeyScript::NextFrame() {
  for (int& k : g_click) k = 0;
}

void UsePlaySettings() {
  Settings = DefaultSettings();
  Settings.Display = 1;
  Settings.Sound = 0;
  Settings.Music = 0;
}

void MakeSharedPictures() {
  iEscEnable(0);
  MakeMainCamera();
  // Mip level setting 1 for the sprite textures, 0 only while the menu font is created, then back
  // to 1 for whatever is loaded after.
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

}  // namespace shots

namespace shots {

bool Always() { return true; }

void SaveFrame(const std::string& out, const std::string& name) {
  const std::string path = out + "/" + name + ".png";
  // The flush makes each line appear at once, even when standard output goes to a pipe or file.
  std::printf("%s %s\n", engSaveFrame(path.c_str()) ? "saved" : "FAILED", path.c_str());
  std::fflush(stdout);
}

// countdown_ of -1 means the current step waits for `ready`. With wait 2, call 1 runs the action,
// calls 2 and 3 count down, call 4 records the picture name and moves on, and call 5 saves the
// frame drawn after call 4.
void ShotScript::Frame() {
  if (!save_.empty()) {
    SaveFrame(out, save_);
    save_.clear();
  }
  if (step_ >= steps.size()) return;
  ShotStep& s = steps[step_];
  if (countdown_ < 0) {
    if (!s.ready()) return;
    s.action();
    countdown_ = s.wait;
    return;
  }
  if (countdown_-- > 0) return;
  save_ = s.picture;  // the frame drawn after this run
  ++step_;
  countdown_ = -1;
}

void ShowExitDialogInPlay() {
  GameState = gsConfirmExitToMenu;
  iSpriteShow(CursorSprite);
  Game->SendHeroBehind();
  ExitMenu->Show();
  iSpriteHide(Game->SplashSprite);
}

void RunMainForm(const std::function<void()>& before_frame) {
  MainForm = new TMainForm();
  // The function is copied into the handler, so it runs before every engine tick even after the
  // caller's copy is gone.
  MainForm->ThreeImpact.OnRun = [before_frame] {
    before_frame();
    ThreeImpactRun();
  };
  MainForm->FormCreate();
  MainForm->Run();
  MainForm->ThreeImpact.Stop();
}

}  // namespace shots

int StartShotProgram(int argc, char** argv, const char* name, std::string* out) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <game folder> <output folder>\n", argv[0]);
    return 2;
  }
  *out = argv[2];
  shots::UseThrowawayPlayerDir(name);
  return shots::BindGameEngine(argv[1]) ? -1 : 1;
}
