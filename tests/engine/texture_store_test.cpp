// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The store of textures: one decoded texture a picture, shared by every
// handle made from the same bytes or file while one of them lives.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image_codec.h"
#include "texture_store.h"

namespace {

std::vector<uint8_t> Png(uint32_t argb, int size) {
  eng::Image image;
  image.width = image.height = size;
  image.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size), argb);
  std::vector<uint8_t> png;
  EXPECT_TRUE(eng::EncodePng(image, true, &png));
  return png;
}

class TextureStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    store_.Attach(renderer_, false);
  }
  void TearDown() override {
    store_.Clear();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  eng::TextureStore store_;
};

TEST_F(TextureStoreTest, HandlesOfTheSamePictureShareOneTexture) {
  const std::vector<uint8_t> red = Png(0xFFFF0000, 32), blue = Png(0xFF0000FF, 32);
  // The creatures of a level: each makes its own handles of the same pictures.
  std::vector<int> handles;
  for (int creature = 0; creature < 10; ++creature)
    for (const std::vector<uint8_t>* png : {&red, &blue})
      handles.push_back(store_.CreateFromMemory(png->data(), png->size()));
  for (int h : handles) ASSERT_NE(h, 0);
  EXPECT_EQ(store_.distinct(), 2u);
  EXPECT_EQ(store_.Get(handles[0]), store_.Get(handles[2]));
  EXPECT_NE(store_.Get(handles[0]), store_.Get(handles[1]));

  // Same size, other bytes: a texture of its own.
  const std::vector<uint8_t> green = Png(0xFF00FF00, 32);
  ASSERT_EQ(green.size(), red.size());
  const int g = store_.CreateFromMemory(green.data(), green.size());
  EXPECT_NE(store_.Get(g), store_.Get(handles[0]));
  EXPECT_EQ(store_.distinct(), 3u);

  // A handle destroyed leaves the others' texture; the last one takes it.
  for (size_t i = 0; i + 2 < handles.size(); i += 2) store_.Destroy(handles[i]);
  EXPECT_EQ(store_.Get(handles[0]), nullptr);
  ASSERT_NE(store_.Get(handles[handles.size() - 2]), nullptr);
  EXPECT_EQ(store_.Get(handles[handles.size() - 2])->width(), 32);
  store_.Destroy(handles[handles.size() - 2]);
  EXPECT_EQ(store_.distinct(), 2u);
  // Made again after that: decoded anew, and shared from then on.
  const int again = store_.CreateFromMemory(red.data(), red.size());
  EXPECT_NE(store_.Get(again), nullptr);
  EXPECT_EQ(store_.Get(store_.CreateFromMemory(red.data(), red.size())), store_.Get(again));
  EXPECT_EQ(store_.distinct(), 3u);
}

TEST_F(TextureStoreTest, AFileIsDecodedOnceWhileItsTextureLives) {
  const std::string path = ::testing::TempDir() + "store_" + std::to_string(getpid()) + ".png";
  const std::vector<uint8_t> png = Png(0xFF808080, 16);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  const int a = store_.CreateFromFile(path), b = store_.CreateFromFile(path);
  std::remove(path.c_str());
  ASSERT_NE(a, 0);
  EXPECT_EQ(store_.Get(a), store_.Get(b));
  EXPECT_EQ(store_.distinct(), 1u);
  // The bytes of that file in memory are the same picture too.
  EXPECT_EQ(store_.Get(store_.CreateFromMemory(png.data(), png.size())), store_.Get(a));
  EXPECT_EQ(store_.CreateFromMemory(png.data(), 10), 0) << "cut short: not a picture";
}

}  // namespace
