// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The 10-byte extended layout of saved reals, read into and written from doubles.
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
    {"zero", 0.0, "00 00 00 00 00 00 00 00 00 00"},
    {"negative zero", -0.0, "00 00 00 00 00 00 00 00 00 80"},
    {"one", 1.0, "00 00 00 00 00 00 00 80 FF 3F"},
    {"minus one", -1.0, "00 00 00 00 00 00 00 80 FF BF"},
    {"two", 2.0, "00 00 00 00 00 00 00 80 00 40"},
    {"half", 0.5, "00 00 00 00 00 00 00 80 FE 3F"},
    {"three", 3.0, "00 00 00 00 00 00 00 C0 00 40"},
    // A double's 53 bits fill the top of the 64-bit mantissa.
    {"minus 3.8", -3.8, "00 30 33 33 33 33 33 F3 00 C0"},
    {"sixteen fifteenths", 16.0 / 15, "00 88 88 88 88 88 88 88 FF 3F"},
    {"2^-20", 0x1p-20, "00 00 00 00 00 00 00 80 EB 3F"},
    {"2^1000", 0x1p1000, "00 00 00 00 00 00 00 80 E7 43"},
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
  const Real80 values[] = {0.0,        -1.0,
                           16.0 / 15,  8.0 / 15,
                           1e-5,       -1e-5,
                           0.013,      70.1,
                           -14.000001, 1e300,
                           -1e300,     123456789.123456789,
                           0.03,       20.0 / 7 * 1.5 + 40};
  for (const Real80 v : values) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Real80FromBytes(Real80ToBytes(v)), v);
  }
}

TEST(Real80Bytes, ExponentZeroIsBelowTheDoublesRange) {
  Real80Bytes smallest{};
  smallest[0] = 1;  // mantissa 1, exponent 0: 2^-16445
  EXPECT_EQ(Real80FromBytes(smallest), 0.0);
}

// Files written when the game kept 64-bit mantissas: each value reads as the
// nearest double (ties to even), so a saved game loads with the values it
// would have had in double.
TEST(Real80Bytes, ExtendedValuesOfOldFilesReadAsTheNearestDouble) {
  const struct {
    const char* name;
    const char* bytes;
    Real80 value;
  } cases[] = {
      {"minus 3.8 of 64 bits", "33 33 33 33 33 33 33 F3 00 C0", -3.8},
      {"sixteen fifteenths of 64 bits", "89 88 88 88 88 88 88 88 FF 3F", 16.0 / 15},
      {"a tie rounds to even (down)", "00 04 00 00 00 00 00 80 FF 3F", 1.0},
      {"a tie rounds to even (up)", "00 0C 00 00 00 00 00 80 FF 3F", 1.0 + 0x1p-51},
      {"beyond the double's range", "00 00 00 00 00 00 00 80 00 44", std::numeric_limits<Real80>::infinity()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Real80Bytes b{};
    for (size_t i = 0; i < b.size(); ++i)
      b[i] = static_cast<uint8_t>(std::stoul(std::string(c.bytes + 3 * i, 2), nullptr, 16));
    EXPECT_EQ(Real80FromBytes(b), c.value);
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
// On x87 machines the in-memory long double is this very layout: a double
// written must give the bytes of the same value as a long double, and 10
// bytes read must give the long double's value rounded to double (the
// machine's own conversion rounds to nearest).
TEST(Real80Bytes, AgreesWithTheX87MemoryLayout) {
  std::mt19937_64 gen(12345);
  std::uniform_int_distribution<int> exponent(-1000, 1000);
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 20000; ++i) {
    const long double mant = static_cast<long double>(bits(gen) | (uint64_t{1} << 63)) / 0x1p63L;
    long double wide = std::ldexp(mant, exponent(gen));
    if (i % 2) wide = -wide;
    unsigned char memory[sizeof(long double)] = {};
    std::memcpy(memory, &wide, sizeof wide);
    Real80Bytes stored{};
    std::memcpy(stored.data(), memory, stored.size());
    const auto narrow = static_cast<double>(wide);
    ASSERT_EQ(Real80FromBytes(stored), narrow) << narrow;

    const long double exact = narrow;
    std::memcpy(memory, &exact, sizeof exact);
    const Real80Bytes b = Real80ToBytes(narrow);
    ASSERT_EQ(std::memcmp(memory, b.data(), 10), 0) << narrow;
  }
}
#endif

}  // namespace
