// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "online/conn_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <string_view>

#include "build_config.h"
#include "menus/game_state.h"
#include "online/game_link.h"
#include "online/pending_submission.h"
#include "online/record_encoder.h"
#include "online/score_record.h"
#include "online_config.h"
#include "platform/engine_tasks.h"

SubmissionLink SubmissionServer{MORV_SERVER_ROOT, HttpClientOptions{}};
std::unique_ptr<ConnThrd>& SubmissionThread = *new std::unique_ptr<ConnThrd>();

namespace {

constexpr const char* kVersionQuery = "/cgi/version.pl?version&prg=MorvWorld";
constexpr const char* kScoreQuery = "/cgi/version.pl?hs&prg=MorvWorld&inf=";
constexpr const char* kReplayQuery = "/cgi/replay.pl?prg=MorvWorld&p=";
constexpr const char* kReplayType = "application/x-morvworld-replay";

// The token as a query value: what is not a letter, a digit or one of
// "-._~" is percent-encoded (the server chooses the token).
std::string QueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
        u == '_' || u == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    }
  }
  return out;
}

// The lowest scheduling priority for the calling thread (best effort).
void LowerPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19); }

}  // namespace

ConnThrd::ConnThrd() : link_(SubmissionServer) {}

HttpClient ConnThrd::ClientBefore(std::chrono::steady_clock::time_point deadline) const {
  const long left = std::chrono::duration_cast<std::chrono::duration<long, std::milli>>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
  // libcurl reads a time-out of 0 as none at all.
  if (left < 1) throw HttpError("no time left for the request");
  HttpClientOptions options = link_.http;
  options.connect_timeout_ms = std::min(options.connect_timeout_ms, left);
  options.total_timeout_ms = std::min(options.total_timeout_ms, left);
  return HttpClient(options);
}

std::string ConnThrd::GetBefore(std::chrono::steady_clock::time_point deadline,
                                const std::string& url) const {
  return ClientBefore(deadline).Get(url);
}

std::string ConnThrd::PostBefore(std::chrono::steady_clock::time_point deadline, const std::string& url,
                                 const std::string& body) const {
  return ClientBefore(deadline).Post(url, body, kReplayType);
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
  const SubmissionInputs in = ReadSubmissionInputs();
  if (in.delivered) {
    // The server took this result before a restart: one game, one row.
    HandBackSubmission(true);
    return;
  }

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

  // The replay goes first, under the same token, so that the record finds
  // it. Its answer does not matter: without it the record is kept
  // unverified, and a server that knows this game already (sent before a
  // restart) recognises the record as a repeat.
  if (!in.replay.empty() && in.replay.size() <= kMaxSentReplayBytes) {
    try {
      PostBefore(deadline, link_.root + kReplayQuery + QueryValue(token), in.replay);
    } catch (const std::exception&) {
    }
  }

  const std::string record = BuildScoreRecord(in.name, in.score, MORV_RECORD_KEY, token, in.country);
  const std::string encoded = EncodeRecord(record);

  // The reply of the score request does not change what the player sees: a
  // failed send ends exactly like a successful one. An OK marks the result
  // delivered, so that it is not sent again after a restart.
  try {
    if (GetBefore(deadline, link_.root + kScoreQuery + encoded) == "OK") SubmissionDelivered();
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
