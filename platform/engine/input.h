// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Keyboard, mouse and gamepad state as the game reads it: DirectInput codes,
// presses reported in the one frame in which they happened, the mouse as
// 0..1 over the canvas. A frame sees the keys as they were since the frame
// before: a key that went down in between is down in this frame, also when it
// came up again before the frame began (a quick tap, a fast Alt+Enter), and
// so is a key that was held when another key went down (Alt held over a
// frame, then Return tapped and Alt let go before the next frame: that frame
// sees Alt+Enter, not a bare Return).
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>

namespace eng {

class Input {
 public:
  // Where a key's "down" comes from: a key can be held by several at once.
  enum Source : uint8_t { kKeyboard = 1, kPadButton = 2, kPadStick = 4 };

  // Presses, clicks and the keys held since the last frame become this
  // frame's.
  void StartFrame();

  void Key(int code, bool down, Source source);
  void Keyboard(const SDL_KeyboardEvent& e);
  void PadButton(const SDL_ControllerButtonEvent& e);
  void PadAxis(const SDL_ControllerAxisEvent& e);
  // A gamepad went away: the keys it held are let go, and the game sees a
  // press of Pause, which pauses a level in play.
  void PadRemoved();
  // The window lost the focus: nothing stays held (a press already seen
  // still reaches the next frame).
  void ReleaseAll();

  void MouseMoved(float x, float y);
  void MouseButton(int button, bool down);
  void SetMouse(float x, float y) { MouseMoved(x, y); }

  bool Click(int code) const { return InRange(code) && clicks_[static_cast<size_t>(code)]; }
  bool Down(int code) const { return InRange(code) && down_[static_cast<size_t>(code)]; }
  float MouseX() const { return mouse_x_; }
  float MouseY() const { return mouse_y_; }
  bool MouseClick(int button) const {
    return button >= 0 && button < kButtons && mouse_clicks_[static_cast<size_t>(button)];
  }

 private:
  static constexpr int kCodes = 256;
  static constexpr int kButtons = 3;
  static bool InRange(int code) { return code > 0 && code < kCodes; }

  std::array<uint8_t, kCodes> held_{};  // Source bits holding each key
  std::array<bool, kCodes> pending_{};  // went down since the last frame
  std::array<bool, kCodes> chord_{};    // held when another key went down since the last frame
  std::array<bool, kCodes> clicks_{};   // went down before this frame
  std::array<bool, kCodes> down_{};     // held, or went down, since the frame before
  std::array<bool, kButtons> mouse_pending_{};
  std::array<bool, kButtons> mouse_clicks_{};
  float mouse_x_ = 0.5f;
  float mouse_y_ = 0.5f;
  int stick_x_ = 0;  // -1, 0, 1: which arrow the stick holds
  int stick_y_ = 0;
};

}  // namespace eng
