// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A loaded font: its glyph atlas, with copies made once for each text size
// in use, so that every glyph is one unscaled copy on the canvas.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "font_file.h"

namespace eng {

// Extra advance per character, in world units, for a spacing argument of 1
// at print scale 1.
constexpr float kSpacingUnit = 0.25f;

struct TextColor {
  Uint8 r = 255, g = 255, b = 255, a = 255;
};

class Font {
 public:
  // `path`: the font's file, read again when the master is wanted after
  // ReleaseMaster (empty: the master is never released).
  Font(SDL_Renderer* renderer, FontData data, bool smooth, std::string path = {});
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  // Makes the copy of the atlas for print scale (sx, sy) now (nothing for a
  // size drawn from the master): the first text of a new size would make
  // it, which costs that frame several milliseconds.
  void Prepare(float scale_x, float scale_y);
  // The copies made so far (sizes other than the master's).
  size_t Copies() const { return atlases_.size(); }
  // Frees the master atlas when no text has been drawn from it (the end of
  // the start-up, once every size in use has its copy): it is the largest
  // picture of the font, and it is read again from the file only if a text
  // of a new size needs it.
  void ReleaseMaster();
  bool MasterLoaded() const { return master_.texture != nullptr; }
  // Width in canvas pixels of `text` at print scale (sx, sy).
  float Width(std::string_view text, float scale_x, float scale_y, float spacing);
  // Draws `text` from its left end at canvas x, its vertical middle at canvas y.
  void Draw(SDL_Renderer* renderer, std::string_view text, float x, float y, float scale_x, float scale_y,
            float spacing, TextColor color);

 private:
  struct Atlas {
    int key_x = 0, key_y = 0;  // capital height in canvas pixels (0: the master)
    float fx = 1.f, fy = 1.f;  // atlas pixels per master pixel
    SDL_Texture* texture = nullptr;
    uint64_t last_used = 0;
  };
  static constexpr size_t kMaxAtlases = 12;

  Atlas& AtlasFor(float fx, float fy);
  // A streaming texture when its pixels must stay readable (the master's
  // are the source of the larger copies; no decoded copy is kept beside
  // it), else a static one, of which OpenGL keeps no copy in memory.
  SDL_Texture* MakeTexture(const Image& image, bool readable) const;
  Image ReadMaster();
  // The master atlas, read again from the file after ReleaseMaster; false
  // when it cannot be.
  bool EnsureMaster();

  SDL_Renderer* renderer_;
  bool smooth_;
  FontData data_;  // the glyphs; the atlas's pixels move into master_
  std::string path_;
  bool master_drawn_ = false;
  int atlas_width_ = 0, atlas_height_ = 0;
  Atlas master_;
  // The atlas at half, a quarter, an eighth of its size, made with the
  // font: a smaller copy is made from the least of them that is still
  // large enough, not from the whole atlas, so that a new size of text
  // costs a frame little time and no large buffer.
  std::vector<Image> halves_;
  std::vector<Atlas> atlases_;  // smaller copies, the least used dropped first
  uint64_t use_counter_ = 0;
};

}  // namespace eng
