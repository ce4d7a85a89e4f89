// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "score_server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "online_config.h"
#include "platform/http_client.h"
#include "tests/build_paths.h"

// Declared so the server starts with this process's environment.
extern char** environ;

namespace {

// The first line the server prints: "listening on http://127.0.0.1:<port>".
std::string ReadFirstLine(int fd) {
  std::string line;
  char c = 0;
  // Reads one byte at a time so nothing after the newline is consumed; it stops at 200 characters,
  // after 30 seconds without data, at end of file or on error.
  while (line.size() < 200) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 30000) <= 0) break;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    line.push_back(c);
  }
  return line;
}

}  // namespace

ScoreServerProcess::ScoreServerProcess(std::vector<std::string> extra) {
  // mkdtemp rewrites the Xs in place, so the template must be a writable array.
  char dir_template[] = "/tmp/morv-scores-XXXXXX";
  if (mkdtemp(dir_template) == nullptr) throw std::runtime_error("mkdtemp");
  dir_ = dir_template;
  const std::string db = dir_ + "/scores.sqlite3";

  int out[2];
  // Close-on-exec keeps both ends out of the server except its stdout copy, so once the write end
  // is closed here a dead server gives end of file, not a 30-second wait.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);

  // Port 0 lets the server pick a free port, which it reports in its first line.
  std::vector<std::string> args = {
      MORV_TEST_PYTHON,     kTestScoreServer, "--port",        "0",      "--db", db, "--alphabet",
      MORV_SYMBOL_ALPHABET, "--key",          MORV_RECORD_KEY, "--quiet"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  // pid_ stays -1, so Stop only removes the temporary directory.
  if (rc != 0) {
    close(out[0]);
    pid_ = -1;
    Stop();
    throw std::runtime_error("the score server could not be started");
  }
  const std::string line = ReadFirstLine(out[0]);
  close(out[0]);  // the server prints nothing more (--quiet)
  const std::string prefix = "listening on ";
  if (line.rfind(prefix, 0) != 0) {
    Stop();
    throw std::runtime_error("the score server said: " + line);
  }
  root_ = line.substr(prefix.size());
}

ScoreServerProcess::~ScoreServerProcess() { Stop(); }

// After waitpid the server has exited before its database and SQLite's WAL and shared-memory files
// are removed, which leaves rmdir an empty directory.
void ScoreServerProcess::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  for (const char* f : {"/scores.sqlite3", "/scores.sqlite3-wal", "/scores.sqlite3-shm"})
    std::remove((dir_ + f).c_str());
  rmdir(dir_.c_str());
}

std::string ScoreServerProcess::ShowPage() const {
  return HttpClient().Get(root_ + "/cgi/version.pl?prg=MorvWorld&show&type=0&all");
}

std::string ScoreServerProcess::AllScoresJson() const { return HttpClient().Get(root_ + "/scores.json?all"); }
