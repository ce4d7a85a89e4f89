// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Hand-made levels for looking at the level objects at work: platforms,
// creatures, enemies and demutators put where a scene needs them, on the
// engine that is bound (the real one or the recording one). The game's own
// code then plays the scene frame by frame.
#pragma once
#include <initializer_list>

#include "gameplay/real80.h"

class TMorv;
class TEnemy;
class TDemutator;

namespace chain {

struct PlatformPlace {
  int blocks;
  Real80 x;
  Real80 y;
};

// An empty level 1 with the given platforms (block kind 1) and one creature
// far away, so that the level never completes by itself; the clock is full
// and no phase (arrival, time over, hit) runs.
void MakeLevel(std::initializer_list<PlatformPlace> platforms);
// A creature of `kind` standing on platform p at x.
TMorv* AddMorv(int kind, int p, Real80 x);
// An enemy of `kind` standing on platform p at x.
TEnemy* AddEnemy(int kind, int p, Real80 x);
// A demutator of `kind` on platform p, `lift` above its centre.
TDemutator* AddDemutator(int kind, int p, Real80 lift = 2.8);
// The hero standing on platform p at x.
void StandOn(int p, Real80 x);
// Shows the level's sprites as a level start does, the hero without the UFO.
void ShowLevel();

// A wide platform (x -9..9, top at -5.25), a step up at its right end
// (x 9..17, top at -1.25) and `count` creatures (up to ten, the four kinds
// in turn) in a row from x -6 to the right of the hero, who stands at x -8. Holding Right for 140 frames
// collects them all, one at each touch; ten followers is the heaviest particle load of the game.
inline constexpr int kChainRunFrames = 140;
void LayOutChain(int count);

}  // namespace chain
