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

// The largest picture the engine reads. The game's largest is a backdrop of
// 2048 x 1024; a header claiming more is refused before anything is
// allocated, so that a damaged or hostile file costs no memory.
constexpr uint32_t kMaxPictureSide = 8192;
constexpr uint64_t kMaxPicturePixels = 4096ull * 4096ull;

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
