// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picture.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace art {
namespace {

// libpng's write callback. png_set_write_fn below sets the io pointer to the output vector, and
// each chunk is appended to it.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The PNG goes into memory, so there is nothing to flush.
void NoFlush(png_structp) {}

}  // namespace

Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo: cannot make a surface");
}

Picture::Picture(Picture&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
  other.surface_ = nullptr;
  other.cr_ = nullptr;
}

Picture::~Picture() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Encodes straight RGBA with a fast zlib level: the build draws many large
// pictures, and a few percent of file size matter less than the build time.
Bytes Picture::Png() const {
  // Flushing makes any pending drawing reach the image data before it is read.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // Rows are read at the surface's stride, which may exceed width * 4, and are written packed at
  // width * 4 bytes.
  std::vector<unsigned char> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  for (int y = 0; y < height_; ++y) {
    const auto* src =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    unsigned char* dst = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
    for (int x = 0; x < width_; ++x) {
      // cairo keeps each ARGB32 pixel as one native-endian word with alpha in the top byte, so the
      // shifts read the channels on any byte order.
      const std::uint32_t p = src[x];
      const unsigned a = p >> 24;
      unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      // cairo stores colour premultiplied by alpha; this divides it back out with rounding. For
      // example, a = 128 and r = 64 give (16320 + 64) / 128 = 128. Alpha 0 and 255 need no change.
      if (a != 0 && a != 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
      }
      dst[4 * x] = static_cast<unsigned char>(r);
      dst[4 * x + 1] = static_cast<unsigned char>(g);
      dst[4 * x + 2] = static_cast<unsigned char>(b);
      dst[4 * x + 3] = static_cast<unsigned char>(a);
    }
  }

  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) throw std::runtime_error("libpng: out of memory");
  // libpng jumps back here on any later error; the structs are freed before the exception leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: cannot encode a PNG");
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_compression_level(png, 3);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y)
    png_write_row(png, rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4);
  // Writes the closing chunks; after this the vector holds the complete file.
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace art
