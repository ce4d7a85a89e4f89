// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A small writer of FastTracker 2 XM modules: patterns, an order list and
// instruments with one 16-bit sample each.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// XM notes: 1 is C-0, 49 is C-4, 97 releases the note.
constexpr uint8_t kXmKeyOff = 97;
constexpr uint8_t XmNote(int octave, int semitone) {
  return static_cast<uint8_t>(octave * 12 + semitone + 1);
}

struct XmCell {
  uint8_t note = 0;        // 0: none
  uint8_t instrument = 0;  // 1-based, 0: none
  uint8_t volume = 0;      // volume column byte (0x10 + 0..64 sets the volume), 0: none
  uint8_t effect = 0;
  uint8_t param = 0;
  bool Empty() const { return note == 0 && instrument == 0 && volume == 0 && effect == 0 && param == 0; }
};

struct XmPattern {
  XmPattern(int rows_, int channels_)
      : rows(rows_), channels(channels_), cells(static_cast<size_t>(rows_ * channels_)) {}
  XmCell& At(int row, int channel) { return cells[static_cast<size_t>(row * channels + channel)]; }
  const XmCell& At(int row, int channel) const {
    return cells[static_cast<size_t>(row * channels + channel)];
  }
  int rows;
  int channels;
  std::vector<XmCell> cells;
};

struct XmSample {
  std::vector<int16_t> data;
  int loop_start = 0;   // in samples
  int loop_length = 0;  // in samples, 0: no loop
  int volume = 64;
  int panning = 128;
  int relative_note = 0;
  int finetune = 0;  // -128..127, 1/128 of a semitone
  // Sets relative note and finetune so that C-4 plays the sample at this rate.
  void TuneToRate(double rate_at_c4);
};

struct XmEnvelopePoint {
  uint16_t tick;
  uint16_t value;  // 0..64
};

struct XmInstrument {
  std::string name;
  XmSample sample;
  std::vector<XmEnvelopePoint> volume_envelope;  // empty: none; at most 12 points
  int sustain_point = -1;                        // -1: none
  int fadeout = 0;                               // volume fade after key off
};

struct XmModule {
  std::string name;
  int channels = 8;
  int speed = 6;  // ticks a row
  int bpm = 125;
  int restart = 0;
  std::vector<uint8_t> order;
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};

std::vector<uint8_t> XmBytes(const XmModule& module);
bool WriteXm(const std::string& path, const XmModule& module);
