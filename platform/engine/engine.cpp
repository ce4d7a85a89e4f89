// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine.h"

#include <cstdio>

#include "engine_constants.h"
#include "engine_state.h"
#include "image_codec.h"
#include "mesh_file.h"
#include "paths.h"

#include "audio/audio.h"

namespace eng {

namespace {
// Particles advance by this fixed step on each rendered frame, not by measured time, so a late
// frame slows them down instead of making them jump.
constexpr float kFrameSeconds = 1.f / 75.f;
// While minimised, each idle call blocks at most this long for an event, so the host loop polls
// about 50 times a second instead of spinning.
constexpr int kMinimizedWaitMs = 20;
}  // namespace

// A function-local static is built on first use, and C++ makes that initialisation thread-safe, so
// any thread may reach the flags even before the engine exists.
SharedState& Shared() {
  static SharedState state;
  return state;
}

Engine::~Engine() {
  report.Close();
  // Everything made on the renderer goes before the renderer.
  texts.Clear();
  fonts.Clear();
  particles.Clear();
  sprites.Clear();
  textures.Clear();
  // Controllers opened on a device-added event are closed here; those removed earlier were closed
  // and erased in HandleEvent, so each is closed once.
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  display.Close();
}

// The texture store is attached before any texture can be created, and one black frame is shown at
// once; ready_ is set only on success and gates RenderFrame and RenderSpriteNow.
bool Engine::OpenDisplay(bool fullscreen, const std::string& gl_probe, bool minimised) {
  if (!display.Open(headless_, fullscreen, RendererFromEnvironment(), gl_probe, minimised)) return false;
  textures.Attach(display.renderer(), display.accelerated());
  display.BeginFrame();
  display.Present();
  ready_ = true;
  report.Open();
  return true;
}

void Engine::BeginFrame() {
  // Headless runs are not paced: they go as fast as the host calls.
  if (!headless_) pacer_.Wait();
  report.FrameBegins();
  PumpEvents();
  input.StartFrame();
  if (esc_enabled && input.Click(KEY_ESCAPE)) Shared().exit_requested = true;
  AudioFrame();
}

void Engine::RenderFrame() {
  if (!ready_) return;
  SDL_Renderer* r = display.renderer();
  display.BeginFrame();
  // The order of these calls sets what lies on top: back and middle sprites, then particles, then
  // texts, then front sprites.
  sprites.DrawLayer(SpriteStore::kBack, r, textures, view);
  sprites.DrawLayer(SpriteStore::kMiddle, r, textures, view);
  particles.Draw(r, textures, view);
  texts.Draw(r, fonts, view);
  sprites.DrawLayer(SpriteStore::kFront, r, textures, view);
  display.Present();
  // Prints last one frame, so the game must issue them again on every frame.
  texts.Clear();
  particles.Step(kFrameSeconds);
  report.FrameEnds();
}

void Engine::RenderSpriteNow(int handle) {
  const Sprite* s = sprites.Get(handle);
  if (!ready_ || s == nullptr) return;
  display.BeginFrame();
  SpriteStore::Draw(*s, display.renderer(), textures, view);
  display.Present();
  SDL_PumpEvents();  // keeps the window answering while the game loads
}

void Engine::PumpEvents() {
  SharedState& shared = Shared();
  // The exchange clears each request as it is read, so a request from another thread is acted on
  // once.
  if (shared.minimize_requested.exchange(false)) display.Minimize(&shared.events);
  if (shared.restore_requested.exchange(false)) display.Restore(&shared.events);
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // This is published after the whole queue is handled, so other threads see the state the events
  // left.
  shared.minimized = display.minimized();
}

void Engine::IdleWhileMinimized() {
  // With a null event, SDL waits without taking the event from the queue, so PumpEvents still
  // handles it.
  SDL_WaitEventTimeout(nullptr, kMinimizedWaitMs);
  PumpEvents();
}

void Engine::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: input.Keyboard(e.key); break;
    case SDL_MOUSEMOTION: {
      float u, v;
      display.WindowToCanvas(e.motion.x, e.motion.y, &u, &v);
      input.MouseMoved(u, v);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      float u, v;
      display.WindowToCanvas(e.button.x, e.button.y, &u, &v);
      input.MouseMoved(u, v);
      const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
      input.MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        // An added event carries a device index, but a removal carries a joystick instance id,
        // hence this comparison; break leaves before the erased iterator is used again.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
          input.PadRemoved();
          break;
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: input.PadButton(e.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: input.PadAxis(e.caxis); break;
    case SDL_WINDOWEVENT: {
      bool focus_lost = false;
      display.OnWindowEvent(e.window, &Shared().events, &focus_lost);
      // Keys held while the focus leaves get no key-up, so all are released.
      if (focus_lost) input.ReleaseAll();
      break;
    }
    case SDL_QUIT: Shared().events.Push(ENG_EVENT_CLOSE); break;
    default: break;
  }
}

bool Engine::SaveFrame(const std::string& png_path) {
  Image frame;
  return display.ReadCanvas(&frame) && WritePngFile(png_path, frame, false);
}

std::pair<float, float> Engine::MeshQuad(const char* game_path) {
  const std::string name = game_path != nullptr ? game_path : "";
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return it->second;
  std::pair<float, float> quad;
  std::string why;
  const std::string path = GameFile(name);
  // Failed reads are cached too, so the message is printed once per name.
  if (!ReadMeshFile(path, &quad.first, &quad.second, &why))
    std::fprintf(stderr, "Morv World engine: mesh %s not read (%s): the default square\n", path.c_str(),
                 why.c_str());
  meshes_.emplace(name, quad);
  return quad;
}

int Engine::ParticleTexture(const char* game_path) {
  const std::string name = game_path != nullptr ? game_path : "";
  auto it = particle_textures_.find(name);
  // A cached handle is reused only while the store still holds it; a destroyed texture is loaded
  // again and the entry replaced.
  if (it != particle_textures_.end() && textures.Get(it->second) != nullptr) return it->second;
  const int texture = textures.CreateFromFile(GameFile(name));
  particle_textures_[name] = texture;
  return texture;
}

}  // namespace eng
