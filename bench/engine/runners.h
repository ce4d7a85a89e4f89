// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The two ways the benchmark draws a scene: through our engine, and through
// a bare SDL2 loop with the same renderer, pictures and draw calls.
#pragma once
#include <string>
#include <vector>

#include "bench_scene.h"
#include "font_file.h"

// Processor time of the calling thread, in milliseconds.
double ThreadCpuMs();

struct RunResult {
  bool ok = false;
  // The frame's work (run phase, drawing, showing), the median over the
  // measured frames: wall clock, and this thread's processor time.
  double ms_per_frame = 0;
  double cpu_ms_per_frame = 0;
  std::vector<double> intervals_ms;  // between frame starts (paced runs only)
  std::string renderer;
};

// Through the engine library. paced: the engine's own 75-a-second pacing
// (windowed only), with the intervals between frames recorded.
RunResult RunEngineScene(const SceneMix& mix, const ScenePictures& pictures, bool headless, int frames,
                         bool paced);

// The same scene with SDL2 alone, on the named renderer ("software", ...).
RunResult RunBareScene(const SceneMix& mix, const ScenePictures& pictures, const eng::FontData& font,
                       bool headless, const std::string& renderer, int frames);
