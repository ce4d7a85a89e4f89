// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "image_codec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace eng {

namespace {

// The eight-byte PNG signature that DecodeImage compares against the start of the data.
constexpr uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kDdsHeaderSize = 128;  // "DDS " and the 124-byte header
// Pixel-format flags, tested against the word at offset 80 of a DDS file.
constexpr uint32_t kDdpfAlphaPixels = 0x1;
constexpr uint32_t kDdpfFourCC = 0x4;
constexpr uint32_t kDdpfRgb = 0x40;

// Little-endian read: bytes 0x7C 00 00 00 give 124.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void WriteU32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Extracts the channel under `mask` from `value`, scaled to 0..255.
uint32_t Channel(uint32_t value, uint32_t mask) {
  // A zero mask means the channel is absent and gives 0; the loop below would never end on it.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  const uint32_t max = mask >> shift;
  const uint32_t v = (value & mask) >> shift;
  // The mask is shifted down to its lowest set bit and the value is scaled from the mask's range
  // to 0..255 with rounding; an 8-bit mask passes unchanged. A 5-bit mask 0x1F with value 16 gives
  // (16*255 + 15) / 31 = 132.
  return max == 255 ? v : (v * 255 + max / 2) / max;
}

// The reason is stored only when the caller gave somewhere to put it.
void Fail(std::string* why, std::string reason) {
  if (why != nullptr) *why = std::move(reason);
}

// True when a picture of width x height may be read.
bool SizeAllowed(uint64_t width, uint64_t height, std::string* why) {
  if (width == 0 || height == 0) {
    Fail(why, "a picture of no pixels");
    return false;
  }
  // Each side is tested before the product, which is taken in 64 bits. 2048 x 1024 passes; 2048 x
  // 2048 fails on the pixel total.
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
    Fail(why, std::to_string(width) + " x " + std::to_string(height) +
                  " pixels: more than a picture may have (" + std::to_string(kMaxPictureSide) + " a side, " +
                  std::to_string(kMaxPicturePixels) + " in all)");
    return false;
  }
  return true;
}

}  // namespace

bool DecodePng(const void* data, size_t size, Image* out, std::string* why) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // Reads only the header, so the size can be checked before any pixel buffer exists.
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    Fail(why, std::string("not a readable PNG: ") + png.message);
    return false;
  }
  // The header's size decides the buffer: refuse an oversized one before
  // allocating. libpng then inflates the pixel data row by row into that
  // buffer and never beyond it, so a stream that inflates to more (a zlib
  // bomb) ends at the last row.
  if (!SizeAllowed(png.width, png.height, why)) {
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_BGRA;  // bytes B, G, R, A: 0xAARRGGBB as a little-endian word
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  // One 32-bit word per pixel matches the four BGRA bytes, and the row stride 0 passed below lets
  // libpng use width * 4 with no padding.
  image.pixels.resize(static_cast<size_t>(png.width) * png.height);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    Fail(why, std::string("damaged PNG: ") + png.message);
    png_image_free(&png);
    return false;
  }
  *out = std::move(image);
  return true;
}

bool DecodeDds(const void* data, size_t size, Image* out, std::string* why) {
  const auto* p = static_cast<const uint8_t*>(data);
  // Offset 4 holds the header's own size, which must be 124.
  if (size < kDdsHeaderSize || std::memcmp(p, "DDS ", 4) != 0 || ReadU32(p + 4) != 124) {
    Fail(why, "not a DDS picture (header missing or cut short)");
    return false;
  }
  // The header stores height before width.
  const uint32_t height = ReadU32(p + 12);
  const uint32_t width = ReadU32(p + 16);
  const uint32_t pf_flags = ReadU32(p + 80);
  const uint32_t bits = ReadU32(p + 88);
  const uint32_t rmask = ReadU32(p + 92), gmask = ReadU32(p + 96), bmask = ReadU32(p + 100);
  // Without the alpha flag the alpha mask is ignored and every pixel gets alpha 255.
  const uint32_t amask = (pf_flags & kDdpfAlphaPixels) ? ReadU32(p + 104) : 0;
  // FourCC marks a compressed format; only plain RGB of 24 or 32 bits is decoded.
  if ((pf_flags & kDdpfFourCC) || !(pf_flags & kDdpfRgb) || (bits != 32 && bits != 24)) {
    Fail(why, "a DDS format other than uncompressed 24- or 32-bit colour");
    return false;
  }
  if (!SizeAllowed(width, height, why)) return false;
  const size_t bytes = bits / 8;
  const size_t needed = static_cast<size_t>(width) * height * bytes;
  // Size is at least kDdsHeaderSize after the first check, so the subtraction cannot wrap. Rows
  // are read tightly packed: a 24-bit picture 3 x 1 needs 9 bytes after the header.
  if (size - kDdsHeaderSize < needed) {
    Fail(why, "DDS pixel data cut short");
    return false;
  }
  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(static_cast<size_t>(width) * height);
  const uint8_t* src = p + kDdsHeaderSize;
  for (size_t i = 0; i < image.pixels.size(); ++i, src += bytes) {
    // A 24-bit pixel is three bytes, lowest first, with the top byte 0.
    const uint32_t v = bytes == 4 ? ReadU32(src)
                                  : (static_cast<uint32_t>(src[0]) | (static_cast<uint32_t>(src[1]) << 8) |
                                     (static_cast<uint32_t>(src[2]) << 16));
    const uint32_t a = amask ? Channel(v, amask) : 255;
    image.pixels[i] = (a << 24) | (Channel(v, rmask) << 16) | (Channel(v, gmask) << 8) | Channel(v, bmask);
  }
  *out = std::move(image);
  return true;
}

bool DecodeImage(const void* data, size_t size, Image* out, std::string* why) {
  // The PNG signature is tested first; null data or data shorter than a signature falls through to
  // the failure.
  if (data != nullptr && size >= 8 && std::memcmp(data, kPngMagic, 8) == 0)
    return DecodePng(data, size, out, why);
  if (data != nullptr && size >= 4 && std::memcmp(data, "DDS ", 4) == 0)
    return DecodeDds(data, size, out, why);
  Fail(why, "neither a PNG nor a DDS picture");
  return false;
}

bool LoadImageFile(const std::string& path, Image* out, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(why, "cannot be opened");
    return false;
  }
  // The extra parentheses keep the declaration from being read as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeImage(bytes.data(), bytes.size(), out, why);
}

bool EncodePng(const Image& image, bool with_alpha, std::vector<uint8_t>* out) {
  // An empty picture gives false without touching *out.
  if (image.Empty()) return false;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_BGRA;
  // Without alpha: drop it by writing BGR rows made here.
  std::vector<uint8_t> bgr;
  const void* rows = image.pixels.data();
  if (!with_alpha) {
    png.format = PNG_FORMAT_BGR;
    bgr.resize(image.pixels.size() * 3);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      const uint32_t v = image.pixels[i];
      // The low byte of 0xAARRGGBB is blue, so the bytes come out B, G, R.
      bgr[i * 3 + 0] = static_cast<uint8_t>(v);
      bgr[i * 3 + 1] = static_cast<uint8_t>(v >> 8);
      bgr[i * 3 + 2] = static_cast<uint8_t>(v >> 16);
    }
    rows = bgr.data();
  }
  png_alloc_size_t size = 0;
  // The first call only measures the encoded size; the buffer is then sized and filled, and
  // trimmed to the length actually written.
  if (!png_image_write_get_memory_size(png, size, 0, rows, 0, nullptr)) return false;
  out->resize(size);
  if (!png_image_write_to_memory(&png, out->data(), &size, 0, rows, 0, nullptr)) return false;
  out->resize(size);
  return true;
}

bool WritePngFile(const std::string& path, const Image& image, bool with_alpha) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(image, with_alpha, &bytes)) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even when the write falls short, and either failure gives false; a short
  // write leaves a partial file at path.
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> EncodeDds(const Image& image) {
  // The header is zero-filled, so every field not set below is 0.
  std::vector<uint8_t> out(kDdsHeaderSize + image.pixels.size() * 4, 0);
  std::memcpy(out.data(), "DDS ", 4);
  WriteU32(&out, 4, 124);
  WriteU32(&out, 8, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
  WriteU32(&out, 12, static_cast<uint32_t>(image.height));
  WriteU32(&out, 16, static_cast<uint32_t>(image.width));
  // Pitch is one row of 4-byte pixels.
  WriteU32(&out, 20, static_cast<uint32_t>(image.width) * 4);
  // Size of the pixel-format block that starts at offset 76.
  WriteU32(&out, 76, 32);
  WriteU32(&out, 80, kDdpfRgb | kDdpfAlphaPixels);
  WriteU32(&out, 88, 32);
  WriteU32(&out, 92, 0x00FF0000);
  WriteU32(&out, 96, 0x0000FF00);
  WriteU32(&out, 100, 0x000000FF);
  WriteU32(&out, 104, 0xFF000000);
  WriteU32(&out, 108, 0x1000);  // a plain texture
  // Each pixel is stored little-endian, bytes B, G, R, A, which the masks above describe, so
  // DecodeDds reads the same pixels back.
  for (size_t i = 0; i < image.pixels.size(); ++i) WriteU32(&out, kDdsHeaderSize + i * 4, image.pixels[i]);
  return out;
}

}  // namespace eng
