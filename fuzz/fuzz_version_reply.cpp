// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The server's version reply and the record built from its token.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "online/score_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  VersionReplyAccepted(reply);
  const std::string token = ServerToken(reply);
  // The token and the other fields cannot start a field of their own.
  const std::string record =
      BuildScoreRecord(reply.substr(0, 10), 12345, "K", token, reply.substr(size / 2, 10));
  if (record.size() % 5 != 0) __builtin_trap();
  size_t bars = 0;
  for (char c : record) bars += c == '|' ? 1 : 0;
  if (bars != 6) __builtin_trap();
  const std::string clean = DropFieldMarks(reply);
  if (clean.find_first_of("|=") != std::string::npos) __builtin_trap();
  return 0;
}
