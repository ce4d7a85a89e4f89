// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What ends up on the canvas: sprite order, visibility, texture swaps,
// colour, the camera, particles and the saved frame.
#include <vector>

#include "engine_fixture.h"
#include "image_codec.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

TEST_F(EngineTest, PriorityTwoIsBehindZeroWhichIsBehindOne) {
  // Created front to back, so that creation order alone would get it wrong.
  SolidSprite(kRed, 0, 0, /*priority=*/1);
  SolidSprite(kGreen, 0.5f, 0, /*priority=*/0);
  SolidSprite(kBlue, 1.0f, 0, /*priority=*/2);
  Frame();
  const eng::Image frame = Capture();
  EXPECT_EQ(At(frame, 0.2f, 0), 0xFF0000u);    // red over green and blue
  EXPECT_EQ(At(frame, 1.0f, 0), 0x00FF00u);    // green over blue
  EXPECT_EQ(At(frame, 1.6f, 0), 0x0000FFu);    // blue alone
  EXPECT_EQ(At(frame, -5.f, 5.f), 0x000000u);  // background
}

TEST_F(EngineTest, WithinOnePriorityTheLaterSpriteIsInFront) {
  SolidSprite(kRed, 0, 0);
  const int green = SolidSprite(kGreen, 0.5f, 0);
  Frame();
  EXPECT_EQ(At(Capture(), 0.2f, 0), 0x00FF00u);

  // Moving to another priority and back keeps the creation order.
  iSpritePrioritySet(green, 2);
  iSpritePrioritySet(green, 0);
  Frame();
  EXPECT_EQ(At(Capture(), 0.2f, 0), 0x00FF00u);
}

TEST_F(EngineTest, SpriteIsHiddenWhenCreatedAndCoversFortyPixelsAtScaleOne) {
  const int sprite = iSpriteCreate("data\\sprite.x", camera_);
  iSpriteTextureSwap(sprite, SolidTexture(kRed, 16));
  Frame();
  EXPECT_EQ(At(Capture(), 0, 0), 0u);

  iSpriteShow(sprite);
  Frame();
  eng::Image frame = Capture();
  EXPECT_EQ(frame.At(380, 300) & 0xFFFFFF, 0xFF0000u);  // 1.6 units = 40 pixels: 380..419
  EXPECT_EQ(frame.At(419, 319) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(frame.At(379, 300) & 0xFFFFFF, 0u);
  EXPECT_EQ(frame.At(420, 300) & 0xFFFFFF, 0u);

  const float scale[2] = {2, 0.5f};
  iSpriteScaleSet(sprite, scale);
  Frame();
  frame = Capture();
  EXPECT_EQ(frame.At(361, 300) & 0xFFFFFF, 0xFF0000u);  // 80 wide
  EXPECT_EQ(frame.At(400, 289) & 0xFFFFFF, 0u);         // 20 tall: 290..309

  iSpriteHide(sprite);
  Frame();
  EXPECT_EQ(At(Capture(), 0, 0), 0u);
}

TEST_F(EngineTest, SpriteShowsTheTextureEnteredLast) {
  const int a = SolidTexture(kRed), b = SolidTexture(kGreen);
  const int sprite = iSpriteCreate("data\\sprite.x", camera_);
  iSpriteShow(sprite);
  struct Step {
    const char* what;
    void (*call)(int, int, int);
    uint32_t shown;
  };
  const Step steps[] = {
      {"first texture, one call", [](int s, int first, int) { iSpriteTextureSwap(s, first); }, 0xFF0000},
      {"pair from a to b",
       [](int s, int first, int second) { iSpriteTextureSwap(s, first), iSpriteTextureSwap(s, second); },
       0x00FF00},
      {"pair from b to a",
       [](int s, int first, int second) { iSpriteTextureSwap(s, second), iSpriteTextureSwap(s, first); },
       0xFF0000},
      {"pair from a to a",
       [](int s, int first, int) { iSpriteTextureSwap(s, first), iSpriteTextureSwap(s, first); }, 0xFF0000},
      {"set b", [](int s, int, int second) { iSpriteTextureSet(s, second); }, 0x00FF00},
      {"reset", [](int s, int, int) { iSpriteTextureReset(s); }, 0x000000},
      {"after reset", [](int s, int first, int) { iSpriteTextureSwap(s, first); }, 0xFF0000},
  };
  for (const Step& step : steps) {
    step.call(sprite, a, b);
    Frame();
    EXPECT_EQ(At(Capture(), 0, 0), step.shown) << step.what;
  }
}

TEST_F(EngineTest, ColourMultipliesTheTextureAlphaIncluded) {
  SolidSprite(0xFF808080, 0, 0);                  // grey behind
  const int top = SolidSprite(0xFFFFFFFF, 0, 0);  // white in front
  iSpriteColorSet(top, 1.f, 0.f, 0.f, 0.5f);      // half-transparent red
  Frame();
  const uint32_t p = At(Capture(), 0, 0);
  EXPECT_NEAR(static_cast<int>(p >> 16), (255 + 128) / 2, 3);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 64, 3);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 64, 3);

  iSpriteColorSet(top, 1, 1, 1, 0);  // invisible
  Frame();
  EXPECT_EQ(At(Capture(), 0, 0), 0x808080u);
}

// A particle system of white, additive, long-lived particles with one emitter
// at particle-space (x, y, 0).
int WhiteEmitter(float x, float y, float scale) {
  const int system = iParticleCreate("data\\particle_clot.dds", 100);
  iParticleRenderModeSet(system, 1);
  const float white[3] = {1, 1, 1};
  iParticleColorSet(system, white, white);
  iParticleLifeTimeSet(system, 5.f);
  iParticleShow(system);
  const int emitter = iParticleEmitterCreate(system);
  const float at[3] = {x, y, 0};
  iParticleEmitterLocationSet(emitter, at);
  const float size[2] = {scale, scale};
  iParticleEmitterScaleSet(emitter, size, size);
  return emitter;
}

TEST_F(EngineTest, CameraMovesTheParticlesButNotTheSprites) {
  SolidSprite(kRed, -8, 0);
  // A world position becomes particle space times 5.5 / 16.
  const int emitter = WhiteEmitter(8 * 5.5f / 16, 0, 2);
  Frame([&] { iParticleEmitterEmit(emitter, 10, 1); });
  eng::Image frame = Capture();
  EXPECT_EQ(At(frame, -8, 0), 0xFF0000u);
  EXPECT_GT(At(frame, 8, 0) & 0xFF, 0xC0u) << "the particle at world (8, 0)";

  // The camera one particle-space unit up: particles show 16 / 5.5 world
  // units lower, sprites stay.
  const float up[3] = {0, 1, -10};
  iCameraLocationSet(camera_, up);
  Frame();
  frame = Capture();
  EXPECT_EQ(At(frame, -8, 0), 0xFF0000u);
  EXPECT_LT(At(frame, 8, 0) & 0xFF, 0x20u);
  EXPECT_GT(At(frame, 8, -16 / 5.5f) & 0xFF, 0xC0u);
}

TEST_F(EngineTest, AdditiveParticlesBrightenWhatLiesUnder) {
  SolidSprite(0xFF404040, 0, 0, 2);
  const int system = iParticleCreate("data\\particle_clot.dds", 100);
  ASSERT_NE(system, 0);
  iParticleRenderModeSet(system, 1);
  const float white[3] = {1, 1, 1};
  iParticleColorSet(system, white, white);
  iParticleLifeTimeSet(system, 0.5f);
  const int emitter = iParticleEmitterCreate(system);
  const float origin[3] = {0, 0, 0};
  iParticleEmitterLocationSet(emitter, origin);
  const float big[2] = {4, 4};
  iParticleEmitterScaleSet(emitter, big, big);

  Frame([&] { iParticleEmitterEmit(emitter, 10, 1); });
  EXPECT_EQ(At(Capture(), 0, 0), 0x404040u) << "not shown yet";

  iParticleShow(system);
  Frame([&] { iParticleEmitterEmit(emitter, 10, 1); });
  const uint32_t centre = At(Capture(), 0, 0);
  EXPECT_GT(centre & 0xFF, 0x80u);
  EXPECT_EQ(centre >> 16, centre & 0xFF) << "white light stays grey";

  // After their life time the particles are gone.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(At(Capture(), 0, 0), 0x404040u);
}

TEST_F(EngineTest, SpriteRenderDrawsThatSpriteAtOnce) {
  const int loading = SolidSprite(kBlue, 0, 0, 1);
  const float full[2] = {20, 15};
  iSpriteScaleSet(loading, full);
  SolidSprite(kRed, 5, 5);
  iSpriteRender(loading, -1);
  const eng::Image frame = Capture();
  EXPECT_EQ(frame.width, 800);
  EXPECT_EQ(frame.height, 600);
  EXPECT_EQ(frame.At(0, 0) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(frame.At(799, 599) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(At(frame, 5, 5), 0x0000FFu) << "only the one sprite is drawn";
}

TEST_F(EngineTest, PictureDrawnSmallerIsMadeFromItsOwnPixels) {
  // Smaller copies are made from the pixels kept in the renderer's texture
  // (no decoded copy is kept): a fine red and blue checkerboard drawn at a
  // quarter and an eighth of its size shows their even mix, and the first
  // copy made still serves the larger draw.
  eng::Image checker;
  checker.width = checker.height = 160;
  checker.pixels.resize(160 * 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 160; ++x) checker.At(x, y) = (x + y) % 2 ? kRed : kBlue;
  std::vector<uint8_t> png;
  ASSERT_TRUE(eng::EncodePng(checker, false, &png));
  const int texture = iTextureCreateFromMemory(png.data(), static_cast<uint32_t>(png.size()), 0);
  ASSERT_NE(texture, 0);
  for (const float scale : {1.f, 0.5f, 1.f}) {  // 40 and 20 pixels, then 40 again
    const int sprite = iSpriteCreate("data\\sprite.x", camera_);
    iSpriteTextureSwap(sprite, texture);
    const float size[2] = {scale, scale};
    iSpriteScaleSet(sprite, size);
    iSpriteShow(sprite);
    Frame();
    const uint32_t p = At(Capture(), 0.1f, 0.1f);
    EXPECT_NEAR(static_cast<int>(p >> 16), 128, 8) << "scale " << scale;
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0, 8) << "scale " << scale;
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 8) << "scale " << scale;
    iSpriteDestroy(sprite);
  }
}

TEST_F(EngineTest, SaveFrameFailsOnAPathThatCannotBeWritten) {
  Frame();
  EXPECT_EQ(engSaveFrame("/nonexistent-folder/frame.png"), 0);
  EXPECT_EQ(engSaveFrame(nullptr), 0);
}

}  // namespace
