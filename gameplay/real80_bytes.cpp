// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/real80_bytes.h"

#include <cmath>

namespace {

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
// A denormal (stored exponent 0) is mantissa x 2^(1 - 16383 - 63).
constexpr int kDenormalShift = kBias - 1 + 63;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietNaN = kIntegerBit | (uint64_t{1} << 62);

Real80Bytes Pack(bool negative, int exponent, uint64_t mantissa) {
  Real80Bytes out{};
  for (size_t i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  const unsigned top = (negative ? 0x8000u : 0u) | static_cast<unsigned>(exponent);
  out[8] = static_cast<uint8_t>(top & 0xFF);
  out[9] = static_cast<uint8_t>(top >> 8);
  return out;
}

// A non-negative whole Real80 below 2^64 as an integer, split so that no
// conversion overflows.
uint64_t ToU64(Real80 whole) {
  const Real80 two32 = 4294967296.0;
  const Real80 high = std::floor(whole / two32);
  const Real80 low = whole - high * two32;
  return (static_cast<uint64_t>(high) << 32) | static_cast<uint64_t>(low);
}

}  // namespace

Real80Bytes Real80ToBytes(Real80 value) {
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return Pack(negative, kMaxExponent, kQuietNaN);
  if (std::isinf(value)) return Pack(negative, kMaxExponent, kIntegerBit);
  const Real80 magnitude = std::fabs(value);
  if (magnitude == 0) return Pack(negative, 0, 0);

  // magnitude = fraction x 2^e with fraction in [0.5, 1): the mantissa is
  // fraction x 2^64 and the unbiased exponent e - 1.
  int e = 0;
  const Real80 fraction = std::frexp(magnitude, &e);
  int exponent = e - 1 + kBias;
  if (exponent >= kMaxExponent) return Pack(negative, kMaxExponent, kIntegerBit);
  if (exponent >= 1) {
    Real80 m = std::nearbyint(std::ldexp(fraction, 64));
    if (m >= std::ldexp(Real80{1}, 64)) {  // rounded up to the next power of two
      m = std::ldexp(Real80{1}, 63);
      ++exponent;
      if (exponent >= kMaxExponent) return Pack(negative, kMaxExponent, kIntegerBit);
    }
    return Pack(negative, exponent, ToU64(m));
  }
  // Below the smallest normal: a denormal, or zero when it rounds away.
  const Real80 m = std::nearbyint(std::ldexp(magnitude, kDenormalShift));
  if (m >= std::ldexp(Real80{1}, 63)) return Pack(negative, 1, kIntegerBit);
  return Pack(negative, 0, ToU64(m));
}

Real80 Real80FromBytes(const uint8_t bytes[10]) {
  uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | bytes[i];
  const unsigned top = static_cast<unsigned>(bytes[8]) | (static_cast<unsigned>(bytes[9]) << 8);
  const bool negative = (top & 0x8000u) != 0;
  const int exponent = static_cast<int>(top & 0x7FFFu);

  Real80 magnitude;
  if (exponent == kMaxExponent) {
    magnitude = (mantissa & ~kIntegerBit) == 0 ? HUGE_VAL : std::nan("");
  } else {
    // Two halves, each exact in a double, added with one rounding, then one
    // scaling.
    const Real80 m =
        std::ldexp(static_cast<Real80>(mantissa >> 32), 32) + static_cast<Real80>(mantissa & 0xFFFFFFFFu);
    magnitude = exponent == 0 ? std::ldexp(m, -kDenormalShift) : std::ldexp(m, exponent - kBias - 63);
  }
  return negative ? -magnitude : magnitude;
}
