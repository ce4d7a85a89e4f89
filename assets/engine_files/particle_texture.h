// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The particle texture: a soft, round white spot.
#pragma once
#include "image.h"

eng::Image MakeParticleSpot(int size);
