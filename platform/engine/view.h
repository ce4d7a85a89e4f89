// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Where things land on the canvas. Sprites and texts lie on a flat layer
// where one world unit is 25 canvas pixels (x -16..16, y -12..12), whatever
// the camera does. Particles live in the camera's own space: world position
// x 5.5/16 at depth 0, seen in perspective from the camera, which sits at
// (0, 0, -10) at home; moving the camera moves them.
#pragma once

namespace eng {

constexpr float kPixelsPerUnit = 25.f;
constexpr float kCanvasCentreX = 400.f;
constexpr float kCanvasCentreY = 300.f;
constexpr float kParticleToWorld = 16.f / 5.5f;
constexpr float kCameraDistance = 10.f;  // camera z -10 looking at depth 0

struct View {
  float camera_x = 0.f;
  float camera_y = 0.f;
  float camera_z = -kCameraDistance;

  float CanvasX(float world_x) const { return kCanvasCentreX + world_x * kPixelsPerUnit; }
  float CanvasY(float world_y) const { return kCanvasCentreY - world_y * kPixelsPerUnit; }

  // Canvas pixels per particle-space unit at depth z (0 when behind the camera).
  float ParticleScale(float z) const {
    const float distance = z - camera_z;
    if (distance < 0.1f) return 0.f;
    return kCameraDistance / distance * kParticleToWorld * kPixelsPerUnit;
  }
  float ParticleCanvasX(float x, float scale) const { return kCanvasCentreX + (x - camera_x) * scale; }
  float ParticleCanvasY(float y, float scale) const { return kCanvasCentreY - (y - camera_y) * scale; }
};

}  // namespace eng
