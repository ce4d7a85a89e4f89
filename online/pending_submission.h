// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The result of a finished game that waits to be sent to the publisher's
// server: fixed when the name entry stores the record, sent by the
// submission, dropped when the player declines or a new game starts. It
// survives a self-restart in the send dialogs in a small file of its own,
// "data\submit.dat", so that the next process sends the same result or,
// when the file is not there, nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct TPendingResult {
  std::string name;  // at most 10 characters
  int32_t score = 0;
  std::string country;  // at most 10 characters
};

// Engine thread; the submission thread reads it while GameState is 24.
void SetPendingResult(const TPendingResult& result);
void ClearPendingResult();
std::optional<TPendingResult> PendingResult();

// Before a self-restart in a send dialog (22, 24, 25): writes the file
// (whole, through a temporary and a rename), or removes it when nothing
// waits. A failure is reported on standard error; the next process then
// sends nothing.
void SavePendingResult();
// At start after a restart: reads and removes the file; true when a result
// was read. A damaged file is reported and gives no result.
bool LoadPendingResult();

// The states in which a result waits to be sent.
constexpr bool IsSubmissionState(uint8_t s) { return s == 22 || s == 24 || s == 25; }
