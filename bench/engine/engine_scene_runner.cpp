// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "engine_api.h"
#include "engine_binding.h"
#include "image_codec.h"
#include "runners.h"

namespace {

using Clock = std::chrono::steady_clock;

// Converts a steady_clock duration to fractional milliseconds.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Encodes the image to PNG in memory and creates an engine texture from it; returns 0 without
// calling the engine if encoding fails.
int Texture(const eng::Image& image) {
  std::vector<uint8_t> png;
  if (!eng::EncodePng(image, true, &png)) return 0;
  return iTextureCreateFromMemory(png.data(), static_cast<uint32_t>(png.size()), 0);
}

// The renderer the engine chose for its window (our SDL is the engine's).
std::string EngineRendererName() {
  // Checks window ids 1 to 15 and returns the name of the first window's renderer; falls back to
  // "software" if none is found.
  for (Uint32 id = 1; id < 16; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    SDL_Renderer* r = w != nullptr ? SDL_GetRenderer(w) : nullptr;
    SDL_RendererInfo info;
    if (r != nullptr && SDL_GetRendererInfo(r, &info) == 0) return info.name;
  }
  return "software";
}

}  // namespace

// Binds and opens the engine again on every call and closes it at the end. result.ok stays false
// if the library cannot be loaded or the settings are refused.
RunResult RunEngineScene(const SceneMix& mix, const ScenePictures& pictures, bool headless, int frames,
                         bool paced) {
  RunResult result;
  if (!BindEngine(MORV_ENGINE_LIBRARY)) {
    std::fprintf(stderr, "cannot load %s\n", MORV_ENGINE_LIBRARY);
    return result;
  }
  engConfigure(headless ? ENG_HEADLESS : 0);
  i3ImpactOpen(nullptr, 0);
  const int32_t record[6] = {0, 0, 15360000, 0, 0, -1};
  if (i3ImpactSettings(record) == 0) {
    i3ImpactClose();
    return result;
  }
  result.renderer = headless ? "software (off-screen)" : EngineRendererName();
  iEscEnable(0);
  const int camera = iCameraCreate(0, 0, 1, 1);
  const float home[3] = {0, 0, -10};
  iCameraLocationSet(camera, home);

  const int backdrop = iSpriteCreate("data\\sprite.x", camera);
  iSpriteTextureSwap(backdrop, Texture(pictures.backdrop));
  // At 40 canvas pixels per unit of scale, 51.2 x 25.6 gives 2048 x 1024 pixels, the backdrop
  // rectangle the bare runner draws.
  const float backdrop_scale[2] = {51.2f, 25.6f};
  iSpriteScaleSet(backdrop, backdrop_scale);
  iSpritePrioritySet(backdrop, 2);
  iSpriteShow(backdrop);

  std::vector<int> figure_textures;
  for (const eng::Image& f : pictures.figures) figure_textures.push_back(Texture(f));
  const std::vector<SpritePlace> places = MakeSpritePlaces(mix.sprites);
  std::vector<int> sprites;
  for (const SpritePlace& p : places) {
    const int s = iSpriteCreate("data\\sprite.x", camera);
    iSpriteTextureSwap(s, figure_textures[static_cast<size_t>(p.figure)]);
    const float scale[2] = {p.scale, p.scale};
    iSpriteScaleSet(s, scale);
    iSpriteShow(s);
    sprites.push_back(s);
  }
  const int font = iFontCreate("data\\_font\\Bountiful.wid", camera);

  // Systems of 100 particles, each filled by one emitter.
  std::vector<int> emitters;
  // One 100-particle system per 100 live particles: 10 for the typical scene and 50 for the heavy
  // one. Emitters sit on the same 10-column grid as the bare runner's sparks, scaled by 5.5/16
  // into particle coordinates.
  for (int i = 0; i < mix.particles / 100; ++i) {
    const int system = iParticleCreate("data\\particle_clot.dds", 100);
    iParticleRenderModeSet(system, 1);
    const float from[3] = {1, 0.5f, 0}, to[3] = {1, 0, 0}, none[3] = {0, 0, 0};
    iParticleColorSet(system, from, to);
    iParticleGravitySet(system, none);
    // Colours, 0.5 s lifetime, no gravity, and a growth of scale 2 to 4 match the bare runner's
    // orange-to-red sparks growing from 20 to 40 pixels.
    iParticleAirResistanceSet(system, -10);
    iParticleLifeTimeSet(system, 0.5f);
    const int e = iParticleEmitterCreate(system);
    const float at[3] = {(-14.f + 28.f * static_cast<float>(i % 10) / 9.f) * 5.5f / 16.f,
                         (-10.f + 20.f * static_cast<float>(i / 10) / 5.f) * 5.5f / 16.f, 0};
    iParticleEmitterLocationSet(e, at);
    const float scale_from[2] = {2, 2}, scale_to[2] = {4, 4};
    iParticleEmitterScaleSet(e, scale_from, scale_to);
    iParticleShow(system);
    emitters.push_back(e);
  }

  constexpr int kWarmUp = 60;
  std::vector<double> work_ms, cpu_ms;
  Clock::time_point last_start{};
  for (int frame = 0; frame < kWarmUp + frames; ++frame) {
    // i3ImpactMain runs before the clocks start. The timed span covers placing, emitting, printing
    // and i3ImpactRender.
    i3ImpactMain();
    const Clock::time_point start = Clock::now();
    const double cpu_start = ThreadCpuMs();
    // In paced mode, the gaps between successive frame starts are recorded. Frame 0, whose
    // last_start is the clock's epoch, is inside the warm-up and never recorded.
    if (paced && frame >= kWarmUp) result.intervals_ms.push_back(Ms(start - last_start));
    last_start = start;
    for (size_t i = 0; i < sprites.size(); ++i) {
      const float at[2] = {places[i].x + SpriteWobble(frame, static_cast<int>(i)), places[i].y};
      iSpriteLocationSet(sprites[i], at);
    }
    // 15 new particles per frame at 75 frames a second, over a 0.5 s life, is more than 100, so
    // each system stays at its 100 live particles.
    for (int e : emitters) iParticleEmitterEmit(e, 15, 1);
    for (int line = 0; line < mix.texts; ++line) {
      const float at[2] = {-15.f + 16.f * static_cast<float>(line % 2),
                           11.f - 0.55f * static_cast<float>(line / 2)};
      // Every third line is printed at 0.8 and the others at 0.5, the two scales the bare runner
      // builds atlases for.
      const float scale[2] = {line % 3 == 0 ? 0.8f : 0.5f, line % 3 == 0 ? 0.8f : 0.5f};
      iPrint(SceneText(frame, line).c_str(), at, scale, 0.1f, font);
    }
    i3ImpactRender();
    if (frame >= kWarmUp) {
      work_ms.push_back(Ms(Clock::now() - start));
      cpu_ms.push_back(ThreadCpuMs() - cpu_start);
    }
  }
  i3ImpactClose();
  result.ms_per_frame = Median(work_ms);
  result.cpu_ms_per_frame = Median(cpu_ms);
  result.ok = true;
  return result;
}
