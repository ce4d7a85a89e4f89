// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The 10-byte extended layout of saved reals.
#include "gameplay/real80_bytes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Hex(const Real80Bytes& b) {
  std::string s;
  char part[4];
  for (uint8_t v : b) {
    std::snprintf(part, sizeof part, "%02X ", v);
    s += part;
  }
  s.pop_back();
  return s;
}

struct Exact {
  const char* name;
  Real80 value;
  const char* bytes;
};

const Exact kExact[] = {
    {"zero", 0.0L, "00 00 00 00 00 00 00 00 00 00"},
    {"negative zero", -0.0L, "00 00 00 00 00 00 00 00 00 80"},
    {"one", 1.0L, "00 00 00 00 00 00 00 80 FF 3F"},
    {"minus one", -1.0L, "00 00 00 00 00 00 00 80 FF BF"},
    {"two", 2.0L, "00 00 00 00 00 00 00 80 00 40"},
    {"half", 0.5L, "00 00 00 00 00 00 00 80 FE 3F"},
    {"three", 3.0L, "00 00 00 00 00 00 00 C0 00 40"},
    {"minus 3.8", -3.8L, "33 33 33 33 33 33 33 F3 00 C0"},
    // 1.000100010001... in binary, rounded up in the last place.
    {"sixteen fifteenths", 16.0L / 15, "89 88 88 88 88 88 88 88 FF 3F"},
    {"2^-20", 0x1p-20L, "00 00 00 00 00 00 00 80 EB 3F"},
    {"2^1000", 0x1p1000L, "00 00 00 00 00 00 00 80 E7 43"},
    {"infinity", std::numeric_limits<Real80>::infinity(), "00 00 00 00 00 00 00 80 FF 7F"},
    {"minus infinity", -std::numeric_limits<Real80>::infinity(), "00 00 00 00 00 00 00 80 FF FF"},
    {"NaN", std::numeric_limits<Real80>::quiet_NaN(), "00 00 00 00 00 00 00 C0 FF 7F"},
};

TEST(Real80Bytes, KnownValuesGiveTheExtendedLayout) {
  for (const Exact& c : kExact) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(Real80ToBytes(c.value)), c.bytes);
  }
}

TEST(Real80Bytes, KnownBytesReadBack) {
  for (const Exact& c : kExact) {
    SCOPED_TRACE(c.name);
    const Real80 back = Real80FromBytes(Real80ToBytes(c.value));
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(back));
    } else {
      EXPECT_EQ(back, c.value);
      EXPECT_EQ(std::signbit(back), std::signbit(c.value));
    }
  }
}

TEST(Real80Bytes, ValuesOfTheGameSurviveExactly) {
  const Real80 values[] = {0.0L,        -1.0L,
                           16.0L / 15,  8.0L / 15,
                           1e-5L,       -1e-5L,
                           0.013L,      70.1L,
                           -14.000001L, 1e300L,
                           -1e300L,     123456789.123456789L,
                           0.03L,       20.0L / 7 * 1.5L + 40};
  for (const Real80 v : values) {
    SCOPED_TRACE(static_cast<double>(v));
    EXPECT_EQ(Real80FromBytes(Real80ToBytes(v)), v);
  }
}

TEST(Real80Bytes, ExponentZeroIsADenormal) {
  Real80Bytes smallest{};
  smallest[0] = 1;  // mantissa 1, exponent 0: 2^-16445
  const Real80 v = Real80FromBytes(smallest);
  if (LDBL_MANT_DIG >= 64 && LDBL_MIN_EXP <= -16381) {
    EXPECT_EQ(v, std::ldexp(1.0L, -16445));
    EXPECT_EQ(Hex(Real80ToBytes(v)), "01 00 00 00 00 00 00 00 00 00");
  } else {
    EXPECT_EQ(v, 0.0L);  // below the machine's range
  }
}

TEST(Real80Bytes, InfinityAndNaNAreReadByTheirMantissa) {
  Real80Bytes b{};
  b[7] = 0x80;
  b[8] = 0xFF;
  b[9] = 0xFF;
  EXPECT_EQ(Real80FromBytes(b), -std::numeric_limits<Real80>::infinity());
  b[0] = 1;  // a signalling NaN pattern
  EXPECT_TRUE(std::isnan(Real80FromBytes(b)));
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// On x87 machines the in-memory long double is this very layout: the
// arithmetic conversion must agree with it bit for bit.
TEST(Real80Bytes, AgreesWithTheX87MemoryLayout) {
  std::mt19937_64 gen(12345);
  std::uniform_int_distribution<int> exponent(-16440, 16380);
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 20000; ++i) {
    const Real80 mant = static_cast<Real80>(bits(gen) | (uint64_t{1} << 63)) / 0x1p63L;
    Real80 v = std::ldexp(mant, exponent(gen));
    if (i % 2) v = -v;
    unsigned char memory[sizeof(Real80)] = {};
    std::memcpy(memory, &v, sizeof v);
    const Real80Bytes b = Real80ToBytes(v);
    ASSERT_EQ(std::memcmp(memory, b.data(), 10), 0) << static_cast<double>(v);
    ASSERT_EQ(Real80FromBytes(b), v);
  }
}
#endif

}  // namespace
