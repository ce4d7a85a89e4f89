// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The scenes of the engine benchmark, described once and drawn by both the
// engine and the bare SDL loop: a 2048 x 1024 backdrop, sprites, texts and
// live particles.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

struct SceneMix {
  const char* name;
  int sprites;
  int particles;  // live particles once the emitters have filled up
  int texts;
};

inline constexpr SceneMix kTypicalScene{"typical", 120, 1000, 4};
inline constexpr SceneMix kHeavyScene{"heavy", 300, 5000, 40};

// Sprite pictures and places, the same in every run.
struct ScenePictures {
  eng::Image backdrop;              // 2048 x 1024, opaque
  std::vector<eng::Image> figures;  // 64 x 64 with transparent corners
  eng::Image particle;              // the soft spot of the particle texture
};
ScenePictures MakeScenePictures();

struct SpritePlace {
  float x, y;   // world units
  float scale;  // sprite scale (1.6: 64 pixels)
  int figure;   // index into figures
};
std::vector<SpritePlace> MakeSpritePlaces(int count);

// The moving part of frame n: how far sprite i has moved.
float SpriteWobble(int frame, int sprite);

// The text of line i.
std::string SceneText(int frame, int line);

// Milliseconds statistics of a list of samples.
double Median(std::vector<double> v);
double Mean(const std::vector<double>& v);
