// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A headless engine opened for each test, with helpers to draw frames, make
// textures and read the canvas back.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine_api.h"
#include "image.h"

class EngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // One pass of the host loop with the given run phase.
  template <typename Run>
  void Frame(Run&& run) {
    i3ImpactMain();
    run();
    i3ImpactRender();
  }
  void Frame() {
    Frame([] {});
  }

  // A texture of one colour (0xAARRGGBB), made from PNG bytes in memory.
  static int SolidTexture(uint32_t argb, int size = 64);
  // A shown sprite of scale 1 (40 x 40 canvas pixels) at world (x, y).
  static int SolidSprite(uint32_t argb, float x, float y, int priority = 0);

  // The canvas drawn last.
  eng::Image Capture();
  // The canvas pixel at world (x, y), as 0xRRGGBB.
  static uint32_t At(const eng::Image& frame, float x, float y);

  int camera_ = 0;
};

// Pushes a key event for an SDL scancode.
void PushKey(SDL_Scancode code, bool down, bool repeat = false);
