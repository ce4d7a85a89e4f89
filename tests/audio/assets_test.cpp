// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The generated effects and songs: clean edges, levels under full scale,
// and songs that play a minute or more before they loop back to the start.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <vector>

#include "effects.h"
#include "instruments.h"
#include "songs.h"
#include "xm_writer.h"

namespace {

// Each generated effect must be non-empty, last at most 2.5 s, peak between 0.3 and 0.72, have a
// mean near zero and start and end near silence; afterwards every file name the game loads must
// appear among the effects.
TEST(GeneratedEffects, AreCleanShortAndBelowFullScale) {
  const std::vector<Effect> effects = MakeEffects();
  std::set<std::string> names;
  for (const Effect& e : effects) {
    SCOPED_TRACE(e.file);
    names.insert(e.file);
    ASSERT_FALSE(e.samples.empty());
    // Length is the sample count divided by kSynthRate, so the 2.5 s cap allows at most 2.5 *
    // kSynthRate samples.
    const double seconds = static_cast<double>(e.samples.size()) / kSynthRate;
    EXPECT_LE(seconds, 2.5);
    float peak = 0.0f;
    double sum = 0.0;
    for (float s : e.samples) {
      peak = std::max(peak, std::fabs(s));
      sum += s;
    }
    EXPECT_LT(peak, 0.72f);  // -3 dBFS or less
    // The lower bound keeps an effect from being nearly silent.
    EXPECT_GT(peak, 0.3f);
    // The mean of all samples is the DC offset; the sum is kept in double so many small floats add
    // up without drift.
    EXPECT_LT(std::fabs(sum / static_cast<double>(e.samples.size())), 0.002);  // DC
    // No click at either end.
    EXPECT_LT(std::fabs(e.samples.front()), 0.01f);
    EXPECT_LT(std::fabs(e.samples.back()), 0.01f);
  }
  // Every file the game loads, in the spelling it uses.
  for (const char* f : {"mainmenuchg.WAV", "level_complete.wav", "game_over.wav", "UFO.wav", "out_time.wav",
                        "step.wav", "hero_jump.wav", "shout.wav", "die.wav", "money.wav", "drinking.wav",
                        "allstop.wav", "demutation.wav", "eating.wav", "enemy_die.wav"})
    EXPECT_TRUE(names.count(f)) << f;
}

// Only eating.wav is checked; the early return means the FAIL below is reached only when no effect
// has that name.
TEST(GeneratedEffects, EatingStartsSoftlyAndCanFollowItself) {
  for (const Effect& e : MakeEffects()) {
    if (e.file != "eating.wav") continue;
    // The first 3 ms stay quiet: a restart does not snap.
    const size_t attack = kSynthRate * 3 / 1000;
    float early = 0.0f;
    for (size_t i = 0; i < attack; ++i) early = std::max(early, std::fabs(e.samples[i]));
    EXPECT_LT(early, 0.15f);
    return;
  }
  FAIL() << "no eating sound";
}

// Pairs a printable name with the factory that builds the module.
struct SongCase {
  const char* name;
  XmModule (*make)();
};

// Lets gtest print the case by its name in failure messages.
void PrintTo(const SongCase& c, std::ostream* os) { *os << c.name; }

class GeneratedSong : public ::testing::TestWithParam<SongCase> {};

// Renders the module with libxmp and records each order position as the player reaches it,
// stopping at the first return to position 0.
TEST_P(GeneratedSong, PlaysAMinuteThroughItsOrdersAndComesBackToZero) {
  const XmModule module = GetParam().make();
  EXPECT_GE(module.order.size(), 8u);
  EXPECT_EQ(module.restart, 0);
  // The module goes through XmBytes and is loaded from those bytes, so the written file is what
  // gets played.
  const std::vector<uint8_t> bytes = XmBytes(module);
  xmp_context c = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(c, bytes.data(), static_cast<long>(bytes.size())), 0);
  constexpr int kRate = 11025;
  ASSERT_EQ(xmp_start_player(c, kRate, 0), 0);
  // 1024 shorts hold 512 interleaved stereo frames.
  std::vector<short> buf(1024);
  long frames = 0;
  int last = 0;
  // Starts with 0 because playback begins there and only changes of position are recorded.
  std::vector<int> positions{0};
  int peak = 0;
  for (;;) {
    // xmp_play_buffer takes the buffer size in bytes, hence twice the count of shorts.
    ASSERT_EQ(xmp_play_buffer(c, buf.data(), static_cast<int>(buf.size() * 2), 0), 0);
    xmp_frame_info fi;
    xmp_get_frame_info(c, &fi);
    if (fi.pos != last) {
      // Reaching 0 again means the song has looped, which ends the measurement.
      if (fi.pos == 0) break;
      positions.push_back(fi.pos);
      last = fi.pos;
    }
    for (short s : buf) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Each buffer adds 512 frames of time.
    frames += static_cast<long>(buf.size() / 2);
    // The 300 s cap stops the loop when a song never comes back to position 0.
    ASSERT_LT(frames, 300L * kRate) << "never came back to 0";
  }
  xmp_end_player(c);
  xmp_release_module(c);
  xmp_free_context(c);

  const double seconds = static_cast<double>(frames) / kRate;
  EXPECT_GE(seconds, 60.0);
  // Expected positions are 0, 1, ..., n-1: every order entry visited once, in sequence, with no
  // jumps.
  std::vector<int> expected(module.order.size());
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
  EXPECT_EQ(positions, expected);
  // Peaks are on the 16-bit sample scale.
  EXPECT_LT(peak, 32000);  // not clipping
  EXPECT_GT(peak, 8000);   // and not faint
}

INSTANTIATE_TEST_SUITE_P(Songs, GeneratedSong,
                         ::testing::Values(SongCase{"menu", MakeMenuSong}, SongCase{"play", MakePlaySong}),
                         [](const auto& p) { return std::string(p.param.name); });

// Renders one held note of an instrument and measures its pitch by
// autocorrelation over 60..200 ms.
double MeasuredPitch(const XmInstrument& instrument, uint8_t note) {
  // One channel, one 16-row pattern whose first cell plays the note with instrument 1.
  XmModule m;
  m.channels = 1;
  m.order = {0};
  XmPattern p(16, 1);
  p.At(0, 0) = XmCell{note, 1, 0, 0, 0};
  m.patterns.push_back(p);
  m.instruments.push_back(instrument);
  const std::vector<uint8_t> bytes = XmBytes(m);
  xmp_context c = xmp_create_context();
  // A module that fails to load gives 0 Hz, which then fails the tolerance check.
  if (xmp_load_module_from_memory(c, bytes.data(), static_cast<long>(bytes.size())) != 0) return 0.0;
  constexpr int kRate = 44100;
  xmp_start_player(c, kRate, 0);
  // kRate / 5 stereo frames is 8820 frames, or 200 ms.
  std::vector<short> pcm(kRate / 5 * 2);
  xmp_play_buffer(c, pcm.data(), static_cast<int>(pcm.size() * 2), 0);
  xmp_end_player(c);
  xmp_release_module(c);
  xmp_free_context(c);

  std::vector<double> x;
  // Skips the first 60 ms (2646 frames) and sums left and right into one mono signal.
  for (size_t i = kRate * 6 / 100; i < pcm.size() / 2; ++i) x.push_back(pcm[2 * i] + pcm[2 * i + 1]);
  // Lags 73..147 samples cover about 600 down to 300 Hz; 440 Hz is a lag of about 100.2.
  const int min_lag = kRate / 600, max_lag = kRate / 300;
  // Sized max_lag + 2 and filled from min_lag - 1 so the refinement can read one lag beyond either
  // end of the search range.
  std::vector<double> r(static_cast<size_t>(max_lag + 2), 0.0);
  for (int lag = min_lag - 1; lag <= max_lag + 1; ++lag)
    for (size_t i = 0; i + static_cast<size_t>(lag) < x.size(); ++i)
      r[static_cast<size_t>(lag)] += x[i] * x[i + static_cast<size_t>(lag)];
  // Picks the lag with the highest autocorrelation within the range.
  int best = min_lag;
  for (int lag = min_lag; lag <= max_lag; ++lag)
    if (r[static_cast<size_t>(lag)] > r[static_cast<size_t>(best)]) best = lag;
  // Parabolic refinement around the peak.
  const double a = r[static_cast<size_t>(best - 1)], b = r[static_cast<size_t>(best)],
               cc = r[static_cast<size_t>(best + 1)];
  // Offset of the vertex of the parabola through the three neighbouring values; equal neighbours
  // (a == cc) give a shift of 0.
  const double shift = 0.5 * (a - cc) / (a - 2 * b + cc);
  // Frequency is the rate over the fractional lag, e.g. 44100 / 100.23 is about 440 Hz.
  return kRate / (best + shift);
}

struct TonalCase {
  const char* name;
  XmInstrument (*make)();
  double tolerance_hz;
};

TEST(SongInstruments, PlayInTune) {
  const TonalCase cases[] = {
      {"lead", LeadInstrument, 1.0},   {"bass", BassInstrument, 1.0}, {"pad", PadInstrument, 2.0},
      {"pluck", PluckInstrument, 1.0}, {"bell", BellInstrument, 1.0},
  };
  // XmNote(4, 9) is A-4; the pad is allowed 2 Hz instead of 1.
  for (const TonalCase& c : cases)
    EXPECT_NEAR(MeasuredPitch(c.make(), XmNote(4, 9)), 440.0, c.tolerance_hz) << c.name << " at A-4";
}

}  // namespace
