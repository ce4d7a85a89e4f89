// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The benchmark's yardstick: the same scene drawn by a plain SDL2 loop, with
// no engine in between.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "runners.h"

namespace {

using Clock = std::chrono::steady_clock;

// Makes a static ARGB8888 texture the size of the image and copies the pixels in with a pitch of
// width * 4 bytes, one 32-bit value per pixel, then sets the blend mode used whenever it is
// copied.
SDL_Texture* Upload(SDL_Renderer* r, const eng::Image& image, SDL_BlendMode blend) {
  SDL_Texture* t =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureBlendMode(t, blend);
  return t;
}

// A particle simulated on the processor: age runs from 0 up to life in seconds and then wraps back
// to the start, so the number of live sparks stays fixed.
struct Spark {
  float x, y, age, life;
};

// A font atlas made for one print scale, as the engine makes it.
struct SizedAtlas {
  // Starts empty; MakeAtlas fills it with the resampled atlas.
  SDL_Texture* texture = nullptr;
  // f turns font units into canvas pixels; ax and ay are the resampled atlas size over the
  // original size, used to scale glyph rectangles in the atlas.
  float f = 1, ax = 1, ay = 1;
};

// f is 25 canvas pixels per world unit times the print scale, over the cap height, and the atlas
// is resampled so a capital is a whole number of pixels tall. Example: cap height 40, scale 0.8: f
// = 0.5, key = 20, and a 512-wide atlas becomes ceil(512 * 20 / 40) = 256 wide, so ax = 0.5.
SizedAtlas MakeAtlas(SDL_Renderer* r, const eng::FontData& font, float scale) {
  SizedAtlas a;
  const float cap = static_cast<float>(font.cap_height);
  a.f = 25.f * scale / cap;
  const int key = static_cast<int>(std::lround(cap * a.f));
  const int w = static_cast<int>(std::ceil(static_cast<float>(font.atlas.width * key) / cap));
  const int h = static_cast<int>(std::ceil(static_cast<float>(font.atlas.height * key) / cap));
  a.texture = Upload(r, eng::Resample(font.atlas, w, h), SDL_BLENDMODE_BLEND);
  a.ax = static_cast<float>(w) / static_cast<float>(font.atlas.width);
  a.ay = static_cast<float>(h) / static_cast<float>(font.atlas.height);
  return a;
}

void DrawText(SDL_Renderer* r, const eng::FontData& font, const SizedAtlas& a, const std::string& text,
              float x, float y) {
  // y is taken as the vertical middle of the capitals: the baseline lies half a cap height below
  // it.
  const float baseline = y + static_cast<float>(font.cap_height) * a.f / 2;
  float pen = x;
  for (const char c : text) {
    const eng::FontGlyph& g = font.glyphs[static_cast<unsigned char>(c)];
    if (g.width > 0) {
      // The start of the glyph rectangle is truncated and its end rounded up, so the rectangle
      // covers every resampled pixel the glyph touches; the destination has the same size, so
      // pixels are copied without further scaling.
      SDL_Rect src{static_cast<int>(g.x * a.ax), static_cast<int>(g.y * a.ay),
                   static_cast<int>(std::ceil((g.x + g.width) * a.ax)) - static_cast<int>(g.x * a.ax),
                   static_cast<int>(std::ceil((g.y + g.height) * a.ay)) - static_cast<int>(g.y * a.ay)};
      SDL_Rect dest{static_cast<int>(pen + g.left * a.f), static_cast<int>(baseline - g.top * a.f), src.w,
                    src.h};
      SDL_RenderCopy(r, a.texture, &src, &dest);
    }
    // Every character, including zero-width ones, moves the pen by its advance plus 0.1 * 0.25 *
    // 25 = 0.625 pixels; the 0.1 matches the spacing the engine runner passes to iPrint.
    pen += g.advance * a.f + 0.1f * 0.25f * 25.f;
  }
}

}  // namespace

// Leaves result.ok false when SDL or the renderer cannot start. Off screen it draws with the
// software renderer into an 800 x 600 surface; otherwise it opens a window and asks for the named
// driver.
RunResult RunBareScene(const SceneMix& mix, const ScenePictures& pictures, const eng::FontData& font,
                       bool headless, const std::string& renderer_name, int frames) {
  RunResult result;
  result.renderer = renderer_name;
  if (SDL_Init(headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO) != 0) return result;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* r = nullptr;
  if (headless) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    r = SDL_CreateSoftwareRenderer(surface);
  } else {
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    // The hint must be set before SDL_CreateRenderer to take effect; engine_bench passes the
    // engine's own renderer name here for the window rows.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer_name.c_str());
    r = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  }
  if (r == nullptr) {
    SDL_Quit();
    return result;
  }
  SDL_Texture* backdrop = Upload(r, pictures.backdrop, SDL_BLENDMODE_NONE);
  std::vector<SDL_Texture*> figures;
  for (const eng::Image& f : pictures.figures) figures.push_back(Upload(r, f, SDL_BLENDMODE_BLEND));
  SDL_Texture* spark = Upload(r, pictures.particle, SDL_BLENDMODE_ADD);
  const SizedAtlas small = MakeAtlas(r, font, 0.5f), large = MakeAtlas(r, font, 0.8f);
  const std::vector<SpritePlace> places = MakeSpritePlaces(mix.sprites);

  std::vector<Spark> sparks(static_cast<size_t>(mix.particles));
  for (size_t i = 0; i < sparks.size(); ++i) {
    // Sparks come in groups of 100, one group per emitter grid cell: column e % 10 and row e / 10.
    // Example: i = 1234 gives e = 12, column 2, x = 400 + 25 * (-14 + 56 / 9) ≈ 205.6, row 1, y =
    // 300 - 25 * (-10 + 4) = 450. Ages i % 100 * 0.005 spread the group from 0 to 0.495 of its 0.5
    // s life.
    const int e = static_cast<int>(i / 100);
    sparks[i] = {400 + 25 * (-14.f + 28.f * static_cast<float>(e % 10) / 9.f),
                 300 - 25 * (-10.f + 20.f * static_cast<float>(e / 10) / 5.f),
                 static_cast<float>(i % 100) * 0.005f, 0.5f};
  }

  // The first 60 frames are drawn but not measured.
  constexpr int kWarmUp = 60;
  std::vector<double> work_ms, cpu_ms;
  for (int frame = 0; frame < kWarmUp + frames; ++frame) {
    SDL_Event e;
    // Events are drained before the clocks start, so polling is not counted in the frame time.
    while (SDL_PollEvent(&e)) {
    }
    const Clock::time_point start = Clock::now();
    const double cpu_start = ThreadCpuMs();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // The 2048 x 1024 backdrop is centred on the canvas centre (400, 300) and overhangs the 800 x
    // 600 canvas.
    const SDL_Rect back{400 - 1024, 300 - 512, 2048, 1024};
    SDL_RenderCopy(r, backdrop, nullptr, &back);
    for (size_t i = 0; i < places.size(); ++i) {
      const SpritePlace& p = places[i];
      // 40 canvas pixels per unit of scale: 40 for scale 1, 64 for scale 1.6.
      const int size = static_cast<int>(std::lround(40 * p.scale));
      const float x = p.x + SpriteWobble(frame, static_cast<int>(i));
      // World units to canvas: 25 pixels per unit, with y pointing up from the centre.
      const SDL_Rect d{static_cast<int>(std::lround(400 + x * 25 - static_cast<float>(size) / 2.f)),
                       static_cast<int>(std::lround(300 - p.y * 25 - static_cast<float>(size) / 2.f)), size,
                       size};
      SDL_RenderCopy(r, figures[static_cast<size_t>(p.figure)], nullptr, &d);
    }
    for (Spark& s : sparks) {
      // t is the fraction of life used: size grows from 20 to 40 pixels, colour goes from orange
      // to red, and alpha stays full for the first half, then falls linearly to 0.
      const float t = s.age / s.life;
      const int size = static_cast<int>(20 + 20 * t);
      const SDL_Rect d{static_cast<int>(s.x) - size / 2, static_cast<int>(s.y) - size / 2, size, size};
      SDL_SetTextureColorMod(spark, 255, static_cast<Uint8>(127 * (1 - t)), 0);
      SDL_SetTextureAlphaMod(spark, static_cast<Uint8>(255 * (t < 0.5f ? 1 : (1 - t) * 2)));
      SDL_RenderCopy(r, spark, nullptr, &d);
      // Ages advance by 1/75 s per drawn frame, the pacing rate engine_bench measures against.
      s.age += 1 / 75.f;
      if (s.age >= s.life) s.age -= s.life;
    }
    for (int line = 0; line < mix.texts; ++line) {
      // Every third line uses the 0.8 atlas. Lines sit in two columns at x = -15 and 1, stepping
      // 0.55 units down from y = 11.
      DrawText(r, font, line % 3 == 0 ? large : small, SceneText(frame, line),
               400 + 25 * (-15.f + 16.f * static_cast<float>(line % 2)),
               300 - 25 * (11.f - 0.55f * static_cast<float>(line / 2)));
    }
    SDL_RenderPresent(r);
    // Wall time includes SDL_RenderPresent.
    if (frame >= kWarmUp) {
      work_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      cpu_ms.push_back(ThreadCpuMs() - cpu_start);
    }
  }
  SDL_DestroyRenderer(r);
  if (surface != nullptr) SDL_FreeSurface(surface);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
  result.ms_per_frame = Median(work_ms);
  result.cpu_ms_per_frame = Median(cpu_ms);
  result.ok = true;
  return result;
}
