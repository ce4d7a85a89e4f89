// Reading and writing pictures: PNG (through libpng) and uncompressed 32-bit
// or 24-bit DDS.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace eng {

// PNG or DDS, told apart by their first bytes. False on anything else.
bool DecodeImage(const void* data, size_t size, Image* out);
bool DecodePng(const void* data, size_t size, Image* out);
bool DecodeDds(const void* data, size_t size, Image* out);
bool LoadImageFile(const std::string& path, Image* out);

// PNG with alpha (with_alpha) or without.
bool EncodePng(const Image& image, bool with_alpha, std::vector<uint8_t>* out);
bool WritePngFile(const std::string& path, const Image& image, bool with_alpha);

// A8R8G8B8 DDS with no mip levels.
std::vector<uint8_t> EncodeDds(const Image& image);

}  // namespace eng
