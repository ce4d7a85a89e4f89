// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The 10-byte form in which the saved game stores a Real80: the x87 extended
// layout, little-endian. Bytes 0..7 hold the 64-bit mantissa with its integer
// bit at the top (bit 63), bytes 8..9 the exponent biased by 16383 in their
// low 15 bits and the sign in the top bit.
//
// The conversion works by arithmetic on the value, never by copying the bytes
// of a machine type, so it gives the same bytes on every machine. Values beyond the layout's range become
// infinities, values below its smallest denormal become zeros of their sign, a NaN becomes the quiet NaN 7F
// FF C0 00 .. 00 (with its sign).
#pragma once
#include <array>
#include <cstdint>

#include "gameplay/real80.h"

using Real80Bytes = std::array<uint8_t, 10>;

// The 10 bytes of `value` (a double fits the layout exactly).
Real80Bytes Real80ToBytes(Real80 value);

// The value of 10 stored bytes, rounded to the nearest double (ties to even);
// beyond the double's range an infinity, below it a denormal or zero. Exponent 0x7FFF reads as an infinity
// (mantissa bits 0..62 clear) or a NaN; exponent 0 as a denormal or zero.
Real80 Real80FromBytes(const uint8_t bytes[10]);
inline Real80 Real80FromBytes(const Real80Bytes& bytes) { return Real80FromBytes(bytes.data()); }
