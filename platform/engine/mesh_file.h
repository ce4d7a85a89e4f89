// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The sprite mesh file ("data\sprite.x"): a small text file of ours that
// names the quad every sprite is drawn on.
//
//   morv-mesh 1
//   quad <width> <height>      (world units at sprite scale 1)
#pragma once
#include <string>

namespace eng {

constexpr float kDefaultQuadSize = 1.6f;
constexpr const char* kMeshMagic = "morv-mesh";

// The quad size from the file; the default square when the file is missing
// or says something else.
void ReadMeshQuad(const std::string& path, float* width, float* height);

}  // namespace eng
