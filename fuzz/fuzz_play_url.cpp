// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// "play.url", the shortcut opened at quit: only an http(s) address may come
// out of it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_files.h"
#include "platform/browser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::Folder() + "/play.url";
  fuzz::WriteFile(file, data, size);
  const std::string url = ShortcutUrl(file);
  if (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) __builtin_trap();
  return 0;
}
