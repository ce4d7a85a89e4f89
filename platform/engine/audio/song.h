// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One XM module played through libxmp: loaded on the caller's thread, then
// started and rendered by whichever thread renders the audio.
#pragma once
#include <memory>
#include <string>
#include <vector>

class Song {
 public:
  // Null when the file is missing or is not a module libxmp can read.
  static std::unique_ptr<Song> LoadFile(const std::string& path);
  static std::unique_ptr<Song> LoadMemory(const void* data, long size);
  ~Song();
  Song(const Song&) = delete;
  Song& operator=(const Song&) = delete;

  // Starts (or restarts) playback from the first order position. The module
  // plays on and on: at its end it goes back to its restart position.
  bool Start(int rate);
  // Adds frames of the song to out (stereo interleaved) at the given gain.
  // Returns the order position being played at the end of the block.
  int MixInto(float* out, int frames, float gain);

 private:
  explicit Song(void* context) : context_(context) {}
  void* context_;  // xmp_context
  bool started_ = false;
  std::vector<short> pcm_;
};
