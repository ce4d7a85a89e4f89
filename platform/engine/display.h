// The picture the player sees: an 800 x 600 canvas, drawn off screen (no
// window) or in a window / full screen, where it is scaled to fit with its
// aspect kept and black bars around it.
#pragma once
#include <SDL.h>

#include <deque>
#include <mutex>

#include "image.h"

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

class Display {
 public:
  Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display() { Close(); }

  // Headless: an off-screen canvas and no window. Otherwise a window titled
  // "Morv World", 800 x 600 and centred, or the desktop in full screen.
  bool Open(bool headless, bool fullscreen);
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

  // Turns a window event into the game's window events; returns true when
  // the window lost the focus.
  void OnWindowEvent(const SDL_WindowEvent& e, WindowEventQueue* queue, bool* focus_lost);
  // Window position in pixels to canvas 0..1 (outside the canvas: clamped).
  void WindowToCanvas(int x, int y, float* u, float* v) const;
  void WarpMouse(float u, float v);
  void ShowCursor(bool show);

  void Minimize(WindowEventQueue* queue);
  void Restore(WindowEventQueue* queue);
  bool minimized() const { return minimized_; }

 private:
  SDL_Rect Letterbox() const;

  bool headless_ = false;
  bool accelerated_ = false;
  bool minimized_ = false;
  bool fullscreen_ = false;
  bool direct_ = false;  // this frame is drawn straight into the window
  bool undoing_maximize_ = false;
  bool focus_lost_ = false;
  const char* renderer_name_ = "";
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* canvas_ = nullptr;   // the render target behind the window
  SDL_Surface* surface_ = nullptr;  // the canvas when there is no window
};

}  // namespace eng
