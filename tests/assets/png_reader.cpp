// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "png_reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "paths.h"
#include "tests/build_paths.h"

namespace test_assets {
namespace {

// Reader is the cursor cairo reads from: bytes is the PNG in memory and pos is the next unread
// byte.
struct Reader {
  const Bytes* bytes;
  std::size_t pos;
};

// cairo calls this for each piece it needs. A request past the end returns a read error, which
// fails the decode instead of reading beyond the vector.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (r->pos + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes->data() + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::uint32_t LittleU32(const Bytes& b, std::size_t at) {
  std::uint32_t value = 0;
  // Counts i down from 3 to 0 and shifts each byte in, so the byte at `at` ends lowest: 70 11 01
  // 00 gives 0x00011170. The caller must keep at + 4 within the bytes.
  for (std::size_t i = 4; i-- > 0;) value = (value << 8) | b[at + i];
  return value;
}

std::uint32_t BigU32(const Bytes& b, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | b[at + i];
  return value;
}

std::optional<Bytes> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<Bytes> PackEntry(const Bytes& pack, std::size_t index) {
  // Record `index` lies at byte 8 index, so the file must reach its eighth byte.
  if (8 * index + 8 > pack.size()) return std::nullopt;
  // Offset and size are widened to 64 bits, so off + size cannot wrap around even when both are
  // near the 32-bit limit.
  const std::uint64_t off = LittleU32(pack, 8 * index), size = LittleU32(pack, 8 * index + 4);
  if (off + size > pack.size()) return std::nullopt;
  return Bytes(pack.begin() + static_cast<long>(off), pack.begin() + static_cast<long>(off + size));
}

std::optional<PngSize> PngHeader(const Bytes& png) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 33 bytes cover the 8-byte signature plus a full IHDR chunk: 4 bytes of length, 4 of type, 13
  // of data and 4 of CRC. Width and height follow the type at bytes 16 and 20, most significant
  // byte first.
  if (png.size() < 33 || !std::equal(kSignature, kSignature + 8, png.begin())) return std::nullopt;
  if (std::memcmp(png.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return PngSize{BigU32(png, 16), BigU32(png, 20)};
}

Image DecodePng(const Bytes& png) {
  Reader r{&png, 0};
  Image img(cairo_image_surface_create_from_png_stream(ReadBytes, &r));
  // A failed decode still yields a surface in an error state; returning nullptr lets the Image
  // deleter destroy it.
  if (cairo_surface_status(img.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return img;
}

int AlphaAt(cairo_surface_t* image, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  std::uint32_t p;
  std::memcpy(
      &p,
      data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + 4 * static_cast<std::size_t>(x),
      4);
  // An RGB24 surface has no alpha byte, so each of its pixels counts as opaque.
  if (cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24) return 255;
  // The pixel is read as one native 32-bit word, alpha in its top 8 bits; memcpy avoids a
  // misaligned read.
  return static_cast<int>(p >> 24);
}

Rgb ColourAt(cairo_surface_t* image, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  std::uint32_t p;
  std::memcpy(
      &p,
      data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + 4 * static_cast<std::size_t>(x),
      4);
  const int a = AlphaAt(image, x, y);
  // A fully transparent pixel keeps no colour, so black is returned and the division below never
  // meets zero.
  if (a == 0) return {0, 0, 0};
  // The colour channels are stored premultiplied by alpha.
  const auto channel = [&](int shift) {
    // Undoes the premultiplication: a stored 64 at alpha 128 gives 64 * 255 / 128 = 127.
    return static_cast<int>(((p >> shift) & 255) * 255 / static_cast<std::uint32_t>(a));
  };
  return {channel(16), channel(8), channel(0)};
}

Image LoadGamePicture(const std::string& game_name, bool pack, int entry) {
  // The game folder is set on each call, so the function also works outside the test fixtures.
  SetGameDir(kTestGameDir);
  const std::optional<Bytes> file = ReadWhole(GameFile(game_name));
  if (!file) return nullptr;
  if (!pack) return DecodePng(*file);
  const std::optional<Bytes> e = PackEntry(*file, static_cast<std::size_t>(entry));
  // A missing entry yields null, the same as a missing file.
  return e ? DecodePng(*e) : nullptr;
}

}  // namespace test_assets
