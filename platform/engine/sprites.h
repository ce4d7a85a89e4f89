// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Sprites: textured quads with a location, scale, colour and priority,
// drawn back (priority 2) to front (priority 1), in order of creation within
// one priority.
#pragma once
#include <SDL.h>

#include <vector>

#include "handle_table.h"
#include "texture_store.h"
#include "view.h"

namespace eng {

struct Sprite {
  float x = 0.f, y = 0.f;
  float scale_x = 1.f, scale_y = 1.f;
  float quad_width = 1.6f, quad_height = 1.6f;
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  int priority = 0;
  bool visible = false;  // sprites start hidden
  // Textures entered, the one shown last.
  std::vector<int> textures;

  int Shown() const { return textures.empty() ? 0 : textures.back(); }
  // Shows `texture` (swap and set alike: the texture entered last shows).
  void Enter(int texture);
};

class SpriteStore {
 public:
  static constexpr int kBack = 2;
  static constexpr int kMiddle = 0;
  static constexpr int kFront = 1;

  int Create(float quad_width, float quad_height);
  void Destroy(int handle);
  Sprite* Get(int handle) const { return sprites_.Get(handle); }
  void SetPriority(int handle, int priority);
  void Clear();

  // Draws the visible sprites of one priority.
  void DrawLayer(int priority, SDL_Renderer* renderer, TextureStore& textures, const View& view) const;
  static void Draw(const Sprite& sprite, SDL_Renderer* renderer, TextureStore& textures, const View& view);

 private:
  static int Layer(int priority) { return priority == kBack ? 2 : priority == kFront ? 1 : 0; }

  HandleTable<Sprite> sprites_;
  std::vector<int> layers_[3];  // handles by layer, in order of creation
};

}  // namespace eng
