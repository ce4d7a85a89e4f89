// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine_constants.h"

namespace eng {

void WindowEventQueue::Push(int event) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Nobody reading: keep the newest only.
  if (events_.size() >= kMaxEvents) events_.pop_front();
  events_.push_back(event);
}

int WindowEventQueue::Pop() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (events_.empty()) return ENG_EVENT_NONE;
  const int e = events_.front();
  events_.pop_front();
  return e;
}

void WindowEventQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

namespace {

// The window's size as the window system really has it. SDL keeps the size it
// asked for; without a window manager a full-screen request changes SDL's
// idea of the size but not the window, so X11 is asked directly (through the
// libX11 that SDL has loaded, when it has).
bool RealWindowSize(SDL_Window* window, int* w, int* h) {
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    using GetAttributes = int (*)(::Display*, ::Window, XWindowAttributes*);
    static GetAttributes get_attributes = [] {
      void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
      return x11 != nullptr ? reinterpret_cast<GetAttributes>(dlsym(x11, "XGetWindowAttributes")) : nullptr;
    }();
    XWindowAttributes attributes;
    if (get_attributes != nullptr &&
        get_attributes(info.info.x11.display, info.info.x11.window, &attributes)) {
      *w = attributes.width;
      *h = attributes.height;
      return true;
    }
  }
#endif
  SDL_GetWindowSize(window, w, h);
  return false;
}

// Runs the OpenGL probe program and reads its answer: true when OpenGL draws
// on a GPU. The probe loads the OpenGL driver (Mesa's software rasteriser
// alone maps tens of megabytes that are never given back) in its own process,
// so that this one never does. No answer within a few seconds: software.
bool OpenGlHasGpu(const std::string& probe) {
  if (probe.empty()) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(probe.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string answer;
  if (rc == 0) {
    constexpr int kProbeTimeoutMs = 5000;
    pollfd p{fds[0], POLLIN, 0};
    char buf[64];
    while (poll(&p, 1, kProbeTimeoutMs) > 0) {
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      answer.append(buf, static_cast<size_t>(n));
    }
    if (kill(pid, 0) == 0 && answer.empty()) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  } else {
    std::fprintf(stderr, "Morv World engine: cannot run %s: drawing in software\n", probe.c_str());
  }
  close(fds[0]);
  return answer.rfind("gpu", 0) == 0;
}

// The index of SDL's render driver of that name, -1 when there is none.
int RenderDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

}  // namespace

RendererChoice RendererFromEnvironment() {
  const char* name = std::getenv("MORV_RENDERER");
  if (name == nullptr || *name == '\0' || std::strcmp(name, "auto") == 0) return RendererChoice::kAuto;
  if (std::strcmp(name, "software") == 0) return RendererChoice::kSoftware;
  if (std::strcmp(name, "opengl") == 0) return RendererChoice::kOpenGl;
  std::fprintf(stderr, "Morv World engine: MORV_RENDERER=%s unknown (software, opengl or auto): auto\n",
               name);
  return RendererChoice::kAuto;
}

bool Display::Open(bool headless, bool fullscreen, RendererChoice choice, const std::string& gl_probe,
                   bool minimised) {
  Close();
  headless_ = headless;
  fullscreen_ = fullscreen && !headless;
  minimized_ = false;
  size_changed_ = true;
  if (headless) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (surface_ == nullptr) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    renderer_name_ = "software";
    geometry_ = {kCanvasWidth, kCanvasHeight, kCanvasWidth, kCanvasHeight, kCanvasWidth, kCanvasHeight};
    return renderer_ != nullptr;
  }

  const bool want_gpu =
      choice == RendererChoice::kOpenGl || (choice == RendererChoice::kAuto && OpenGlHasGpu(gl_probe));
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (want_gpu) flags |= SDL_WINDOW_OPENGL;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (minimised) flags |= SDL_WINDOW_MINIMIZED;
  window_ = SDL_CreateWindow("Morv World", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kCanvasWidth,
                             kCanvasHeight, flags);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, kCanvasWidth / 4, kCanvasHeight / 4);
  if (want_gpu) {
    const int driver = choice == RendererChoice::kOpenGl ? RenderDriver("opengl") : -1;
    renderer_ = SDL_CreateRenderer(window_, driver, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ == nullptr)
      std::fprintf(stderr, "Morv World engine: no OpenGL renderer (%s): drawing in software\n",
                   SDL_GetError());
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    renderer_name_ = info.name;
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  }
  canvas_ = SDL_CreateTexture(renderer_, accelerated_ ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888,
                              SDL_TEXTUREACCESS_TARGET, kCanvasWidth, kCanvasHeight);
  if (canvas_ == nullptr) return false;
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  if (fullscreen_ && !FullscreenTook()) {
    // Nobody made the window full screen (no window manager runs, so no one
    // reads the request): the window covers the screen itself, without a
    // frame, and takes the keyboard.
    std::fprintf(stderr,
                 "Morv World engine: no window manager made the window full screen: covering the screen\n");
    CoverScreen();
    size_changed_ = true;
  }
  UpdateGeometry();
  return true;
}

bool Display::FullscreenTook() {
  constexpr int kWaitMs = 1000, kStepMs = 10;
  for (int waited = 0; waited <= kWaitMs; waited += kStepMs) {
    SDL_PumpEvents();
    int real_w = 0, real_h = 0, sdl_w = 0, sdl_h = 0;
    RealWindowSize(window_, &real_w, &real_h);
    SDL_GetWindowSize(window_, &sdl_w, &sdl_h);
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) return true;  // nothing to compare with
    if (real_w == sdl_w && real_h == sdl_h && real_w >= mode.w && real_h >= mode.h) return true;
    SDL_Delay(kStepMs);
  }
  return false;
}

void Display::CoverScreen() {
  SDL_Rect screen{0, 0, kCanvasWidth, kCanvasHeight};
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &screen) != 0) return;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, screen.x, screen.y);
  SDL_SetWindowSize(window_, screen.w, screen.h);
  SDL_RaiseWindow(window_);
  // Wait until the window system has the new size, so that the first frame
  // fills it.
  constexpr int kWaitMs = 1000, kStepMs = 10;
  for (int waited = 0; waited <= kWaitMs; waited += kStepMs) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    RealWindowSize(window_, &w, &h);
    if (w == screen.w && h == screen.h) return;
    SDL_Delay(kStepMs);
  }
}

void Display::UpdateGeometry() {
  if (window_ == nullptr) return;
  SDL_GetWindowSize(window_, &geometry_.sdl_w, &geometry_.sdl_h);
  SDL_GetRendererOutputSize(renderer_, &geometry_.output_w, &geometry_.output_h);
  if (size_changed_) {
    RealWindowSize(window_, &geometry_.window_w, &geometry_.window_h);
    size_changed_ = false;
  }
  const Rect box = canvas_rect();
  // Whole multiples stay sharp; other sizes are filtered where that is cheap.
  const bool whole = box.w % kCanvasWidth == 0 && box.h % kCanvasHeight == 0;
  SDL_SetTextureScaleMode(canvas_, accelerated_ && !whole ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Display::Close() {
  if (canvas_ != nullptr) SDL_DestroyTexture(canvas_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  canvas_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  surface_ = nullptr;
  accelerated_ = false;
}

void Display::BeginFrame() {
  if (renderer_ == nullptr) return;
  UpdateGeometry();
  // Drawing in software into a window that shows exactly the canvas, the
  // frame goes straight into the window: no copy of the canvas. Otherwise
  // it is drawn off screen and scaled into the window.
  direct_ = false;
  if (canvas_ != nullptr && !accelerated_) {
    const Rect box = canvas_rect();
    direct_ = box == Rect{0, 0, kCanvasWidth, kCanvasHeight} && geometry_.output_w == kCanvasWidth &&
              geometry_.output_h == kCanvasHeight;
  }
  if (canvas_ != nullptr) SDL_SetRenderTarget(renderer_, direct_ ? nullptr : canvas_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void Display::Present() {
  if (canvas_ == nullptr) return;
  if (direct_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  const Rect box = canvas_rect();
  // The bars: the whole output, also the part the window may not show.
  if (box.w != geometry_.output_w || box.h != geometry_.output_h || accelerated_) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const SDL_Rect dest{box.x, box.y, box.w, box.h};
  SDL_RenderCopy(renderer_, canvas_, nullptr, &dest);
  SDL_RenderPresent(renderer_);
}

bool Display::ReadCanvas(Image* out) {
  if (renderer_ == nullptr) return false;
  Image image;
  image.width = kCanvasWidth;
  image.height = kCanvasHeight;
  image.pixels.resize(static_cast<size_t>(kCanvasWidth) * kCanvasHeight);
  // A software window keeps what was shown; the off-screen canvas keeps its frame.
  const bool from_canvas = canvas_ != nullptr && !direct_;
  if (from_canvas) SDL_SetRenderTarget(renderer_, canvas_);
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(),
                                      kCanvasWidth * 4);
  if (from_canvas) SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) return false;
  for (uint32_t& p : image.pixels) p |= 0xFF000000u;
  *out = std::move(image);
  return true;
}

void Display::OnWindowEvent(const SDL_WindowEvent& e, WindowEventQueue* queue, bool* focus_lost) {
  *focus_lost = false;
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED: size_changed_ = true; break;
    case SDL_WINDOWEVENT_CLOSE: queue->Push(ENG_EVENT_CLOSE); break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      undoing_maximize_ = false;
      queue->Push(ENG_EVENT_MINIMIZED);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      // A maximised window is on the screen: a maximise of a minimised
      // window (from a task bar) brings it back first, whether or not a
      // restore comes with it.
      if (minimized_) {
        minimized_ = false;
        queue->Push(ENG_EVENT_RESTORED);
      }
      // The window is never maximised: the game turns the request into a
      // switch of display mode. A full-screen window may say it is
      // maximised; that is no request.
      if (fullscreen_) break;
      undoing_maximize_ = true;
      SDL_RestoreWindow(window_);
      queue->Push(ENG_EVENT_MAXIMIZE);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (minimized_) {
        minimized_ = false;
        queue->Push(ENG_EVENT_RESTORED);
        break;
      }
      // The window was on the screen already: the restore that undoes a
      // maximise is ours, and says nothing new to the game.
      if (undoing_maximize_) {
        undoing_maximize_ = false;
        break;
      }
      queue->Push(ENG_EVENT_RESTORED);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (focus_lost_) queue->Push(ENG_EVENT_RESTORED);
      focus_lost_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focus_lost_ = true;
      *focus_lost = true;
      queue->Push(ENG_EVENT_FOCUS_LOST);
      break;
    default: break;
  }
}

void Display::WindowToCanvas(int x, int y, float* u, float* v) const {
  if (window_ == nullptr) {
    *u = static_cast<float>(x) / kCanvasWidth;
    *v = static_cast<float>(y) / kCanvasHeight;
    return;
  }
  eng::WindowToCanvas(geometry_, kCanvasWidth, kCanvasHeight, static_cast<float>(x), static_cast<float>(y), u,
                      v);
}

void Display::WarpMouse(float u, float v) {
  if (window_ == nullptr) return;
  float x = 0, y = 0;
  CanvasToWindow(geometry_, kCanvasWidth, kCanvasHeight, u, v, &x, &y);
  SDL_WarpMouseInWindow(window_, static_cast<int>(x), static_cast<int>(y));
}

void Display::ShowCursor(bool show) {
  if (window_ != nullptr) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void Display::Minimize(WindowEventQueue* queue) {
  if (window_ != nullptr) {
    SDL_MinimizeWindow(window_);
  } else if (!minimized_) {
    minimized_ = true;
    queue->Push(ENG_EVENT_MINIMIZED);
  }
}

void Display::Restore(WindowEventQueue* queue) {
  if (window_ != nullptr) {
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
  } else if (minimized_) {
    minimized_ = false;
    queue->Push(ENG_EVENT_RESTORED);
  }
}

}  // namespace eng
