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
#include "tests/build_paths.h"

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

std::string FontPath() {
  const std::string lib = kTestEngineLibrary;
  return lib.substr(0, lib.rfind('/')) + "/data/_font/Bountiful.wid";
}

// A software renderer on a canvas of its own, for a font without the engine.
class FontCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(canvas_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(canvas_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
  }
  std::unique_ptr<eng::Font> MakeFont(bool with_path) {
    eng::FontData data;
    std::string why;
    EXPECT_TRUE(eng::ReadFontFile(FontPath(), &data, &why)) << why;
    cap_ = static_cast<float>(data.cap_height);
    return std::make_unique<eng::Font>(renderer_, std::move(data), false, with_path ? FontPath() : "");
  }
  // The canvas after `text` drawn alone at `scale`.
  std::vector<uint32_t> Drawn(eng::Font& font, float scale) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    font.Draw(renderer_, "SCORE 09", 50, 300, scale, scale, 0.1f, eng::TextColor{});
    SDL_RenderFlush(renderer_);
    const auto* p = static_cast<const uint32_t*>(canvas_->pixels);
    return std::vector<uint32_t>(p, p + canvas_->w * canvas_->h);
  }
  static bool AnyInk(const std::vector<uint32_t>& pixels) {
    for (uint32_t p : pixels)
      if ((p & 0xFFFFFF) != 0) return true;
    return false;
  }

  SDL_Surface* canvas_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  float cap_ = 0;  // the master's capital height
};

TEST_F(FontCopies, APreparedSizeIsMadeOnceAndItsTextsMakeNoOther) {
  std::unique_ptr<eng::Font> font = MakeFont(false);
  // The least scale whose capital height reaches the master's.
  const float master = cap_ / 25.f;
  const std::vector<CopiesStep> steps = {
      {true, 0.5f, 1},        {false, 0.5f, 1}, {true, 0.5f, 1}, {true, 0.8f, 2},
      {false, 0.8f, 2},       {false, 0.3f, 3}, {true, 0.3f, 3}, {true, master, 3},
      {false, master * 2, 3}, {true, 0.f, 3},   {true, -1.f, 3},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const CopiesStep& step = steps[i];
    if (step.prepare) {
      font->Prepare(step.scale, step.scale);
    } else {
      font->Draw(renderer_, "SCORE", 100, 100, step.scale, step.scale, 0.1f, eng::TextColor{});
    }
    EXPECT_EQ(font->Copies(), step.copies)
        << "step " << i << ": " << (step.prepare ? "prepared " : "drawn at ") << step.scale;
  }
}

// The master goes at the end of the start-up; a text of a new size that
// needs it (larger than the half atlas kept, or the master's own size) reads
// it again from the file and looks as it would have.
TEST_F(FontCopies, AReleasedMasterIsReadAgainWhenANewSizeNeedsIt) {
  std::unique_ptr<eng::Font> kept = MakeFont(false);
  std::unique_ptr<eng::Font> font = MakeFont(true);
  const float large = cap_ / 25.f * 0.75f;  // a copy larger than the half atlas
  const float master = cap_ / 25.f * 1.5f;  // drawn from the master
  font->Prepare(0.5f, 0.5f);
  font->ReleaseMaster();
  EXPECT_FALSE(font->MasterLoaded());
  const std::vector<uint32_t> small = Drawn(*font, 0.5f);
  EXPECT_TRUE(AnyInk(small));
  EXPECT_EQ(small, Drawn(*kept, 0.5f));
  EXPECT_FALSE(font->MasterLoaded()) << "a prepared size needs no master";

  for (const float scale : {large, master}) {
    const std::vector<uint32_t> again = Drawn(*font, scale);
    EXPECT_TRUE(AnyInk(again)) << scale;
    EXPECT_EQ(again, Drawn(*kept, scale)) << scale;
  }
  EXPECT_TRUE(font->MasterLoaded());
  // A master that texts are drawn from stays.
  font->ReleaseMaster();
  EXPECT_TRUE(font->MasterLoaded());
  // Without its file the master is never released.
  kept->ReleaseMaster();
  EXPECT_TRUE(kept->MasterLoaded());
}

}  // namespace
