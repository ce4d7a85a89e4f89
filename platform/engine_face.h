// A typed C++ face over the engine's C functions (engine_api.h), header
// only: the particle recipe that every effect of the game is made from, and
// the conversion from world units to particle space. The C table below stays
// as it is; this only names what the game otherwise spells out at each use.
#pragma once
#include <cstdint>

#include "platform/engine_api.h"

namespace face {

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
