// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine_fixture.h"

#include <SDL.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine_binding.h"
#include "image_codec.h"
#include "tests/build_paths.h"

// Binding once per suite; if it fails, SetUp's check on i3ImpactOpen makes every test in the suite
// fail instead of calling a null function.
void EngineTest::SetUpTestSuite() { ASSERT_TRUE(BindEngine(kTestEngineLibrary)); }

void EngineTest::SetUp() {
  ASSERT_NE(i3ImpactOpen, nullptr);
  // Headless mode is chosen before the engine is opened.
  engConfigure(ENG_HEADLESS);
  i3ImpactOpen(nullptr, 0);
  const int32_t record[6] = {0, 0, 15360000, 0, 0, -1};
  // The engine must accept this settings record, reporting 1, before any test draws.
  ASSERT_EQ(i3ImpactSettings(record), 1);
  iEscEnable(0);
  // Tests that place sprites at world points rely on this camera sitting at z -10 looking at the
  // origin.
  camera_ = iCameraCreate(0, 0, 1, 1);
  const float home[3] = {0, 0, -10};
  iCameraLocationSet(camera_, home);
}

void EngineTest::TearDown() { i3ImpactClose(); }

int EngineTest::SolidTexture(uint32_t argb, int size) {
  eng::Image image;
  image.width = image.height = size;
  // size * size pixels, all of the one colour, widened to size_t before multiplying.
  image.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size), argb);
  std::vector<uint8_t> png;
  // EXPECT rather than ASSERT, because gtest's ASSERT can only return from a function that returns
  // void.
  EXPECT_TRUE(eng::EncodePng(image, true, &png));
  return iTextureCreateFromMemory(png.data(), static_cast<uint32_t>(png.size()), 0);
}

int EngineTest::SolidSprite(uint32_t argb, float x, float y, int priority) {
  const int sprite = iSpriteCreate("data\\sprite.x", 1);
  iSpriteTextureSwap(sprite, SolidTexture(argb));
  const float at[2] = {x, y};
  iSpriteLocationSet(sprite, at);
  iSpritePrioritySet(sprite, priority);
  iSpriteShow(sprite);
  return sprite;
}

eng::Image EngineTest::Capture() {
  // One file per test process: ctest runs tests side by side.
  const std::string path = ::testing::TempDir() + "engine_frame_" + std::to_string(getpid()) + ".png";
  eng::Image frame;
  // The saved file is read back, then removed so the temp directory does not fill up.
  EXPECT_EQ(engSaveFrame(path.c_str()), 1);
  EXPECT_TRUE(eng::LoadImageFile(path, &frame));
  std::remove(path.c_str());
  return frame;
}

uint32_t EngineTest::At(const eng::Image& frame, float x, float y) {
  // 25 canvas pixels per world unit, with world (0, 0) at pixel (400, 300) and y pointing up: x
  // 0.8 gives column 420, y 0.8 gives row 280.
  const int px = static_cast<int>(std::lround(400 + x * 25));
  const int py = static_cast<int>(std::lround(300 - y * 25));
  // A point off the canvas returns a marker no masked colour can equal, since those never exceed
  // 0xFFFFFF.
  if (px < 0 || py < 0 || px >= frame.width || py >= frame.height) return 0xDEADBEEF;
  // Alpha is masked off, so only the colour is compared.
  return frame.At(px, py) & 0xFFFFFF;
}

void PushKey(SDL_Scancode code, bool down, bool repeat) {
  // Zeroed first, so every field not set below is 0.
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  // SDL_PushEvent returns 1 when the event was queued.
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}
