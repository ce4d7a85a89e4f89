// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "view.h"

namespace eng {

Font::Font(SDL_Renderer* renderer, FontData data, bool smooth, std::string path)
    : renderer_(renderer), smooth_(smooth), data_(std::move(data)), path_(std::move(path)) {
  // The atlas size is kept apart from data_.atlas because that image is emptied at the end of the
  // constructor, while EnsureMaster and every copy still need the size.
  atlas_width_ = data_.atlas.width;
  atlas_height_ = data_.atlas.height;
  // The master is made readable (streaming) so that ReadMaster can lock it and copy its pixels
  // back when no half is large enough to be a source.
  master_.texture = MakeTexture(data_.atlas, true);
  constexpr int kHalvings = 3;
  halves_.reserve(kHalvings);  // `above` points into it
  const Image* above = &data_.atlas;
  // Each half is made from the one before, not from the full atlas. The loop stops early once a
  // side falls below 2: a 512x4 atlas gives 256x2 and 128x1, then stops.
  for (int i = 0; i < kHalvings && above->width >= 2 && above->height >= 2; ++i) {
    halves_.push_back(Resample(*above, above->width / 2, above->height / 2));
    above = &halves_.back();
  }
  // From here data_ holds only the glyph table and the heights; the pixels live in master_ and
  // halves_.
  data_.atlas = Image();
}

Font::~Font() {
  if (master_.texture != nullptr) SDL_DestroyTexture(master_.texture);
  for (Atlas& a : atlases_)
    if (a.texture != nullptr) SDL_DestroyTexture(a.texture);
}

// Returns null for an empty image or any SDL failure; Draw then skips the text.
SDL_Texture* Font::MakeTexture(const Image& image, bool readable) const {
  if (image.Empty()) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     readable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                     image.width, image.height);
  if (t == nullptr) return nullptr;
  if (!readable) {
    // OpenGL keeps no copy of a static texture's pixels in memory.
    if (SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4) != 0) {
      SDL_DestroyTexture(t);
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  // Rows are copied one at a time because the locked pitch may be wider than width*4.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)],
                static_cast<size_t>(image.width) * 4);
  SDL_UnlockTexture(t);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return t;
}

void Font::ReleaseMaster() {
  // Nothing is done without a path, since the master could not be read again. Nothing is done once
  // text has been drawn from the master, because master_drawn_ is never cleared. Nothing is done
  // when the master is already freed.
  if (path_.empty() || master_drawn_ || master_.texture == nullptr) return;
  SDL_DestroyTexture(master_.texture);
  master_.texture = nullptr;
}

bool Font::EnsureMaster() {
  if (master_.texture != nullptr) return true;
  FontData again;
  // Only the reread atlas is used; the glyphs and heights already in data_ stay. A file whose
  // atlas size differs is refused, because the glyph rectangles and the halves were built for the
  // old size.
  if (path_.empty() || !ReadFontFile(path_, &again) || again.atlas.width != atlas_width_ ||
      again.atlas.height != atlas_height_)
    return false;
  master_.texture = MakeTexture(again.atlas, true);
  return master_.texture != nullptr;
}

Image Font::ReadMaster() {
  Image image;
  EnsureMaster();
  void* pixels = nullptr;
  int pitch = 0;
  // An empty image comes back when the master cannot be had or cannot be locked.
  if (master_.texture == nullptr || SDL_LockTexture(master_.texture, nullptr, &pixels, &pitch) != 0)
    return image;
  image.width = atlas_width_;
  image.height = atlas_height_;
  image.pixels.resize(static_cast<size_t>(atlas_width_) * static_cast<size_t>(atlas_height_));
  for (int y = 0; y < atlas_height_; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(atlas_width_)],
                static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                static_cast<size_t>(atlas_width_) * 4);
  SDL_UnlockTexture(master_.texture);
  return image;
}

// Returns the master when both factors are at least 1. Otherwise it returns a copy keyed by
// capital height in whole canvas pixels, made on first use. With cap_height 40, factors (0.5, 2)
// give key (20, 40): the factor above 1 is held at 1, so that axis is drawn unscaled.
Font::Atlas& Font::AtlasFor(float fx, float fy) {
  const float cap = static_cast<float>(data_.cap_height);
  // Larger than the master: draw the master scaled up. Smaller: a copy made
  // for this capital height, in whole pixels.
  int key_x = 0, key_y = 0;
  if (fx < 1.f || fy < 1.f) {
    key_x = std::max(1, static_cast<int>(std::lround(cap * std::min(fx, 1.f))));
    key_y = std::max(1, static_cast<int>(std::lround(cap * std::min(fy, 1.f))));
  }
  // key_x is 0 only when neither factor is below 1, since otherwise both keys are at least 1.
  if (key_x == 0) {
    EnsureMaster();
    master_drawn_ = true;
    return master_;
  }
  // The counter grows on each lookup of a copy, so last_used orders the copies by their latest
  // use.
  ++use_counter_;
  for (Atlas& a : atlases_) {
    if (a.key_x == key_x && a.key_y == key_y) {
      a.last_used = use_counter_;
      return a;
    }
  }
  // At kMaxAtlases copies, the one with the smallest last_used is destroyed before the new one is
  // added.
  if (atlases_.size() >= kMaxAtlases) {
    auto oldest = std::min_element(atlases_.begin(), atlases_.end(),
                                   [](const Atlas& l, const Atlas& r) { return l.last_used < r.last_used; });
    if (oldest->texture != nullptr) SDL_DestroyTexture(oldest->texture);
    atlases_.erase(oldest);
  }
  Atlas a;
  a.key_x = key_x;
  a.key_y = key_y;
  a.last_used = use_counter_;
  // The factors are first snapped to the whole-pixel key: 20/40 gives 0.5.
  a.fx = static_cast<float>(key_x) / cap;
  a.fy = static_cast<float>(key_y) / cap;
  // Example: a 512x256 atlas at 0.5 gives a 256x128 copy.
  const int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(atlas_width_) * a.fx)));
  const int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(atlas_height_) * a.fy)));
  const Image* source = nullptr;
  // The halves run from largest to smallest, so the last one that still fits is the smallest
  // usable source; for 256x128 it is the 256x128 half. When no half is large enough, the master is
  // read back from its texture.
  for (const Image& half : halves_)
    if (half.width >= w && half.height >= h) source = &half;
  a.texture = MakeTexture(source != nullptr ? Resample(*source, w, h) : Resample(ReadMaster(), w, h), false);
  // The factors are set again from the rounded-up size, so the source rectangles in Draw match the
  // pixels this copy actually has.
  a.fx = static_cast<float>(w) / static_cast<float>(atlas_width_);
  a.fy = static_cast<float>(h) / static_cast<float>(atlas_height_);
  atlases_.push_back(a);
  return atlases_.back();
}

void Font::Prepare(float scale_x, float scale_y) {
  if (scale_x <= 0.f || scale_y <= 0.f) return;
  const float cap = static_cast<float>(data_.cap_height);
  // These are the same factors Draw computes, so the copy made here is the one a later Draw finds.
  AtlasFor(kPixelsPerUnit * scale_x / cap, kPixelsPerUnit * scale_y / cap);
}

// Sums the advances at the horizontal factor; scale_y has no effect on width. Spacing goes between
// characters and not after the last, so "AB" gets it once.
float Font::Width(std::string_view text, float scale_x, float /*scale_y*/, float spacing) {
  const float f = kPixelsPerUnit * scale_x / static_cast<float>(data_.cap_height);
  const float extra = spacing * scale_x * kSpacingUnit * kPixelsPerUnit;
  float w = 0.f;
  for (size_t i = 0; i < text.size(); ++i) {
    const FontGlyph& g = data_.glyphs[static_cast<unsigned char>(text[i])];
    w += g.advance * f;
    if (i + 1 < text.size()) w += extra;
  }
  return w;
}

void Font::Draw(SDL_Renderer* renderer, std::string_view text, float x, float y, float scale_x, float scale_y,
                float spacing, TextColor color) {
  if (text.empty() || scale_x <= 0.f || scale_y <= 0.f) return;
  const float cap = static_cast<float>(data_.cap_height);
  const float fx = kPixelsPerUnit * scale_x / cap;  // canvas pixels per master pixel
  const float fy = kPixelsPerUnit * scale_y / cap;
  Atlas& atlas = AtlasFor(fx, fy);
  if (atlas.texture == nullptr) return;
  SDL_SetTextureColorMod(atlas.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(atlas.texture, color.a);
  const float extra = spacing * scale_x * kSpacingUnit * kPixelsPerUnit;
  // The baseline lies half a capital height below y, which puts the middle of a capital at y.
  const float baseline = y + cap * fy / 2.f;
  const bool master = atlas.key_x == 0;
  float pen = x;
  for (const char c : text) {
    const FontGlyph& g = data_.glyphs[static_cast<unsigned char>(c)];
    if (g.width > 0 && g.height > 0) {
      SDL_Rect src, dest;
      // When drawing from the master, the glyph's own rectangle is scaled onto the canvas.
      if (master) {
        src = {g.x, g.y, g.width, g.height};
        dest = {static_cast<int>(std::lround(pen + g.left * fx)),
                static_cast<int>(std::lround(baseline - g.top * fy)),
                static_cast<int>(std::lround(g.width * fx)), static_cast<int>(std::lround(g.height * fy))};
      } else {
        // In a copy, a glyph's scaled rectangle rarely starts on a whole pixel. The source is
        // widened out to whole pixels, and the destination is moved back by the part that was
        // added, so the copy is drawn at its own size, unscaled. Example: g.x 10 at fx 0.45 gives
        // 4.5, so src.x is 4 and the destination moves left by 0.5.
        const float ax0 = g.x * atlas.fx, ay0 = g.y * atlas.fy;
        src.x = static_cast<int>(std::floor(ax0));
        src.y = static_cast<int>(std::floor(ay0));
        src.w = static_cast<int>(std::ceil((g.x + g.width) * atlas.fx)) - src.x;
        src.h = static_cast<int>(std::ceil((g.y + g.height) * atlas.fy)) - src.y;
        dest = {static_cast<int>(std::lround(pen + g.left * fx - (ax0 - static_cast<float>(src.x)))),
                static_cast<int>(std::lround(baseline - g.top * fy - (ay0 - static_cast<float>(src.y)))),
                src.w, src.h};
      }
      SDL_RenderCopy(renderer, atlas.texture, &src, &dest);
    }
    // The pen moves even for glyphs with nothing to draw, such as a space.
    pen += g.advance * fx + extra;
  }
}

}  // namespace eng
