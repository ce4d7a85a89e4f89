// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Starts args[0] (searched in PATH) on the given display, its output thrown
// away.
pid_t Spawn(const std::vector<std::string>& args, const std::string& display) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env_strings.push_back(*e);
  if (!display.empty()) env_strings.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  for (std::string& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int Run(const std::vector<std::string>& args, const std::string& display) {
  const pid_t pid = Spawn(args, display);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Stop(pid_t* pid) {
  if (*pid <= 0) return;
  kill(*pid, SIGTERM);
  int status = 0;
  waitpid(*pid, &status, 0);
  *pid = -1;
}

}  // namespace

XvfbServer::~XvfbServer() {
  Stop(&window_manager_);
  Stop(&server_);
}

bool XvfbServer::Start(const std::string& screen) {
  // -displayfd: Xvfb picks a free display number and writes it on fd 3 once
  // it accepts clients. -noreset: the server stays as it is when its last
  // client leaves (a test's next program may connect while it would reset).
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 3);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return false;
  }
  server_ = pid;
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    Stop(&server_);
    return false;
  }
  display_ = ":" + number;
  return true;
}

// Exits 0 once the window manager has managed a probe window (it set the
// window's WM_STATE), 1 after about five seconds without.
constexpr const char* kManagesAWindow =
    "xmessage -title morv-wm-probe -timeout 10 probe & probe=$!; status=1; "
    "for i in $(seq 50); do "
    "  if xprop -name morv-wm-probe WM_STATE 2>/dev/null | grep -q Normal; then status=0; break; fi; "
    "  sleep 0.1; "
    "done; kill $probe 2>/dev/null; wait $probe 2>/dev/null; exit $status";

bool XvfbServer::StartWindowManager() {
  // Managing once the root window names its supporting window manager. On a
  // busy machine that can take a while; a window manager that ended before
  // it got there is started again.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  int starts = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (window_manager_ >= 0 && waitpid(window_manager_, nullptr, WNOHANG) == window_manager_)
      window_manager_ = -1;  // ended: reaped here, started again below
    if (window_manager_ < 0) {
      if (++starts > 3) return false;
      window_manager_ = Spawn({"openbox"}, display_);
      if (window_manager_ < 0) return false;
    }
    // The root window names openbox early in its start, before it handles
    // requests: a window mapped then can stay unmapped for good (and SDL
    // waits for it forever). Ready is when a probe window gets managed.
    if (Run({"sh", "-c", "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"}, display_) == 0 &&
        Run({"sh", "-c", kManagesAWindow}, display_) == 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}
bool XvfbServer::Screenshot(const std::string& png_path) const {
  return Run({"import", "-window", "root", png_path}, display_) == 0;
}
