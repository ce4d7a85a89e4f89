// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the frames of a run cost, for the benchmarks: when MORV_FRAME_REPORT
// names a file, the engine measures the processor time of each frame on its
// thread (from the start of i3ImpactMain to the end of i3ImpactRender) and
// rewrites that file about once a second, and when the engine closes:
//
//   pid <process id>
//   frames <frames drawn>
//   startup_cpu_ms <the pass that ran the game's start-up, behind the
//                   loading picture>
//   max_frame_cpu_ms <the costliest other frame>
//   max_frame_at <its number, the first frame 1>
//   frames_over_20ms <how many took more than 20 ms>
//   rss_kb <resident size now>
//   hwm_kb <the largest resident size so far>
//
// With MORV_FRAME_REPORT_LOG set as well, each frame over 20 ms is named on
// standard error as it ends ("frame N: T ms").
#pragma once
#include <cstdint>
#include <string>

namespace eng {

class FrameReport {
 public:
  // Reads MORV_FRAME_REPORT; without it the report does nothing.
  void Open();
  void Close();

  void FrameBegins();
  // The frame in progress runs the game's start-up.
  void StartupFrame() { startup_frame_ = true; }
  void FrameEnds();

 private:
  void Write() const;

  std::string path_;
  int64_t frame_start_ns_ = -1;
  bool startup_frame_ = false;
  int64_t frames_ = 0;
  double startup_ms_ = 0;
  double max_ms_ = 0;
  int64_t max_at_ = 0;
  int64_t over_20ms_ = 0;
};

}  // namespace eng
