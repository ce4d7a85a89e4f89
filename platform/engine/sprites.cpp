// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sprites.h"

#include <algorithm>
#include <cmath>

#include "display.h"

namespace eng {

namespace {
// At most this many textures are remembered per sprite.
constexpr size_t kTextureStack = 8;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

void Sprite::Enter(int texture) {
  // Any earlier entry of the same texture is removed first, so there are no duplicates. For
  // example, [1,2,3] after Enter(2) becomes [1,3,2]. A ninth entry drops the oldest.
  textures.erase(std::remove(textures.begin(), textures.end(), texture), textures.end());
  textures.push_back(texture);
  if (textures.size() > kTextureStack) textures.erase(textures.begin());
}

int SpriteStore::Create(float quad_width, float quad_height) {
  auto sprite = std::make_unique<Sprite>();
  sprite->quad_width = quad_width;
  sprite->quad_height = quad_height;
  const int handle = sprites_.Add(std::move(sprite));
  // A new sprite has priority 0, so it is appended to the middle layer.
  layers_[Layer(0)].push_back(handle);
  return handle;
}

void SpriteStore::Destroy(int handle) {
  Sprite* s = sprites_.Get(handle);
  if (s == nullptr) return;
  // Layer maps priority 2 to 2, 1 to 1 and every other value to 0, so priority 5 draws in the
  // middle layer.
  auto& layer = layers_[Layer(s->priority)];
  layer.erase(std::remove(layer.begin(), layer.end(), handle), layer.end());
  sprites_.Remove(handle);
}

void SpriteStore::SetPriority(int handle, int priority) {
  Sprite* s = sprites_.Get(handle);
  if (s == nullptr) return;
  const int from = Layer(s->priority), to = Layer(priority);
  // The new priority is stored even when the layer stays the same; for example, 0 to 7 both stay
  // in the middle layer.
  s->priority = priority;
  if (from == to) return;
  auto& old_layer = layers_[from];
  old_layer.erase(std::remove(old_layer.begin(), old_layer.end(), handle), old_layer.end());
  auto& new_layer = layers_[to];
  // Binary-search insertion by handle number relies on the layer already being sorted by handle.
  new_layer.insert(std::lower_bound(new_layer.begin(), new_layer.end(), handle), handle);
}

void SpriteStore::Clear() {
  sprites_.Clear();
  for (auto& layer : layers_) layer.clear();
}

void SpriteStore::DrawLayer(int priority, SDL_Renderer* renderer, TextureStore& textures,
                            const View& view) const {
  for (int handle : layers_[Layer(priority)]) {
    const Sprite* s = sprites_.Get(handle);
    // Hidden sprites keep their place in the layer but are skipped.
    if (s != nullptr && s->visible) Draw(*s, renderer, textures, view);
  }
}

void SpriteStore::Draw(const Sprite& s, SDL_Renderer* renderer, TextureStore& textures, const View& view) {
  Texture* texture = textures.Get(s.Shown());
  // Nothing is drawn for a missing texture or for alpha of zero or below.
  if (texture == nullptr || s.a <= 0.f) return;
  // A negative scale mirrors the sprite. The absolute sizes give the rectangle, and the signs
  // choose the flip below.
  const float w = s.quad_width * s.scale_x * kPixelsPerUnit;
  const float h = s.quad_height * s.scale_y * kPixelsPerUnit;
  const float aw = std::fabs(w), ah = std::fabs(h);
  SDL_Rect dest{static_cast<int>(std::lround(view.CanvasX(s.x) - aw / 2)),
                static_cast<int>(std::lround(view.CanvasY(s.y) - ah / 2)), static_cast<int>(std::lround(aw)),
                static_cast<int>(std::lround(ah))};
  // Rounding can leave a tiny sprite zero pixels wide or high.
  if (dest.w <= 0 || dest.h <= 0) return;
  if (dest.x >= kCanvasWidth || dest.y >= kCanvasHeight || dest.x + dest.w <= 0 || dest.y + dest.h <= 0)
    return;
  SDL_Texture* level = texture->ForSize(dest.w, dest.h);
  if (level == nullptr) return;
  const Uint8 alpha = ToByte(s.a);
  SDL_SetTextureColorMod(level, ToByte(s.r), ToByte(s.g), ToByte(s.b));
  SDL_SetTextureAlphaMod(level, alpha);
  // Blending is off only for an opaque texture at full alpha. For example, a = 0.999 rounds to
  // 255, so it draws unblended.
  SDL_SetTextureBlendMode(level,
                          texture->opaque() && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (w < 0 || h < 0) {
    // Both flips combine when both scales are negative.
    const int flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer, level, nullptr, &dest, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  } else {
    SDL_RenderCopy(renderer, level, nullptr, &dest);
  }
}

}  // namespace eng
