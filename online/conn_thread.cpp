// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/conn_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "build_config.h"
#include "menus/game_state.h"
#include "online/game_link.h"
#include "online/record_encoder.h"
#include "online/score_record.h"
#include "online_config.h"
#include "platform/engine_tasks.h"

SubmissionLink SubmissionServer{MORV_SERVER_ROOT, HttpClientOptions{}};
std::unique_ptr<ConnThrd>& SubmissionThread = *new std::unique_ptr<ConnThrd>();

namespace {

constexpr const char* kVersionQuery = "/cgi/version.pl?version&prg=MorvWorld";
constexpr const char* kScoreQuery = "/cgi/version.pl?hs&prg=MorvWorld&inf=";

// The lowest scheduling priority for the calling thread (best effort).
void LowerPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19); }

}  // namespace

ConnThrd::ConnThrd() : link_(SubmissionServer) {}

std::string ConnThrd::GetBefore(std::chrono::steady_clock::time_point deadline,
                                const std::string& url) const {
  const long left = std::chrono::duration_cast<std::chrono::duration<long, std::milli>>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
  // libcurl reads a time-out of 0 as none at all.
  if (left < 1) throw HttpError("no time left for the request");
  HttpClientOptions options = link_.http;
  options.connect_timeout_ms = std::min(options.connect_timeout_ms, left);
  options.total_timeout_ms = std::min(options.total_timeout_ms, left);
  return HttpClient(options).Get(url);
}

ConnThrd::~ConnThrd() { WaitFor(); }

void ConnThrd::Start() {
  if (thread_.joinable() || finished_.load()) return;  // each object runs once
  thread_ = std::thread([this] {
    LowerPriority();
    Execute();
    finished_.store(true);
  });
}

void ConnThrd::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void ConnThrd::Execute() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(link_.total_timeout_ms);

  std::string reply;
  try {
    reply = GetBefore(deadline, link_.root + kVersionQuery);
  } catch (const std::exception&) {
    reply.clear();
  }
  if (!VersionReplyAccepted(reply)) {
    HandBackSubmission(false);
    return;
  }
  const std::string token = ServerToken(reply);

  const SubmissionInputs in = ReadSubmissionInputs();
  const std::string record = BuildScoreRecord(in.name, in.score, MORV_RECORD_KEY, token, in.country);
  const std::string encoded = EncodeRecord(record);

  // The reply of the score request does not matter, and a failed send ends
  // exactly like a successful one.
  try {
    GetBefore(deadline, link_.root + kScoreQuery + encoded);
  } catch (const std::exception&) {
  }

  // The menus and the game belong to the engine thread: the return to the
  // main menu runs there, between two frames.
  HandBackSubmission(true);
}

void StartSubmission() {
  SubmissionThread.reset();  // waits for the previous attempt to end
  SubmissionThread = std::make_unique<ConnThrd>();
  GameState = gsSubmitting;
  SubmissionThread->Start();
}
