// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the submission reads from and does to the rest of the game: the
// result to send, and its end, handed back to the engine thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SubmissionInputs {
  std::string name;        // as typed on the name-entry screen
  int32_t score = 0;       // the finished game's score
  std::string country;     // the country stored with it
  std::string replay;      // the game's replay file; empty when it has none
  bool delivered = false;  // the server took this result before
};

// The result waiting to be sent (see pending_submission.h); empty texts and
// score 0 when none waits (the dialogs start no submission then). Read on
// the submission thread while GameState is 24, when nothing writes it.
SubmissionInputs ReadSubmissionInputs();
// From the submission thread: the server answered the record with OK.
void SubmissionDelivered();

// The dialog has just started a submission ("Please wait...", state 24):
// its end will act only while that screen is still shown. Engine thread.
void SubmissionStarted();
// From the submission thread, at its end: the server was reached (the
// result was sent) or not. The change of screen runs on the engine thread,
// and not at all when the waiting screen is gone meanwhile.
void HandBackSubmission(bool reached);

// Clears the texts, hides the dialog, shows the main menu with its song,
// starts a new game and sets GameState 3 and InMenus 1. Engine thread.
void ReturnToMainMenu();
