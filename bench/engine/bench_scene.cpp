// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include <time.h>

#include "runners.h"

namespace {

// Packs to ARGB8888 with alpha in the top byte; each channel is clamped to [0, 1] and rounded.
// Example: Pack(1, 0.5, 0, 1) = 0xFFFF8000.
uint32_t Pack(float r, float g, float b, float a) {
  auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

ScenePictures MakeScenePictures() {
  ScenePictures p;
  p.backdrop.width = 2048;
  p.backdrop.height = 1024;
  p.backdrop.pixels.resize(2048 * 1024);
  // Colours change with height t and with a wavy horizontal pattern, so resampling and copying
  // move visible detail.
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 2048; ++x) {
      const float t = static_cast<float>(y) / 1024.f;
      const float hills =
          0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.01f + std::sin(static_cast<float>(y) * 0.02f));
      p.backdrop.At(x, y) = Pack(0.3f + 0.4f * t, 0.2f + 0.2f * hills, 0.5f - 0.2f * t, 1.f);
    }
  const float hues[6][3] = {{1, .5f, .2f},   {.3f, .8f, .3f}, {.3f, .5f, 1},
                            {.8f, .4f, .9f}, {1, .9f, .2f},   {.9f, .2f, .2f}};
  for (const auto& hue : hues) {
    eng::Image f;
    f.width = f.height = 64;
    f.pixels.resize(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Each figure is a disc of radius 30 pixels around the middle of the 64 x 64 picture.
        // Alpha falls from 1 to 0 over the last 1/30 of the radius, about one pixel. Beyond 0.85
        // the rim is dark; inside, 1 - 0.3 * dy brightens the top half.
        const float dx = (static_cast<float>(x) - 31.5f) / 30.f, dy = (static_cast<float>(y) - 31.5f) / 30.f,
                    r = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp((1.f - r) * 30.f, 0.f, 1.f);
        const float edge = r > 0.85f ? 0.15f : 1.f - 0.3f * dy;
        f.At(x, y) = Pack(hue[0] * edge, hue[1] * edge, hue[2] * edge, a);
      }
    p.figures.push_back(std::move(f));
  }
  p.particle.width = p.particle.height = 64;
  p.particle.pixels.resize(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Alpha is (1 - r²)²: 1 at the centre and 0 at the edge, and r² is capped at 1 so the
      // corners are fully transparent.
      const float dx = (static_cast<float>(x) + 0.5f - 32) / 32,
                  dy = (static_cast<float>(y) + 0.5f - 32) / 32;
      const float r2 = std::min(1.f, dx * dx + dy * dy);
      p.particle.At(x, y) = Pack(1, 1, 1, (1 - r2) * (1 - r2));
    }
  return p;
}

std::vector<SpritePlace> MakeSpritePlaces(int count) {
  std::vector<SpritePlace> places;
  // A fixed seed makes this linear congruential generator give the same places in every run.
  // next() keeps the top 24 bits, a value in [0, 1).
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < count; ++i) {
    SpritePlace s;
    // x lies in [-15, 15) and y in [-11, 11) world units.
    s.x = -15.f + 30.f * next();
    s.y = -11.f + 22.f * next();
    s.scale = i % 3 == 0 ? 1.f : 1.6f;  // 40 or 64 canvas pixels
    s.figure = i % 6;
    places.push_back(s);
  }
  return places;
}

float SpriteWobble(int frame, int sprite) {
  return 0.3f * std::sin(static_cast<float>(frame) * 0.05f + static_cast<float>(sprite));
}

std::string SceneText(int frame, int line) {
  char text[64];
  std::snprintf(text, sizeof text, "SCORE%d LEVEL%d", frame * 10 + line, line % 9 + 1);
  return text;
}

// Sorts its own copy. An empty list gives 0; an even count averages the middle two values.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Processor time used by the calling thread, in milliseconds, so other threads and waiting are not
// counted.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
