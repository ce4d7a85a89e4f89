// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A plain HTTP client over libcurl (GET, and POST of a body): one request returns the reply body,
// and every failure (no connection, a status other than 2xx, a time-out, a
// reply that is too large) is reported as an HttpError.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HttpClientOptions {
  long connect_timeout_ms = 5000;  // until the connection stands
  long total_timeout_ms = 15000;   // the whole request, connection included
  size_t max_reply_bytes = 64 * 1024;
};

class HttpClient {
 public:
  static constexpr const char* kAccept = "text/html, */*";
  static constexpr const char* kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

  explicit HttpClient(HttpClientOptions options = {});

  // GET of an http:// or https:// URL; redirects are not followed.
  std::string Get(const std::string& url) const;
  // POST of body with the given Content-Type, the same way.
  std::string Post(const std::string& url, const std::string& body, const std::string& content_type) const;

  const HttpClientOptions& options() const { return options_; }

 private:
  std::string Perform(const std::string& url, const std::string* body, const std::string& content_type) const;

  HttpClientOptions options_;
};
