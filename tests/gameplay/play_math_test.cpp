// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The curves of play against the C library's: the same values within a few
// units in the last place, from + - * / and sqrt only.
#include "gameplay/play_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The phases the hop and the blink take: 0.1 added again and again from 0
// until past two pi, as play adds it. The sums drift from k / 10 by a few
// units in the last place, which the table ignores: within 1e-14.
TEST(PlayMath, StepSineMatchesTheLibrarySineOnThePhasesPlayTakes) {
  Real80 phase = 0;
  int steps = 0;
  while (phase <= 2 * 3.141592653589793) {
    EXPECT_NEAR(StepSine(phase), std::sin(phase), 1e-14) << "phase " << phase;
    phase += 0.1;
    ++steps;
  }
  EXPECT_EQ(steps, 63);
}

TEST(PlayMath, StepSineTakesTheNearestEndOutsideTheTable) {
  EXPECT_EQ(StepSine(-1), 0);
  EXPECT_EQ(StepSine(std::nan("")), 0);
  EXPECT_NEAR(StepSine(100), std::sin(6.3), 1e-15);
}

// |cos(atan(dy / dx))| and |sin(atan(dy / dx))|, as the followers once had
// them, for every quadrant and the axes.
TEST(PlayMath, DirectionPartsMatchTheArcTangentForm) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> coord(-20, 20);
  for (int i = 0; i < 10000; ++i) {
    const Real80 dx = coord(gen);
    const Real80 dy = i % 17 == 0 ? 0 : coord(gen);
    Real80 c = 0, s = 0;
    DirectionParts(dx, dy, c, s);
    const Real80 a = std::fabs(std::atan(dy / dx));
    ASSERT_NEAR(c, std::fabs(std::cos(a)), 4e-16) << dx << " " << dy;
    ASSERT_NEAR(s, std::fabs(std::sin(a)), 4e-16) << dx << " " << dy;
  }
}

TEST(PlayMath, DirectionPartsOnTheAxesAndForTinyVectors) {
  const struct {
    Real80 dx, dy, cos_a, sin_a;
  } cases[] = {
      {0, 5, 0, 1},
      {0, 0, 0, 1},
      {3, 0, 1, 0},
      {-3, 0, 1, 0},
      {-3, 4, 0.6, 0.8},
      {1e-200, -1e-200, std::sqrt(0.5), std::sqrt(0.5)},
      {1e200, 1e200, std::sqrt(0.5), std::sqrt(0.5)},
  };
  for (const auto& c : cases) {
    Real80 cos_a = -1, sin_a = -1;
    DirectionParts(c.dx, c.dy, cos_a, sin_a);
    EXPECT_NEAR(cos_a, c.cos_a, 1e-15) << c.dx << " " << c.dy;
    EXPECT_NEAR(sin_a, c.sin_a, 1e-15) << c.dx << " " << c.dy;
  }
  EXPECT_EQ(Distance(3, 4), 5);
  EXPECT_EQ(Distance(-3, -4), 5);
}

}  // namespace
