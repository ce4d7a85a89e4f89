// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writing music into XM patterns from short texts: melodies as note names
// with lengths in rows, chords by name, and rhythm templates for bass,
// arpeggios, pads and drums. A pattern is 64 rows: 4 bars of 16 sixteenths.
#pragma once
#include <string>
#include <vector>

#include "xm_writer.h"

constexpr int kRowsPerBar = 16;
constexpr int kBarsPerPattern = 4;
constexpr int kPatternRows = kRowsPerBar * kBarsPerPattern;

// A chord: root (0 = C) and its tones as semitones above the root.
struct Chord {
  int root = 0;
  std::vector<int> tones;
};
// "C", "Am", "F#m", "Bb", "G7", "Dm7", "Esus4", "Cmaj7".
Chord ParseChord(const std::string& name);

// Chords per bar; "F G" in one entry splits the bar in two halves.
using Progression = std::vector<std::string>;

// The chord heard at a row of the pattern.
Chord ChordAt(const Progression& bars, int row);

// Melody: tokens "E5:4" (note, octave, length in rows), "F#4:2", "Bb4:2",
// "-:4" (release, then silence) and "~:4" (hold the note on). Lengths must
// fill the pattern (64 rows) from `first_row`. Volume 0..64.
// Notes held longer than vibrato_after rows (0: never) get a gentle vibrato
// from that row on.
void WriteMelody(XmPattern& p, int channel, int instrument, const std::string& text, int volume,
                 int first_row = 0, int vibrato_after = 0);

// Bass over the chords: one character a row, repeated each bar.
// 'R' root, 'O' root an octave up, 'F' fifth, 'T' third, '-' release, '.' nothing.
void WriteBass(XmPattern& p, int channel, int instrument, const Progression& bars,
               const std::string& bar_rhythm, int octave, int volume);
// Broken chords: '0'..'3' = chord tone (3: root an octave up), '.' nothing.
void WriteArpeggio(XmPattern& p, int channel, int instrument, const Progression& bars,
                   const std::string& bar_rhythm, int octave, int volume);
// Held chords on three channels from first_channel, voiced near `center`
// (a note number, 0 = C0), restruck at every chord change.
void WritePad(XmPattern& p, int first_channel, int instrument, const Progression& bars, int center,
              int volume);
// Drum hits: one character a row, 'x' full, 'o' softer, '.' nothing; the
// bar's text repeats over the pattern; fill (if not empty) replaces the last bar.
void WriteDrum(XmPattern& p, int channel, int instrument, const std::string& bar, const std::string& fill,
               int volume);
// Copies the notes of channel `from` into channel `to`, delay rows later,
// with another instrument and volume: an echo or a soft double.
void WriteEcho(XmPattern& p, int from, int to, int delay, int instrument, int volume);
