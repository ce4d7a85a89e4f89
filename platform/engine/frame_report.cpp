// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frame_report.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace eng {

namespace {

// FrameEnds writes whenever the frame count reaches a multiple of this: frames 75, 150, 225 and so
// on, about once a second at the 75-a-second pacing.
constexpr int64_t kFramesBetweenWrites = 75;
constexpr double kLongFrameMs = 20;

// Processor time of the calling thread only, not wall time, so time the thread spends blocked adds
// nothing; 2 s and 500 ns give 2000000500.
int64_t ThreadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// A "Name:  1234 kB" line of /proc/self/status, in kB.
long StatusKb(const char* name) {
  std::ifstream status("/proc/self/status");
  const std::string key = std::string(name) + ":";
  std::string line;
  // With the colon, the key matches only the whole field name at the start of a line, and strtol
  // skips the blanks after it; a missing field or an unreadable file gives 0.
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return 0;
}

}  // namespace

void FrameReport::Open() {
  const char* path = std::getenv("MORV_FRAME_REPORT");
  *this = FrameReport();
  if (path != nullptr) path_ = path;
}

void FrameReport::Close() {
  if (!path_.empty() && frames_ > 0) Write();
  path_.clear();
}

void FrameReport::FrameBegins() {
  if (!path_.empty()) frame_start_ns_ = ThreadCpuNs();
}

void FrameReport::FrameEnds() {
  // A start of -1 means no FrameBegins since the last FrameEnds, so an unpaired end counts
  // nothing.
  if (path_.empty() || frame_start_ns_ < 0) return;
  const double ms = static_cast<double>(ThreadCpuNs() - frame_start_ns_) / 1e6;
  frame_start_ns_ = -1;
  ++frames_;
  // The start-up pass is counted in frames_ but kept out of the maximum and the count of long
  // frames.
  if (startup_frame_) {
    startup_ms_ += ms;
    startup_frame_ = false;
  } else {
    if (ms > max_ms_) {
      max_ms_ = ms;
      max_at_ = frames_;
    }
    if (ms > kLongFrameMs) {
      ++over_20ms_;
      if (std::getenv("MORV_FRAME_REPORT_LOG") != nullptr)
        std::fprintf(stderr, "frame %lld: %.1f ms\n", static_cast<long long>(frames_), ms);
    }
  }
  if (frames_ % kFramesBetweenWrites == 0) Write();
}

void FrameReport::Write() const {
  // The report goes to a side file first and is renamed over path_ only after fclose succeeds, so
  // a reader of path_ finds a whole report or the previous one.
  const std::string temp = path_ + ".part";
  FILE* f = std::fopen(temp.c_str(), "w");
  if (f == nullptr) return;
  std::fprintf(f,
               "pid %ld\nframes %lld\nstartup_cpu_ms %.1f\nmax_frame_cpu_ms %.1f\nmax_frame_at %lld\n"
               "frames_over_20ms %lld\nrss_kb %ld\nhwm_kb %ld\n",
               static_cast<long>(getpid()), static_cast<long long>(frames_), startup_ms_, max_ms_,
               static_cast<long long>(max_at_), static_cast<long long>(over_20ms_), StatusKb("VmRSS"),
               StatusKb("VmHWM"));
  if (std::fclose(f) == 0) std::rename(temp.c_str(), path_.c_str());
}

}  // namespace eng
