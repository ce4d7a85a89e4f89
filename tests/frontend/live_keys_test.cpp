// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Quick keys in the real game: key events go through SDL's queue into the
// real engine (headless) as a window delivers them, several between two
// frames, and the real front end plays its frames on this thread. A fast
// Alt+Enter on the main menu switches the display mode and never starts a
// game; a bare Return tapped between two frames starts one, once.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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
#include "platform/engine_binding.h"
#include "platform/engine_tasks.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "shell/headless_host.h"
#include "shell/main_form.h"
#include "shell/restart.h"
#include "tests/build_paths.h"
#include "tests/frontend/shot_program.h"

namespace {

std::string Folder(const std::string& file) { return file.substr(0, file.rfind('/')); }

// One key event as the window sends it.
struct KeyEvent {
  SDL_Scancode key;
  bool down;
};
constexpr KeyEvent AltDown{SDL_SCANCODE_LALT, true};
constexpr KeyEvent AltUp{SDL_SCANCODE_LALT, false};
constexpr KeyEvent RightAltDown{SDL_SCANCODE_RALT, true};
constexpr KeyEvent RightAltUp{SDL_SCANCODE_RALT, false};
constexpr KeyEvent ReturnDown{SDL_SCANCODE_RETURN, true};
constexpr KeyEvent ReturnUp{SDL_SCANCODE_RETURN, false};
constexpr KeyEvent ArrowDown{SDL_SCANCODE_DOWN, true};
constexpr KeyEvent ArrowUp{SDL_SCANCODE_DOWN, false};

void Push(const KeyEvent& k) {
  SDL_Event e{};
  e.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = k.key;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// What the main menu does with the keys.
enum class Outcome { DisplaySwitch, NewGame, SecondItem };

struct QuickKeysCase {
  const char* name;
  // The events that arrive before each frame, frame by frame.
  std::vector<std::vector<KeyEvent>> frames;
  Outcome outcome;
};

void PrintTo(const QuickKeysCase& c, std::ostream* os) { *os << c.name; }

class QuickKeysTest : public ::testing::TestWithParam<QuickKeysCase> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(BindEngine(kTestEngineLibrary)); }

  void SetUp() override {
    user_dir_ = shots::UseThrowawayPlayerDir("morv_live_keys");
    ASSERT_FALSE(user_dir_.empty());
    SetGameDir(Folder(kTestEngineLibrary));
    RandSeed(5);
    ASSERT_TRUE(OpenHeadlessEngine());
    UsePlaySettings(1);  // a window: Alt+Enter goes to full screen
    ResetInterrupt();
    StartFrontEnd();
  }

  void TearDown() override {
    for (TFormTimer* t : MainForm->AllTimers()) t->SetEnabled(false);
    ResetInterrupt();
    CloseFrontEnd();
    std::error_code ec;
    std::filesystem::remove_all(user_dir_, ec);
  }

  static void Frame() { HostFrame(); }

  std::string user_dir_;
};

TEST_P(QuickKeysTest, TheMainMenuSeesEachQuickKeyOnceAndAltEnterAsOneChord) {
  const QuickKeysCase& c = GetParam();
  Frame();
  Frame();
  ASSERT_EQ(int{GameState}, int{gsMainMenu});
  MainMenu->Selected = 1;  // "New Game"

  for (const std::vector<KeyEvent>& events : c.frames) {
    for (const KeyEvent& k : events) Push(k);
    Frame();
    if (InterruptMade()) break;  // the engine stops: this frame was the last
  }
  // The frame after the keys: a key seen twice would act again here.
  if (!InterruptMade()) Frame();

  switch (c.outcome) {
    case Outcome::DisplaySwitch:
      EXPECT_TRUE(InterruptMade()) << "no display switch";
      EXPECT_EQ(Settings.Display, 0) << "full screen is the new mode";
      EXPECT_EQ(int{GameState}, int{gsMainMenu}) << "the Return of Alt+Enter started something";
      EXPECT_EQ(InMenus, 1);
      break;
    case Outcome::NewGame:
      EXPECT_FALSE(InterruptMade()) << "a bare Return read as Alt+Enter";
      EXPECT_EQ(Settings.Display, 1);
      EXPECT_EQ(InMenus, 0) << "no game started";
      EXPECT_NE(int{GameState}, int{gsMainMenu});
      break;
    case Outcome::SecondItem:
      EXPECT_FALSE(InterruptMade());
      EXPECT_EQ(int{GameState}, int{gsMainMenu});
      EXPECT_EQ(MainMenu->Selected, 2) << "the arrow's tap moved the cursor other than once";
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, QuickKeysTest,
    ::testing::Values(QuickKeysCase{"AltEnterInOneFrameLetGoInReverse",
                                    {{AltDown, ReturnDown, ReturnUp, AltUp}},
                                    Outcome::DisplaySwitch},
                      // xdotool's "key alt+Return" lets go in the order it pressed.
                      QuickKeysCase{"AltEnterInOneFrameAltLetGoFirst",
                                    {{AltDown, ReturnDown, AltUp, ReturnUp}},
                                    Outcome::DisplaySwitch},
                      QuickKeysCase{"RightAltEnterInOneFrame",
                                    {{RightAltDown, ReturnDown, ReturnUp, RightAltUp}},
                                    Outcome::DisplaySwitch},
                      // The chord spans a frame: Alt is seen alone in one frame, and the
                      // Return pressed while it was held comes with Alt let go before the
                      // next.
                      QuickKeysCase{"AltHeldOverAFrameThenReturnTappedAndAltLetGo",
                                    {{AltDown}, {ReturnDown, AltUp, ReturnUp}},
                                    Outcome::DisplaySwitch},
                      QuickKeysCase{"AltHeldOverAFrameThenReturnTappedThenAltLetGo",
                                    {{AltDown}, {ReturnDown, ReturnUp, AltUp}},
                                    Outcome::DisplaySwitch},
                      QuickKeysCase{"ReturnTappedInOneFrame", {{ReturnDown, ReturnUp}}, Outcome::NewGame},
                      // Alt tapped and let go before Return went down is no chord.
                      QuickKeysCase{"AltTappedThenReturnTappedInTheNextFrame",
                                    {{AltDown, AltUp}, {ReturnDown, ReturnUp}},
                                    Outcome::NewGame},
                      QuickKeysCase{"AltLetGoInTheFrameBeforeReturn",
                                    {{AltDown}, {AltUp}, {ReturnDown, ReturnUp}},
                                    Outcome::NewGame},
                      QuickKeysCase{"ArrowTappedInOneFrame", {{ArrowDown, ArrowUp}}, Outcome::SecondItem}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
