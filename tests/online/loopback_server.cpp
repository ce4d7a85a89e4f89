// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>
#include <string>

namespace {

int ListenOnLoopback(int* port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    throw std::runtime_error("bind");
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

// Reads the request's head and, when it names a Content-Length, its body.
std::string ReadRequest(int fd) {
  std::string request;
  char buf[4096];
  size_t want = std::string::npos;  // the whole request's size, once the head is in
  // Reads until the head plus its Content-Length body have arrived, the peer closes, 5 seconds
  // pass without data, or 200000 bytes are gathered. For example, a head ending at index 100 with
  // Content-Length 20 gives want = 104 + 20 = 124.
  while (request.size() < 200000) {
    const size_t head_end = request.find("\r\n\r\n");
    if (head_end != std::string::npos && want == std::string::npos) {
      want = head_end + 4;
      // The head is kept up to its last CRLF and lowercased, so the header name matches in any
      // case. 17 is the length of "\r\ncontent-length:", and stoul skips the spaces that follow
      // it.
      std::string head = request.substr(0, head_end + 2);
      for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const size_t at = head.find("\r\ncontent-length:");
      if (at != std::string::npos) want += std::stoul(head.substr(at + 17));
    }
    if (want != std::string::npos && request.size() >= want) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  return request;
}

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE; the loop stops on the first
    // error or zero-byte send.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

// The thread starts last, so Serve sees the listening socket and port already set.
LoopbackServer::LoopbackServer(Responder responder) : responder_(std::move(responder)) {
  listen_fd_ = ListenOnLoopback(&port_);
  if (listen(listen_fd_, 16) != 0) {
    close(listen_fd_);
    throw std::runtime_error("listen");
  }
  thread_ = std::thread([this] { Serve(); });
}

// Serve polls with a 20 ms timeout, so it sees stop_ within one round. Held connections are closed
// only after join, once the thread no longer touches held_.
LoopbackServer::~LoopbackServer() {
  stop_ = true;
  thread_.join();
  for (const int fd : held_) close(fd);
  close(listen_fd_);
}

std::string LoopbackServer::Root() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Returns a copy taken under the lock, since the server thread appends to requests_ at the same
// time.
std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::string LoopbackServer::Reply(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

int LoopbackServer::ClosedPort() {
  // A port that was just free: bound, never listened on, and closed again.
  int port = 0;
  close(ListenOnLoopback(&port));
  return port;
}

// Handles one connection at a time on the server thread: it reads the request, records it, then
// asks the responder. A slow responder therefore delays later connections.
void LoopbackServer::Serve() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The short timeout returns control to the loop test so that a stop request is seen.
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const std::string request = ReadRequest(fd);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    const std::optional<std::string> reply = responder_(request);
    if (!reply) {
      held_.push_back(fd);  // only this thread and the destructor (after join) touch it
      continue;
    }
    SendAll(fd, *reply);
    // shutdown marks the end of the reply for the client before the socket is closed.
    shutdown(fd, SHUT_WR);
    close(fd);
  }
}
