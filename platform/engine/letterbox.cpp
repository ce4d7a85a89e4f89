// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "letterbox.h"

#include <algorithm>

namespace eng {

namespace {

// Output pixels per window unit, across and down (1 when nothing is known).
double DensityX(const WindowGeometry& g) {
  // Output pixels per window unit across, found as output_w / sdl_w; for example, 1600 / 800 gives
  // 2.0. If either size is zero or negative it falls back to 1, so callers never divide by zero.
  return g.sdl_w > 0 && g.output_w > 0 ? double(g.output_w) / g.sdl_w : 1.0;
}
double DensityY(const WindowGeometry& g) {
  return g.sdl_h > 0 && g.output_h > 0 ? double(g.output_h) / g.sdl_h : 1.0;
}

}  // namespace

void VisibleOutput(const WindowGeometry& g, int* w, int* h) {
  // The real window size in output pixels, rounded to nearest; for example, window_w 1000 at
  // density 2 gives 2000, and the line below then caps it at output_w. If no window size is known,
  // the whole output is used.
  const int real_w = g.window_w > 0 ? static_cast<int>(g.window_w * DensityX(g) + 0.5) : g.output_w;
  const int real_h = g.window_h > 0 ? static_cast<int>(g.window_h * DensityY(g) + 0.5) : g.output_h;
  *w = std::max(1, g.output_w > 0 ? std::min(real_w, g.output_w) : real_w);
  *h = std::max(1, g.output_h > 0 ? std::min(real_h, g.output_h) : real_h);
}

Rect CanvasRect(const WindowGeometry& g, int canvas_w, int canvas_h) {
  int w = 0, h = 0;
  VisibleOutput(g, &w, &h);
  Rect r;
  const bool high_density = DensityX(g) > 1.0 || DensityY(g) > 1.0;
  // Every branch divides by canvas_w and canvas_h, so both must be positive. For example, 1920 x
  // 1080 against 800 x 600 gives min(2, 1) = 1 whole copy.
  const int whole = std::min(w / canvas_w, h / canvas_h);
  if (high_density && whole >= 1) {
    r.w = canvas_w * whole;
    r.h = canvas_h * whole;
  } else if (static_cast<long>(w) * canvas_h > static_cast<long>(h) * canvas_w) {
    r.h = h;  // wider than the canvas: bars left and right
    r.w = std::max(1, static_cast<int>(static_cast<long>(h) * canvas_w / canvas_h));
  } else {
    r.w = w;  // taller: bars above and below
    r.h = std::max(1, static_cast<int>(static_cast<long>(w) * canvas_h / canvas_w));
  }
  // Integer halving puts any odd leftover pixel on the right or bottom bar; (1920 - 1440) / 2 =
  // 240.
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

void WindowToCanvas(const WindowGeometry& g, int canvas_w, int canvas_h, float x, float y, float* u,
                    float* v) {
  const Rect r = CanvasRect(g, canvas_w, canvas_h);
  // The mouse point is scaled to output pixels because r is in output pixels. A point in a bar
  // clamps to the nearest canvas edge.
  const double px = x * DensityX(g);
  const double py = y * DensityY(g);
  *u = static_cast<float>(std::clamp((px - r.x) / r.w, 0.0, 1.0));
  *v = static_cast<float>(std::clamp((py - r.y) / r.h, 0.0, 1.0));
}

void CanvasToWindow(const WindowGeometry& g, int canvas_w, int canvas_h, float u, float v, float* x,
                    float* y) {
  // Canvas fraction to output pixels, then divided by density back to window units. This undoes
  // WindowToCanvas only for points inside the canvas, since that function clamps.
  const Rect r = CanvasRect(g, canvas_w, canvas_h);
  *x = static_cast<float>((static_cast<float>(r.x) + u * static_cast<float>(r.w)) / DensityX(g));
  *y = static_cast<float>((static_cast<float>(r.y) + v * static_cast<float>(r.h)) / DensityY(g));
}

}  // namespace eng
