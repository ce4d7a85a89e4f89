// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input.h"

#include <algorithm>

#include "engine_constants.h"
#include "keymap.h"

namespace eng {

namespace {
// Stick travel that counts as an arrow, and the smaller travel that lets go.
constexpr int kStickPress = 16000;
// The gap between press and release keeps a stick near the threshold from flickering: from rest,
// 14000 presses nothing; once pressed, 14000 keeps the arrow held until the value drops below
// 12000.
constexpr int kStickRelease = 12000;
}  // namespace

void Input::StartFrame() {
  // down_ must be built before pending_ and chord_ are cleared, since a quick tap leaves only its
  // pending flag behind.
  clicks_ = pending_;
  for (size_t i = 0; i < down_.size(); ++i) down_[i] = held_[i] != 0 || pending_[i] || chord_[i];
  pending_.fill(false);
  chord_.fill(false);
  mouse_clicks_ = mouse_pending_;
  mouse_pending_.fill(false);
}

void Input::Key(int code, bool down, Source source) {
  if (!InRange(code)) return;
  uint8_t& held = held_[static_cast<size_t>(code)];
  if (down) {
    // Only a key held by no source counts as a new press: pad A pressed while Return is held on
    // the keyboard adds a source bit and no click.
    if (held == 0) {
      pending_[static_cast<size_t>(code)] = true;
      // The keys held now belong to this press (a modifier of a chord).
      for (size_t i = 0; i < held_.size(); ++i) chord_[i] = chord_[i] || held_[i] != 0;
    }
    held = static_cast<uint8_t>(held | source);
  } else {
    // Only this source's bit is cleared, so the key stays held while another source still holds
    // it.
    held = static_cast<uint8_t>(held & ~source);
  }
}

void Input::Keyboard(const SDL_KeyboardEvent& e) {
  // Auto-repeat events are ignored, so holding a key gives one press.
  if (e.repeat) return;
  // An unmapped scancode gives 0, which Key drops through InRange.
  Key(DirectInputCode(e.keysym.scancode), e.state == SDL_PRESSED, kKeyboard);
}

void Input::PadButton(const SDL_ControllerButtonEvent& e) {
  int code = 0;
  switch (e.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: code = KEY_UP; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: code = KEY_DOWN; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: code = KEY_LEFT; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: code = KEY_RIGHT; break;
    // A and Start both act as Return; B and Back both act as Escape.
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: code = KEY_RETURN; break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: code = KEY_ESCAPE; break;
    default: return;
  }
  Key(code, e.state == SDL_PRESSED, kPadButton);
}

void Input::PadAxis(const SDL_ControllerAxisEvent& e) {
  auto step = [](int current, int value) {
    if (value <= -kStickPress) return -1;
    if (value >= kStickPress) return 1;
    if (current < 0 && value > -kStickRelease) return 0;
    if (current > 0 && value < kStickRelease) return 0;
    return current;
  };
  auto apply = [this](int before, int after, int negative, int positive) {
    // Moving from one side straight to the other releases the old arrow before pressing the new
    // one.
    if (before == after) return;
    if (before < 0) Key(negative, false, kPadStick);
    if (before > 0) Key(positive, false, kPadStick);
    if (after < 0) Key(negative, true, kPadStick);
    if (after > 0) Key(positive, true, kPadStick);
  };
  if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    const int next = step(stick_x_, e.value);
    apply(stick_x_, next, KEY_LEFT, KEY_RIGHT);
    stick_x_ = next;
  } else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    const int next = step(stick_y_, e.value);  // stick up is negative
    apply(stick_y_, next, KEY_UP, KEY_DOWN);
    stick_y_ = next;
  }
}

void Input::PadRemoved() {
  // Only the pad's bits are cleared, so keys held on the keyboard stay held.
  for (uint8_t& held : held_) held = static_cast<uint8_t>(held & ~(kPadButton | kPadStick));
  stick_x_ = stick_y_ = 0;
  // A code of its own, not Pause: a paused game must stay paused.
  Key(KEY_PAD_GONE, true, kPadButton);
  // Pressed and released at once, the press stays pending, so the next StartFrame still reports it
  // as a click.
  Key(KEY_PAD_GONE, false, kPadButton);
}

void Input::ReleaseAll() {
  held_.fill(0);
  stick_x_ = stick_y_ = 0;
}

void Input::MouseMoved(float x, float y) {
  mouse_x_ = std::clamp(x, 0.f, 1.f);
  mouse_y_ = std::clamp(y, 0.f, 1.f);
}

void Input::MouseButton(int button, bool down) {
  // Only presses are recorded; releases and buttons outside 0..2 are ignored.
  if (button >= 0 && button < kButtons && down) mouse_pending_[static_cast<size_t>(button)] = true;
}

}  // namespace eng
