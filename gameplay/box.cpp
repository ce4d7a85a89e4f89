// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gameplay/box.h"

namespace {

// Both ends are included, so boxes that only touch count as overlapping.
bool In(double v, double lo, double hi) { return lo <= v && v <= hi; }

bool Edges(const Box& p, const Box& q) {
  return (In(p.Left, q.Left, q.Right) || In(p.Right, q.Left, q.Right)) &&
         (In(p.Top, q.Bottom, q.Top) || In(p.Bottom, q.Bottom, q.Top));
}

}  // namespace

// Edges tests only the first box's edges, so both orders are tried.
bool BoxesOverlap(const Box& a, const Box& b) { return Edges(b, a) || Edges(a, b); }
