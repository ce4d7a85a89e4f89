// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The frames and the HUD as the game shows them: the menus' panels hide the
// main menu's labels behind their texts, the dialog lets the level show only
// faintly, the help buttons stay clear of the page, and the sand-glass shows
// in its own colours inside its HUD slot although the HUD frame is drawn over
// it. Rectangles are in picture pixels: where the menus print their texts,
// from the sprites' scales and places.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "png_reader.h"

namespace test_assets {
namespace {

struct Rect {
  int x0, y0, x1, y1;  // x1 and y1 excluded
};

struct FrameCase {
  const char* what;
  int entry;  // of Forms.dat
  Rect texts;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.what; }

// Counts the pixels of `r` for which `bad` holds and reports the first one.
template <typename F>
int CountBad(const Rect& r, F bad) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      if (bad(x, y) && n++ == 0) ADD_FAILURE() << "first at (" << x << ", " << y << ")";
  return n;
}

class OpaqueFrameTest : public ::testing::TestWithParam<FrameCase> {};

// The main menu's labels stay shown under these frames.
TEST_P(OpaqueFrameTest, HidesWhatLiesBehindTheTexts) {
  const FrameCase& c = GetParam();
  const Image img = LoadGamePicture("data\\Forms.dat", true, c.entry);
  ASSERT_TRUE(img);
  EXPECT_EQ(CountBad(c.texts, [&](int x, int y) { return AlphaAt(img.get(), x, y) < 255; }), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, OpaqueFrameTest,
                         ::testing::Values(
                             // Options at 640 x 640 over canvas (80, -20): rows from canvas y 188 to 475.
                             FrameCase{"options", 0, {175, 195, 470, 510}},
                             // Help at 640 x 480 over canvas (80, 60): PREVIOUS, NEXT and BACK at y 415.
                             FrameCase{"help_buttons", 1, {190, 405, 470, 425}},
                             // High scores at 640 x 640 over canvas (80, -20): ten rows and three buttons.
                             FrameCase{"high_scores", 2, {150, 172, 480, 510}},
                             // The same picture at 480 x 480 over canvas (80, 60) for the name entry.
                             FrameCase{"name_entry", 2, {265, 172, 450, 572}}),
                         [](const ::testing::TestParamInfo<FrameCase>& p) {
                           return std::string(p.param.what);
                         });

TEST(DialogFrameTest, ShowsTheLevelOnlyFaintlyBehindItsTexts) {
  // 400 x 320 over canvas (200, 140); the question and YES / NO.
  const Image img = LoadGamePicture("data\\Forms.dat", true, 3);
  ASSERT_TRUE(img);
  const Rect texts{105, 95, 295, 240};
  EXPECT_EQ(CountBad(texts,
                     [&](int x, int y) {
                       const int a = AlphaAt(img.get(), x, y);
                       return a < 242 || a == 255;
                     }),
            0);
}

TEST(HelpFrameTest, ButtonsLieOnThePanelBelowThePage) {
  // The button row sits on the light panel body, not on the page's dark inset
  // or its golden rim.
  const Image frame = LoadGamePicture("data\\Forms.dat", true, 1);
  ASSERT_TRUE(frame);
  EXPECT_EQ(CountBad({190, 403, 470, 425},
                     [&](int x, int y) {
                       const Rgb c = ColourAt(frame.get(), x, y);
                       return AlphaAt(frame.get(), x, y) < 255 || c.b < 180 || c.r < 150;
                     }),
            0);
  // Every page (shown from frame row 125) ends well above the button letters
  // (from row 407).
  for (int page = 1; page <= 8; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const Image img = LoadGamePicture("data\\over" + std::to_string(page) + ".png", false, 0);
    ASSERT_TRUE(img);
    int bottom = 0;
    const int w = cairo_image_surface_get_width(img.get()), h = cairo_image_surface_get_height(img.get());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (AlphaAt(img.get(), x, y) >= 128) bottom = y + 1;
    EXPECT_LE(125 + bottom, 401);
  }
}

// The sand-glass's sprite (64 pixels at world (14, 10)) covers canvas
// 718..782 x 18..82; the HUD frame's 1024 picture is centred on the 800 x 600
// canvas, so canvas (x, y) is its pixel (x + 112, y + 212).
constexpr int kGlassLeft = 718, kGlassTop = 18;

TEST(HudTest, SandGlassShowsThroughTheFrameDrawnOverIt) {
  const Image hud = LoadGamePicture("data\\Interface.dat", true, 0);
  ASSERT_TRUE(hud);
  for (int e = 0; e < 7; ++e) {
    SCOPED_TRACE("sand-glass " + std::to_string(e));
    const Image glass = LoadGamePicture("Data\\Sandclock.dat", true, e);
    ASSERT_TRUE(glass);
    EXPECT_EQ(CountBad({0, 0, 64, 64},
                       [&](int x, int y) {
                         // Solid parts only: the edges blend with the frame.
                         return AlphaAt(glass.get(), x, y) >= 250 &&
                                AlphaAt(hud.get(), kGlassLeft + x + 112, kGlassTop + y + 212) > 8;
                       }),
              0);
  }
}

TEST(HudTest, SandGlassFitsItsSlot) {
  // The slot: canvas 710..790 x 12..64, inside the HUD band.
  for (int e = 0; e < 7; ++e) {
    SCOPED_TRACE("sand-glass " + std::to_string(e));
    const Image glass = LoadGamePicture("Data\\Sandclock.dat", true, e);
    ASSERT_TRUE(glass);
    Rect drawn{64, 64, 0, 0};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (AlphaAt(glass.get(), x, y) >= 128) {
          drawn = {std::min(drawn.x0, x), std::min(drawn.y0, y), std::max(drawn.x1, x + 1),
                   std::max(drawn.y1, y + 1)};
        }
    ASSERT_LT(drawn.x0, drawn.x1) << "nothing drawn";
    EXPECT_GE(kGlassLeft + drawn.x0, 710);
    EXPECT_LE(kGlassLeft + drawn.x1, 790);
    EXPECT_GE(kGlassTop + drawn.y0, 12);
    EXPECT_LE(kGlassTop + drawn.y1, 64);
  }
}

}  // namespace
}  // namespace test_assets
