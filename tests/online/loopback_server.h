// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A tiny HTTP server on a free loopback port for the client and submission
// tests: it answers each request with what the test's responder returns, or
// holds the connection silently when the responder returns nothing. A
// request with a Content-Length is read with its body.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
 public:
  // Gets the request line, headers and body; returns the whole raw reply, or
  // nothing to keep the connection open without a word.
  using Responder = std::function<std::optional<std::string>(const std::string& request)>;

  explicit LoopbackServer(Responder responder);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Root() const;  // "http://127.0.0.1:<port>"
  std::vector<std::string> Requests() const;

  // A raw reply with the given status line and body.
  static std::string Reply(const std::string& status, const std::string& body);
  // A loopback port on which nothing listens.
  static int ClosedPort();

 private:
  void Serve();

  Responder responder_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<int> held_;  // silent connections, closed at the end
  std::thread thread_;
};
