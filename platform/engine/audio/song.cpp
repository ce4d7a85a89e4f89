// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "song.h"

#include <xmp.h>

namespace {
// The context is kept as void* so that song.h need not include xmp.h.
xmp_context Ctx(void* c) { return static_cast<xmp_context>(c); }
}  // namespace

std::unique_ptr<Song> Song::LoadFile(const std::string& path) {
  xmp_context c = xmp_create_context();
  if (c == nullptr) return nullptr;
  // On a failed load the context is freed here, so a null result holds nothing.
  if (xmp_load_module(c, path.c_str()) != 0) {
    xmp_free_context(c);
    return nullptr;
  }
  return std::unique_ptr<Song>(new Song(c));
}

std::unique_ptr<Song> Song::LoadMemory(const void* data, long size) {
  xmp_context c = xmp_create_context();
  if (c == nullptr) return nullptr;
  if (xmp_load_module_from_memory(c, data, size) != 0) {
    xmp_free_context(c);
    return nullptr;
  }
  return std::unique_ptr<Song>(new Song(c));
}

Song::~Song() {
  // The player is ended only if it was started; then the module is released before the context
  // that owns it.
  if (started_) xmp_end_player(Ctx(context_));
  xmp_release_module(Ctx(context_));
  xmp_free_context(Ctx(context_));
}

bool Song::Start(int rate) {
  // A running player is ended first, so Start always begins a fresh player.
  if (started_) {
    xmp_end_player(Ctx(context_));
    started_ = false;
  }
  // On failure started_ stays false, so MixInto adds nothing and returns 0.
  if (xmp_start_player(Ctx(context_), rate, 0) != 0) return false;
  started_ = true;
  return true;
}

int Song::MixInto(float* out, int frames, float gain) {
  if (!started_) return 0;
  pcm_.resize(static_cast<size_t>(frames) * 2);
  // Loop count 0: the module never ends, it goes back to its restart position.
  if (xmp_play_buffer(Ctx(context_), pcm_.data(), frames * 4, 0) != 0) return 0;
  // This maps 16-bit samples onto -1..1: 32767 becomes just under 1 at gain 1.
  const float scale = gain / 32768.0f;
  for (int i = 0; i < frames * 2; ++i) out[i] += pcm_[static_cast<size_t>(i)] * scale;
  xmp_frame_info info;
  xmp_get_frame_info(Ctx(context_), &info);
  // The position after this block becomes the order that SongOrder reports.
  return info.pos;
}
