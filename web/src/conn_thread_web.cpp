// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The score submission in the page: the same requests as the native
// submission thread (the version reply, the replay, then the record), made as
// asynchronous fetches to the page's own origin. Their end is handed back
// exactly as the thread's is.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "build_config.h"
#include "menus/game_state.h"
#include "online/conn_thread.h"
#include "online/game_link.h"
#include "online/pending_submission.h"
#include "online/record_encoder.h"
#include "online/score_record.h"
#include "online_config.h"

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

// One submission's requests in flight. It lives until its last request has
// answered; `on_end` is cleared when its ConnThrd goes first.
struct Attempt {
  enum class Step { kVersion, kReplay, kScore };
  SubmissionLink link;
  double deadline_ms = 0;
  Step step = Step::kVersion;
  std::function<void()> on_end;
  // What the version reply gave, for the requests after it.
  SubmissionInputs in;
  std::string token;
};

Attempt* g_current = nullptr;

void Finish(Attempt* a, bool reached) {
  if (a->on_end) {
    a->on_end();
    HandBackSubmission(reached);
  }
  if (g_current == a) g_current = nullptr;
  delete a;
}

void OnAnswer(emscripten_fetch_t* fetch);

// Starts one request with the time left of the whole submission; false when
// none is left. A body is POSTed as a replay (the fetch copies it).
bool Send(Attempt* a, const std::string& url, const std::string* body = nullptr) {
  const double left = a->deadline_ms - emscripten_get_now();
  if (left < 1) return false;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, body != nullptr ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs =
      static_cast<unsigned long>(std::min<double>(left, static_cast<double>(a->link.http.total_timeout_ms)));
  static const char* const kGetHeaders[] = {"Accept", HttpClient::kAccept, nullptr};
  static const char* const kPostHeaders[] = {"Accept", HttpClient::kAccept, "Content-Type", kReplayType,
                                             nullptr};
  attr.requestHeaders = body != nullptr ? kPostHeaders : kGetHeaders;
  if (body != nullptr) {
    attr.requestData = body->data();
    attr.requestDataSize = body->size();
  }
  attr.userData = a;
  attr.onsuccess = OnAnswer;
  attr.onerror = OnAnswer;
  return emscripten_fetch(&attr, url.c_str()) != nullptr;
}

// The record, once the replay (if any) has been answered.
void SendRecord(Attempt* a) {
  a->step = Attempt::Step::kScore;
  const std::string record =
      BuildScoreRecord(a->in.name, a->in.score, MORV_RECORD_KEY, a->token, a->in.country);
  if (!Send(a, a->link.root + kScoreQuery + EncodeRecord(record))) Finish(a, true);
}

void OnAnswer(emscripten_fetch_t* fetch) {
  auto* a = static_cast<Attempt*>(fetch->userData);
  const bool ok = fetch->status >= 200 && fetch->status < 300 &&
                  fetch->numBytes <= static_cast<uint64_t>(a->link.http.max_reply_bytes);
  const std::string reply =
      ok ? std::string(fetch->data, static_cast<size_t>(fetch->numBytes)) : std::string();
  emscripten_fetch_close(fetch);

  switch (a->step) {
    case Attempt::Step::kVersion:
      if (!a->on_end || !VersionReplyAccepted(reply)) {
        Finish(a, false);
        return;
      }
      a->token = ServerToken(reply);
      // The replay goes first, under the same token, so that the record
      // finds it; its answer does not matter (see online/conn_thread.cpp).
      if (!a->in.replay.empty() && a->in.replay.size() <= kMaxSentReplayBytes) {
        a->step = Attempt::Step::kReplay;
        if (!Send(a, a->link.root + kReplayQuery + QueryValue(a->token), &a->in.replay)) SendRecord(a);
        return;
      }
      SendRecord(a);
      return;
    case Attempt::Step::kReplay:
      if (!a->on_end) {
        Finish(a, false);
        return;
      }
      SendRecord(a);
      return;
    case Attempt::Step::kScore:
      // A failed send ends exactly like a successful one; an OK marks the
      // result delivered, so that it is not sent again.
      if (a->on_end && reply == "OK") SubmissionDelivered();
      Finish(a, true);
      return;
  }
}

}  // namespace

ConnThrd::ConnThrd() : link_(SubmissionServer) {}

ConnThrd::~ConnThrd() {
  // Nothing waits in the page: an attempt still in flight ends unheard.
  if (g_current != nullptr && !finished_.load()) g_current->on_end = nullptr;
}

void ConnThrd::Start() {
  if (finished_.load() || g_current != nullptr) return;  // each object runs once
  auto* a = new Attempt{link_,
                        emscripten_get_now() + static_cast<double>(link_.total_timeout_ms),
                        Attempt::Step::kVersion,
                        [this] { finished_.store(true); },
                        ReadSubmissionInputs(),
                        {}};
  g_current = a;
  if (a->in.delivered) {
    // The server took this result before: one game, one row.
    Finish(a, true);
    return;
  }
  if (!Send(a, link_.root + kVersionQuery)) Finish(a, false);
}

void ConnThrd::WaitFor() {}

void StartSubmission() {
  SubmissionThread.reset();
  SubmissionThread = std::make_unique<ConnThrd>();
  GameState = gsSubmitting;
  SubmissionThread->Start();
}
