// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Keys, gamepad, mouse, window events and the end of the loop, as the game
// sees them through the engine.
#include <SDL.h>

#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace {

struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  int code;
};

class KeyCodeTest : public EngineTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCodeTest, ReportsThePressInOneFrameAndTheHoldUntilRelease) {
  const KeyCase& k = GetParam();
  PushKey(k.scancode, true);
  i3ImpactMain();
  EXPECT_EQ(iKeyClick(k.code), 1);
  EXPECT_EQ(iKeyDown(k.code), 1);
  i3ImpactRender();

  // Held, with the keyboard's own repeats: no second press.
  PushKey(k.scancode, true, /*repeat=*/true);
  i3ImpactMain();
  EXPECT_EQ(iKeyClick(k.code), 0);
  EXPECT_EQ(iKeyDown(k.code), 1);
  i3ImpactRender();

  PushKey(k.scancode, false);
  i3ImpactMain();
  EXPECT_EQ(iKeyClick(k.code), 0);
  EXPECT_EQ(iKeyDown(k.code), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyCodeTest,
                         ::testing::Values(KeyCase{"Escape", SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
                                           KeyCase{"Return", SDL_SCANCODE_RETURN, KEY_RETURN},
                                           KeyCase{"Left", SDL_SCANCODE_LEFT, KEY_LEFT},
                                           KeyCase{"Up", SDL_SCANCODE_UP, KEY_UP},
                                           KeyCase{"Pause", SDL_SCANCODE_PAUSE, KEY_PAUSE},
                                           KeyCase{"F12", SDL_SCANCODE_F12, KEY_F12},
                                           KeyCase{"A", SDL_SCANCODE_A, KEY_A},
                                           KeyCase{"RightAlt", SDL_SCANCODE_RALT, KEY_RMENU}),
                         [](const auto& p) { return std::string(p.param.name); });

// Keys pressed and released between two frames: what the next frame and the
// one after see of each key (clicked, down).
struct TapCase {
  const char* what;
  std::vector<std::pair<SDL_Scancode, bool>> events;  // key, down
  struct Seen {
    int code;
    int click, down;     // in the next frame
    int later_down = 0;  // in the frame after it
  };
  std::vector<Seen> seen;
};

TEST_F(EngineTest, KeysTappedBetweenFramesAreDownInTheNextFrame) {
  const TapCase cases[] = {
      {"a tap", {{SDL_SCANCODE_SPACE, true}, {SDL_SCANCODE_SPACE, false}}, {{KEY_SPACE, 1, 1}}},
      // Alt released before the frame: the frame must still see Alt+Enter,
      // not a bare Return.
      {"fast Alt+Enter",
       {{SDL_SCANCODE_LALT, true},
        {SDL_SCANCODE_RETURN, true},
        {SDL_SCANCODE_RETURN, false},
        {SDL_SCANCODE_LALT, false}},
       {{KEY_LMENU, 1, 1}, {KEY_RETURN, 1, 1}}},
      {"two taps count as one press",
       {{SDL_SCANCODE_UP, true}, {SDL_SCANCODE_UP, false}, {SDL_SCANCODE_UP, true}, {SDL_SCANCODE_UP, false}},
       {{KEY_UP, 1, 1}}},
      {"tapped, then held",
       {{SDL_SCANCODE_LEFT, true}, {SDL_SCANCODE_LEFT, false}, {SDL_SCANCODE_LEFT, true}},
       {{KEY_LEFT, 1, 1, 1}}},
      {"a release alone", {{SDL_SCANCODE_DOWN, false}}, {{KEY_DOWN, 0, 0}}},
  };
  for (const TapCase& c : cases) {
    for (const auto& [key, down] : c.events) PushKey(key, down);
    i3ImpactMain();
    for (const TapCase::Seen& s : c.seen) {
      EXPECT_EQ(iKeyClick(s.code), s.click) << c.what << ", key " << s.code;
      EXPECT_EQ(iKeyDown(s.code), s.down) << c.what << ", key " << s.code;
    }
    i3ImpactRender();
    i3ImpactMain();
    for (const TapCase::Seen& s : c.seen) {
      EXPECT_EQ(iKeyClick(s.code), 0) << c.what << ": clicked a second time, key " << s.code;
      EXPECT_EQ(iKeyDown(s.code), s.later_down) << c.what << ": the frame after, key " << s.code;
    }
    i3ImpactRender();
    // Nothing stays held for the next case.
    for (const auto& event : c.events) PushKey(event.first, false);
    Frame();
    Frame();
  }
}

TEST_F(EngineTest, EscapeEndsTheLoopOnlyWhileTheEnginesEscIsOn) {
  PushKey(SDL_SCANCODE_ESCAPE, true);
  Frame();
  EXPECT_EQ(i3ImpactIsRendering(), 1);  // the fixture turned it off, as the game does

  PushKey(SDL_SCANCODE_ESCAPE, false);
  iEscEnable(1);
  PushKey(SDL_SCANCODE_ESCAPE, true);
  Frame();
  EXPECT_EQ(i3ImpactIsRendering(), 0);
}

TEST_F(EngineTest, GamepadReadsAsArrowsReturnAndEscape) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  e.cbutton.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  SDL_PushEvent(&e);
  i3ImpactMain();
  EXPECT_EQ(iKeyClick(KEY_RETURN), 1);
  EXPECT_EQ(iKeyDown(KEY_LEFT), 1);
  i3ImpactRender();

  // The keyboard's Left held too: releasing the pad's leaves it held.
  PushKey(SDL_SCANCODE_LEFT, true);
  e.type = SDL_CONTROLLERBUTTONUP;
  e.cbutton.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  i3ImpactMain();
  EXPECT_EQ(iKeyClick(KEY_LEFT), 0);  // it never went up
  EXPECT_EQ(iKeyDown(KEY_LEFT), 1);
  i3ImpactRender();

  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  stick.caxis.value = -30000;  // pushed up
  SDL_PushEvent(&stick);
  i3ImpactMain();
  EXPECT_EQ(iKeyClick(KEY_UP), 1);
  i3ImpactRender();
  stick.caxis.value = 0;
  SDL_PushEvent(&stick);
  i3ImpactMain();
  EXPECT_EQ(iKeyDown(KEY_UP), 0);
}

TEST_F(EngineTest, MouseIsZeroToOneOverTheCanvasAndClicksOnce) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 200;
  move.motion.y = 450;
  SDL_PushEvent(&move);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 200;
  click.button.y = 450;
  SDL_PushEvent(&click);
  i3ImpactMain();
  EXPECT_FLOAT_EQ(iMouseX(), 0.25f);
  EXPECT_FLOAT_EQ(iMouseY(), 0.75f);
  EXPECT_EQ(iMouseButtonClick(0), 1);
  EXPECT_EQ(iMouseButtonClick(1), 0);
  i3ImpactRender();
  i3ImpactMain();
  EXPECT_EQ(iMouseButtonClick(0), 0);

  move.motion.x = 5000;  // beyond the canvas: the edge
  move.motion.y = -20;
  SDL_PushEvent(&move);
  i3ImpactMain();
  EXPECT_FLOAT_EQ(iMouseX(), 1.f);
  EXPECT_FLOAT_EQ(iMouseY(), 0.f);

  const float middle[2] = {0.5f, 0.5f};
  iMouseReset(middle);
  EXPECT_FLOAT_EQ(iMouseX(), 0.5f);
  EXPECT_FLOAT_EQ(iMouseY(), 0.5f);
}

TEST_F(EngineTest, WindowEventsReachTheGameAsItsOwn) {
  auto push = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  struct Case {
    const char* what;
    std::vector<Uint8> sdl;
    std::vector<int> game;
    bool minimised_after = false;
  };
  const Case cases[] = {
      {"close button", {SDL_WINDOWEVENT_CLOSE}, {ENG_EVENT_CLOSE}},
      // The window is put back at once; the restore that follows is ours.
      {"maximise", {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED}, {ENG_EVENT_MAXIMIZE}},
      {"minimise and back",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
       {ENG_EVENT_MINIMIZED, ENG_EVENT_RESTORED}},
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, {ENG_EVENT_MINIMIZED}, true},
      // A task bar's maximise of a minimised window: the window is back on
      // the screen, whichever way round the two events come.
      {"maximise while minimised, then the restore",
       {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED},
       {ENG_EVENT_RESTORED, ENG_EVENT_MAXIMIZE}},
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, {ENG_EVENT_MINIMIZED}, true},
      {"maximise while minimised, the restore first",
       {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED},
       {ENG_EVENT_RESTORED, ENG_EVENT_MAXIMIZE}},
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, {ENG_EVENT_MINIMIZED}, true},
      {"maximise alone while minimised",
       {SDL_WINDOWEVENT_MAXIMIZED},
       {ENG_EVENT_RESTORED, ENG_EVENT_MAXIMIZE}},
      // The next minimise and restore are the player's: none is taken for
      // the undoing of the maximise.
      {"minimise and back after a maximise",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
       {ENG_EVENT_MINIMIZED, ENG_EVENT_RESTORED}},
      {"focus away and back",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
       {ENG_EVENT_FOCUS_LOST, ENG_EVENT_RESTORED}},
      {"focus gained at start", {SDL_WINDOWEVENT_FOCUS_GAINED}, {}},
  };
  for (const Case& c : cases) {
    for (Uint8 e : c.sdl) push(e);
    Frame();
    std::vector<int> got;
    for (int e = engWindowEvent(); e != ENG_EVENT_NONE; e = engWindowEvent()) got.push_back(e);
    EXPECT_EQ(got, c.game) << c.what;
    EXPECT_EQ(engWindowMinimized(), c.minimised_after ? 1 : 0) << c.what;
    // A minimised engine draws nothing until its window is back.
    EXPECT_EQ(i3ImpactIsActive(), c.minimised_after ? 0 : 1) << c.what;
  }
}

TEST_F(EngineTest, LosingTheFocusReleasesHeldKeys) {
  PushKey(SDL_SCANCODE_RIGHT, true);
  Frame();
  ASSERT_EQ(iKeyDown(KEY_RIGHT), 1);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  i3ImpactMain();
  EXPECT_EQ(iKeyDown(KEY_RIGHT), 0) << "its release went to another window";
}

TEST_F(EngineTest, MinimisedEngineIsInactiveUntilRestored) {
  EXPECT_EQ(i3ImpactIsActive(), 1);
  engWindowMinimize();
  EXPECT_EQ(i3ImpactIsActive(), 1);  // the request is carried out by the next pump
  i3ImpactMain();
  EXPECT_EQ(engWindowMinimized(), 1);
  EXPECT_EQ(engWindowEvent(), ENG_EVENT_MINIMIZED);
  EXPECT_EQ(engWindowEvent(), ENG_EVENT_NONE);
  EXPECT_EQ(i3ImpactIsActive(), 0);

  engWindowRestore();
  EXPECT_EQ(i3ImpactIsActive(), 1);  // it reads events (and requests) while minimised
  EXPECT_EQ(engWindowMinimized(), 0);
  EXPECT_EQ(engWindowEvent(), ENG_EVENT_RESTORED);
}

TEST_F(EngineTest, ExitEndsRenderingAfterTheCurrentPass) {
  EXPECT_EQ(i3ImpactIsRendering(), 1);
  EXPECT_EQ(i3ImpactIsReady(), 1);
  EXPECT_EQ(i3ImpactIsInitializing(), 1);
  i3ImpactInitBegin();
  i3ImpactInitEnd();
  EXPECT_EQ(i3ImpactIsInitializing(), 0);
  Frame([] { iExit(); });
  EXPECT_EQ(i3ImpactIsRendering(), 0);
  EXPECT_EQ(i3ImpactIsExecuting(), 0);
}

}  // namespace
