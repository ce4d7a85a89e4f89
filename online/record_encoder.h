// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The encoding of the score record for the query of the score request: the
// record's bits, five at a time, written as symbols of SymbolAlphabet.
#pragma once
#include <string>
#include <string_view>

// The 32 symbols (upper-case letters and digits, all distinct); position v
// encodes the 5-bit value v.
extern const std::string_view SymbolAlphabet;

// Encodes a record of 8-bit characters. A record whose length is a multiple
// of 5 gives 8 symbols for every 5 characters; otherwise the bit text is
// padded in front with zero bits up to a multiple of 5.
std::string EncodeRecord(std::string_view record);
