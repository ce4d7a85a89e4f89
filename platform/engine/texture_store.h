// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pictures loaded into the renderer, with smaller copies made on demand so
// that a picture drawn at half its size or less stays smooth. The decoded
// pixels live only in the renderer's textures: a smaller copy is made from
// the pixels of the level above it, read back from that texture.
#pragma once
#include <SDL.h>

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
  Texture* Get(int handle) const { return textures_.Get(handle); }
  void Clear() { textures_.Clear(); }

 private:
  SDL_Renderer* renderer_ = nullptr;
  bool smooth_ = false;
  HandleTable<Texture> textures_;
};

}  // namespace eng
