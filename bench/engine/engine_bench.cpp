// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// engine_bench [frames] [pacing]: ms per frame of the typical and the heavy scene,
// through our engine and through a bare SDL2 loop, off screen and (when a
// display is there) in a window; then the engine's frame pacing at 75 a
// second in a window ("pacing": that alone); at the end, the resident size of
// the process (VmRSS now, VmHWM its peak).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "paths.h"
#include "runners.h"

namespace {

// A line of /proc/self/status ("VmRSS:   1234 kB"), its value in kB.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size() + 1);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  const ScenePictures pictures = MakeScenePictures();
  eng::FontData font;
  const std::string engine_dir =
      std::string(MORV_ENGINE_LIBRARY).substr(0, std::string(MORV_ENGINE_LIBRARY).rfind('/'));
  if (!eng::ReadFontFile(engine_dir + "/data/_font/Bountiful.wid", &font)) {
    std::fprintf(stderr, "no font beside the engine: build the engine_files target\n");
    return 1;
  }
  const bool have_display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;

  const bool pacing_only = argc > 2 && std::string(argv[2]) == "pacing";
  std::printf(
      "ms per frame (median): wall clock (processor time of the drawing thread); ratio of processor times\n");
  std::printf("%-8s %-10s %-22s %18s %18s %6s\n", "scene", "canvas", "renderer", "engine", "bare SDL",
              "ratio");
  for (int windowed = 0; !pacing_only && windowed <= (have_display ? 1 : 0); ++windowed) {
    for (const SceneMix* mix : {&kTypicalScene, &kHeavyScene}) {
      // Alternating runs, the better of two each, so that a busy moment of
      // the machine does not decide the comparison.
      RunResult ours = RunEngineScene(*mix, pictures, !windowed, frames, false);
      if (!ours.ok) {
        std::printf("%-8s %-10s engine could not open\n", mix->name, windowed ? "window" : "off-screen");
        continue;
      }
      const std::string bare_renderer = windowed ? ours.renderer : "software";
      RunResult bare = RunBareScene(*mix, pictures, font, !windowed, bare_renderer, frames);
      const RunResult ours2 = RunEngineScene(*mix, pictures, !windowed, frames, false);
      const RunResult bare2 = RunBareScene(*mix, pictures, font, !windowed, bare_renderer, frames);
      if (ours2.ok && ours2.cpu_ms_per_frame < ours.cpu_ms_per_frame) ours = ours2;
      if (bare2.ok && bare2.cpu_ms_per_frame < bare.cpu_ms_per_frame) bare = bare2;
      std::printf("%-8s %-10s %-22s %8.2f (%7.2f) %8.2f (%7.2f) %6.2f\n", mix->name,
                  windowed ? "window" : "off-screen", ours.renderer.c_str(), ours.ms_per_frame,
                  ours.cpu_ms_per_frame, bare.ms_per_frame, bare.cpu_ms_per_frame,
                  bare.cpu_ms_per_frame > 0 ? ours.cpu_ms_per_frame / bare.cpu_ms_per_frame : 0.0);
      std::fflush(stdout);
    }
  }

  if (have_display) {
    const SceneMix empty{"empty", 0, 0, 0};
    for (const SceneMix* mix : {&empty, &kTypicalScene}) {
      const RunResult paced = RunEngineScene(*mix, pictures, false, frames, true);
      std::vector<double> deviation;
      for (double i : paced.intervals_ms) deviation.push_back(std::fabs(i - 1000.0 / 75.0));
      std::printf(
          "pacing (%s scene, window, %zu frames): mean interval %.3f ms, median |interval - 13.333| %.3f ms, "
          "worst %.3f ms\n",
          mix->name, paced.intervals_ms.size(), Mean(paced.intervals_ms), Median(deviation),
          deviation.empty() ? 0.0 : *std::max_element(deviation.begin(), deviation.end()));
    }
  } else {
    std::printf("pacing: no display (run under Xvfb for the window rows and the pacing)\n");
  }
  std::printf("resident size: VmRSS %ld kB, VmHWM %ld kB\n", StatusKb("VmRSS"), StatusKb("VmHWM"));
  return 0;
}
