// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The result of a finished game that waits to be sent to the publisher's
// server: fixed when the name entry stores the record, sent by the
// submission, dropped when the player declines or a new game starts. It
// survives a self-restart in the send dialogs in a small file of its own,
// "data\submit.dat", with the game's replay beside it in "data\submit.rpl",
// so that the next process sends the same result or, when the file is not
// there, nothing. Once the server has taken the record, the result is marked
// delivered, and a later YES (after a restart) sends it no more: one game,
// one row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TPendingResult {
  TPendingResult() = default;
  TPendingResult(std::string name_, int32_t score_, std::string country_, std::vector<uint8_t> replay_ = {},
                 bool delivered_ = false)
      : name(std::move(name_)),
        score(score_),
        country(std::move(country_)),
        replay(std::move(replay_)),
        delivered(delivered_) {}

  std::string name;  // at most 10 characters
  int32_t score = 0;
  std::string country;  // at most 10 characters
  // The game's replay file, sent beside the record; empty when the game has
  // none (the server then keeps the record unverified).
  std::vector<uint8_t> replay;
  bool delivered = false;  // the server answered the record with OK
};

// The largest replay the server takes; a larger one is not sent.
constexpr size_t kMaxSentReplayBytes = 64 * 1024;

// Engine thread; the submission thread reads it while GameState is 24.
void SetPendingResult(const TPendingResult& result);
void ClearPendingResult();
std::optional<TPendingResult> PendingResult();
// The replay of the game whose result waits (the recorder hands it over
// when the game ends); nothing when no result waits.
void SetPendingReplay(std::vector<uint8_t> replay);
// From the submission thread: the server has taken the record.
void MarkPendingDelivered();

// Before a self-restart in a send dialog (22, 24, 25): writes the replay
// and then the file (each whole, through a temporary and a rename), or
// removes them when nothing waits. A failure is reported on standard error;
// the next process then sends nothing (or, when only the replay failed, the
// record without it).
void SavePendingResult();
// At start after a restart: reads and removes the files; true when a result
// was read. A damaged file is reported and gives no result; a damaged or
// missing replay gives the result without one.
bool LoadPendingResult();

// The states in which a result waits to be sent.
constexpr bool IsSubmissionState(uint8_t s) { return s == 22 || s == 24 || s == 25; }
