// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texture_store.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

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

TextureStore::Key TextureStore::KeyOf(const void* data, size_t size) {
  // Two multiply-rotate hashes of other constants over 8 bytes a step: a
  // picture whose bytes differ matches another only if both collide at once.
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t a = 0xcbf29ce484222325ull, b = 0x9e3779b97f4a7c15ull;
  auto mix = [&a, &b](uint64_t word) {
    a = (a ^ word) * 0x100000001b3ull;
    a = (a << 31) | (a >> 33);
    b = (b ^ word) * 0xff51afd7ed558ccdull;
    b = (b << 29) | (b >> 35);
  };
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, p + i, 8);
    mix(word);
  }
  uint64_t tail = 0;
  if (i < size) std::memcpy(&tail, p + i, size - i);
  mix(tail);
  return Key{a, b, size};
}

int TextureStore::Share(const std::shared_ptr<Texture>& texture) {
  return textures_.Add(std::make_unique<std::shared_ptr<Texture>>(texture));
}

void TextureStore::DropExpired() {
  std::erase_if(by_bytes_, [](const auto& entry) { return entry.second.expired(); });
  std::erase_if(by_file_, [](const auto& entry) { return entry.second.expired(); });
}

int TextureStore::CreateFromBytes(const void* data, size_t size, std::string* why) {
  if (renderer_ == nullptr) {
    *why = "no renderer";
    return 0;
  }
  const Key key = KeyOf(data, data != nullptr ? size : 0);
  if (auto it = by_bytes_.find(key); it != by_bytes_.end())
    if (std::shared_ptr<Texture> shared = it->second.lock()) return Share(shared);
  Image image;
  if (!DecodeImage(data, size, &image, why)) return 0;
  const int handle = Create(std::move(image));
  if (handle != 0) {
    DropExpired();
    by_bytes_[key] = *textures_.Get(handle);
  }
  return handle;
}

// A picture that cannot be read is reported and the game goes on without it.
int TextureStore::CreateFromFile(const std::string& path) {
  if (auto it = by_file_.find(path); it != by_file_.end())
    if (std::shared_ptr<Texture> shared = it->second.lock()) return Share(shared);
  std::ifstream in(path, std::ios::binary);
  std::string why = "cannot be opened";
  int handle = 0;
  if (in) {
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    handle = CreateFromBytes(bytes.data(), bytes.size(), &why);
  }
  if (handle == 0) {
    std::fprintf(stderr, "Morv World engine: picture %s not loaded: %s\n", path.c_str(), why.c_str());
    return 0;
  }
  by_file_[path] = *textures_.Get(handle);
  return handle;
}

int TextureStore::CreateFromMemory(const void* data, size_t size) {
  std::string why;
  const int handle = CreateFromBytes(data, size, &why);
  if (handle == 0)
    std::fprintf(stderr, "Morv World engine: picture from memory (%zu bytes) not loaded: %s\n", size,
                 why.c_str());
  return handle;
}

int TextureStore::Create(Image image) {
  if (renderer_ == nullptr || image.Empty()) return 0;
  auto texture = std::make_shared<Texture>(renderer_, std::move(image), smooth_);
  if (!texture->valid()) return 0;
  return Share(texture);
}

void TextureStore::Clear() {
  textures_.Clear();
  by_bytes_.clear();
  by_file_.clear();
}

size_t TextureStore::distinct() const {
  std::map<const Texture*, bool> seen;
  textures_.ForEach([&seen](int, const std::shared_ptr<Texture>& t) { seen[t.get()] = true; });
  return seen.size();
}

}  // namespace eng
