// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Hostile pictures: headers that claim more than the game's largest picture
// must be refused before anything is allocated. The cases run in a child process whose address
// space is limited to a little more than it already uses, so that a decoder
// that sizes its buffer from such a header dies there instead of passing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "font_file.h"
#include "image_codec.h"

namespace {

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBe32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Chunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& body) {
  PutBe32(out, static_cast<uint32_t>(body.size()));
  const size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), body.begin(), body.end());
  PutBe32(out, Crc32(out->data() + start, out->size() - start));
}

// A PNG of the claimed size (8-bit RGBA) whose pixel data is `idat` as given.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height, const std::vector<uint8_t>& idat) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBe32(&ihdr, width);
  PutBe32(&ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter type, no interlace
  Chunk(&out, "IHDR", ihdr);
  Chunk(&out, "IDAT", idat);
  Chunk(&out, "IEND", {});
  return out;
}

// A zlib stream that inflates to about `zeros` zero bytes, built by hand: one
// fixed-Huffman block of a literal 0 and then "copy 258 from distance 1" over
// and over, 258 bytes for every 13 bits.
std::vector<uint8_t> ZeroStream(size_t zeros) {
  std::vector<uint8_t> out = {0x78, 0x01};
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](uint32_t v, int n) {  // LSB first
    acc |= v << bits;
    bits += n;
    while (bits >= 8) {
      out.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      bits -= 8;
    }
  };
  auto put_reversed = [&](uint32_t code, int n) {  // Huffman codes go MSB first
    uint32_t r = 0;
    for (int i = 0; i < n; ++i) r |= ((code >> i) & 1u) << (n - 1 - i);
    put(r, n);
  };
  put(1, 1);                  // final block
  put(1, 2);                  // fixed Huffman
  put_reversed(0x30 + 0, 8);  // literal 0
  size_t produced = 1;
  while (produced + 258 <= zeros) {
    put_reversed(0xC5, 8);  // length code 285: 258 bytes
    put_reversed(0, 5);     // distance code 0: distance 1
    produced += 258;
  }
  put_reversed(0, 7);  // end of block
  if (bits > 0) put(0, 8 - bits);
  // Adler-32 of the zeros: a = 1 + 0*n, b = n mod 65521.
  const uint32_t b = static_cast<uint32_t>(produced % 65521);
  PutBe32(&out, (b << 16) | 1u);
  return out;
}

// The font file with the given atlas bytes and no glyphs.
std::vector<uint8_t> FontWithAtlas(const std::vector<uint8_t>& atlas) {
  eng::FontData font;
  font.cap_height = 20;
  font.line_height = 30;
  return eng::SerializeFont(font, atlas);
}

std::vector<uint8_t> DdsClaiming(uint32_t width, uint32_t height, size_t data_bytes) {
  std::vector<uint8_t> out(128 + data_bytes, 0);
  auto put = [&out](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
  std::memcpy(out.data(), "DDS ", 4);
  put(4, 124);
  put(12, height);
  put(16, width);
  put(76, 32);
  put(80, 0x40 | 0x1);
  put(88, 32);
  put(92, 0xFF0000);
  put(96, 0xFF00);
  put(100, 0xFF);
  put(104, 0xFF000000);
  return out;
}

std::vector<uint8_t> RealPng(int width, int height) {
  eng::Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF336699);
  std::vector<uint8_t> png;
  EXPECT_TRUE(eng::EncodePng(image, true, &png));
  return png;
}

long VmSizeKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
  return 0;
}

struct Case {
  std::string name;
  std::vector<uint8_t> file;
  bool font = false;    // the bytes are a font file, else a picture
  bool accept = false;  // a picture of allowed size that must still be read
};

// Runs every case in a child with at most `headroom_mb` more address space
// than the parent uses now. One line per case comes back: "ok NAME" or
// "FAIL NAME: why"; a case that kills the child leaves its "begin" line last.
std::string RunLimited(const std::vector<Case>& cases, long headroom_mb) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    FILE* out = fdopen(fds[1], "w");
    setvbuf(out, nullptr, _IONBF, 0);
    const rlim_t limit = static_cast<rlim_t>(VmSizeKb() + headroom_mb * 1024) * 1024;
    const rlimit lim{limit, limit};
    if (setrlimit(RLIMIT_AS, &lim) != 0) _exit(3);
    for (const Case& c : cases) {
      std::fprintf(out, "begin %s\n", c.name.c_str());
      std::string why;
      bool read = false;
      size_t pixels = 0;
      if (c.font) {
        eng::FontData font;
        read = eng::ParseFont(c.file, &font, &why);
        pixels = font.atlas.pixels.size();
      } else {
        eng::Image image;
        read = eng::DecodeImage(c.file.data(), c.file.size(), &image, &why);
        pixels = image.pixels.size();
      }
      if (read != c.accept) {
        std::fprintf(out, "FAIL %s: %s (%zu pixels)\n", c.name.c_str(), read ? "read" : why.c_str(), pixels);
      } else if (!c.accept && why.find("more than a picture may have") == std::string::npos) {
        std::fprintf(out, "FAIL %s: refused for another reason: %s\n", c.name.c_str(), why.c_str());
      } else {
        std::fprintf(out, "ok %s\n", c.name.c_str());
      }
    }
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    text += "CHILD DIED (status " + std::to_string(status) + ")\n";
  return text;
}

TEST(PictureLimitsTest, OversizedHeadersAreRefusedWithoutAllocating) {
  const std::vector<uint8_t> tiny_idat = ZeroStream(64);
  const std::vector<Case> cases = {
      {"PNG 1000000 x 1000000 (4 TB)", PngClaiming(1000000, 1000000, tiny_idat)},
      {"PNG 20000 x 20000 (1.6 GB)", PngClaiming(20000, 20000, tiny_idat)},
      {"PNG 16384 x 16384 zlib bomb", PngClaiming(16384, 16384, ZeroStream(64u << 20))},
      {"PNG 2049 x 4: a side too long", PngClaiming(2049, 4, tiny_idat)},
      {"PNG 2048 x 1025: too many pixels", PngClaiming(2048, 1025, tiny_idat)},
      {"PNG 1448 x 1449: too many pixels", PngClaiming(1448, 1449, tiny_idat)},
      // 64 MB of pixels in 65 KB of file: within the old limits.
      {"PNG 4096 x 4096 from a small file", PngClaiming(4096, 4096, ZeroStream(4096u * 4097u * 4u))},
      {"DDS 16384 x 16384", DdsClaiming(16384, 16384, 16)},
      {"DDS 4294967295 x 4294967295", DdsClaiming(0xFFFFFFFF, 0xFFFFFFFF, 16)},
      {"DDS 2049 x 4 with all its pixels", DdsClaiming(2049, 4, 2049 * 4 * 4)},
      {"font atlas 1000000 x 1000000", FontWithAtlas(PngClaiming(1000000, 1000000, tiny_idat)), true},
      {"font atlas 20000 x 20000", FontWithAtlas(PngClaiming(20000, 20000, tiny_idat)), true},
      {"font atlas 4096 x 4096", FontWithAtlas(PngClaiming(4096, 4096, tiny_idat)), true},
      {"PNG 2048 x 4 at the limit", RealPng(2048, 4), false, true},
      {"PNG 2048 x 1024, the game's largest", RealPng(2048, 1024), false, true},
      {"PNG 1024 x 1512, the font's atlas", RealPng(1024, 1512), false, true},
      {"DDS 2048 x 4 at the limit", DdsClaiming(2048, 4, 2048 * 4 * 4), false, true},
      {"font with a 64 x 64 atlas", FontWithAtlas(RealPng(64, 64)), true, true},
  };
  // Room for the largest allowed picture (8 MB) and the decoder, not for
  // one of 64 MB.
  const std::string report = RunLimited(cases, 48);
  for (const Case& c : cases) EXPECT_NE(report.find("ok " + c.name + "\n"), std::string::npos) << c.name;
  EXPECT_EQ(report.find("FAIL"), std::string::npos) << report;
  EXPECT_EQ(report.find("CHILD DIED"), std::string::npos) << report;
}

TEST(PictureLimitsTest, PixelDataThatInflatesPastThePictureStopsAtItsLastRow) {
  // 256 x 256 RGBA needs 256 * (1 + 1024) bytes; the stream holds 16 MB of
  // zeros. Reading stops at the last row: the picture is read, the rest is
  // never inflated into memory.
  const std::vector<uint8_t> png = PngClaiming(256, 256, ZeroStream(16u << 20));
  const std::string report = RunLimited({{"over-long stream", png, false, true}}, 64);
  EXPECT_NE(report.find("ok over-long stream\n"), std::string::npos) << report;
}

}  // namespace
