// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A gamepad in the real game: plugged in after the start, its stick and D-pad
// move through the menus, A confirms, B goes back, in play the stick runs and
// the D-pad fires the jet pack, and pulling it out in play pauses the game.
// The real engine runs headless and the real front end plays its frames on
// this thread; SDL's virtual joystick stands for the pad.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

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
#include "platform/engine_tasks.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "shell/headless_host.h"
#include "shell/main_form.h"
#include "tests/build_paths.h"
#include "tests/frontend/shot_program.h"

namespace {

std::string Folder(const std::string& file) { return file.substr(0, file.rfind('/')); }

class GamepadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(BindEngine(kTestEngineLibrary)); }

  void SetUp() override {
    user_dir_ = shots::UseThrowawayPlayerDir("morv_gamepad");
    ASSERT_FALSE(user_dir_.empty());
    SetGameDir(Folder(kTestEngineLibrary));
    RandSeed(11);
    ASSERT_TRUE(OpenHeadlessEngine());
    // A headless engine leaves the pads alone; the test switches SDL's
    // gamepad support on as a windowed engine has it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();

    UsePlaySettings(DefaultSettings().Display);
    StartFrontEnd();
  }

  void TearDown() override {
    if (pad_ != nullptr) SDL_JoystickClose(pad_);
    if (pad_index_ >= 0) SDL_JoystickDetachVirtual(pad_index_);
    CloseFrontEnd();
    std::error_code ec;
    std::filesystem::remove_all(user_dir_, ec);
  }

  static void Frame() { HostFrame(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until `done` holds; false after `most` frames.
  static bool FramesUntil(const std::function<bool()>& done, int most) { return HostFramesUntil(done, most); }

  void PlugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Morv test pad";
    pad_index_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(pad_index_, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(pad_index_);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
  }
  void Unplug() {
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(pad_index_), 0) << SDL_GetError();
    pad_index_ = -1;
  }

  // The virtual pad's buttons and axes are numbered as the game controller's.
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0); }
  void Stick(SDL_GameControllerAxis axis, int16_t value) { SDL_JoystickSetVirtualAxis(pad_, axis, value); }
  // A button pressed for one frame and let go in the next.
  void Tap(SDL_GameControllerButton b) {
    Button(b, true);
    Frame();
    Button(b, false);
    Frame();
  }
  void StickTap(SDL_GameControllerAxis axis, int16_t value) {
    Stick(axis, value);
    Frame();
    Stick(axis, 0);
    Frame();
  }

  std::string user_dir_;
  int pad_index_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(GamepadTest, APadPluggedInLaterMovesThroughTheMenusConfirmsAndGoesBack) {
  Frames(3);
  ASSERT_EQ(GameState, gsMainMenu);
  ASSERT_EQ(MainMenu->Selected, 1);
  PlugIn();
  Frame();  // the engine takes the new pad

  StickTap(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // stick down
  EXPECT_EQ(MainMenu->Selected, 2);
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Frames(5);  // held: one step only
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  Frame();
  EXPECT_EQ(MainMenu->Selected, 3);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(MainMenu->Selected, 2);
  // A stick pushed only a little is no arrow.
  StickTap(SDL_CONTROLLER_AXIS_LEFTY, -8000);
  EXPECT_EQ(MainMenu->Selected, 2);

  Tap(SDL_CONTROLLER_BUTTON_A);  // "Options"
  EXPECT_EQ(GameState, gsOptions);
  StickTap(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_EQ(OptMenu->Selected, 2);
  Tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(GameState, gsMainMenu);

  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(MainMenu->Selected, 1);
  Tap(SDL_CONTROLLER_BUTTON_B);  // "Exit The Game?"
  EXPECT_EQ(GameState, gsConfirmQuit);
  Tap(SDL_CONTROLLER_BUTTON_B);  // no
  EXPECT_EQ(GameState, gsMainMenu);
}

TEST_F(GamepadTest, InPlayTheStickRunsTheDPadFiresTheJetAndUnpluggingPauses) {
  PlugIn();
  Frames(2);
  Tap(SDL_CONTROLLER_BUTTON_A);  // "New Game"
  ASSERT_TRUE(FramesUntil([] { return GameState == gsPlaying; }, 600)) << int(GameState);
  THero& hero = *Game->Hero;
  // The UFO has set the hero down and he stands on his platform.
  ASSERT_TRUE(FramesUntil(
      [&] { return !Game->Arriving && !Game->WalkingOut && hero.Jumping == 0 && hero.Falling == 0; }, 600));
  Frames(10);

  Stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  Frames(3);
  EXPECT_NE(hero.Running, 0);
  EXPECT_EQ(iKeyDown(KEY_RIGHT), 1);
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Frames(3);
  EXPECT_EQ(hero.Running, 0);

  const long double ground = hero.Y;
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Frame();
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  EXPECT_NE(hero.Jumping, 0);
  Frames(8);
  EXPECT_GT(hero.Y, ground);
  ASSERT_TRUE(FramesUntil([&] { return hero.Jumping == 0 && hero.Falling == 0; }, 300));

  // Running to the left with the pad when it is pulled out: play pauses and
  // nothing stays held.
  Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  Frames(2);
  ASSERT_EQ(iKeyDown(KEY_LEFT), 1);
  ASSERT_EQ(GameState, gsPlaying);
  Unplug();
  Frame();
  EXPECT_EQ(GameState, gsPaused);
  EXPECT_EQ(iKeyDown(KEY_LEFT), 0);
  Frames(5);
  EXPECT_EQ(GameState, gsPaused);

  // Plugging a pad in again is no Pause: the game stays paused, and pulling
  // it out while paused does not resume play.
  PlugIn();
  Frames(2);
  EXPECT_EQ(GameState, gsPaused);
  Unplug();
  Frames(2);
  EXPECT_EQ(GameState, gsPaused);
}

}  // namespace
