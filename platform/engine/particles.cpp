// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "particles.h"

#include <algorithm>
#include <cmath>

#include "display.h"

namespace eng {

namespace {
// Emitted particles scatter this far (particle-space units) around the emitter.
constexpr float kScatter = 0.03f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

float ParticleWorld::Random01() {
  // xorshift32: the engine's own generator, apart from the game's.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The shifts scramble the state. Its top 24 bits, which a float holds exactly, are divided by
  // 2^24, giving a value in [0, 1) that never reaches 1. The starting state is nonzero, and
  // xorshift keeps a nonzero state nonzero.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

int ParticleWorld::CreateSystem(int texture, int capacity) {
  auto system = std::make_unique<ParticleSystem>();
  system->texture = texture;
  // Capacity is at least 1, even for a zero or negative request. Reserving it up front means
  // Emit's push_back never reallocates.
  system->capacity = static_cast<size_t>(std::max(1, capacity));
  system->particles.reserve(system->capacity);
  return systems_.Add(std::move(system));
}

int ParticleWorld::CreateEmitter(int system) {
  // An emitter for an unknown system is not created; 0 is returned.
  if (systems_.Get(system) == nullptr) return 0;
  auto emitter = std::make_unique<Emitter>();
  emitter->system = system;
  return emitters_.Add(std::move(emitter));
}

void ParticleWorld::Emit(int emitter_handle, int count) {
  const Emitter* e = emitters_.Get(emitter_handle);
  if (e == nullptr || count <= 0) return;
  ParticleSystem* s = systems_.Get(e->system);
  // The system may have been destroyed after its emitter was made; emitting then does nothing.
  if (s == nullptr) return;
  // For example, count 12 gives 2.4, which rounds to 2. Count 3 gives 0.6, which rounds to 1.
  // Count 1 gives 0.2, which rounds to 0 and is raised to 1.
  const int burst = std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * kBurstPerCount)));
  // Once the system is full, the rest of the burst is dropped; old particles are not replaced.
  for (int i = 0; i < burst && s->particles.size() < s->capacity; ++i) {
    Particle p;
    // Spread is plus or minus half of kScatter in x and y only; z is the emitter's own.
    p.x = e->location[0] + (Random01() - 0.5f) * kScatter;
    p.y = e->location[1] + (Random01() - 0.5f) * kScatter;
    p.z = e->location[2];
    const float speed = Lerp(e->speed_from, e->speed_to, Random01());
    // Each direction component is interpolated on its own, so the vector is not normalised and its
    // length scales the speed.
    p.vx = Lerp(e->direction_from[0], e->direction_to[0], Random01()) * speed;
    p.vy = Lerp(e->direction_from[1], e->direction_to[1], Random01()) * speed;
    p.vz = Lerp(e->direction_from[2], e->direction_to[2], Random01()) * speed;
    p.age = 0.f;
    // Each particle's life is between 0.9 and 1.1 times the system's.
    p.life = s->life * (0.9f + 0.2f * Random01());
    p.scale_from_x = e->scale_from[0];
    p.scale_from_y = e->scale_from[1];
    p.scale_to_x = e->scale_to[0];
    p.scale_to_y = e->scale_to[1];
    s->particles.push_back(p);
  }
}

void ParticleWorld::Step(float dt) {
  systems_.ForEach([dt](int, ParticleSystem& s) {
    // Air resistance r changes the velocity by r * v a second (negative: drag).
    const float keep = std::clamp(1.f + s.air_resistance * dt, 0.f, 2.f);
    auto& ps = s.particles;
    for (size_t i = 0; i < ps.size();) {
      Particle& p = ps[i];
      p.age += dt;
      // A dead particle is overwritten by the last one and the last is popped. i stays put, so the
      // moved particle is handled in this same pass. This reorders particles, which changes only
      // draw order.
      if (p.age >= p.life) {
        p = ps.back();
        ps.pop_back();
        continue;
      }
      // Gravity is applied before drag, and position then moves by the new velocity.
      p.vx = (p.vx + s.gravity[0] * dt) * keep;
      p.vy = (p.vy + s.gravity[1] * dt) * keep;
      p.vz = (p.vz + s.gravity[2] * dt) * keep;
      p.x += p.vx * dt;
      p.y += p.vy * dt;
      p.z += p.vz * dt;
      ++i;
    }
  });
}

void ParticleWorld::Draw(SDL_Renderer* renderer, TextureStore& textures, const View& view) const {
  systems_.ForEach([&](int, const ParticleSystem& s) {
    if (!s.visible || s.particles.empty()) return;
    Texture* texture = textures.Get(s.texture);
    if (texture == nullptr) return;
    SDL_Texture* last = nullptr;
    for (const Particle& p : s.particles) {
      const float t = std::clamp(p.age / p.life, 0.f, 1.f);
      const float scale = view.ParticleScale(p.z);
      // Particles for which the view gives no positive scale are not drawn.
      if (scale <= 0.f) continue;
      const float w = kParticleSize * Lerp(p.scale_from_x, p.scale_to_x, t) * scale;
      const float h = kParticleSize * Lerp(p.scale_from_y, p.scale_to_y, t) * scale;
      SDL_Rect dest{static_cast<int>(std::lround(view.ParticleCanvasX(p.x, scale) - w / 2)),
                    static_cast<int>(std::lround(view.ParticleCanvasY(p.y, scale) - h / 2)),
                    std::max(1, static_cast<int>(std::lround(w))),
                    std::max(1, static_cast<int>(std::lround(h)))};
      // Rectangles wholly off the canvas are skipped.
      if (dest.x >= kCanvasWidth || dest.y >= kCanvasHeight || dest.x + dest.w <= 0 || dest.y + dest.h <= 0)
        continue;
      SDL_Texture* level = texture->ForSize(dest.w, dest.h);
      if (level == nullptr) continue;
      // The blend mode is the same for the whole system, so it is set only when the size level
      // changes. Colour and alpha vary with t, so they are set for every particle.
      if (level != last) {
        SDL_SetTextureBlendMode(level, s.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        last = level;
      }
      // Full strength for the first half of the life, then fading out.
      const float fade = t < 0.5f ? 1.f : (1.f - t) * 2.f;
      SDL_SetTextureColorMod(level, ToByte(Lerp(s.color_from[0], s.color_to[0], t)),
                             ToByte(Lerp(s.color_from[1], s.color_to[1], t)),
                             ToByte(Lerp(s.color_from[2], s.color_to[2], t)));
      SDL_SetTextureAlphaMod(level, ToByte(fade));
      SDL_RenderCopy(renderer, level, nullptr, &dest);
    }
  });
}

size_t ParticleWorld::LiveCount() const {
  size_t n = 0;
  // Counts live particles across all systems.
  systems_.ForEach([&n](int, const ParticleSystem& s) { n += s.particles.size(); });
  return n;
}

void ParticleWorld::Clear() {
  // Both tables are emptied, so handles given out before are no longer found.
  systems_.Clear();
  emitters_.Clear();
}

}  // namespace eng
