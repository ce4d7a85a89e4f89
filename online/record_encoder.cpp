// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/record_encoder.h"

#include <cstdint>

#include "online_config.h"

namespace {

constexpr std::string_view kAlphabet = MORV_SYMBOL_ALPHABET;

constexpr bool ValidAlphabet(std::string_view a) {
  if (a.size() != 32) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char c = a[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    for (size_t j = i + 1; j < a.size(); ++j)
      if (a[j] == c) return false;
  }
  return true;
}
static_assert(ValidAlphabet(kAlphabet),
              "MORV_SYMBOL_ALPHABET must be 32 distinct upper-case letters or digits");

}  // namespace

const std::string_view SymbolAlphabet = kAlphabet;

std::string EncodeRecord(std::string_view record) {
  const size_t bits = record.size() * 8;
  // Zero bits put in front so that the bit text splits into groups of five.
  const size_t pad = (5 - bits % 5) % 5;
  const size_t total = bits + pad;

  std::string out;
  out.reserve(total / 5);
  unsigned value = 0;
  for (size_t i = 0; i < total; ++i) {
    unsigned bit = 0;
    if (i >= pad) {
      const size_t b = i - pad;
      const auto c = static_cast<uint8_t>(record[b / 8]);
      bit = (c >> (7 - b % 8)) & 1u;  // most significant bit first
    }
    value = (value << 1) | bit;
    if (i % 5 == 4) {
      out.push_back(kAlphabet[value]);
      value = 0;
    }
  }
  return out;
}
