// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine's exported functions (C linkage, by the names of the engine
// function table). Life-cycle and game functions run on the engine host
// thread, the thread that called i3ImpactOpen and the only one that touches
// SDL; iExit, the eng* window requests and queries, and the clocks may be
// called from any thread.
//
// The host loop these functions make: open, settings (1 once the window or
// the off-screen canvas is up), then while rendering: i3ImpactIsActive (1;
// while the window is minimised it waits up to 20 ms for window events,
// reads them and answers 0 until the window is back), i3ImpactMain (waits
// for the next 1/75 s tick, reads input and window events), the init pair
// once, the run pair, i3ImpactRender (draws and shows the frame). iExit makes
// i3ImpactIsRendering 0 at once; the pass in progress ends normally.
#include <dlfcn.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine.h"
#include "engine_constants.h"
#include "engine_state.h"
#include "frame_clock.h"
#include "paths.h"

#include "audio/audio.h"

#define ENGINE_FN(ret, name, params, args) extern "C" __attribute__((visibility("default"))) ret name params;
#include "engine_functions.def"

using eng::Engine;
using eng::Shared;

namespace {

std::unique_ptr<Engine> g_engine;

Engine* E() { return g_engine.get(); }
// The engine once its display is up.
Engine* Ready() { return g_engine && g_engine->ready() ? g_engine.get() : nullptr; }

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The game folder is the folder of this library (the executable's too).
std::string LibraryDir() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&LibraryDir), &info) == 0 || info.dli_fname == nullptr)
    return std::string();
  const std::string file = info.dli_fname;
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

float Component(const float* v, int i, float fallback) { return v != nullptr ? v[i] : fallback; }

constexpr int kMmapThreshold = 128 * 1024;

// The build's id of the program on the desktop.
constexpr const char* kWindowClass = MORV_APP_ID;

// Why the video driver SDL chose shows the player nothing (empty when it
// shows a picture). SDL falls back to drivers without a screen when no
// window system answers; such a driver is used only when SDL_VIDEODRIVER
// names it (tests, screenshots).
std::string InvisibleDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return "no video driver";
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return std::string();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && std::strstr(asked, driver) != nullptr) return std::string();
  auto value = [](const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr || *v == '\0' ? std::string(name) + " is not set"
                                      : std::string(name) + "=" + v + " does not answer";
  };
  return "no window system (" + value("DISPLAY") + ", " + value("WAYLAND_DISPLAY") +
         "); the only video driver left is SDL's \"" + driver + "\", which shows nothing";
}

}  // namespace

// ---- Life cycle -------------------------------------------------------------

int i3ImpactIsRendering(void) { return Ready() != nullptr && !Shared().exit_requested ? 1 : 0; }

int i3ImpactIsActive(void) {
  Engine* e = Ready();
  if (e == nullptr) return 0;
  if (!e->display.minimized()) return 1;
  // Minimised: nothing is drawn, but the window's events still come in.
  e->IdleWhileMinimized();
  return e->display.minimized() ? 0 : 1;
}

int i3ImpactIsReady(void) { return Ready() != nullptr ? 1 : 0; }
int i3ImpactIsExecuting(void) { return i3ImpactIsRendering(); }
int i3ImpactIsInitializing(void) { return Ready() != nullptr && E()->initializing ? 1 : 0; }
int i3ImpactIsSkippingRunPhase(void) { return 0; }
int i3ImpactIsSkippingRenderPhase(void) { return 0; }
int i3ImpactErrorFlag(void) { return 0; }

void i3ImpactOpen(void* /*window*/, int /*flags*/) {
  i3ImpactClose();  // opened twice: the first engine goes first
  Shared().exit_requested = false;
  Shared().minimized = false;
  // A minimise asked for before the engine opened (a restart that starts
  // hidden) is kept: the window is made minimised and never shows first.
  Shared().minimize_requested = Shared().minimize_requested.load();
  Shared().restore_requested = false;
  Shared().events.Clear();
  Shared().open_time_ns = NowNs();
  const bool headless = (Shared().configure_flags & ENG_HEADLESS) != 0;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A window drawn in software sends its pixels to X11 directly. Left to
  // itself, SDL would create an OpenGL context (when the video system
  // starts) to find out whether to show them through OpenGL instead, and
  // that loads the driver for the rest of the run.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The window's class names the program on the desktop (the desktop
  // entry's StartupWMClass), so that docks put it under the game's icon.
  // SDL reads it when its video system starts.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  const Uint32 systems = headless
                             ? (SDL_INIT_EVENTS | SDL_INIT_TIMER)
                             : (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER);
  if (SDL_Init(systems) != 0) {
    std::fprintf(stderr, "Morv World engine: %s: %s\n",
                 headless ? "SDL does not start" : "cannot open a display", SDL_GetError());
    return;
  }
  if (!headless) {
    const std::string invisible = InvisibleDisplay();
    if (!invisible.empty()) {
      std::fprintf(stderr, "Morv World engine: cannot open a display: %s\n", invisible.c_str());
      SDL_Quit();
      return;
    }
  }
  // Pictures pass through buffers of megabytes. A fixed threshold keeps each
  // in pages of its own, given back to the system when freed; left to
  // itself, the allocator raises the threshold after the first such buffer
  // and keeps the later ones' pages in the heap for good.
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  const std::string dir = LibraryDir();
  if (!dir.empty()) SetGameDir(dir);
  g_engine = std::make_unique<Engine>(headless);
  AudioOpen(!headless);
}

int i3ImpactSettings(const int32_t* record) {
  Engine* e = E();
  if (e == nullptr) return 0;
  const bool fullscreen = record != nullptr && record[4] != 0;
  if (!e->OpenDisplay(fullscreen, LibraryDir() + "/morv-gl-probe", Shared().minimize_requested.load())) {
    SDL_Log("Morv World engine: no display: %s", SDL_GetError());
    return 0;
  }
  return 1;
}

void i3ImpactMain(void) {
  if (Engine* e = Ready()) e->BeginFrame();
}

void i3ImpactInitBegin(void) {
  if (Engine* e = E()) e->report.StartupFrame();
}
void i3ImpactInitEnd(void) {
  Engine* e = E();
  if (e != nullptr) {
    e->initializing = false;
    // Every size of text in use has its copy by now (engFontPrepare).
    e->fonts.ForEach([](int, eng::Font& font) { font.ReleaseMaster(); });
  }
  // The start-up decoded every picture of the menus and of play through
  // buffers of many megabytes, now free: the pages go back to the system
  // rather than stay in the heap for the rest of the run.
  malloc_trim(0);
}
void i3ImpactRunBegin(void) {}
void i3ImpactRunEnd(void) {}

void i3ImpactRender(void) {
  if (Engine* e = Ready()) e->RenderFrame();
}

void i3ImpactExitBegin(void) {}
void i3ImpactExitEnd(void) {}

void i3ImpactClose(void) {
  if (!g_engine) return;
  AudioClose();
  g_engine.reset();
  SDL_Quit();
}

// ---- Game functions ---------------------------------------------------------

void iEscEnable(int enable) {
  if (Engine* e = E()) e->esc_enabled = enable != 0;
}

void iExit(void) { Shared().exit_requested = true; }

int iCameraCreate(float, float, float, float) {
  Engine* e = E();
  return e != nullptr ? ++e->cameras : 0;
}

void iCameraLocationSet(int /*camera*/, const float* xyz) {
  Engine* e = E();
  if (e == nullptr || xyz == nullptr) return;
  // One camera for the whole canvas; it moves the particles' view.
  e->view.camera_x = xyz[0];
  e->view.camera_y = xyz[1];
  e->view.camera_z = xyz[2] < -0.1f ? xyz[2] : -eng::kCameraDistance;
}

void iCameraFovSet(int, float) {}

int iTextureCreate(const char* file) {
  Engine* e = Ready();
  return e != nullptr && file != nullptr ? e->textures.CreateFromFile(GameFile(file)) : 0;
}

int iTextureCreateFromMemory(const void* data, uint32_t size, int32_t /*id*/) {
  Engine* e = Ready();
  return e != nullptr ? e->textures.CreateFromMemory(data, size) : 0;
}

void iTextureDestroy(int texture) {
  if (Engine* e = E()) e->textures.Destroy(texture);
}

void iTextureMipLevelsSet(int) {}

int iSpriteCreate(const char* mesh, int /*camera*/) {
  Engine* e = E();
  if (e == nullptr) return 0;
  const auto quad = e->MeshQuad(mesh);
  return e->sprites.Create(quad.first, quad.second);
}

void iSpriteTextureSwap(int sprite, int texture) {
  if (Engine* e = E())
    if (eng::Sprite* s = e->sprites.Get(sprite)) s->Enter(texture);
}

void iSpriteTextureSet(int sprite, int texture) { iSpriteTextureSwap(sprite, texture); }

void iSpriteTextureReset(int sprite) {
  if (Engine* e = E())
    if (eng::Sprite* s = e->sprites.Get(sprite)) s->textures.clear();
}

void iSpriteScaleSet(int sprite, const float* xy) {
  if (Engine* e = E())
    if (eng::Sprite* s = e->sprites.Get(sprite); s != nullptr && xy != nullptr) {
      s->scale_x = xy[0];
      s->scale_y = xy[1];
    }
}

void iSpriteLocationSet(int sprite, const float* xy) {
  if (Engine* e = E())
    if (eng::Sprite* s = e->sprites.Get(sprite); s != nullptr && xy != nullptr) {
      s->x = xy[0];
      s->y = xy[1];
    }
}

void iSpriteLocation(int sprite, float* xy) {
  if (xy == nullptr) return;
  Engine* e = E();
  const eng::Sprite* s = e != nullptr ? e->sprites.Get(sprite) : nullptr;
  xy[0] = s != nullptr ? s->x : 0.f;
  xy[1] = s != nullptr ? s->y : 0.f;
}

void iSpritePrioritySet(int sprite, int priority) {
  if (Engine* e = E()) e->sprites.SetPriority(sprite, priority);
}

void iSpriteShow(int sprite) {
  if (Engine* e = E())
    if (eng::Sprite* s = e->sprites.Get(sprite)) s->visible = true;
}

void iSpriteHide(int sprite) {
  if (Engine* e = E())
    if (eng::Sprite* s = e->sprites.Get(sprite)) s->visible = false;
}

void iSpriteColorSet(int sprite, float r, float g, float b, float a) {
  if (Engine* e = E())
    if (eng::Sprite* s = e->sprites.Get(sprite)) {
      s->r = r;
      s->g = g;
      s->b = b;
      s->a = a;
    }
}

void iSpriteRender(int sprite, int /*mode*/) {
  if (Engine* e = Ready()) e->RenderSpriteNow(sprite);
}

void iSpriteDestroy(int sprite) {
  if (Engine* e = E()) e->sprites.Destroy(sprite);
}

int iFontCreate(const char* file, int /*camera*/) {
  Engine* e = Ready();
  if (e == nullptr || file == nullptr) return 0;
  eng::FontData data;
  std::string why;
  const std::string path = GameFile(file);
  if (!eng::ReadFontFile(path, &data, &why)) {
    std::fprintf(stderr, "Morv World engine: font %s not loaded: %s\n", path.c_str(), why.c_str());
    return 0;
  }
  return e->fonts.Add(
      std::make_unique<eng::Font>(e->display.renderer(), std::move(data), e->display.accelerated(), path));
}

void engFontPrepare(int font, const float* scale) {
  Engine* e = Ready();
  if (e == nullptr) return;
  if (eng::Font* f = e->fonts.Get(font)) f->Prepare(Component(scale, 0, 1.f), Component(scale, 1, 1.f));
}

void iPrintColorSet(float r, float g, float b, float a) {
  Engine* e = E();
  if (e == nullptr) return;
  auto byte = [](float v) {
    return static_cast<Uint8>(v <= 0.f ? 0 : v >= 1.f ? 255 : static_cast<int>(v * 255.f + 0.5f));
  };
  e->print_color = {byte(r), byte(g), byte(b), byte(a)};
}

void iPrint(const char* text, const float* xy, const float* scale, float spacing, int font) {
  if (Engine* e = E())
    e->texts.Print(text, Component(xy, 0, 0.f), Component(xy, 1, 0.f), Component(scale, 0, 1.f),
                   Component(scale, 1, 1.f), spacing, font, false, e->print_color);
}

void iPrintCentered(const char* text, const float* xy, const float* scale, float spacing, int font,
                    int /*flags*/) {
  if (Engine* e = E())
    e->texts.Print(text, Component(xy, 0, 0.f), Component(xy, 1, 0.f), Component(scale, 0, 1.f),
                   Component(scale, 1, 1.f), spacing, font, true, e->print_color);
}

void iPrintsHide(void) {
  if (Engine* e = E()) e->texts.Clear();
}

int iKeyClick(int code) {
  Engine* e = E();
  return e != nullptr && e->input.Click(code) ? 1 : 0;
}

int iKeyDown(int code) {
  Engine* e = E();
  return e != nullptr && e->input.Down(code) ? 1 : 0;
}

float iMouseX(void) {
  Engine* e = E();
  return e != nullptr ? e->input.MouseX() : 0.5f;
}

float iMouseY(void) {
  Engine* e = E();
  return e != nullptr ? e->input.MouseY() : 0.5f;
}

int iMouseButtonClick(int button) {
  Engine* e = E();
  return e != nullptr && e->input.MouseClick(button) ? 1 : 0;
}

void iMouseReset(const float* xy) {
  Engine* e = E();
  if (e == nullptr || xy == nullptr) return;
  e->input.SetMouse(xy[0], xy[1]);
  e->display.WarpMouse(xy[0], xy[1]);
}

void iWindowsMouseHide(int hide) {
  if (Engine* e = Ready()) e->display.ShowCursor(hide == 0);
}

int iParticleCreate(const char* texture, int count) {
  Engine* e = Ready();
  return e != nullptr ? e->particles.CreateSystem(e->ParticleTexture(texture), count) : 0;
}

void iParticleRenderModeSet(int system, int mode) {
  if (Engine* e = E())
    if (eng::ParticleSystem* s = e->particles.System(system)) s->additive = mode == 1;
}

void iParticleGravitySet(int system, const float* xyz) {
  if (Engine* e = E())
    if (eng::ParticleSystem* s = e->particles.System(system); s != nullptr && xyz != nullptr)
      for (int i = 0; i < 3; ++i) s->gravity[i] = xyz[i];
}

void iParticleAirResistanceSet(int system, float resistance) {
  if (Engine* e = E())
    if (eng::ParticleSystem* s = e->particles.System(system)) s->air_resistance = resistance;
}

void iParticleColorSet(int system, const float* from_rgb, const float* to_rgb) {
  if (Engine* e = E())
    if (eng::ParticleSystem* s = e->particles.System(system);
        s != nullptr && from_rgb != nullptr && to_rgb != nullptr)
      for (int i = 0; i < 3; ++i) {
        s->color_from[i] = from_rgb[i];
        s->color_to[i] = to_rgb[i];
      }
}

void iParticleLifeTimeSet(int system, float seconds) {
  if (Engine* e = E())
    if (eng::ParticleSystem* s = e->particles.System(system); s != nullptr && seconds > 0.f)
      s->life = seconds;
}

void iParticleShow(int system) {
  if (Engine* e = E())
    if (eng::ParticleSystem* s = e->particles.System(system)) s->visible = true;
}

void iParticleDestroy(int system) {
  if (Engine* e = E()) e->particles.DestroySystem(system);
}

int iParticleEmitterCreate(int system) {
  Engine* e = E();
  return e != nullptr ? e->particles.CreateEmitter(system) : 0;
}

void iParticleEmitterLocationSet(int emitter, const float* xyz) {
  if (Engine* e = E())
    if (eng::Emitter* m = e->particles.GetEmitter(emitter); m != nullptr && xyz != nullptr)
      for (int i = 0; i < 3; ++i) m->location[i] = xyz[i];
}

void iParticleEmitterDirectionSet(int emitter, const float* from_xyz, const float* to_xyz) {
  if (Engine* e = E())
    if (eng::Emitter* m = e->particles.GetEmitter(emitter);
        m != nullptr && from_xyz != nullptr && to_xyz != nullptr)
      for (int i = 0; i < 3; ++i) {
        m->direction_from[i] = from_xyz[i];
        m->direction_to[i] = to_xyz[i];
      }
}

void iParticleEmitterSpeedSet(int emitter, float from, float to) {
  if (Engine* e = E())
    if (eng::Emitter* m = e->particles.GetEmitter(emitter)) {
      m->speed_from = from;
      m->speed_to = to;
    }
}

void iParticleEmitterScaleSet(int emitter, const float* from_xy, const float* to_xy) {
  if (Engine* e = E())
    if (eng::Emitter* m = e->particles.GetEmitter(emitter);
        m != nullptr && from_xy != nullptr && to_xy != nullptr)
      for (int i = 0; i < 2; ++i) {
        m->scale_from[i] = from_xy[i];
        m->scale_to[i] = to_xy[i];
      }
}

void iParticleEmitterEmit(int emitter, int count, int /*flags*/) {
  if (Engine* e = E()) e->particles.Emit(emitter, count);
}

void iParticleEmitterDestroy(int emitter) {
  if (Engine* e = E()) e->particles.DestroyEmitter(emitter);
}

float iSystemTimer(void) {
  const int64_t start = Shared().open_time_ns;
  if (start == 0) return 0.f;
  return static_cast<float>(static_cast<double>(NowNs() - start) / 1e9);
}

uint32_t GetTickCount(void) { return eng::TickCountMs(); }

// ---- Our additions ----------------------------------------------------------

void engConfigure(int flags) { Shared().configure_flags = flags; }

int engWindowEvent(void) { return Shared().events.Pop(); }

void engWindowMinimize(void) { Shared().minimize_requested = true; }

void engWindowRestore(void) { Shared().restore_requested = true; }

int engWindowMinimized(void) { return Shared().minimized ? 1 : 0; }

void engAudioMute(int mute) { AudioMute(mute != 0); }

int engSaveFrame(const char* png_path) {
  Engine* e = Ready();
  return e != nullptr && png_path != nullptr && e->SaveFrame(png_path) ? 1 : 0;
}
