// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The picture the player sees: an 800 x 600 canvas, drawn off screen (no
// window) or in a window / full screen, where it is scaled to fit with its
// aspect kept and black bars around it.
#pragma once
#include <SDL.h>

#include <deque>
#include <mutex>
#include <string>

#include "image.h"
#include "letterbox.h"

namespace eng {

constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

// Window events waiting for the game (ENG_EVENT_...). Read from any thread.
class WindowEventQueue {
 public:
  void Push(int event);
  int Pop();  // ENG_EVENT_NONE when empty
  void Clear();

 private:
  static constexpr size_t kMaxEvents = 64;
  std::mutex mutex_;
  std::deque<int> events_;
};

// Which renderer draws a window: chosen by the machine (auto), or forced.
enum class RendererChoice { kAuto, kSoftware, kOpenGl };

// The choice named by MORV_RENDERER (software, opengl or auto; unset or
// anything else: auto, the latter reported on standard error).
RendererChoice RendererFromEnvironment();

class Display {
 public:
  Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display() { Close(); }

  // Headless: an off-screen canvas and no window, drawn in software.
  // Otherwise a window titled "Morv World", 800 x 600 and centred, or the
  // desktop in full screen; a full screen that no window manager grants is
  // a window without a frame that covers the screen. With kAuto, the program at gl_probe (run as a
  // process of its own, so that the OpenGL driver is never loaded here)
  // tells whether OpenGL has a GPU behind it.
  // A window opened `minimised` goes straight to the task bar.
  bool Open(bool headless, bool fullscreen, RendererChoice choice = RendererChoice::kSoftware,
            const std::string& gl_probe = std::string(), bool minimised = false);
  void Close();

  bool headless() const { return headless_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // True when the renderer filters smoothly at no extra cost (a GPU).
  bool accelerated() const { return accelerated_; }
  const char* renderer_name() const { return renderer_name_; }

  // Draws go to the canvas, cleared to black.
  void BeginFrame();
  // Shows the canvas in the window (nothing to do without one).
  void Present();
  // The canvas as drawn last, opaque.
  bool ReadCanvas(Image* out);

  bool fullscreen() const { return fullscreen_; }
  // Where the canvas is shown in the renderer's output, in pixels.
  Rect canvas_rect() const { return CanvasRect(geometry_, kCanvasWidth, kCanvasHeight); }

  // Turns a window event into the game's window events; returns true when
  // the window lost the focus.
  void OnWindowEvent(const SDL_WindowEvent& e, WindowEventQueue* queue, bool* focus_lost);
  // Window position (mouse coordinates) to canvas 0..1 (outside the canvas:
  // clamped).
  void WindowToCanvas(int x, int y, float* u, float* v) const;
  void WarpMouse(float u, float v);
  void ShowCursor(bool show);

  void Minimize(WindowEventQueue* queue);
  void Restore(WindowEventQueue* queue);
  bool minimized() const { return minimized_; }

 private:
  // Reads the window's sizes: the renderer's output every frame, the size
  // the window really has after a size event.
  void UpdateGeometry();
  // Waits briefly for the full screen to take; false when it does not.
  bool FullscreenTook();
  // Makes the window cover its screen by itself, with no frame.
  void CoverScreen();

  bool headless_ = false;
  bool accelerated_ = false;
  bool minimized_ = false;
  bool fullscreen_ = false;
  bool direct_ = false;  // this frame is drawn straight into the window
  bool undoing_maximize_ = false;
  bool focus_lost_ = false;
  bool size_changed_ = true;  // the real window size must be read again
  WindowGeometry geometry_;
  const char* renderer_name_ = "";
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* canvas_ = nullptr;   // the render target behind the window
  SDL_Surface* surface_ = nullptr;  // the canvas when there is no window
};

}  // namespace eng
