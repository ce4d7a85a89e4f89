// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Every picture file the game loads exists in the build's game folder, holds
// the number of entries the game reads, and each entry is a complete PNG of
// the size its sprite shows it at (40 pixels per unit of sprite scale).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "paths.h"
#include "png_reader.h"
#include "tests/build_paths.h"

namespace test_assets {
namespace {

struct Size {
  int w, h;
};

// The pixel size of a picture shown at sprite scale (sx, sy).
constexpr Size Scaled(double sx, double sy) {
  // Adding 0.5 before truncating rounds to the nearest pixel: Square(32.0 / 15) gives 85.33 + 0.5,
  // so 85 pixels, and Square(1.6) gives 64.
  return {static_cast<int>(sx * 40 + 0.5), static_cast<int>(sy * 40 + 0.5)};
}
constexpr Size Square(double s) { return Scaled(s, s); }

struct PictureFile {
  std::string game_name;  // as the game spells it
  bool pack;
  std::vector<Size> entries;
};

std::vector<Size> Repeat(int n, Size s) { return std::vector<Size>(static_cast<std::size_t>(n), s); }

// Each file's list gives the expected size of entry i in pack index order, and the test compares
// entry i of the file with element i.
std::vector<PictureFile> GamePictures() {
  const Size figure = Square(32.0 / 15), big = Square(64.0 / 15), item = Square(1.6);
  std::vector<PictureFile> files = {
      {"data\\loading.png", false, {Scaled(20, 15)}},
      {"data\\Background.dat", true, {Scaled(12.8, 6.4), Square(6.4), Scaled(20, 15)}},
      {"data\\GreenLabel.dat", true, Repeat(16, Scaled(25.6, 3.2))},
      {"data\\MainMenu.dat", true, Repeat(12, Scaled(10, 2))},
      {"data\\Forms.dat", true, {Square(16), Scaled(16, 12), Square(16), Scaled(10, 8)}},
      {"data\\gameover.png", false, {Scaled(18, 8)}},
      {"data\\cursor.png", false, {Square(1)}},
      {"data\\GameBack.dat", true, Repeat(3, Scaled(51.2, 25.6))},
      {"data\\Blocks.dat", true, Repeat(4, item)},
      {"data\\Scores.dat", true, Repeat(4, item)},
      {"data\\life_plus.png", false, {item}},
      {"data\\clock.png", false, {item}},
      {"data\\Interface.dat", true, {Square(25.6), item}},
      {"data\\splash.png", false, {Scaled(20, 15)}},
      {"data\\UFO.png", false, {Square(6.4)}},
      {"Data\\Sandclock.dat", true, Repeat(7, item)},
      {"data\\Cosmonaut.dat", true, Repeat(15, figure)},
      {"data\\Crystal1.dat", true, Repeat(3, Square(16.0 / 15))},
      {"data\\Crystal2.dat", true, Repeat(2, Square(16.0 / 15))},
      {"data\\Crystal3.dat", true, Repeat(3, Square(16.0 / 15))},
      {"data\\Snow.dat", true, Repeat(5, item)},
      {"data\\hedgehog.dat", true, Repeat(6, figure)},
      {"data\\caterpillar.dat", true, Repeat(16, figure)},
      {"data\\fish.dat", true, Repeat(12, figure)},
      {"data\\snail.dat", true, Repeat(12, figure)},
      {"data\\Demutators.dat", true, Repeat(12, big)},
      {"data\\Enemy1.dat", true, Repeat(20, figure)},
      {"data\\Enemy2.dat", true, Repeat(15, figure)},
      {"data\\Enemy3.dat", true, Repeat(14, figure)},
      {"data\\Enemy4.dat", true, Repeat(14, big)},
  };
  // The eight pages over1.png to over8.png are loose PNGs of one size each.
  for (int page = 1; page <= 8; ++page)
    files.push_back({"data\\over" + std::to_string(page) + ".png", false, {Scaled(10, 7)}});
  return files;
}

class PictureFileTest : public ::testing::TestWithParam<PictureFile> {
 protected:
  // Points GameFile at the build's game folder before each file is checked.
  void SetUp() override { SetGameDir(kTestGameDir); }
};

TEST_P(PictureFileTest, HoldsEveryEntryAtItsSize) {
  const PictureFile& f = GetParam();
  const std::string path = GameFile(f.game_name);
  const std::optional<Bytes> file = ReadWhole(path);
  ASSERT_TRUE(file) << "missing " << path;

  std::vector<Bytes> entries;
  if (f.pack) {
    // An index of n records takes 8 n bytes, so a shorter file cannot hold it; the assertion stops
    // the test before PackEntry reads any record.
    ASSERT_GE(file->size(), 8 * f.entries.size());
    // The index comes first and has exactly one record per entry the game reads.
    EXPECT_EQ(LittleU32(*file, 0), 8 * f.entries.size());
    for (std::size_t i = 0; i < f.entries.size(); ++i) {
      std::optional<Bytes> e = PackEntry(*file, i);
      ASSERT_TRUE(e) << "entry " << i << " lies outside " << path;
      entries.push_back(std::move(*e));
    }
  } else {
    // A loose PNG is a single entry made of the whole file.
    entries.push_back(*file);
  }

  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    // The header size is checked before decoding, and a wrong size is only an expectation, so the
    // decode and blank check still run.
    const std::optional<PngSize> header = PngHeader(entries[i]);
    ASSERT_TRUE(header) << "not a PNG";
    EXPECT_EQ(header->width, static_cast<std::uint32_t>(f.entries[i].w));
    EXPECT_EQ(header->height, static_cast<std::uint32_t>(f.entries[i].h));
    const Image img = DecodePng(entries[i]);
    ASSERT_TRUE(img) << "the PNG does not decode";
    // No picture is blank.
    bool drawn = false;
    const int w = cairo_image_surface_get_width(img.get()), h = cairo_image_surface_get_height(img.get());
    // Only every second row and column is sampled, stopping at the first pixel with any alpha
    // above zero; a picture drawn only on odd rows or columns counts as empty.
    for (int y = 0; y < h && !drawn; y += 2)
      for (int x = 0; x < w && !drawn; x += 2) drawn = AlphaAt(img.get(), x, y) > 0;
    EXPECT_TRUE(drawn) << "the picture is empty";
  }
}

// Drops the first five characters (the folder and its backslash) and turns every character that is
// not a letter or digit into '_': "data\\over3.png" becomes "over3_png".
std::string FileName(const ::testing::TestParamInfo<PictureFile>& info) {
  std::string n;
  for (char c : info.param.game_name.substr(5)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

// Each file in GamePictures becomes its own test case, named by FileName.
INSTANTIATE_TEST_SUITE_P(GameData, PictureFileTest, ::testing::ValuesIn(GamePictures()), FileName);

}  // namespace
}  // namespace test_assets
