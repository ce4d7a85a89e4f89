// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Where the 800 x 600 canvas goes in a window, and where a mouse position in
// the window falls on the canvas. Pure arithmetic, so that every window size,
// pixel density and window-manager mishap can be checked in a table.
#pragma once

namespace eng {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// What the display knows of its window each frame.
struct WindowGeometry {
  // The window's size in window coordinates (those of mouse events) as the
  // system really has it; may differ from what was asked for.
  int window_w = 0, window_h = 0;
  // The size SDL believes the window has, in window coordinates, and the
  // renderer's output in pixels for that size. Output larger than the window
  // is a high-density screen.
  int sdl_w = 0, sdl_h = 0;
  int output_w = 0, output_h = 0;
};

// The part of the renderer's output that the window really shows, in output
// pixels, from its top-left corner: the real window size at the output's
// pixel density, never beyond the output.
void VisibleOutput(const WindowGeometry& g, int* w, int* h);

// The canvas's rectangle in output pixels: as large as fits in the visible
// part with the aspect kept, centred, black bars around. On a high-density
// screen, the largest whole multiple of the canvas that fits (sharp pixels),
// when at least one fits.
Rect CanvasRect(const WindowGeometry& g, int canvas_w, int canvas_h);

// A mouse position in window coordinates to canvas 0..1 (clamped at the
// canvas's edges).
void WindowToCanvas(const WindowGeometry& g, int canvas_w, int canvas_h, float x, float y, float* u,
                    float* v);

// The window position of canvas point (u, v): the inverse of WindowToCanvas.
void CanvasToWindow(const WindowGeometry& g, int canvas_w, int canvas_h, float u, float v, float* x,
                    float* y);

}  // namespace eng
