// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {
// Writes the low 16 bits of v, low byte first, as RIFF fields are little-endian; higher bits are
// dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters of tag with no terminator, so tag must hold at least four.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> WavBytes(const std::vector<float>& samples, int channels, int rate) {
  // Two bytes per 16-bit sample, whatever the channel count; channels only shape the header
  // fields.
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + data_bytes);
  PutTag(b, "RIFF");
  // The RIFF size counts every byte after this field: the 36 header bytes that follow plus the
  // data.
  Put32(b, 36 + data_bytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, static_cast<uint32_t>(channels));
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate * channels * 2));
  Put16(b, static_cast<uint32_t>(channels * 2));
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, data_bytes);
  for (float s : samples) {
    // Clamped to -1..1, scaled by 32767 and rounded, so 0.5 gives 16384 and -1 gives -32767;
    // -32768 is never produced.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(b, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF);
  }
  return b;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
  const std::vector<uint8_t> bytes = WavBytes(samples, channels, rate);
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream state after the write: false when the file did not open or the write failed.
  return static_cast<bool>(f);
}
