// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine's Song* functions with no audio device, on a short module.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio_fixture.h"
#include "xm_writer.h"

extern "C" {
int SongLoadFromFile(const char* file);
void SongPlay(int song);
void SongFree(int song);
int SongGetOrder(int song);
}

namespace {

// Order list {0, 1, 2, 1} of 16-row patterns at 3 ticks a row, 125 BPM:
// 0.96 s an order position, 3.84 s in all.
XmModule ShortModule() {
  XmModule m;
  m.name = "test";
  m.channels = 2;
  m.speed = 3;
  m.bpm = 125;
  m.order = {0, 1, 2, 1};
  for (int p = 0; p < 3; ++p) {
    XmPattern pattern(16, m.channels);
    for (int row = 0; row < 16; row += 4) pattern.At(row, 0) = XmCell{XmNote(4, p), 1, 0, 0, 0};
    m.patterns.push_back(pattern);
  }
  XmInstrument in;
  in.name = "square";
  for (int i = 0; i < 2000; ++i) in.sample.data.push_back(static_cast<int16_t>((i / 32) % 2 ? 8000 : -8000));
  in.sample.TuneToRate(16000);
  m.instruments.push_back(in);
  return m;
}

constexpr double kOrderSeconds = 0.96;
constexpr double kStep = 0.02;

class SongApi : public AudioFixture {};

TEST_F(SongApi, MissingOrBrokenFileGivesHandleZero) {
  EXPECT_EQ(SongLoadFromFile("sound\\9.xm"), 0);
  WriteFile("bad.xm", {'E', 'x', 't', 'e', 'n', 'd', 'e', 'd'});
  EXPECT_EQ(SongLoadFromFile("sound\\bad.xm"), 0);
  SongPlay(0);
  SongFree(0);
  EXPECT_EQ(SongGetOrder(0), 0);
}

TEST_F(SongApi, OrderAdvancesInTimeAndComesBackToZeroAtTheEnd) {
  WriteFile("1.xm", XmBytes(ShortModule()));
  const int song = SongLoadFromFile("sound\\1.xm");
  ASSERT_NE(song, 0);
  EXPECT_EQ(SongGetOrder(song), 0);
  SongPlay(song);

  // Records when each order position is first seen, until it comes back to 0.
  std::vector<double> first_seen;
  double t = 0.0;
  int last = 0;
  first_seen.push_back(0.0);
  while (t < 10.0) {
    AudioAdvance(kStep);
    t += kStep;
    const int order = SongGetOrder(song);
    if (order != last) {
      if (order == 0) break;
      EXPECT_EQ(order, last + 1) << "at " << t;
      first_seen.push_back(t);
      last = order;
    }
  }
  ASSERT_EQ(first_seen.size(), 4u);
  for (size_t i = 1; i < first_seen.size(); ++i)
    EXPECT_NEAR(first_seen[i], static_cast<double>(i) * kOrderSeconds, 0.05) << "position " << i;
  EXPECT_NEAR(t, 4 * kOrderSeconds, 0.05);
  // And it plays on from the start.
  AudioAdvance(kOrderSeconds + 0.05);
  EXPECT_EQ(SongGetOrder(song), 1);
  SongFree(song);
}

TEST_F(SongApi, PlayAgainStartsFromTheBeginning) {
  WriteFile("2.xm", XmBytes(ShortModule()));
  const int song = SongLoadFromFile("sound\\2.xm");
  SongPlay(song);
  AudioAdvance(2.5 * kOrderSeconds);
  EXPECT_EQ(SongGetOrder(song), 2);
  SongPlay(song);
  AudioAdvance(0.1);
  EXPECT_EQ(SongGetOrder(song), 0);
  SongFree(song);
}

TEST_F(SongApi, FreedSongForgetsItsHandle) {
  WriteFile("1.xm", XmBytes(ShortModule()));
  const int a = SongLoadFromFile("sound\\1.xm");
  const int never_played = SongLoadFromFile("sound\\1.xm");
  ASSERT_NE(a, never_played);
  SongPlay(a);
  AudioAdvance(1.5 * kOrderSeconds);
  SongFree(a);
  SongFree(never_played);
  EXPECT_EQ(SongGetOrder(a), 0);
  AudioAdvance(0.5);
  SongPlay(a);  // stale handle: nothing happens
  AudioAdvance(1.5 * kOrderSeconds);
  EXPECT_EQ(SongGetOrder(a), 0);
}

}  // namespace
