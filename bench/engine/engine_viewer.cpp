// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// engine_viewer <out.png> [fullscreen]: opens the real game window (or full screen), shows a few sprites,
// texts and particles for a second, and saves the last frame.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "engine_api.h"
#include "engine_binding.h"
#include "image_codec.h"

namespace {

// Encodes the image to PNG in memory and creates an engine texture from it; returns 0 without
// calling the engine if encoding fails.
int Texture(const eng::Image& image) {
  std::vector<uint8_t> png;
  if (!eng::EncodePng(image, true, &png)) return 0;
  return iTextureCreateFromMemory(png.data(), static_cast<uint32_t>(png.size()), 0);
}

// Creates a sprite on camera 1, with the given texture, position, uniform scale and priority, and
// shows it.
int Sprite(int texture, float x, float y, float scale, int priority) {
  const int s = iSpriteCreate("data\\sprite.x", 1);
  iSpriteTextureSwap(s, texture);
  const float at[2] = {x, y}, size[2] = {scale, scale};
  iSpriteLocationSet(s, at);
  iSpriteScaleSet(s, size);
  iSpritePrioritySet(s, priority);
  iSpriteShow(s);
  return s;
}

// Prints at uniform scale with spacing 0.1, in the current print colour.
void Text(const char* text, float x, float y, float scale, int font) {
  const float at[2] = {x, y}, size[2] = {scale, scale};
  iPrint(text, at, size, 0.1f, font);
}

// What the window shows (the canvas scaled into it, with any bars), read
// back from the engine's renderer: the engine's SDL is ours too.
void SaveWholeWindow(const std::string& path) {
  // Reads back only the first window id from 1 to 15 that has a renderer, then returns even if the
  // read fails; if no renderer is found, nothing is saved.
  for (Uint32 id = 1; id < 16; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    SDL_Renderer* r = w != nullptr ? SDL_GetRenderer(w) : nullptr;
    if (r == nullptr) continue;
    eng::Image shot;
    // This is the window's output size in pixels, which can differ from the canvas.
    SDL_GetRendererOutputSize(r, &shot.width, &shot.height);
    shot.pixels.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot.pixels.data(), shot.width * 4) == 0) {
      // Alpha bits are forced to opaque so the saved picture shows the colours as displayed.
      for (uint32_t& p : shot.pixels) p |= 0xFF000000u;
      eng::WritePngFile(path, shot, false);
      SDL_RendererInfo info;
      SDL_GetRendererInfo(r, &info);
      std::printf("window %dx%d (%s renderer) saved to %s\n", shot.width, shot.height, info.name,
                  path.c_str());
    }
    return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "engine_viewer.png";
  if (!BindEngine(MORV_ENGINE_LIBRARY)) return 1;
  i3ImpactOpen(nullptr, 0);
  const bool fullscreen = argc > 2 && std::string(argv[2]) == "fullscreen";
  // The fifth entry is -1 for full screen and 0 for a window.
  const int32_t record[6] = {0, 0, 15360000, 0, fullscreen ? -1 : 0, -1};
  if (i3ImpactSettings(record) == 0) {
    std::fprintf(stderr, "no window (is DISPLAY set?)\n");
    i3ImpactClose();
    return 1;
  }
  iEscEnable(0);
  const int camera = iCameraCreate(0, 0, 1, 1);
  const float home[3] = {0, 0, -10};
  iCameraLocationSet(camera, home);
  const ScenePictures pictures = MakeScenePictures();
  // Created at scale 1, then rescaled to 51.2 x 25.6, which is 2048 x 1024 canvas pixels at 40 per
  // unit.
  const int backdrop = Sprite(Texture(pictures.backdrop), 0, 0, 1, 2);
  const float backdrop_scale[2] = {51.2f, 25.6f};
  iSpriteScaleSet(backdrop, backdrop_scale);
  // Six figures in a row from x = -12 to 10.5, with scales growing from 1.6 to 3.6.
  for (int i = 0; i < 6; ++i)
    Sprite(Texture(pictures.figures[static_cast<size_t>(i)]), -12.f + 4.5f * static_cast<float>(i), -6,
           1.6f + 0.4f * static_cast<float>(i), 0);
  const int faded = Sprite(Texture(pictures.figures[0]), 10, 4, 3, 0);
  iSpriteColorSet(faded, 0.5f, 1, 1, 0.5f);
  const int font = iFontCreate("data\\_font\\Bountiful.wid", camera);

  // A jet of orange sparks (additive) rising from the left, as the hero's.
  const int system = iParticleCreate("data\\particle_clot.dds", 100);
  iParticleRenderModeSet(system, 1);
  const float from[3] = {1, 0.5f, 0}, to[3] = {1, 0, 0}, gravity[3] = {0, 3, 8};
  iParticleColorSet(system, from, to);
  iParticleGravitySet(system, gravity);
  iParticleAirResistanceSet(system, -10);
  iParticleLifeTimeSet(system, 0.5f);
  const int emitter = iParticleEmitterCreate(system);
  const float scale_from[2] = {1, 2}, scale_to[2] = {1.5f, 3};
  iParticleEmitterScaleSet(emitter, scale_from, scale_to);
  iParticleShow(system);

  // A blue-to-white dotted curve: ten fixed emitters along a sine wave from x = -4 to 4.1 before
  // scaling. The 0.1 s life keeps each dot near its emitter.
  const float leash_from[3] = {0, 0, 1}, leash_to[3] = {1, 1, 1};
  const int leash = iParticleCreate("data\\particle_clot.dds", 100);
  iParticleRenderModeSet(leash, 1);
  iParticleColorSet(leash, leash_from, leash_to);
  iParticleAirResistanceSet(leash, -10);
  iParticleLifeTimeSet(leash, 0.1f);
  std::vector<int> leash_emitters;
  for (int i = 0; i < 10; ++i) {
    const int e = iParticleEmitterCreate(leash);
    const float at[3] = {(-4.f + static_cast<float>(i) * 0.9f) * 5.5f / 16,
                         (-1.f + 0.5f * std::sin(static_cast<float>(i) * 0.6f)) * 5.5f / 16, 0};
    iParticleEmitterLocationSet(e, at);
    const float dot[2] = {0.5f, 0.5f};
    iParticleEmitterScaleSet(e, dot, dot);
    leash_emitters.push_back(e);
  }
  iParticleShow(leash);

  // 75 frames is one second at the engine's 75 frames a second; the loop also ends once
  // i3ImpactIsRendering returns 0.
  for (int frame = 0; frame < 75 && i3ImpactIsRendering(); ++frame) {
    i3ImpactMain();
    // The jet climbs 0.03 units per frame, from y = -2 to -2 + 74 * 0.03 = 0.22 before the 5.5/16
    // scaling.
    const float jet[3] = {-12.f * 5.5f / 16, (-2.f + static_cast<float>(frame) * 0.03f) * 5.5f / 16, 0};
    iParticleEmitterLocationSet(emitter, jet);
    iParticleEmitterEmit(emitter, 10, 1);
    for (int e : leash_emitters) iParticleEmitterEmit(e, 10, 1);
    // The print colour stays in force for later prints until it is set again. It is reset to white
    // at the end of each frame, so every frame starts from the same colour.
    iPrintColorSet(1, 1, 0, 1);
    Text("SCORE1250", -9, 10.5f, 0.8f, font);
    Text("LEVEL3", 0, 10.5f, 0.8f, font);
    iPrintColorSet(1, 0.2f, 0.2f, 1);
    Text("NEW GAME", -4, 5, 1, font);
    iPrintColorSet(0.65f, 0.2f, 0.6f, 1);
    Text("HIGH SCORES", -4, 3.5f, 1, font);
    iPrintColorSet(1, 1, 1, 1);
    Text("Readable at print scale 0.3: the quick brown fox 0123456789", -15, 1.5f, 0.3f, font);
    Text("Scale 0.5: Morv World, jumps & caterpillars!", -15, 0.5f, 0.5f, font);
    const float centre[2] = {2, -1.5f}, big[2] = {2, 2};
    iPrintColorSet(0.65f, 0.2f, 0.6f, 1);
    iPrintCentered("P A U S E", centre, big, 1.0f, font, 0);
    iPrintColorSet(1, 1, 1, 1);
    i3ImpactRender();
  }
  // Saves the engine's canvas picture and, beside it with a ".window.png" suffix, the whole
  // window. The exit code depends only on engSaveFrame.
  const int saved = engSaveFrame(out);
  SaveWholeWindow(std::string(out) + ".window.png");
  i3ImpactClose();
  std::printf("%s %s\n", saved ? "saved" : "could not save", out);
  return saved ? 0 : 1;
}
