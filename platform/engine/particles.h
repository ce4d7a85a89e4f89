// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Particle systems and their emitters. Particles live in the camera's space
// (see view.h), each with its own age, velocity and size; a system gives them
// their texture, gravity, air resistance, colour over life and blending.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "handle_table.h"
#include "texture_store.h"
#include "view.h"

namespace eng {

// Size in particle-space units of a particle of scale 1.
constexpr float kParticleSize = 0.14f;
// Particles per burst for each unit of the count the game asks for.
constexpr float kBurstPerCount = 0.2f;

struct Particle {
  float x, y, z;
  float vx, vy, vz;
  float age, life;
  float scale_from_x, scale_from_y, scale_to_x, scale_to_y;
};

struct ParticleSystem {
  int texture = 0;
  size_t capacity = 0;
  bool additive = false;
  bool visible = false;
  float gravity[3] = {0.f, 0.f, 0.f};
  float air_resistance = 0.f;
  float color_from[3] = {1.f, 1.f, 1.f};
  float color_to[3] = {1.f, 1.f, 1.f};
  float life = 1.f;
  std::vector<Particle> particles;
};

struct Emitter {
  int system = 0;
  float location[3] = {0.f, 0.f, 0.f};
  float direction_from[3] = {0.f, 0.f, 0.f};
  float direction_to[3] = {0.f, 0.f, 0.f};
  float speed_from = 1.f, speed_to = 1.f;
  float scale_from[2] = {1.f, 1.f};
  float scale_to[2] = {1.f, 1.f};
};

class ParticleWorld {
 public:
  int CreateSystem(int texture, int capacity);
  void DestroySystem(int handle) { systems_.Remove(handle); }
  ParticleSystem* System(int handle) const { return systems_.Get(handle); }
  int CreateEmitter(int system);
  void DestroyEmitter(int handle) { emitters_.Remove(handle); }
  Emitter* GetEmitter(int handle) const { return emitters_.Get(handle); }

  // One small burst from the emitter: its size grows with `count`.
  void Emit(int emitter, int count);
  // Ages and moves every particle by dt seconds; drops the dead.
  void Step(float dt);
  void Draw(SDL_Renderer* renderer, TextureStore& textures, const View& view) const;
  size_t LiveCount() const;
  void Clear();

 private:
  float Random01();

  HandleTable<ParticleSystem> systems_;
  HandleTable<Emitter> emitters_;
  uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace eng
