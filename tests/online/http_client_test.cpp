// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The HTTP client against a loopback server: the body on success, an error
// for every kind of failure, and the request headers the server sees.
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <string>

#include "loopback_server.h"

namespace {

// The limits keep the failing cases short. The 1024-byte cap is exactly the body of
// AReplyUpToTheCapIsKept and is exceeded by the 4096-byte replies. The Silent case can end only
// through a timeout, because the server holds its connection open.
HttpClientOptions ShortTimeouts() {
  HttpClientOptions o;
  o.connect_timeout_ms = 2000;
  o.total_timeout_ms = 1500;
  o.max_reply_bytes = 1024;
  return o;
}

// rfind(..., 0) == 0 checks that the request starts with this request line. The header searches
// include the leading CRLF, so a match must be a whole header line.
TEST(HttpClient, ReturnsTheBodyAndSendsAcceptAndUserAgent) {
  LoopbackServer server([](const std::string&) { return LoopbackServer::Reply("200 OK", "OK|1|2|3|T|"); });
  const HttpClient client(ShortTimeouts());
  EXPECT_EQ(client.Get(server.Root() + "/cgi/version.pl?version&prg=MorvWorld"), "OK|1|2|3|T|");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& r = requests[0];
  EXPECT_EQ(r.rfind("GET /cgi/version.pl?version&prg=MorvWorld HTTP/1.1\r\n", 0), 0u) << r;
  EXPECT_NE(r.find("\r\nAccept: text/html, */*\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos) << r;
}

// A 204 reply with no body gives an empty string and no HttpError.
TEST(HttpClient, AnEmptySuccessfulReplyIsNoError) {
  LoopbackServer server([](const std::string&) { return LoopbackServer::Reply("204 No Content", ""); });
  EXPECT_EQ(HttpClient(ShortTimeouts()).Get(server.Root() + "/"), "");
}

// A body of exactly max_reply_bytes is still returned in full.
TEST(HttpClient, AReplyUpToTheCapIsKept) {
  const std::string body(1024, 'x');
  LoopbackServer server([&](const std::string&) { return LoopbackServer::Reply("200 OK", body); });
  EXPECT_EQ(HttpClient(ShortTimeouts()).Get(server.Root() + "/"), body);
}

struct FailureCase {
  const char* label;
  LoopbackServer::Responder responder;
};

class HttpClientFailure : public testing::TestWithParam<FailureCase> {};

// Each case starts its own server, so replies and held connections do not carry over between
// cases.
TEST_P(HttpClientFailure, IsReportedAsAnError) {
  LoopbackServer server(GetParam().responder);
  EXPECT_THROW(HttpClient(ShortTimeouts()).Get(server.Root() + "/cgi/version.pl"), HttpError);
}

// The reply is otherwise well formed and carries a body, so only the status line decides the
// outcome.
std::optional<std::string> Status(const char* status) { return LoopbackServer::Reply(status, "OK|a|b|c|T|"); }

// Redirect expects a 302 to be an error rather than followed. TooLargeWithoutLength sends no
// Content-Length, so the size can only be judged from the bytes received. NotHttp has no status
// line at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientFailure,
    testing::Values(
        FailureCase{"ServerError", [](const std::string&) { return Status("500 Internal Server Error"); }},
        FailureCase{"NotFound", [](const std::string&) { return Status("404 Not Found"); }},
        FailureCase{"Redirect",
                    [](const std::string&) -> std::optional<std::string> {
                      return "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n"
                             "Connection: close\r\n\r\n";
                    }},
        FailureCase{"Silent", [](const std::string&) -> std::optional<std::string> { return {}; }},
        FailureCase{"TooLargeWithLength",
                    [](const std::string&) -> std::optional<std::string> {
                      return LoopbackServer::Reply("200 OK", std::string(4096, 'x'));
                    }},
        FailureCase{"TooLargeWithoutLength",
                    [](const std::string&) -> std::optional<std::string> {
                      return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(4096, 'x');
                    }},
        FailureCase{"NotHttp",
                    [](const std::string&) -> std::optional<std::string> { return "garbage\r\n\r\n"; }}),
    [](const testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.label); });

// Nothing listens on this port, so the connection attempt itself fails.
TEST(HttpClient, NoConnectionIsAnError) {
  const std::string root = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort());
  EXPECT_THROW(HttpClient(ShortTimeouts()).Get(root + "/"), HttpError);
}

// A URL whose scheme is not http throws HttpError as well.
TEST(HttpClient, OnlyHttpIsSpoken) {
  EXPECT_THROW(HttpClient(ShortTimeouts()).Get("file:///etc/hostname"), HttpError);
}

}  // namespace
