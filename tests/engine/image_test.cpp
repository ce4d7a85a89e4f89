// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pictures the engine reads: PNG from memory, the particle DDS, and DDS files
// of other channel layouts.
#include <cstring>
#include <vector>

#include "engine_fixture.h"
#include "image_codec.h"

namespace {

TEST_F(EngineTest, TextureFromPngInMemoryIsDrawnPixelForPixel) {
  // A 40 x 40 picture with a coloured quadrant shows 1:1 at scale 1.
  eng::Image image;
  // The top-left 20 x 20 quadrant is light; the other three keep the dark colour.
  image.width = image.height = 40;
  image.pixels.assign(40 * 40, 0xFF102030);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) image.At(x, y) = 0xFFF0E0D0;
  std::vector<uint8_t> png;
  ASSERT_TRUE(eng::EncodePng(image, true, &png));
  const int texture = iTextureCreateFromMemory(png.data(), static_cast<uint32_t>(png.size()), 1000001);
  ASSERT_NE(texture, 0);
  // At scale 1 the 40 x 40 sprite covers canvas columns 380 to 419 and rows 280 to 319, so 399,
  // 299 is the quadrant's last light pixel and 400, 300 the first dark one.
  const int sprite = iSpriteCreate("data\\sprite.x", camera_);
  iSpriteTextureSwap(sprite, texture);
  iSpriteShow(sprite);
  Frame();
  const eng::Image frame = Capture();
  EXPECT_EQ(frame.At(380, 280) & 0xFFFFFF, 0xF0E0D0u);
  EXPECT_EQ(frame.At(399, 299) & 0xFFFFFF, 0xF0E0D0u);
  EXPECT_EQ(frame.At(400, 300) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(frame.At(419, 319) & 0xFFFFFF, 0x102030u);
}

TEST_F(EngineTest, UnreadablePicturesGiveNoTexture) {
  const char junk[] = "not a picture at all";
  // Bytes that are not a picture, a null buffer of zero length, and a missing file all give
  // texture 0.
  EXPECT_EQ(iTextureCreateFromMemory(junk, sizeof junk, 0), 0);
  EXPECT_EQ(iTextureCreateFromMemory(nullptr, 0, 0), 0);
  EXPECT_EQ(iTextureCreate("data\\no_such_picture.png"), 0);
  // A PNG cut short.
  eng::Image image;
  image.width = image.height = 8;
  image.pixels.assign(64, 0xFFFFFFFF);
  std::vector<uint8_t> png;
  ASSERT_TRUE(eng::EncodePng(image, true, &png));
  // Half a valid PNG must also be refused, not drawn in part.
  EXPECT_EQ(iTextureCreateFromMemory(png.data(), static_cast<uint32_t>(png.size() / 2), 0), 0);
}

TEST_F(EngineTest, ParticleTextureLoadsFromItsDds) {
  const int texture = iTextureCreate("data\\particle_clot.dds");
  ASSERT_NE(texture, 0);
  const int sprite = iSpriteCreate("data\\sprite.x", camera_);
  iSpriteTextureSwap(sprite, texture);
  iSpriteShow(sprite);
  Frame();
  const eng::Image frame = Capture();
  // Only the blue byte is checked: near full at the centre of the sprite.
  EXPECT_GT(frame.At(400, 300) & 0xFF, 0xE0u) << "a white centre";
  // 381, 281 lies one pixel inside the top-left corner of the 40 x 40 square.
  EXPECT_LT(frame.At(381, 281) & 0xFF, 0x10u) << "fading to nothing at the corner";
}

// A DDS of w x h pixels with the given bit count and channel masks.
std::vector<uint8_t> Dds(int w, int h, uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a,
                         const std::vector<uint8_t>& pixels) {
  // A 128-byte header (the four magic bytes plus the 124-byte DDS header) followed by the raw
  // pixel bytes, all zero unless set below.
  std::vector<uint8_t> out(128 + pixels.size(), 0);
  auto put = [&out](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
  std::memcpy(out.data(), "DDS ", 4);
  put(4, 124);
  put(12, static_cast<uint32_t>(h));
  put(16, static_cast<uint32_t>(w));
  // The pixel format block at 76 is 32 bytes long; its flags say uncompressed RGB, plus alpha only
  // when an alpha mask is given.
  put(76, 32);
  put(80, 0x40 | (a != 0 ? 0x1 : 0));
  // Bit count per pixel, then the red, green, blue and alpha masks in that order.
  put(88, bits);
  put(92, r);
  put(96, g);
  put(100, b);
  put(104, a);
  if (!pixels.empty()) std::memcpy(out.data() + 128, pixels.data(), pixels.size());
  return out;
}

TEST(DdsTest, ChannelsComeFromTheMasks) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t expected;
  };
  // Bytes 30 20 10 80 read little-endian are 0x80102030; with red in 0xFF0000 that gives red 10,
  // green 20, blue 30, alpha 80, so ARGB 0x80102030, while red in 0xFF swaps red and blue to
  // 0x80302010, and with no alpha mask the alpha comes out full.
  const Case cases[] = {
      {"A8R8G8B8", Dds(1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, {0x30, 0x20, 0x10, 0x80}), 0x80102030},
      {"A8B8G8R8", Dds(1, 1, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, {0x30, 0x20, 0x10, 0x80}), 0x80302010},
      {"R8G8B8 without alpha", Dds(1, 1, 24, 0xFF0000, 0xFF00, 0xFF, 0, {0x30, 0x20, 0x10}), 0xFF102030},
  };
  for (const Case& c : cases) {
    eng::Image image;
    ASSERT_TRUE(eng::DecodeDds(c.file.data(), c.file.size(), &image)) << c.name;
    ASSERT_EQ(image.pixels.size(), 1u);
    EXPECT_EQ(image.pixels[0], c.expected) << c.name;
  }
}

TEST(DdsTest, RejectsCompressedAndShortFiles) {
  // The flags are overwritten to FourCC only, dropping the RGB flag.
  std::vector<uint8_t> compressed = Dds(4, 4, 0, 0, 0, 0, 0, std::vector<uint8_t>(16, 0));
  compressed[80] = 0x4;  // a FourCC format (DXT)
  eng::Image image;
  EXPECT_FALSE(eng::DecodeDds(compressed.data(), compressed.size(), &image));
  const std::vector<uint8_t> short_file =
      Dds(4, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, std::vector<uint8_t>(8));
  EXPECT_FALSE(eng::DecodeDds(short_file.data(), short_file.size(), &image));
}

TEST(DdsTest, WrittenParticleFileRoundTrips) {
  eng::Image image;
  image.width = 2;
  image.height = 1;
  image.pixels = {0x11223344, 0xFF00FF00};
  const std::vector<uint8_t> file = eng::EncodeDds(image);
  eng::Image back;
  // Read back through the general decoder rather than DecodeDds, and all pixels, alpha included,
  // must come back unchanged.
  ASSERT_TRUE(eng::DecodeImage(file.data(), file.size(), &back));
  EXPECT_EQ(back.pixels, image.pixels);
}

}  // namespace
