// The particle texture: a soft, round white spot.
#pragma once
#include "image.h"

eng::Image MakeParticleSpot(int size);
