// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "creatures/morv.h"

#include "gameplay/game.h"
#include "gameplay/play_clock.h"
#include "gameplay/stage.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

namespace {

// Fields in order: kind, facings, frames per look, first art blob, first texture id. Only the
// hedgehog has one facing, and only the caterpillar has four frames.
constexpr TMorvLayout kHedgehog{1, 1, 3, 14, 1000100};
constexpr TMorvLayout kCaterpillar{2, 2, 4, 23, 1000200};
constexpr TMorvLayout kFish{3, 2, 3, 42, 1000300};
constexpr TMorvLayout kSnail{4, 2, 3, 57, 1000400};

}  // namespace

THedgehog::THedgehog() : TMorv(kHedgehog) {}
TCaterpillar::TCaterpillar() : TMorv(kCaterpillar) {}
TFish::TFish() : TMorv(kFish) {}
TSnail::TSnail() : TMorv(kSnail) {}

// Returns a heap object the caller owns. CreateResources must still run before the creature is
// animated or drawn.
TMorv* NewMorv(int kind) {
  switch (kind) {
    case 1: return new THedgehog;
    case 2: return new TCaterpillar;
    case 3: return new TFish;
    case 4: return new TSnail;
    default: return nullptr;
  }
}

// Frees the table entries CreateResources fills (rows below Facings, frames 1..Frames), then the
// sprite, the sound and the ten leash particle systems with their emitters.
TMorv::~TMorv() {
  const int frames = Layout.Frames;
  for (int d = 0; d < Layout.Facings; ++d) {
    for (int f = 1; f <= frames; ++f) iTextureDestroy(RestTextures[d][f]);
    for (int f = 1; f <= frames; ++f) iTextureDestroy(MoveTextures[d][f]);
  }
  iSpriteDestroy(Sprite);
  iSoundDestroy(DemutationSound);
  for (int i = 1; i <= kLeashPoints; ++i) {
    iParticleEmitterDestroy(Emitters[i]);
    iParticleDestroy(Particles[i]);
  }
}

void TMorv::CreateResources() {
  // One short-lived blue dot a point of the leash.
  const face::ParticlePoint at(X, Y);
  // Each dot starts where the creature stands when this runs. Entry 0 of both arrays stays unused.
  for (int i = 1; i <= kLeashPoints; ++i) {
    const face::ParticleEffect dot = face::MakeParticles({.colourFrom = {0, 0, 1},
                                                          .colourTo = {1, 1, 1},
                                                          .lifeTime = 0.1f,
                                                          .scaleFrom = {0.5f, 0.5f},
                                                          .scaleTo = {0.5f, 0.5f},
                                                          .start = {at.at[0], at.at[1], 0}});
    Particles[i] = dot.system;
    Emitters[i] = dot.emitter;
  }

  Sprite =
      face::MakeSprite(MainCamera, {.scale = {32.0f / 15.0f, 32.0f / 15.0f}, .layer = face::Layer::Level});

  // Image k of the kind's group: k = 2F*d + f resting, 2F*d + F + f moving.
  const int frames = Layout.Frames;
  // Worked example: the fish (F = 3, two facings) facing 1 at resting frame 2 uses k = 8, so blob
  // 42 + 7 = 49 and texture id 1000307. Its moving frame 2 is k = 11.
  auto make = [&](int k) {
    const AssetBlob& blob = Game->Blobs[Layout.FirstBlob + k - 1];
    return iTextureCreateFromMemory(blob.Data.data(), blob.Size, Layout.FirstTextureId + k - 1);
  };
  for (int d = 0; d < Layout.Facings; ++d)
    for (int f = 1; f <= frames; ++f) RestTextures[d][f] = make(2 * frames * d + f);
  for (int d = 0; d < Layout.Facings; ++d)
    for (int f = 1; f <= frames; ++f) MoveTextures[d][f] = make(2 * frames * d + frames + f);

  MoveFrame = 1;
  RestFrame = 1;
  Direction = 0;
  // Shows resting frame 1, facing 0, so the first swap in Animate or StartMoving has a texture to
  // leave.
  iSpriteTextureSwap(Sprite, RestTextures[0][1]);

  Moving = 0;
  Removed = 0;
  Following = 0;
  HalfHeight = 8.0 / 15;
  HalfWidth = 8.0 / 15;

  DemutationSound = iSoundCreate("sound\\demutation.wav", 0);
}

int32_t TMorv::ShownTexture() const {
  return Moving ? MoveTextures[Row(Direction)][MoveFrame] : RestTextures[Row(Direction)][RestFrame];
}

void TMorv::SwapTexture(int32_t from, int32_t to) const {
  iSpriteTextureSwap(Sprite, from);
  iSpriteTextureSwap(Sprite, to);
}

void TMorv::Animate() {
  if (Removed) return;
  const uint32_t now = PlayTick();
  const int row = Row(Direction);
  if (!Moving) {
    // Each look keeps its own tick, so a look just switched to steps once more than 100 ms have
    // passed since it last stepped.
    if (now - RestTick <= kFrameMs) return;
    RestTick = now;
    // The old texture is read before the frame advances because the swap pair needs it. With F = 3
    // the frames run 1, 2, 3, 1.
    const int32_t left = RestTextures[row][RestFrame];
    if (++RestFrame > Layout.Frames) RestFrame = 1;
    SwapTexture(left, RestTextures[row][RestFrame]);
  } else {
    if (now - MoveTick <= kFrameMs) return;
    MoveTick = now;
    const int32_t left = MoveTextures[row][MoveFrame];
    if (++MoveFrame > Layout.Frames) MoveFrame = 1;
    SwapTexture(left, MoveTextures[row][MoveFrame]);
  }
}

void TMorv::StartMoving(uint8_t direction) {
  // Coming from rest, the moving loop restarts at frame 1 in the new facing. When already moving,
  // only a change of facing restarts it; the same facing does nothing.
  if (!Moving) {
    const int32_t left = RestTextures[Row(Direction)][RestFrame];
    MoveFrame = 1;
    Direction = direction;
    SwapTexture(left, MoveTextures[Row(direction)][1]);
    Moving = 1;
  } else if (direction != Direction) {
    const int32_t left = MoveTextures[Row(Direction)][MoveFrame];
    MoveFrame = 1;
    Direction = direction;
    SwapTexture(left, MoveTextures[Row(direction)][1]);
  }
}

void THedgehog::StartMoving(uint8_t) { StartMoving(); }

// Always uses row 0, and Direction keeps whatever value it had.
void THedgehog::StartMoving() {
  if (Moving) return;
  const int32_t left = RestTextures[0][RestFrame];
  MoveFrame = 1;
  SwapTexture(left, MoveTextures[0][1]);
  Moving = 1;
}

void TMorv::StopMoving() {
  if (!Moving) return;
  const int32_t left = MoveTextures[Row(Direction)][MoveFrame];
  // The facing is kept and the resting loop restarts at frame 1, but RestTick is not reset.
  RestFrame = 1;
  SwapTexture(left, RestTextures[Row(Direction)][1]);
  Moving = 0;
}

void TMorv::PlaceSprite() {
  // The Real80 coordinates are narrowed to float for the engine call.
  const float at[2] = {static_cast<float>(X), static_cast<float>(Y)};
  iSpriteLocationSet(Sprite, at);
}
