// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A typed C++ face over the engine's C functions (engine_api.h), header
// only: the sprite handle with its draw layers and the one way a sprite is
// made, the particle recipe that every effect of the game is made from, and
// the conversion from world units to particle space. The C table below stays
// as it is; this only names what the game otherwise spells out at each use.
#pragma once
#include <cstdint>
#include <optional>
#include <type_traits>

#include "platform/engine_api.h"

namespace face {

// The mesh every sprite of the game is drawn on: one textured quad.
inline constexpr const char* kSpriteMesh = "data\\sprite.x";

// The draw layers, by the engine's priority numbers. The engine draws
// priority 2 first, then 0, then 1; within one priority, in the order the
// sprites were made.
enum class Layer : int32_t {
  // At the back: the title backdrop, the level's backgrounds, platforms,
  // creatures and pick-ups; the hero sent behind a dialog, the UFO except
  // while it comes down.
  Level = 2,
  // The engine's default: the hero in play, the HUD, the menus and dialogs.
  Middle = 0,
  // In front of everything: the loading picture and the cursor.
  Top = 1,
};

// A point or a size in world units.
struct Point {
  float x = 0;
  float y = 0;
};

// A sprite of the engine by its handle (0: none). A thin value: copies name
// the same sprite, and it reads as the plain int32 handle that objects,
// records and snapshots keep.
class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(int32_t id) : id_(id) {}
  int32_t id() const { return id_; }
  operator int32_t() const { return id_; }

  void Move(float x, float y) const {
    const float at[2] = {x, y};
    iSpriteLocationSet(id_, at);
  }
  void Scale(float x, float y) const {
    const float scale[2] = {x, y};
    iSpriteScaleSet(id_, scale);
  }
  void Show() const { iSpriteShow(id_); }
  void Hide() const { iSpriteHide(id_); }
  void SetLayer(Layer layer) const { iSpritePrioritySet(id_, static_cast<int32_t>(layer)); }
  // Both show `texture`. A swap is how pictures change frames; a set shows a
  // texture the game shares among many sprites (blocks, score bonuses,
  // pick-ups), and the recording engine of the tests tells them apart.
  void SwapTexture(int32_t texture) const { iSpriteTextureSwap(id_, texture); }
  void SetTexture(int32_t texture) const { iSpriteTextureSet(id_, texture); }

 private:
  int32_t id_ = 0;
};

// How a new sprite is given its texture: SwapTexture or SetTexture.
enum class TextureBy { Swap, Set };

// What a new sprite gets besides its texture. Unset parts stay as the
// engine makes a sprite (at (0, 0), priority 0) with no call for them.
struct SpriteLook {
  Point scale = {1, 1};
  std::optional<Point> at = std::nullopt;
  std::optional<Layer> layer = std::nullopt;
  TextureBy by = TextureBy::Swap;
};

namespace detail {
inline void Dress(Sprite sprite, const SpriteLook& look) {
  sprite.Scale(look.scale.x, look.scale.y);
  if (look.at) sprite.Move(look.at->x, look.at->y);
  if (look.layer) sprite.SetLayer(*look.layer);
}
}  // namespace detail

// A new sprite, hidden (the engine makes sprites hidden), whose textures come
// later: created, scaled, placed and layered in that order.
inline Sprite MakeSprite(int32_t camera, const SpriteLook& look) {
  const Sprite sprite(iSpriteCreate(kSpriteMesh, camera));
  detail::Dress(sprite, look);
  return sprite;
}

// A new sprite, hidden, showing `texture`: created, given its texture, then
// scaled, placed and layered. `texture` is a texture handle, or a function
// that makes the texture: it is called after the sprite is made, so that
// sprites and textures keep the order in which the engine hands out handles.
template <class Texture>
Sprite MakeSprite(int32_t camera, Texture&& texture, const SpriteLook& look) {
  const Sprite sprite(iSpriteCreate(kSpriteMesh, camera));
  int32_t handle = 0;
  if constexpr (std::is_invocable_r_v<int32_t, Texture>) {
    handle = texture();
  } else {
    handle = texture;
  }
  if (look.by == TextureBy::Set) {
    sprite.SetTexture(handle);
  } else {
    sprite.SwapTexture(handle);
  }
  detail::Dress(sprite, look);
  return sprite;
}

// Particle space is world space times 5.5 / 16.
constexpr long double kParticleScale = 5.5L / 16;

inline float ToParticle(long double world) { return static_cast<float>(world * kParticleScale); }
inline float ToParticle(double world) { return ToParticle(static_cast<long double>(world)); }
// A float world position converts in float, as the UFO's sprite place does.
inline float ToParticle(float world) { return world * 5.5f / 16; }

// A world point (x, y) as an emitter location (z 0).
struct ParticlePoint {
  float at[3];
  template <class X, class Y>
  ParticlePoint(X x, Y y) : at{ToParticle(x), ToParticle(y), 0} {}
};

// Everything that tells one effect from another; the rest (the dot texture,
// additive drawing, air resistance, a still emitter at speed 1) is the same
// for all of them.
struct ParticleRecipe {
  int32_t count = 100;
  float gravity[3] = {0, 0, 0};
  float colourFrom[3] = {1, 1, 1};
  float colourTo[3] = {1, 1, 1};
  float lifeTime = 0.5f;
  float scaleFrom[2] = {1, 1};
  float scaleTo[2] = {1, 1};
  float start[3] = {0, -3, 0};  // the emitter's first place, in particle space
};

// A particle system and its one emitter, shown.
struct ParticleEffect {
  int32_t system = 0;
  int32_t emitter = 0;
};

inline ParticleEffect MakeParticles(const ParticleRecipe& r) {
  ParticleEffect e;
  e.system = iParticleCreate("data\\particle_clot.dds", r.count);
  iParticleRenderModeSet(e.system, 1);  // additive
  iParticleGravitySet(e.system, r.gravity);
  iParticleAirResistanceSet(e.system, -10.0f);
  iParticleColorSet(e.system, r.colourFrom, r.colourTo);
  iParticleLifeTimeSet(e.system, r.lifeTime);
  e.emitter = iParticleEmitterCreate(e.system);
  iParticleEmitterLocationSet(e.emitter, r.start);
  const float still[3] = {0, 0, 0};
  iParticleEmitterDirectionSet(e.emitter, still, still);
  iParticleEmitterSpeedSet(e.emitter, 1.0f, 1.0f);
  iParticleEmitterScaleSet(e.emitter, r.scaleFrom, r.scaleTo);
  iParticleShow(e.system);
  return e;
}

// Moves an emitter to a world point and lets it give one small burst.
template <class X, class Y>
void EmitAt(int32_t emitter, X x, Y y) {
  const ParticlePoint p(x, y);
  iParticleEmitterLocationSet(emitter, p.at);
  iParticleEmitterEmit(emitter, 10, 1);
}

}  // namespace face
