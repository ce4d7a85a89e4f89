// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Figures stand on their platforms: the lowest drawn row of each standing
// picture lies on the platform's top as the level places the object (its box
// centre over the platform top, the sprite drawn with its class's offset), so
// nothing floats or sinks. Platform blocks start at the platform box's top.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "paths.h"
#include "png_reader.h"

namespace test_assets {
namespace {

struct Standing {
  const char* game_name;
  int first, last;  // pack entries (a loose PNG: 0, 0)
  bool pack;
  double scale;   // sprite scale
  double height;  // object centre over the platform top, world units
  double offset;  // sprite drawn this far above the object centre
};

void PrintTo(const Standing& s, std::ostream* os) { *os << s.game_name << " " << s.first << ".." << s.last; }

// World units to picture pixels: 25 canvas pixels a unit, 40 a unit of scale.
double PlatformRow(const Standing& s, int size) {
  const double px_per_unit = 25.0 * size / (s.scale * 40.0);
  return size / 2.0 + (s.height + s.offset) * px_per_unit;
}

// The bottom edge of the lowest row holding a mostly opaque pixel.
int BottomEdge(cairo_surface_t* img) {
  const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x)
      if (AlphaAt(img, x, y) >= 128) return y + 1;
  return 0;
}
int TopEdge(cairo_surface_t* img) {
  const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (AlphaAt(img, x, y) >= 128) return y;
  return h;
}

Image Load(const char* game_name, bool pack, int entry) { return LoadGamePicture(game_name, pack, entry); }

constexpr double kFigure = 32.0 / 15, kBig = 64.0 / 15;
// Objects are put 0.1 over the platform at construction; the hero lands 0.05
// over it and delivered creatures settle on it: the middle of each range.
constexpr double kHero = 16.0 / 15 + 0.075, kCreature = 8.0 / 15 + 0.05, kEnemy = 0.4 + 0.1,
                 kItem = 0.4 + 0.1;

class StandingTest : public ::testing::TestWithParam<Standing> {};

TEST_P(StandingTest, FeetTouchThePlatformTop) {
  const Standing& s = GetParam();
  for (int e = s.first; e <= s.last; ++e) {
    SCOPED_TRACE(std::string(s.game_name) + " entry " + std::to_string(e));
    const Image img = Load(s.game_name, s.pack, e);
    ASSERT_TRUE(img);
    const int size = cairo_image_surface_get_height(img.get());
    // The outline may reach a pixel or so past the sole.
    EXPECT_NEAR(BottomEdge(img.get()), PlatformRow(s, size), 2.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Figures, StandingTest,
                         ::testing::Values(
                             // The hero standing and running (his spare poses are in the air).
                             Standing{"data\\Cosmonaut.dat", 0, 11, true, kFigure, kHero, 0},
                             Standing{"data\\hedgehog.dat", 0, 5, true, kFigure, kCreature, 0},
                             Standing{"data\\caterpillar.dat", 0, 15, true, kFigure, kCreature, 0},
                             Standing{"data\\fish.dat", 0, 11, true, kFigure, kCreature, 0},
                             Standing{"data\\snail.dat", 0, 11, true, kFigure, kCreature, 0},
                             // Enemies walking and eating; enemy 1 is drawn 0.45 below its box centre,
                             // enemies 2 and 3 0.2 above it.
                             Standing{"data\\Enemy1.dat", 0, 16, true, kFigure, kEnemy, -0.45},
                             Standing{"data\\Enemy2.dat", 0, 10, true, kFigure, kEnemy, 0.2},
                             Standing{"data\\Enemy3.dat", 0, 10, true, kFigure, kEnemy, 0.2},
                             Standing{"data\\Enemy4.dat", 0, 10, true, kBig, kEnemy, 0},
                             // Demutators stand 2.8 over the platform centre (0.75 below its top); the
                             // caterpillar's 3.8, drawn 2.0 lower.
                             Standing{"data\\Demutators.dat", 0, 2, true, kBig, 2.05, 0},
                             Standing{"data\\Demutators.dat", 3, 5, true, kBig, 3.05, -2.0},
                             Standing{"data\\Demutators.dat", 6, 11, true, kBig, 2.05, 0},
                             Standing{"data\\Scores.dat", 0, 3, true, 1.6, kItem, 0},
                             Standing{"data\\life_plus.png", 0, 0, false, 1.6, kItem, 0},
                             Standing{"data\\clock.png", 0, 0, false, 1.6, kItem, 0},
                             Standing{"data\\Crystal1.dat", 0, 2, true, 16.0 / 15, 4.0 / 15 + 0.1, 0},
                             Standing{"data\\Crystal2.dat", 0, 1, true, 16.0 / 15, 4.0 / 15 + 0.1, 0},
                             Standing{"data\\Crystal3.dat", 0, 2, true, 16.0 / 15, 4.0 / 15 + 0.1, 0},
                             // The UFO lands at y -7 over the first platform (centre -10.3, top -9.55).
                             Standing{"data\\UFO.png", 0, 0, false, 6.4, 2.55, 0}),
                         [](const ::testing::TestParamInfo<Standing>& p) {
                           std::string n;
                           for (const char* c = p.param.game_name + 5; *c && *c != '.'; ++c) n += *c;
                           return n + "_" + std::to_string(p.param.first) + "_" +
                                  std::to_string(p.param.last);
                         });

TEST(BlockTest, BlocksFillThePlatformBoxFromItsTop) {
  // A platform's box reaches 0.75 over its centre, where the blocks are drawn;
  // each block is 1.76 units (44 pixels) wide.
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE("block " + std::to_string(kind + 1));
    const Image img = Load("data\\Blocks.dat", true, kind);
    ASSERT_TRUE(img);
    EXPECT_NEAR(TopEdge(img.get()), 32 - 0.75 * 25, 2.0);
    EXPECT_NEAR(BottomEdge(img.get()), 32 + 0.75 * 25, 2.0);
    const int w = cairo_image_surface_get_width(img.get());
    int left = w, right = 0;
    for (int x = 0; x < w; ++x)
      if (AlphaAt(img.get(), x, 32) >= 128) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
    EXPECT_NEAR(right - left, 44, 3);
  }
}

}  // namespace
}  // namespace test_assets
