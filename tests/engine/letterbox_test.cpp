// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Where the canvas lands in a window of any size and density, also when the
// window manager did not give the window the size SDL asked for, and where
// the mouse falls on the canvas.
#include <gtest/gtest.h>

#include <string>

#include "letterbox.h"

namespace {

using eng::Rect;
using eng::WindowGeometry;

// window_w, window_h (real), sdl_w, sdl_h, output_w, output_h
constexpr WindowGeometry kPlain{800, 600, 800, 600, 800, 600};
// The canvas is 800 x 600, so at 1080 rows it is scaled by 1.8 to 1440 x 1080 and centred with
// 240-pixel bars on each side.
constexpr WindowGeometry kWideFullScreen{1920, 1080, 1920, 1080, 1920, 1080};
// The real window is 800 x 600 while SDL believes it is 1024 x 768; the canvas rect and the mouse
// follow the real size.
constexpr WindowGeometry kNoWindowManager{800, 600, 1024, 768, 1024, 768};
// The output has twice the window's pixels, so window coordinates are half of output coordinates.
constexpr WindowGeometry kHighDensity{800, 600, 800, 600, 1600, 1200};
// The output is 2.5 times the canvas, and the largest whole multiple, 2, gives 1600 x 1200 centred
// at (200, 150) in output pixels, which is (100, 75) in window coordinates.
constexpr WindowGeometry kHighDensityEnlarged{1000, 750, 1000, 750, 2000, 1500};

// Expected rects are in output pixels. For example, a 1000 x 900 window is limited by its width,
// scale 1.25, giving 1000 x 750 with (900 - 750) / 2 = 75 rows above; a 640 x 600 window gives
// scale 0.8, 640 x 480, 60 rows above.
TEST(LetterboxTest, CanvasRectForEachWindow) {
  struct Case {
    const char* name;
    WindowGeometry geometry;
    Rect expected;
  };
  const Case cases[] = {
      {"window of the canvas's size", kPlain, {0, 0, 800, 600}},
      {"window enlarged, taller than 4:3", {1000, 900, 1000, 900, 1000, 900}, {0, 75, 1000, 750}},
      {"wide full screen", kWideFullScreen, {240, 0, 1440, 1080}},
      {"4:3 full screen", {1024, 768, 1024, 768, 1024, 768}, {0, 0, 1024, 768}},
      {"full screen not granted (no window manager), 1024 x 768 screen", kNoWindowManager, {0, 0, 800, 600}},
      {"full screen not granted, 1280 x 1024 screen", {800, 600, 1280, 1024, 1280, 1024}, {0, 0, 800, 600}},
      {"window manager made it smaller than asked", {640, 600, 800, 600, 800, 600}, {0, 60, 640, 480}},
      {"window shrunk", {200, 150, 200, 150, 200, 150}, {0, 0, 200, 150}},
      {"one pixel", {1, 1, 1, 1, 1, 1}, {0, 0, 1, 1}},
      {"high density, 2x", kHighDensity, {0, 0, 1600, 1200}},
      {"high density enlarged: the largest whole multiple, centred",
       kHighDensityEnlarged,
       {200, 150, 1600, 1200}},
      {"high density full screen 1440 x 900 at 2x", {1440, 900, 1440, 900, 2880, 1800}, {240, 0, 2400, 1800}},
      {"high density window smaller than the canvas: fit", {300, 225, 300, 225, 600, 450}, {0, 0, 600, 450}},
      {"real size unknown: the output", {0, 0, 1024, 768, 1024, 768}, {0, 0, 1024, 768}},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::CanvasRect(c.geometry, 800, 600), c.expected) << c.name;
}

// Window points in a bar clamp to the nearest canvas edge. For example, in the wide full screen, x
// 1900 gives (1900 - 240) / 1440, which is above 1 and so becomes 1, and y 810 gives 810 / 1080 =
// 0.75.
TEST(LetterboxTest, MouseMapsThroughTheScaling) {
  struct Case {
    const char* name;
    WindowGeometry geometry;
    float x, y;  // window coordinates
    float u, v;  // canvas 0..1
  };
  const Case cases[] = {
      {"plain, corner", kPlain, 0, 0, 0, 0},
      {"plain, centre", kPlain, 400, 300, 0.5f, 0.5f},
      {"plain, far edge", kPlain, 800, 600, 1, 1},
      {"wide full screen, canvas corner", kWideFullScreen, 240, 0, 0, 0},
      {"wide full screen, centre", kWideFullScreen, 960, 540, 0.5f, 0.5f},
      {"wide full screen, left bar clamps", kWideFullScreen, 100, 270, 0, 0.25f},
      {"wide full screen, right bar clamps", kWideFullScreen, 1900, 810, 1, 0.75f},
      {"no window manager, centre of the real window", kNoWindowManager, 400, 300, 0.5f, 0.5f},
      {"no window manager, corner of the real window", kNoWindowManager, 800, 600, 1, 1},
      {"high density, centre", kHighDensity, 400, 300, 0.5f, 0.5f},
      {"high density, quarter", kHighDensity, 200, 150, 0.25f, 0.25f},
      {"high density enlarged, canvas corner", kHighDensityEnlarged, 100, 75, 0, 0},
      {"high density enlarged, centre", kHighDensityEnlarged, 500, 375, 0.5f, 0.5f},
      {"high density enlarged, bar clamps", kHighDensityEnlarged, 950, 20, 1, 0},
  };
  for (const Case& c : cases) {
    // Starting at -1 makes a call that never writes its outputs fail the checks.
    float u = -1, v = -1;
    eng::WindowToCanvas(c.geometry, 800, 600, c.x, c.y, &u, &v);
    EXPECT_NEAR(u, c.u, 1e-3) << c.name;
    EXPECT_NEAR(v, c.v, 1e-3) << c.name;
  }
}

// Each canvas point goes to the window and back, and must land where it started. Using p and 1 - p
// gives u and v differing values, and no point lies in a bar, so clamping plays no part.
TEST(LetterboxTest, WarpedMouseComesBackToTheSameCanvasPoint) {
  for (const WindowGeometry& g :
       {kPlain, kWideFullScreen, kNoWindowManager, kHighDensity, kHighDensityEnlarged}) {
    for (const float p : {0.f, 0.25f, 0.5f, 0.9f}) {
      float x = 0, y = 0, u = 0, v = 0;
      eng::CanvasToWindow(g, 800, 600, p, 1 - p, &x, &y);
      eng::WindowToCanvas(g, 800, 600, x, y, &u, &v);
      // The tolerance is twice the one-way test's, as it covers two conversions.
      EXPECT_NEAR(u, p, 2e-3) << g.window_w << "x" << g.window_h << " at " << p;
      EXPECT_NEAR(v, 1 - p, 2e-3) << g.window_w << "x" << g.window_h << " at " << p;
    }
  }
}

}  // namespace
