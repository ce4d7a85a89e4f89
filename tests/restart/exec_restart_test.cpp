// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The self-restart starts the program again in the same process: the
// process id and the standard streams stay, other descriptors close, and
// the old image does not go on. The program started again is this test
// program: run with MORV_EXEC_PROBE set, it only reports what it found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "shell/restart.h"
#include "shell/run_options.h"

namespace {

// A descriptor number that nothing but the test opens.
constexpr int kOldDescriptor = 77;

// The program started again: before any test runs, it writes its process
// id, whether the old image's descriptor is still open and its arguments
// after the program on its standard output, a line on its standard error,
// and ends.
const bool g_probe = [] {
  if (getenv("MORV_EXEC_PROBE") == nullptr) return false;
  const bool open = fcntl(kOldDescriptor, F_GETFD) != -1;
  std::string args;
  FILE* cmdline = std::fopen("/proc/self/cmdline", "rb");
  if (cmdline != nullptr) {
    std::string all;
    for (int ch; (ch = std::fgetc(cmdline)) != EOF;) all += ch == 0 ? '|' : static_cast<char>(ch);
    std::fclose(cmdline);
    args = all.substr(all.find('|') + 1);
  }
  std::printf("pid %d fd %s args %s\n", getpid(), open ? "open" : "closed", args.c_str());
  std::fprintf(stderr, "probe's standard error\n");
  std::fflush(nullptr);
  _exit(0);
}();

std::string ReadAll(int fd) {
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  return out;
}

struct Child {
  pid_t pid = 0;
  int status = 0;
  std::string out, err;
};

// Forks a child that runs `body` with its standard output and error on two
// pipes, and ends with status 3 if `body` returns.
template <typename Body>
Child RunChild(Body body) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    close(out[1]);
    close(err[1]);
    body();
    std::printf("the old image went on\n");
    std::fflush(nullptr);
    _exit(3);
  }
  close(out[1]);
  close(err[1]);
  c.err = ReadAll(err[0]);
  c.out = ReadAll(out[0]);
  close(out[0]);
  close(err[0]);
  waitpid(c.pid, &c.status, 0);
  return c;
}

TEST(ExecRestart, KeepsTheProcessAndItsStandardStreams) {
  char pattern[] = "/tmp/morv_exec_XXXXXX";
  const std::string dir = mkdtemp(pattern);
  mkdir((dir + "/data").c_str(), 0755);
  const Child c = RunChild([&dir] {
    // This run's options, to be passed on.
    const char* argv[] = {"morvworld", "--data-dir", dir.c_str()};
    RunOptions options;
    if (ParseCommandLine(3, argv, &options, stdout, stderr) != -1) return;
    SetRunOptions(options);
    // A descriptor of the old image, open across an exec unless the restart
    // closes it.
    dup2(open("/dev/null", O_RDONLY), kOldDescriptor);
    setenv("MORV_EXEC_PROBE", "1", 1);
    StartProgramAgain();
  });
  rmdir((dir + "/data").c_str());
  rmdir(dir.c_str());
  ASSERT_TRUE(WIFEXITED(c.status)) << c.status;
  EXPECT_EQ(WEXITSTATUS(c.status), 0) << c.out << c.err;
  // The program started again printed on the child's own pipes, with the
  // child's process id and the options of the run, and the old image did
  // not go on.
  EXPECT_EQ(c.out, "pid " + std::to_string(c.pid) + " fd closed args --data-dir|" + dir + "|\n");
  EXPECT_NE(c.err.find("probe's standard error"), std::string::npos) << c.err;
}

TEST(ExecRestart, AProgramThatCannotBeStartedIsReportedAndTheOldImageGoesOn) {
  const Child c = RunChild([] {
    const bool started = ExecProgram({"/nonexistent/MorvWorld"});
    std::printf("started %d\n", started ? 1 : 0);
  });
  ASSERT_TRUE(WIFEXITED(c.status));
  EXPECT_EQ(WEXITSTATUS(c.status), 3);
  EXPECT_EQ(c.out, "started 0\nthe old image went on\n");
  EXPECT_NE(c.err.find("cannot start /nonexistent/MorvWorld again"), std::string::npos) << c.err;
}

}  // namespace
