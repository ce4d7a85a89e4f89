// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The hero's chain of followers: creatures join it when he touches them,
// trail behind him tied by a dotted leash, and are led one by one into the
// demutator of their kind for 100 points each.
#include <cmath>

#include "creatures/demutator.h"
#include "creatures/morv.h"
#include "gameplay/game.h"
#include "gameplay/level_platform.h"
#include "gameplay/play_math.h"
#include "hero/hero.h"
#include "platform/engine_api.h"
#include "platform/engine_face.h"

namespace {

// The first follower hangs this far below the hero's centre and aims at a
// point twice as far down.
constexpr Real80 kHangBelow = 0.5;
constexpr Real80 kAimBelow = 1.0;
// How close a follower may come to the one ahead before it stops.
constexpr Real80 kReachHeroMoving = 1.0;
constexpr Real80 kReachLeaderMoving = 0.5;
constexpr Real80 kReachStill = 0.1;
// A follower closes 1/33 of its distance a frame.
constexpr Real80 kChainDivisor = 33;
// Leash points lie at 2/12 .. 11/12 of the distance to the one ahead.
constexpr Real80 kLeashDivisor = 12;
// Demutator margin of the touch test.
constexpr Real80 kDemutatorMargin = 0.1;
// Delivery: arrival distance, flight speed, walking and settling steps.
constexpr Real80 kArrival = 0.3;
constexpr Real80 kFlightStep = 0.1;
constexpr Real80 kGroundTolerance = 0.1;
constexpr Real80 kWalkStep = 0.05;
constexpr int32_t kDemutationPoints = 100;

// +1 when toward is greater than from, -1 otherwise.
Real80 Toward(Real80 from, Real80 toward) { return toward - from > 0 ? 1 : -1; }

}  // namespace

void THero::DropRemovedFollowers() {
  // An entry that moves into place k is looked at on the next frame.
  for (size_t k = 0; k < Followers.size(); ++k) {
    if (Followers[k]->Removed) Followers.erase(Followers.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

void THero::CollectFollowers() {
  const Box hero = GetBox();
  for (TMorv* m : Game->Morvs) {
    if (m->Following || m->Removed) continue;
    if (!BoxesOverlap(hero, MakeBox(m->X, m->Y, m->HalfWidth, m->HalfHeight))) continue;
    Followers.push_back(m);
    m->Following = 1;
    return;
  }
}

void THero::CheckDemutators() {
  const Box hero = GetBox();
  const std::vector<TDemutator*>& demutators = Game->Demutators;
  for (size_t i = 0; i < demutators.size(); ++i) {
    const TDemutator* d = demutators[i];
    const Box wide = MakeBox(d->X, d->Y, d->HalfWidth + kDemutatorMargin, d->HalfHeight);
    if (!BoxesOverlap(hero, wide)) continue;
    // Kind and index are kept even when no follower matches.
    DemutatorKind = d->Kind();
    DemutatorIndex = static_cast<int32_t>(i);
    for (const TMorv* f : Followers) {
      if (!f->Removed && f->Kind() == DemutatorKind) {
        Delivering = 1;
        demutators[i]->Open();
        break;
      }
    }
    return;
  }
}

void THero::MoveFollowers() {
  const size_t count = Followers.size();
  for (size_t k = 0; k < count; ++k) {
    TMorv* f = Followers[k];
    Real80 tx, ty, ax, ay, reach;
    uint8_t direction;
    if (k == 0) {
      tx = X;
      ty = Y - kHangBelow;
      ax = X;
      ay = Y - kAimBelow;
      reach = (Running || Jumping || Falling) ? kReachHeroMoving : kReachStill;
      direction = Direction;
    } else {
      const TMorv* leader = Followers[k - 1];
      tx = ax = leader->X;
      ty = ay = leader->Y;
      reach = leader->Moving ? kReachLeaderMoving : kReachStill;
      direction = leader->Direction;
    }

    const Real80 d = Distance(tx - f->X, ty - f->Y);
    if (d < reach) {
      f->StopMoving();
      continue;
    }

    Real80 cos_a, sin_a;
    DirectionParts(ax - f->X, ay - f->Y, cos_a, sin_a);
    f->StartMoving(direction);

    const Real80 step = d / kChainDivisor;
    f->X += Toward(f->X, tx) * std::fabs(cos_a * step);
    f->Y += Toward(f->Y, ty) * std::fabs(sin_a * step);
    f->PlaceSprite();

    // The dotted leash toward the one ahead, from the new position.
    const Real80 sx = Toward(f->X, tx);
    const Real80 sy = Toward(f->Y, ty);
    for (int n = 1; n <= TMorv::kLeashPoints; ++n) {
      const Real80 along = d / kLeashDivisor * (n + 1);
      const Real80 px = f->X + sx * std::fabs(cos_a * along);
      const Real80 py = f->Y + sy * std::fabs(sin_a * along);
      face::EmitAt(f->Emitters[n], px, py);
    }
  }
}

void THero::DeliveryStep() {
  TDemutator* dem = Game->Demutators[static_cast<size_t>(DemutatorIndex)];
  const TPlatform* p = Game->Platforms[static_cast<size_t>(dem->Platform)];

  int count = 0;
  const size_t passes = Followers.size();
  for (size_t k = 0; k < passes; ++k) {
    TMorv* f = Followers[k];
    // A follower eaten since the last frame is no longer led in.
    if (f->Removed || f->Kind() != DemutatorKind) continue;
    ++count;

    const Real80 ground = p->Y + p->HalfHeight + f->HalfHeight;
    const Real80 d = Distance(dem->X - f->X, ground - f->Y);
    if (d <= kArrival) {
      iSpriteHide(f->Sprite);
      f->Removed = 1;
      if (SoundOn()) iSoundPlayNow(f->DemutationSound, 0);
      Game->SetScore(Game->GetScore() + kDemutationPoints);
    } else if (f->X < dem->X - p->HalfWidth || f->X >= dem->X + p->HalfWidth) {
      // Not yet over the platform around the machine: fly straight at it.
      Real80 cos_a, sin_a;
      DirectionParts(dem->X - f->X, dem->Y - f->Y, cos_a, sin_a);
      const Real80 sx = Toward(f->X, dem->X);
      const Real80 sy = Toward(f->Y, dem->Y);
      f->X += sx * std::fabs(cos_a * kFlightStep);
      f->Y += sy * std::fabs(sin_a * kFlightStep);
      f->PlaceSprite();
    } else if (std::fabs(ground - f->Y) <= kGroundTolerance) {
      // On the platform: walk into the machine.
      f->X += f->X <= dem->X ? kWalkStep : -kWalkStep;
    } else {
      // Over the platform: settle onto it.
      f->Y += f->Y >= ground ? -kWalkStep : kWalkStep;
    }
  }

  DropRemovedFollowers();
  if (count == 0) {
    Delivering = 0;
    dem->Close();
  }
}
