// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The long soak: seeds played one after the other for many frames each, the
// level bot without a limit. Prints what each seed went through and every
// rule it broke (first break of each rule, with the inputs before it); the
// exit status is 1 when a rule broke.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/soak/soak_run.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: soak_bench [--frames N] [--seeds FIRST-LAST | --seed S] [--no-bot] [--verbose]\n");
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 100000;
  uint32_t first = 1, last = 4;
  bool bot = true, verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--frames" && more) {
      frames = std::atoi(argv[++i]);
    } else if (a == "--seed" && more) {
      first = last = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--seeds" && more) {
      const char* range = argv[++i];
      const char* dash = std::strchr(range, '-');
      first = static_cast<uint32_t>(std::strtoul(range, nullptr, 10));
      last = dash != nullptr ? static_cast<uint32_t>(std::strtoul(dash + 1, nullptr, 10)) : first;
    } else if (a == "--no-bot") {
      bot = false;
    } else if (a == "--verbose") {
      verbose = true;
    } else {
      Usage();
      return 2;
    }
  }
  if (frames <= 0 || last < first) {
    Usage();
    return 2;
  }
  int broken = 0;
  for (uint32_t seed = first; seed <= last; ++seed) {
    soak::Options options;
    options.seed = seed;
    options.frames = frames;
    options.bot = bot;
    options.verbose = verbose;
    const soak::Result r = soak::Run(options);
    const soak::Invariants::Coverage& c = r.coverage;
    std::printf(
        "seed %u: %d frames (%d by the bot), %d processes (%d minimised, %d quits), %d games, %d level "
        "starts, %d levels complete, %d lives lost, %d games over, %d deliveries, %d table entries, %d "
        "records sent (%d waited several frames, %d outlived their process); %d rule breaks%s\n",
        seed, r.frames, r.botFrames, r.processes, r.minimisedStarts, r.quits, c.games, c.levelStarts,
        c.levelsCompleted, c.livesLost, c.gamesOver, c.deliveries, c.tableEntries, c.recordsSent, r.heldSends,
        r.sendsAcrossRestarts, r.failuresTotal, r.stoppedEarly ? " (stopped early)" : "");
    for (const soak::Failure& f : r.failures) std::printf("%s\n", f.Describe().c_str());
    std::fflush(stdout);
    broken += static_cast<int>(r.failures.size());
  }
  return broken == 0 ? 0 : 1;
}
