// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes every sound effect (WAV) and both songs (XM) of the game into the
// folder given on the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "effects.h"
#include "songs.h"
#include "wav_writer.h"
#include "xm_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <sound folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  for (const Effect& e : MakeEffects()) ok = WriteWav(dir + "/" + e.file, e.samples, 1, kSynthRate) && ok;
  ok = WriteXm(dir + "/1.xm", MakeMenuSong()) && ok;
  ok = WriteXm(dir + "/2.xm", MakePlaySong()) && ok;
  if (!ok) std::fprintf(stderr, "could not write every sound into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
