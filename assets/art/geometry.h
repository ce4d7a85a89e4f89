// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Where figures stand inside their pictures. A picture shows 40 canvas pixels
// per unit of its sprite's scale, 25 canvas pixels to a world unit; the values
// below follow from the sprite scales, collision boxes and the heights at
// which the level puts each object over its platform (0.1 above the platform
// top at construction, 0.05 after the hero lands).
#pragma once

namespace art {

// Picture sizes in pixels (sprite scale x 40, rounded).
inline constexpr int kFigureSize = 85;   // scale 32/15: hero, creatures, enemies 1-3
inline constexpr int kBigSize = 171;     // scale 64/15: demutators, enemy 4
inline constexpr int kItemSize = 64;     // scale 1.6: blocks, pick-ups, HUD icons
inline constexpr int kCrystalSize = 43;  // scale 16/15

// Hero: box 27 x 53 centred; he stands 1.25..2.5 px above the platform top.
inline constexpr double kHeroCentre = 42.5;
inline constexpr double kHeroGround = 71.0;
inline constexpr double kHeroTop = 16.0;

// Creatures: box 27 x 27 centred.
inline constexpr double kCreatureGround = 57.5;

// Enemies: box 27 x 20 around the object's position; the picture is drawn
// 0.45 below it (enemy 1), 0.2 above it (enemies 2 and 3) or on it (enemy 4).
inline constexpr double kEnemy1Ground = 43.8;
inline constexpr double kEnemy23Ground = 60.0;
inline constexpr double kEnemy4Ground = 98.0;

// Demutators: box 67 x 67 centred; lift 2.8 over the platform centre, the
// caterpillar's 3.8 with its picture drawn 2.0 lower.
inline constexpr double kDemutatorGround = 136.7;
inline constexpr double kDemutatorTop = 52.2;
inline constexpr double kCaterpillarDemutatorGround = 111.7;
inline constexpr double kCaterpillarDemutatorTop = 18.0;  // box top 2.2; lower so the open dome fits

// Pick-ups: box 20 x 20 in a 64 picture; crystals: box 13 x 13 in 43.
inline constexpr double kItemGround = 44.5;
inline constexpr double kCrystalGround = 30.7;

// Platform block: 44 x 37.5 centred in its 64 picture.
inline constexpr double kBlockWidth = 44.0;
inline constexpr double kBlockHeight = 37.5;

// HUD: the sand-glass's sprite is centred at world (14, 10), canvas pixel
// (750, 50) of the 800 x 600 canvas.
inline constexpr double kSandclockX = 750.0;
inline constexpr double kSandclockY = 50.0;

// UFO picture 256: it lands at y -7, 2.55 units over the first platform's top.
inline constexpr double kUfoGround = 191.5;

}  // namespace art
