// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "creatures/demutator.h"

#include "gameplay/game.h"
#include "gameplay/play_clock.h"
#include "gameplay/stage.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

namespace {

// Each layout gives kind, first art blob, first texture id and drawing offset; the three pictures
// of a kind are the blobs from its first blob on, with consecutive texture ids.
constexpr TDemutatorLayout kHedgehogDemutator{1, 20, 1000150, 0.0};
// The caterpillar machine's picture stands 2.0 below its box.
constexpr TDemutatorLayout kCaterpillarDemutator{2, 39, 1000250, -2.0};
constexpr TDemutatorLayout kFishDemutator{3, 54, 1000350, 0.0};
constexpr TDemutatorLayout kSnailDemutator{4, 69, 1000450, 0.0};

// A step is due when more than 100 ms have passed since the last one. The
// tick count is 32 bits and wraps; the difference is taken in 32 bits so
// that a wrap does not stall the machine.
bool StepDue(uint32_t now, Real80 last) {
  // StepTick is held as Real80, so it goes through 64 bits before being cut to 32. For example,
  // with then = 0xFFFFFFF0 and now = 0x50, the difference is 0x60 = 96, which is not yet due; at
  // now = 0x60 it is 112, which is due.
  const uint32_t then = static_cast<uint32_t>(static_cast<uint64_t>(last));
  return now - then > TDemutator::kStepMs;
}

}  // namespace

THedgehogDemutator::THedgehogDemutator() : TDemutator(kHedgehogDemutator) {}
TCaterpillarDemutator::TCaterpillarDemutator() : TDemutator(kCaterpillarDemutator) {}
TFishDemutator::TFishDemutator() : TDemutator(kFishDemutator) {}
TSnailDemutator::TSnailDemutator() : TDemutator(kSnailDemutator) {}

TDemutator* NewDemutator(int kind) {
  switch (kind) {
    case 1: return new THedgehogDemutator;
    case 2: return new TCaterpillarDemutator;
    case 3: return new TFishDemutator;
    case 4: return new TSnailDemutator;
    default: return nullptr;
  }
}

TDemutator::~TDemutator() {
  // Index 0 is never filled; pictures live in slots 1..3.
  for (int i = 1; i <= 3; ++i) iTextureDestroy(Textures[i]);
  iSpriteDestroy(Sprite);
}

void TDemutator::CreateResources() {
  Sprite =
      face::MakeSprite(MainCamera, {.scale = {64.0f / 15.0f, 64.0f / 15.0f}, .layer = face::Layer::Level});
  for (int i = 1; i <= 3; ++i) {
    // With i = 1..3, the hedgehog reads blobs 20, 21 and 22 as texture ids 1000150..1000152.
    const AssetBlob& blob = Game->Blobs[Layout.FirstBlob + i - 1];
    Textures[i] = iTextureCreateFromMemory(blob.Data.data(), blob.Size, Layout.FirstTextureId + i - 1);
  }
  Frame = 1;
  iSpriteTextureSwap(Sprite, Textures[1]);
  HalfHeight = 4.0 / 3;
  HalfWidth = 4.0 / 3;
}

void TDemutator::Open() { Opening = 1; }

void TDemutator::Close() { Closing = 1; }

void TDemutator::PlaceSprite() {
  const float at[2] = {static_cast<float>(X), static_cast<float>(Y + Layout.DrawOffsetY)};
  iSpriteLocationSet(Sprite, at);
}

void AnimateDemutator(TDemutator* d) {
  const uint32_t now = PlayTick();
  if (d->Opening && d->Frame < 3 && StepDue(now, d->StepTick)) {
    d->StepTick = now;
    // The current picture is swapped out and the next one in, the same pair of calls
    // TEnemy::ShowTexture makes.
    iSpriteTextureSwap(d->Sprite, d->Textures[d->Frame]);
    iSpriteTextureSwap(d->Sprite, d->Textures[d->Frame + 1]);
    ++d->Frame;
    // Once fully open, the machine stays on picture 3 until Close sets Closing.
    if (d->Frame == 3) d->Opening = 0;
  }
  // After an opening step, StepTick equals now, so a closing step cannot also fall in the same
  // call.
  if (d->Closing && d->Frame > 1 && StepDue(now, d->StepTick)) {
    d->StepTick = now;
    iSpriteTextureSwap(d->Sprite, d->Textures[d->Frame]);
    iSpriteTextureSwap(d->Sprite, d->Textures[d->Frame - 1]);
    --d->Frame;
    if (d->Frame == 1) d->Closing = 0;
  }
}
