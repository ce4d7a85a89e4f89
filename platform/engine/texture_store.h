// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pictures loaded into the renderer, with smaller copies made on demand so
// that a picture drawn at half its size or less stays smooth. The decoded
// pixels live only in the renderer's textures: a smaller copy is made from
// the pixels of the level above it, read back from that texture.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "handle_table.h"
#include "image.h"

namespace eng {

class Texture {
 public:
  // smooth: the renderer filters linearly (a GPU); otherwise copies are
  // drawn nearest-pixel from the best-sized level.
  Texture(SDL_Renderer* renderer, Image image, bool smooth);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  bool valid() const { return !levels_.empty() && levels_[0].texture != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool opaque() const { return opaque_; }

  // The level to draw at dest_width x dest_height: the smallest one that is
  // still at least that large (the picture itself when drawn larger).
  SDL_Texture* ForSize(int dest_width, int dest_height);

 private:
  struct Level {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  Level MakeLevel(const Image& image) const;
  // The pixels of a level, read back from its texture; empty when they
  // cannot be read.
  Image ReadLevel(const Level& level) const;

  SDL_Renderer* renderer_;
  bool smooth_;
  bool opaque_;
  int width_;
  int height_;
  std::vector<Level> levels_;  // level 0 and the smaller ones made so far
};

// Textures by handle. A picture is decoded once: a handle made from the same
// bytes, or the same file, as a texture that is still alive shares that
// texture, so that objects made one by one from the same pictures (the
// creatures of a level) cost neither the decoding nor the memory again. A
// texture lives while a handle of it does.
class TextureStore {
 public:
  void Attach(SDL_Renderer* renderer, bool smooth) {
    renderer_ = renderer;
    smooth_ = smooth;
  }
  // 0 when the picture cannot be read.
  int CreateFromFile(const std::string& path);
  int CreateFromMemory(const void* data, size_t size);
  int Create(Image image);
  void Destroy(int handle) { textures_.Remove(handle); }
  Texture* Get(int handle) const {
    const std::shared_ptr<Texture>* t = textures_.Get(handle);
    return t != nullptr ? t->get() : nullptr;
  }
  void Clear();
  // Textures alive (shared ones once).
  size_t distinct() const;

 private:
  // A picture's bytes, told apart by two independent 64-bit hashes and the
  // length.
  struct Key {
    uint64_t a, b;
    size_t size;
    bool operator<(const Key& o) const { return a != o.a ? a < o.a : b != o.b ? b < o.b : size < o.size; }
  };
  static Key KeyOf(const void* data, size_t size);
  // A handle of the picture in these bytes: shared, or decoded; 0 with the
  // reason in *why.
  int CreateFromBytes(const void* data, size_t size, std::string* why);
  int Share(const std::shared_ptr<Texture>& texture);
  void DropExpired();

  SDL_Renderer* renderer_ = nullptr;
  bool smooth_ = false;
  HandleTable<std::shared_ptr<Texture>> textures_;
  std::map<Key, std::weak_ptr<Texture>> by_bytes_;
  std::map<std::string, std::weak_ptr<Texture>> by_file_;
};

}  // namespace eng
