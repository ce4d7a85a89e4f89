// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The texts of the score exchange: reading the server's version reply and
// building the record that is sent.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// True when the version reply starts with exactly "OK" (case-sensitive).
bool VersionReplyAccepted(std::string_view reply);

// The server token: the fifth "|"-separated field of the version reply,
// counted only when a "|" follows it; empty otherwise.
std::string ServerToken(std::string_view reply);

// Removes "|" and "=", which would start or forge a field of the record.
std::string DropFieldMarks(std::string_view text);

// "type=0|name=...|score=...|key=...|p=...|add=...|z=" padded with "0" to a
// length that is a multiple of 5. Name and country lose their "|" and "=".
std::string BuildScoreRecord(std::string_view name, int32_t score, std::string_view key,
                             std::string_view token, std::string_view country);
