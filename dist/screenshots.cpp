// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Takes the pictures of the game that its AppStream metadata shows, from the
// real game: the engine runs headless (no window, no display needed), the
// front end plays its frames on this thread and keys go in through SDL's
// event queue as a player's would.
//
//   morv_screenshots <game folder> <output folder> [menu]
//
// writes main-menu.png and, unless "menu" is given, level-1.png (the hero
// standing on the first level after the UFO has left).
#include <SDL.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "gameplay/game.h"
#include "hero/hero.h"
#include "menus/exit_menu.h"
#include "menus/game_state.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records.h"
#include "menus/records_menu.h"
#include "platform/engine_api.h"
#include "platform/engine_binding.h"
#include "platform/engine_constants.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "shell/headless_host.h"
#include "shell/main_form.h"

namespace {

void PushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  SDL_PushEvent(&e);
}

bool Save(const std::filesystem::path& file) {
  const bool ok = engSaveFrame(file.c_str()) == 1;
  std::printf("%s %s\n", ok ? "saved" : "could not save", file.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <game folder> <output folder> [menu]\n", argv[0]);
    return 2;
  }
  const std::string game_dir = argv[1];
  const std::filesystem::path out = argv[2];
  const bool menu_only = argc > 3 && std::string(argv[3]) == "menu";
  std::error_code ec;
  std::filesystem::create_directories(out, ec);

  // The settings and scores of a fresh player, in a folder of our own.
  char pattern[] = "/tmp/morv_screenshots_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  SetUserDir(pattern);
  SetGameDir(game_dir);
  if (!BindEngine(EngineLibraryPath(game_dir))) return 1;
  RandSeed(2024);

  if (!OpenHeadlessEngine()) return 1;
  UsePlaySettings(DefaultSettings().Display);
  StartFrontEnd();

  bool ok = true;
  for (int i = 0; i < 40; ++i) HostFrame();
  ok = Save(out / "main-menu.png") && ok;
  if (!menu_only) {
    PushKey(SDL_SCANCODE_RETURN, true);  // "New Game"
    HostFrame();
    PushKey(SDL_SCANCODE_RETURN, false);
    ok = HostFramesUntil([] { return GameState == gsPlaying; }, 600) && ok;
    // The UFO has set the hero down and he stands on his platform.
    ok = HostFramesUntil(
             [] {
               return !Game->Arriving && !Game->WalkingOut && Game->Hero->Jumping == 0 &&
                      Game->Hero->Falling == 0;
             },
             600) &&
         ok;
    PushKey(SDL_SCANCODE_RIGHT, true);
    for (int i = 0; i < 40; ++i) HostFrame();
    PushKey(SDL_SCANCODE_RIGHT, false);
    PushKey(SDL_SCANCODE_UP, true);
    HostFrame();
    PushKey(SDL_SCANCODE_UP, false);
    for (int i = 0; i < 12; ++i) HostFrame();
    ok = Save(out / "level-1.png") && ok;
  }
  CloseFrontEnd();
  std::filesystem::remove_all(pattern, ec);
  return ok ? 0 : 1;
}
