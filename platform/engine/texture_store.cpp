// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texture_store.h"

#include <cstdio>
#include <cstring>

#include "image_codec.h"

namespace eng {

Texture::Texture(SDL_Renderer* renderer, Image image, bool smooth)
    : renderer_(renderer),
      smooth_(smooth),
      opaque_(IsOpaque(image)),
      width_(image.width),
      height_(image.height) {
  levels_.push_back(MakeLevel(image));
}

Texture::~Texture() {
  for (const Level& l : levels_)
    if (l.texture != nullptr) SDL_DestroyTexture(l.texture);
}

Texture::Level Texture::MakeLevel(const Image& image) const {
  // Drawing in software, an opaque picture in the canvas's own format is
  // copied row by row instead of converted pixel by pixel. The pixels are the
  // same 32-bit words either way.
  const Uint32 format = !smooth_ && opaque_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  // A streaming texture keeps its pixels where a lock reaches them (the
  // software renderer's own surface; OpenGL's copy in memory), so that the
  // decoded picture need not be kept beside it.
  Level level{SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, image.width, image.height),
              image.width, image.height};
  if (level.texture == nullptr) return level;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(level.texture, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(level.texture);
    return Level{};
  }
  for (int y = 0; y < image.height; ++y)
    std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)],
                static_cast<size_t>(image.width) * 4);
  SDL_UnlockTexture(level.texture);
  SDL_SetTextureBlendMode(level.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(level.texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return level;
}

Image Texture::ReadLevel(const Level& level) const {
  Image image;
  void* pixels = nullptr;
  int pitch = 0;
  if (level.texture == nullptr || SDL_LockTexture(level.texture, nullptr, &pixels, &pitch) != 0) return image;
  image.width = level.width;
  image.height = level.height;
  image.pixels.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height));
  for (int y = 0; y < level.height; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(level.width)],
                static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                static_cast<size_t>(level.width) * 4);
  SDL_UnlockTexture(level.texture);
  // An opaque level is stored without alpha: its fourth byte means nothing.
  if (opaque_)
    for (uint32_t& p : image.pixels) p |= 0xFF000000u;
  return image;
}

SDL_Texture* Texture::ForSize(int dest_width, int dest_height) {
  if (!valid()) return nullptr;
  size_t level = 0;
  for (;;) {
    const int w = levels_[level].width / 2;
    const int h = levels_[level].height / 2;
    if (w < dest_width || h < dest_height || w < 1 || h < 1) break;
    if (level + 1 == levels_.size()) {
      const Image above = ReadLevel(levels_[level]);
      if (above.Empty()) break;
      levels_.push_back(MakeLevel(Resample(above, w, h)));
    }
    if (levels_[level + 1].texture == nullptr) break;
    ++level;
  }
  return levels_[level].texture;
}

// A picture that cannot be read is reported and the game goes on without it.
int TextureStore::CreateFromFile(const std::string& path) {
  Image image;
  std::string why;
  if (!LoadImageFile(path, &image, &why)) {
    std::fprintf(stderr, "Morv World engine: picture %s not loaded: %s\n", path.c_str(), why.c_str());
    return 0;
  }
  return Create(std::move(image));
}

int TextureStore::CreateFromMemory(const void* data, size_t size) {
  Image image;
  std::string why;
  if (!DecodeImage(data, size, &image, &why)) {
    std::fprintf(stderr, "Morv World engine: picture from memory (%zu bytes) not loaded: %s\n", size,
                 why.c_str());
    return 0;
  }
  return Create(std::move(image));
}

int TextureStore::Create(Image image) {
  if (renderer_ == nullptr || image.Empty()) return 0;
  auto texture = std::make_unique<Texture>(renderer_, std::move(image), smooth_);
  if (!texture->valid()) return 0;
  return textures_.Add(std::move(texture));
}

}  // namespace eng
