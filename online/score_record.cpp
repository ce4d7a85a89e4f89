// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/score_record.h"

bool VersionReplyAccepted(std::string_view reply) {
  return reply.size() >= 2 && reply[0] == 'O' && reply[1] == 'K';
}

std::string ServerToken(std::string_view reply) {
  // Five passes, each taking the text before the next "|" as the current
  // field; without a "|" left the field is empty and the reply stays as it is.
  std::string_view field;
  for (int pass = 0; pass < 5; ++pass) {
    const size_t bar = reply.find('|');
    if (bar == std::string_view::npos) {
      field = {};
    } else {
      field = reply.substr(0, bar);
      reply.remove_prefix(bar + 1);
    }
  }
  return std::string(field);
}

std::string DropFieldMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
    if (c != '|' && c != '=') out.push_back(c);
  return out;
}

std::string BuildScoreRecord(std::string_view name, int32_t score, std::string_view key,
                             std::string_view token, std::string_view country) {
  std::string record = "type=0";
  record += "|name=";
  record += DropFieldMarks(name);
  record += "|score=";
  record += std::to_string(score);
  record += "|key=";
  record += key;
  record += "|p=";
  record += token;
  record += "|add=";
  record += DropFieldMarks(country);
  record += "|z=";
  while (record.size() % 5 != 0) record.push_back('0');
  return record;
}
