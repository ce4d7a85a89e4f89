// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The sprite mesh file ("data\sprite.x"): a small text file of ours that
// names the quad every sprite is drawn on.
//
//   morv-mesh 1
//   quad <width> <height>      (world units at sprite scale 1)
//
// Nothing else may follow. A side is a finite decimal number from
// kMinQuadSize to kMaxQuadSize: the screen is 32 x 24 units.
#pragma once
#include <cstddef>
#include <string>

namespace eng {

constexpr float kDefaultQuadSize = 1.6f;
constexpr float kMinQuadSize = 0.01f;
constexpr float kMaxQuadSize = 64.f;
constexpr const char* kMeshMagic = "morv-mesh";
constexpr size_t kMaxMeshFileBytes = 4096;

// The quad size from the text of a mesh file. False on anything else, with
// the reason in *why when given; *width and *height are then the default
// square.
bool ParseMesh(const std::string& text, float* width, float* height, std::string* why = nullptr);
bool ReadMeshFile(const std::string& path, float* width, float* height, std::string* why = nullptr);

}  // namespace eng
