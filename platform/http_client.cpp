// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// The init runs once per process; if curl_global_init fails, the throw leaves the once_flag unset,
// so the next request tries again.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      throw HttpError("the HTTP library could not be initialised");
  });
}

// Gathers the reply body up to limit bytes; too_large tells a refused chunk apart from other write
// errors.
struct Sink {
  std::string body;
  size_t limit = 0;
  bool too_large = false;
};

// curl hands size * count bytes per call. For example, with a limit of 65536, a body of 65000 and
// a chunk of 1000, the total is 66000, so the whole chunk is dropped and too_large is set.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (sink->body.size() + n > sink->limit) {
    sink->too_large = true;
    return 0;  // makes curl stop with a write error
  }
  sink->body.append(data, n);
  return n;
}

// These let unique_ptr free the handle and the header list on every exit, the throws included.
struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(options) {}

std::string HttpClient::Get(const std::string& url) const { return Perform(url, nullptr, {}); }

std::string HttpClient::Post(const std::string& url, const std::string& body,
                             const std::string& content_type) const {
  return Perform(url, &body, content_type);
}

std::string HttpClient::Perform(const std::string& url, const std::string* body,
                                const std::string& content_type) const {
  GlobalInit();
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) throw HttpError("the HTTP library could not start a request");

  // The list starts with the Accept header; null means its first node could not be made.
  std::unique_ptr<curl_slist, ListDeleter> headers(
      curl_slist_append(nullptr, (std::string("Accept: ") + kAccept).c_str()));
  if (!headers) throw HttpError("out of memory");
  if (body != nullptr) {
    // The body goes with the head at once: no wait for a "100 Continue".
    // curl_slist_append adds to the end of a list that is not empty and
    // returns its first node, which headers already holds.
    for (const std::string& h : {"Content-Type: " + content_type, std::string("Expect:")})
      if (!curl_slist_append(headers.get(), h.c_str())) throw HttpError("out of memory");
  }

  Sink sink;
  sink.limit = options_.max_reply_bytes;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Any other scheme fails in curl_easy_perform.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  if (body != nullptr) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // curl reads the body in place, and the explicit size keeps NUL bytes in it.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // No signals: the request runs on a thread of its own.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options_.connect_timeout_ms);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options_.total_timeout_ms);
  // This stops a reply whose announced length is too large; WriteBody catches one that gives no
  // length.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.max_reply_bytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);

  const CURLcode rc = curl_easy_perform(c);
  // This is checked before rc, so the write error forced by WriteBody reads as a size error.
  if (sink.too_large || rc == CURLE_FILESIZE_EXCEEDED)
    throw HttpError("reply larger than " + std::to_string(options_.max_reply_bytes) + " bytes");
  if (rc != CURLE_OK) throw HttpError(curl_easy_strerror(rc));

  long status = 0;
  // status stays 0 if no code was received; 3xx replies also throw, since redirects are not
  // followed.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) throw HttpError("HTTP status " + std::to_string(status));
  return std::move(sink.body);
}
