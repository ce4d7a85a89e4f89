// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "gameplay/box.h"

namespace {

// Checks BoxesOverlap against a table of box pairs, and MakeBox against one worked example. Each
// row names two boxes and the expected answer, and the loop tags any failing row with its name.
// Boxes that only share an edge or a corner count as overlapping, as does a box wholly inside
// another. Two crossing bars where neither has a corner inside the other are expected not to
// overlap, and neither is a gap of 0.000001.
struct OverlapCase {
  const char* name;
  Box a;
  Box b;
  bool overlap;
};

// Box fields: Top, Left, Bottom, Right.
const OverlapCase kCases[] = {
    {"apart side by side", {1, 0, 0, 1}, {1, 2, 0, 3}, false},
    {"apart one above the other", {1, 0, 0, 1}, {3, 0, 2, 1}, false},
    {"touching along a vertical edge", {1, 0, 0, 1}, {1, 1, 0, 2}, true},
    {"touching along a horizontal edge", {1, 0, 0, 1}, {2, 0, 1, 1}, true},
    {"touching at a corner", {1, 0, 0, 1}, {2, 1, 1, 2}, true},
    {"partly overlapping", {2, 0, 0, 2}, {3, 1, 1, 3}, true},
    {"small box inside", {1, -1, -1, 1}, {0.5, -0.5, -0.5, 0.5}, true},
    {"large box around", {0.5, -0.5, -0.5, 0.5}, {1, -1, -1, 1}, true},
    {"plus sign", {1, -5, -1, 5}, {5, -1, -5, 1}, false},
    {"plus sign the other way", {5, -1, -5, 1}, {1, -5, -1, 5}, false},
    {"T shape: crossing one edge", {1, -5, -1, 5}, {5, -1, 0, 1}, true},
    {"just missing by a hair", {1, 0, 0, 1}, {1, 1.000001, 0, 2}, false},
};

TEST(BoxesOverlap, TableOfCases) {
  for (const OverlapCase& c : kCases) {
    EXPECT_EQ(BoxesOverlap(c.a, c.b), c.overlap) << c.name;
  }
}

TEST(BoxesOverlap, MakeBoxUsesCentreAndHalfSizes) {
  // Centre (2, 3) with half sizes 0.5 and 1 gives Top 3 + 1 = 4, Left 2 - 0.5 = 1.5, Bottom 3 - 1
  // = 2 and Right 2 + 0.5 = 2.5.
  const Box b = MakeBox(2, 3, 0.5, 1);
  EXPECT_DOUBLE_EQ(b.Top, 4);
  EXPECT_DOUBLE_EQ(b.Left, 1.5);
  EXPECT_DOUBLE_EQ(b.Bottom, 2);
  EXPECT_DOUBLE_EQ(b.Right, 2.5);
}

}  // namespace
