// The game's sound effects, synthesised.
#pragma once
#include <string>
#include <vector>

#include "synth.h"

struct Effect {
  std::string file;  // file name inside the sound folder
  Buffer samples;    // mono, kSynthRate
};

std::vector<Effect> MakeEffects();
