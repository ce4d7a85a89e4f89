// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The online score submission: one background thread per attempt that asks
// the publisher's server for its version reply, sends the finished game's
// replay and record and then hands the return to the main menu to the
// engine thread.
#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/http_client.h"

// Where the submission sends to and the limits of its requests: the build's
// server root, the client's time-outs of one request, and the time the whole
// submission (both requests) may take, so that "Please wait..." never stays
// longer. Each request gets the client's limits cut to what is left of the
// whole (all three requests). Read when a ConnThrd is created (tests point
// it at a server of their own).
struct SubmissionLink {
  std::string root;
  HttpClientOptions http;
  long total_timeout_ms = 20000;
};
extern SubmissionLink SubmissionServer;

class ConnThrd {
 public:
  // Created idle; Start runs Execute once on a thread of its own at the
  // lowest priority.
  ConnThrd();
  // Waits for the thread to end.
  ~ConnThrd();
  ConnThrd(const ConnThrd&) = delete;
  ConnThrd& operator=(const ConnThrd&) = delete;

  void Start();
  // Blocks until Execute has returned (at once when it never started).
  void WaitFor();
  // True once Execute has returned.
  bool Finished() const { return finished_.load(); }

 private:
  void Execute();
  // One GET with the client's limits cut to the time left until `deadline`;
  // throws HttpError (without asking) when none is left.
  std::string GetBefore(std::chrono::steady_clock::time_point deadline, const std::string& url) const;
  // The same for a POST of body.
  std::string PostBefore(std::chrono::steady_clock::time_point deadline, const std::string& url,
                         const std::string& body) const;
  HttpClient ClientBefore(std::chrono::steady_clock::time_point deadline) const;

  const SubmissionLink link_;
  std::thread thread_;
  std::atomic<bool> finished_{false};
};

// The thread object of the last submission; kept after it ended and replaced
// by the next one. The holder is never destroyed, so that a submission still
// waiting for the server at the end of the program does not hold up its exit.
extern std::unique_ptr<ConnThrd>& SubmissionThread;

// YES in the send dialog (GameState 22) or in "Can't connect" (25): frees the
// previous thread object (waiting for it to end), creates a new one, sets
// GameState to 24 ("Please wait...") and starts it. It ends with GameState 3
// and a new game (the return to the main menu runs on the engine thread) or,
// when the server cannot be reached, with GameState 25. A result that the
// server took already (before a restart) is not sent again: the thread ends
// at once as after a send. Call on the engine thread.
void StartSubmission();
