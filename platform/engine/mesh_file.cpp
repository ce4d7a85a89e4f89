// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mesh_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace eng {

namespace {

// Always returns false so callers can return it directly. The reason is stored only when the
// caller passed somewhere to keep it.
bool Fail(std::string* why, const std::string& reason) {
  if (why != nullptr) *why = reason;
  return false;
}

// A side of the quad: the whole word a decimal number within the limits.
bool Side(const std::string& word, float* out) {
  // The length cap and the character check reject words strtod would otherwise take, such as
  // leading spaces, "inf", "nan" or hexadecimal.
  if (word.empty() || word.size() > 32) return false;
  for (char c : word)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
  // errno is cleared first because strtod only sets it on a range error. The end pointer must
  // reach the word's end, so "1.5.2", which parses only partly, fails.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v)) return false;
  if (v < kMinQuadSize || v > kMaxQuadSize) return false;
  *out = static_cast<float>(v);
  return true;
}

}  // namespace

bool ParseMesh(const std::string& text, float* width, float* height, std::string* why) {
  *width = *height = kDefaultQuadSize;
  // The size is checked before any parsing.
  if (text.size() > kMaxMeshFileBytes) return Fail(why, "longer than a mesh file may be");
  std::istringstream in(text);
  std::string magic, version, word, w_text, h_text, rest;
  if (!(in >> magic >> version) || magic != kMeshMagic) return Fail(why, "not a mesh file");
  if (version != "1") return Fail(why, "mesh version " + version + " unknown");
  if (!(in >> word >> w_text >> h_text) || word != "quad") return Fail(why, "no quad line");
  // Any further word after the two sides fails, not just a second quad line.
  if (in >> rest) return Fail(why, "more than one quad line");
  float w = 0, h = 0;
  // *width and *height keep the default from entry unless both sides pass.
  if (!Side(w_text, &w) || !Side(h_text, &h))
    return Fail(why, "quad " + w_text + " x " + h_text + " out of range");
  *width = w;
  *height = h;
  return true;
}

bool ReadMeshFile(const std::string& path, float* width, float* height, std::string* why) {
  *width = *height = kDefaultQuadSize;
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(why, "cannot be opened");
  std::string text;
  // Reads at most one byte past the limit, which is enough for ParseMesh to reject an oversized
  // file by size. gcount then trims the string to the bytes actually read.
  text.resize(kMaxMeshFileBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return ParseMesh(text, width, height, why);
}

}  // namespace eng
