// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mesh_file.h"

#include <fstream>

namespace eng {

void ReadMeshQuad(const std::string& path, float* width, float* height) {
  *width = *height = kDefaultQuadSize;
  std::ifstream in(path);
  std::string magic, word;
  int version = 0;
  float w = 0, h = 0;
  if (!(in >> magic >> version) || magic != kMeshMagic) return;
  if (!(in >> word >> w >> h) || word != "quad" || !(w > 0) || !(h > 0)) return;
  *width = w;
  *height = h;
}

}  // namespace eng
