// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Texts: drawn in the frame in which they were printed, then dropped; the
// font's size, position and colour on the canvas.
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "font.h"
#include "font_file.h"

namespace {

// The box of the pixels that are not black, in canvas pixels.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
  bool any() const { return count > 0; }
};

Ink FindInk(const eng::Image& frame, uint32_t mask = 0xFFFFFF) {
  Ink ink;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if ((frame.At(x, y) & mask) > 0x303030u) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ++ink.count;
      }
  return ink;
}

class TextTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    font_ = iFontCreate("data\\_font\\Bountiful.wid", camera_);
    ASSERT_NE(font_, 0) << "the font is made by the engine_files target";
  }
  void Print(const char* text, float x, float y, float scale = 1.f) {
    const float at[2] = {x, y}, size[2] = {scale, scale};
    iPrint(text, at, size, 0.1f, font_);
  }
  int font_ = 0;
};

TEST_F(TextTest, TextShowsInTheFrameItWasPrintedInOnly) {
  Frame([&] { Print("HELLO", -3, 0); });
  EXPECT_TRUE(FindInk(Capture()).any());
  Frame();
  EXPECT_FALSE(FindInk(Capture()).any());
}

TEST_F(TextTest, PrintsHideDropsWhatWasPrintedBefore) {
  Frame([&] {
    Print("GONE", -10, 5);
    iPrintsHide();
    Print("KEPT", 5, -5);
  });
  const Ink ink = FindInk(Capture());
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, 400 + 5 * 25 - 5) << "only the text printed after iPrintsHide";
}

TEST_F(TextTest, CapitalIsAboutOneUnitTallAtTheLinesMiddle) {
  Frame([&] { Print("HHHH", -4, 2); });
  const Ink ink = FindInk(Capture(), 0xFFFFFF);
  ASSERT_TRUE(ink.any());
  const int middle = 300 - 2 * 25;
  EXPECT_NEAR(ink.bottom - ink.top, 25 + 4, 5) << "a capital and its outline";
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, middle, 3);
  EXPECT_NEAR(ink.left, 400 - 4 * 25, 4) << "the text starts at its position";
  // Four capitals: about 0.8 units of advance each.
  EXPECT_NEAR(ink.right - ink.left, 4 * 0.8 * 25, 0.25 * 4 * 25);
}

TEST_F(TextTest, CentredTextAndSmallScale) {
  Frame([&] {
    const float at[2] = {2, 0}, size[2] = {2, 2};
    iPrintCentered("P A U S E", at, size, 1.0f, font_, 0);
  });
  const Ink big = FindInk(Capture());
  ASSERT_TRUE(big.any());
  EXPECT_NEAR((big.left + big.right) / 2.0, 400 + 2 * 25, 4);
  EXPECT_NEAR(big.bottom - big.top, 50 + 6, 8);

  Frame([&] { Print("SCORE1234", 0, 0, 0.3f); });
  const Ink small = FindInk(Capture());
  ASSERT_TRUE(small.any());
  EXPECT_NEAR(small.bottom - small.top, 7.5 + 2, 3);
}

TEST_F(TextTest, PrintColourTintsTheFill) {
  Frame([&] {
    iPrintColorSet(1, 1, 0, 1);
    Print("SCORE", -4, 0);
    iPrintColorSet(1, 1, 1, 1);
  });
  const eng::Image frame = Capture();
  EXPECT_TRUE(FindInk(frame, 0xFFFF00).any());
  EXPECT_FALSE(FindInk(frame, 0x0000FF).any()) << "yellow has no blue";
}

TEST_F(TextTest, MissingFontGivesNoHandle) { EXPECT_EQ(iFontCreate("data\\_font\\none.wid", camera_), 0); }

// The font's copies for smaller sizes: one a size, made by Prepare or by
// the first text drawn at that size, never twice; a size at or above the
// master's capital height draws from the master.
struct CopiesStep {
  bool prepare;  // else a text drawn
  float scale;
  size_t copies;  // after the step
};

TEST(FontCopies, APreparedSizeIsMadeOnceAndItsTextsMakeNoOther) {
  const std::string lib = MORV_ENGINE_LIBRARY;
  eng::FontData data;
  std::string why;
  ASSERT_TRUE(eng::ReadFontFile(lib.substr(0, lib.rfind('/')) + "/data/_font/Bountiful.wid", &data, &why))
      << why;
  // The least scale whose capital height reaches the master's.
  const float master = static_cast<float>(data.cap_height) / 25.f;
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(canvas, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    eng::Font font(renderer, std::move(data), false);
    const std::vector<CopiesStep> steps = {
        {true, 0.5f, 1},        {false, 0.5f, 1}, {true, 0.5f, 1}, {true, 0.8f, 2},
        {false, 0.8f, 2},       {false, 0.3f, 3}, {true, 0.3f, 3}, {true, master, 3},
        {false, master * 2, 3}, {true, 0.f, 3},   {true, -1.f, 3},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
      const CopiesStep& step = steps[i];
      if (step.prepare) {
        font.Prepare(step.scale, step.scale);
      } else {
        font.Draw(renderer, "SCORE", 100, 100, step.scale, step.scale, 0.1f, eng::TextColor{});
      }
      EXPECT_EQ(font.Copies(), step.copies)
          << "step " << i << ": " << (step.prepare ? "prepared " : "drawn at ") << step.scale;
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(canvas);
}

}  // namespace
