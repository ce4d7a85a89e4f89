// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Forced into every file of the web build: what the C++ library of Debian's
// Emscripten lacks of C++20, and one header in the right order.
#pragma once
#include <emscripten.h>

#include <bit>

// (emscripten.h comes first: libxmp's header includes it, and included first
// there, inside an extern "C" block, its C++ part does not compile.)

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// glibc's malloc_trim (the engine gives freed memory back after a level);
// the page's C library has none, and a WebAssembly memory never shrinks.
#define malloc_trim(pad) static_cast<void>(pad)
