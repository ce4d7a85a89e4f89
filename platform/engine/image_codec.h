// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Reading and writing pictures: PNG (through libpng) and uncompressed 32-bit
// or 24-bit DDS.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace eng {

// The largest picture the engine reads: the game's largest, a backdrop of
// 2048 x 1024 (8 MB decoded; the font's atlas, 1024 x 1512, is the next).
// A header claiming more is refused before anything is allocated, so that a
// damaged or hostile file, however small, costs no more than the game's own
// pictures do.
constexpr uint32_t kMaxPictureSide = 2048;
constexpr uint64_t kMaxPicturePixels = 2048ull * 1024ull;

// PNG or DDS, told apart by their first bytes. False on anything else, with
// the reason in *why when given.
bool DecodeImage(const void* data, size_t size, Image* out, std::string* why = nullptr);
bool DecodePng(const void* data, size_t size, Image* out, std::string* why = nullptr);
bool DecodeDds(const void* data, size_t size, Image* out, std::string* why = nullptr);
bool LoadImageFile(const std::string& path, Image* out, std::string* why = nullptr);

// PNG with alpha (with_alpha) or without.
bool EncodePng(const Image& image, bool with_alpha, std::vector<uint8_t>* out);
bool WritePngFile(const std::string& path, const Image& image, bool with_alpha);

// A8R8G8B8 DDS with no mip levels.
std::vector<uint8_t> EncodeDds(const Image& image);

}  // namespace eng
