// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Renders an XM module to a WAV file with libxmp, once through (up to its
// loop), and prints its length and order list: a check of the songs.
#include <xmp.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "wav_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <module.xm> <out.wav>\n", argv[0]);
    return 2;
  }
  xmp_context c = xmp_create_context();
  if (xmp_load_module(c, argv[1]) != 0) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  constexpr int kRate = 44100;
  xmp_start_player(c, kRate, 0);
  std::vector<float> out;
  std::vector<short> buf(2048);
  int orders_seen = 0, last = -1;
  while (xmp_play_buffer(c, buf.data(), static_cast<int>(buf.size() * 2), 1) == 0) {
    for (short s : buf) out.push_back(s / 32768.0f);
    xmp_frame_info fi;
    xmp_get_frame_info(c, &fi);
    if (fi.pos != last) {
      ++orders_seen;
      last = fi.pos;
    }
  }
  xmp_module_info mi;
  xmp_get_module_info(c, &mi);
  const char* slash = std::strrchr(argv[1], '/');
  std::printf("%s: %.1f s until it loops, %d order positions, %d channels\n", slash ? slash + 1 : argv[1],
              static_cast<double>(out.size()) / 2.0 / kRate, mi.mod->len, mi.mod->chn);
  xmp_end_player(c);
  xmp_release_module(c);
  xmp_free_context(c);
  return WriteWav(argv[2], out, 2, kRate) ? 0 : 1;
}
