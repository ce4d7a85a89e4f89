#include "display.h"

#include <algorithm>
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

// True when the machine's OpenGL is a software rasteriser (or missing): there
// SDL's own software renderer draws our frames several times faster.
bool OpenGlIsSoftware() {
  SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return true;
  bool software = true;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const char* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
    software = name == nullptr || std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
               std::strstr(name, "swrast") || std::strstr(name, "Software");
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return software;
}

}  // namespace

bool Display::Open(bool headless, bool fullscreen) {
  Close();
  headless_ = headless;
  fullscreen_ = fullscreen && !headless;
  minimized_ = false;
  if (headless) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (surface_ == nullptr) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    renderer_name_ = "software";
    return renderer_ != nullptr;
  }

  const bool gl_is_software = OpenGlIsSoftware();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Morv World", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kCanvasWidth,
                             kCanvasHeight, flags);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, kCanvasWidth / 4, kCanvasHeight / 4);
  if (!gl_is_software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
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
  SDL_SetTextureScaleMode(canvas_, accelerated_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return true;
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
  // Drawing in software into a window of exactly the canvas's size, the
  // frame goes straight into the window: no copy of the canvas. Otherwise
  // it is drawn off screen and scaled into the window.
  direct_ = false;
  if (canvas_ != nullptr && !accelerated_) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    direct_ = w == kCanvasWidth && h == kCanvasHeight;
  }
  if (canvas_ != nullptr) SDL_SetRenderTarget(renderer_, direct_ ? nullptr : canvas_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

SDL_Rect Display::Letterbox() const {
  int w = kCanvasWidth, h = kCanvasHeight;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Rect r{0, 0, w, h};
  if (static_cast<long>(w) * kCanvasHeight > static_cast<long>(h) * kCanvasWidth) {
    r.w = h * kCanvasWidth / kCanvasHeight;
    r.x = (w - r.w) / 2;
  } else {
    r.h = w * kCanvasHeight / kCanvasWidth;
    r.y = (h - r.h) / 2;
  }
  return r;
}

void Display::Present() {
  if (canvas_ == nullptr) return;
  if (direct_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  const SDL_Rect box = Letterbox();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (box.w != w || box.h != h || accelerated_) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_RenderCopy(renderer_, canvas_, nullptr, &box);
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
    case SDL_WINDOWEVENT_CLOSE:
      queue->Push(ENG_EVENT_CLOSE);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      queue->Push(ENG_EVENT_MINIMIZED);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      // The window is never maximised: the game turns the request into a
      // switch of display mode. A full-screen window may say it is
      // maximised; that is no request.
      if (fullscreen_) break;
      undoing_maximize_ = true;
      SDL_RestoreWindow(window_);
      queue->Push(ENG_EVENT_MAXIMIZE);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (undoing_maximize_) {
        undoing_maximize_ = false;
        break;
      }
      minimized_ = false;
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
    default:
      break;
  }
}

void Display::WindowToCanvas(int x, int y, float* u, float* v) const {
  if (window_ == nullptr || renderer_ == nullptr) {
    *u = static_cast<float>(x) / kCanvasWidth;
    *v = static_cast<float>(y) / kCanvasHeight;
    return;
  }
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const float px = static_cast<float>(x) * ow / std::max(1, ww);
  const float py = static_cast<float>(y) * oh / std::max(1, wh);
  const SDL_Rect box = Letterbox();
  *u = std::clamp((px - box.x) / std::max(1, box.w), 0.f, 1.f);
  *v = std::clamp((py - box.y) / std::max(1, box.h), 0.f, 1.f);
}

void Display::WarpMouse(float u, float v) {
  if (window_ == nullptr || renderer_ == nullptr) return;
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const SDL_Rect box = Letterbox();
  const float px = box.x + u * box.w;
  const float py = box.y + v * box.h;
  SDL_WarpMouseInWindow(window_, static_cast<int>(px * ww / std::max(1, ow)),
                        static_cast<int>(py * wh / std::max(1, oh)));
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
