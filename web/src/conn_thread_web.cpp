// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The score submission in the page: the same two requests as the native
// submission thread (the version reply, then the record), made as
// asynchronous fetches to the page's own origin. Their end is handed back
// exactly as the thread's is.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "build_config.h"
#include "menus/game_state.h"
#include "online/conn_thread.h"
#include "online/game_link.h"
#include "online/record_encoder.h"
#include "online/score_record.h"
#include "online_config.h"

SubmissionLink SubmissionServer{MORV_SERVER_ROOT, HttpClientOptions{}};
std::unique_ptr<ConnThrd>& SubmissionThread = *new std::unique_ptr<ConnThrd>();

namespace {

constexpr const char* kVersionQuery = "/cgi/version.pl?version&prg=MorvWorld";
constexpr const char* kScoreQuery = "/cgi/version.pl?hs&prg=MorvWorld&inf=";

// One submission's requests in flight. It lives until its last request has
// answered; `on_end` is cleared when its ConnThrd goes first.
struct Attempt {
  SubmissionLink link;
  double deadline_ms = 0;
  bool sending_score = false;
  std::function<void()> on_end;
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

// Starts one GET with the time left of the whole submission; false when none
// is left.
bool Get(Attempt* a, const std::string& url) {
  const double left = a->deadline_ms - emscripten_get_now();
  if (left < 1) return false;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs =
      static_cast<unsigned long>(std::min<double>(left, static_cast<double>(a->link.http.total_timeout_ms)));
  static const char* const kHeaders[] = {"Accept", HttpClient::kAccept, nullptr};
  attr.requestHeaders = kHeaders;
  attr.userData = a;
  attr.onsuccess = OnAnswer;
  attr.onerror = OnAnswer;
  return emscripten_fetch(&attr, url.c_str()) != nullptr;
}

void OnAnswer(emscripten_fetch_t* fetch) {
  auto* a = static_cast<Attempt*>(fetch->userData);
  const bool ok = fetch->status >= 200 && fetch->status < 300 &&
                  fetch->numBytes <= static_cast<uint64_t>(a->link.http.max_reply_bytes);
  const std::string reply =
      ok ? std::string(fetch->data, static_cast<size_t>(fetch->numBytes)) : std::string();
  emscripten_fetch_close(fetch);

  if (a->sending_score) {
    // The reply of the score request does not matter, and a failed send
    // ends exactly like a successful one.
    Finish(a, true);
    return;
  }
  if (!a->on_end || !VersionReplyAccepted(reply)) {
    Finish(a, false);
    return;
  }
  const SubmissionInputs in = ReadSubmissionInputs();
  const std::string record =
      BuildScoreRecord(in.name, in.score, MORV_RECORD_KEY, ServerToken(reply), in.country);
  a->sending_score = true;
  if (!Get(a, a->link.root + kScoreQuery + EncodeRecord(record))) Finish(a, true);
}

}  // namespace

ConnThrd::ConnThrd() : link_(SubmissionServer) {}

ConnThrd::~ConnThrd() {
  // Nothing waits in the page: an attempt still in flight ends unheard.
  if (g_current != nullptr && !finished_.load()) g_current->on_end = nullptr;
}

void ConnThrd::Start() {
  if (finished_.load() || g_current != nullptr) return;  // each object runs once
  auto* a = new Attempt{link_, emscripten_get_now() + static_cast<double>(link_.total_timeout_ms), false,
                        [this] { finished_.store(true); }};
  g_current = a;
  if (!Get(a, link_.root + kVersionQuery)) Finish(a, false);
}

void ConnThrd::WaitFor() {}

void StartSubmission() {
  SubmissionThread.reset();
  SubmissionThread = std::make_unique<ConnThrd>();
  GameState = gsSubmitting;
  SubmissionThread->Start();
}
