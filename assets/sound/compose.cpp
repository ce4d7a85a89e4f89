// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "compose.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace {

// Semitones above C for the seven capital letters; anything else, lowercase included, throws.
int NoteLetter(char c) {
  switch (c) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
  }
  throw std::invalid_argument(std::string("bad note letter ") + c);
}

// Note number (0 = C0) as XM note.
uint8_t Xm(int note) { return static_cast<uint8_t>(note + 1); }

// Clamps to 0..64 and adds 0x10, the XM volume column's set-volume range: 70 gives 0x50, -3 gives
// 0x10.
uint8_t Vol(int v) { return static_cast<uint8_t>(0x10 + std::max(0, std::min(64, v))); }

void Put(XmPattern& p, int row, int channel, uint8_t note, int instrument, int volume) {
  XmCell& c = p.At(row, channel);
  c.note = note;
  // A key-off always gets instrument 0 and an empty volume column, whatever was passed.
  c.instrument = note == kXmKeyOff ? 0 : static_cast<uint8_t>(instrument);
  c.volume = note == kXmKeyOff ? 0 : Vol(volume);
}

int ChordTone(const Chord& c, int index, int octave) {
  const int n = static_cast<int>(c.tones.size());
  // Indexes past the chord's tones wrap and rise an octave: for C major, octave 4, index 3 gives
  // 48 + 0 + 0 + 12 = 60.
  return octave * 12 + c.root + c.tones[static_cast<size_t>(index % n)] + 12 * (index / n);
}

}  // namespace

Chord ParseChord(const std::string& name) {
  Chord c;
  size_t i = 0;
  c.root = NoteLetter(name.at(i++));
  if (i < name.size() && name[i] == '#') ++c.root, ++i;
  if (i < name.size() && name[i] == 'b') --c.root, ++i;
  // Wraps the root into 0..11, so Cb, at -1, becomes 11; an empty name throws from at.
  c.root = (c.root + 12) % 12;
  const std::string q = name.substr(i);
  if (q.empty())
    c.tones = {0, 4, 7};
  else if (q == "m")
    c.tones = {0, 3, 7};
  else if (q == "7")
    c.tones = {0, 4, 7, 10};
  else if (q == "m7")
    c.tones = {0, 3, 7, 10};
  else if (q == "maj7")
    c.tones = {0, 4, 7, 11};
  else if (q == "sus4")
    c.tones = {0, 5, 7};
  else
    throw std::invalid_argument("bad chord " + name);
  return c;
}

Chord ChordAt(const Progression& bars, int row) {
  // The bar index wraps round the progression; a bar holding two chord names split by a space
  // plays the first for the first half of its rows.
  const std::string& bar = bars.at(static_cast<size_t>(row / kRowsPerBar) % bars.size());
  const size_t space = bar.find(' ');
  if (space == std::string::npos) return ParseChord(bar);
  return ParseChord(row % kRowsPerBar < kRowsPerBar / 2 ? bar.substr(0, space) : bar.substr(space + 1));
}

void WriteMelody(XmPattern& p, int channel, int instrument, const std::string& text, int volume,
                 int first_row, int vibrato_after) {
  std::istringstream in(text);
  std::string token;
  int row = first_row;
  while (in >> token) {
    // Tokens are what:length; a length that isn't a number reads as 0. "~" writes nothing and only
    // holds, "-" writes a key-off, and a note is a letter, an optional # or b and an octave digit:
    // E4 is 4 + 48 = 52, XM note 53.
    const size_t colon = token.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("no length in " + token);
    const std::string what = token.substr(0, colon);
    const int length = std::atoi(token.c_str() + colon + 1);
    if (row >= p.rows) throw std::invalid_argument("melody too long at " + token);
    if (what == "-") {
      Put(p, row, channel, kXmKeyOff, 0, 0);
    } else if (what != "~") {
      size_t i = 0;
      int semi = NoteLetter(what.at(i++));
      if (what.at(i) == '#')
        ++semi, ++i;
      else if (what.at(i) == 'b')
        --semi, ++i;
      const int octave = what.at(i) - '0';
      Put(p, row, channel, Xm(octave * 12 + semi), instrument, volume);
      // Vibrato (speed 5, depth 2) on the rest of a long note.
      if (vibrato_after > 0)
        for (int r = row + vibrato_after; r < row + length && r < p.rows; ++r) {
          p.At(r, channel).effect = 0x04;
          p.At(r, channel).param = 0x52;
        }
    }
    row += length;
  }
  // The lengths must add up to exactly the pattern's rows, or the melody throws.
  if (row != p.rows) throw std::invalid_argument("melody fills " + std::to_string(row) + " rows: " + text);
}

void WriteBass(XmPattern& p, int channel, int instrument, const Progression& bars, const std::string& rhythm,
               int octave, int volume) {
  for (int row = 0; row < p.rows; ++row) {
    // The rhythm needs a character for each row of a bar. Characters other than R, O, F, T and -
    // leave the cell as it is.
    const char r = rhythm.at(static_cast<size_t>(row % kRowsPerBar));
    const Chord c = ChordAt(bars, row);
    const int root = octave * 12 + c.root;
    switch (r) {
      case 'R': Put(p, row, channel, Xm(root), instrument, volume); break;
      case 'O': Put(p, row, channel, Xm(root + 12), instrument, volume - 8); break;
      case 'F': Put(p, row, channel, Xm(root + 7), instrument, volume - 4); break;
      case 'T': Put(p, row, channel, Xm(root + c.tones[1]), instrument, volume - 4); break;
      case '-': Put(p, row, channel, kXmKeyOff, 0, 0); break;
      default: break;
    }
  }
}

void WriteArpeggio(XmPattern& p, int channel, int instrument, const Progression& bars,
                   const std::string& rhythm, int octave, int volume) {
  for (int row = 0; row < p.rows; ++row) {
    const char r = rhythm.at(static_cast<size_t>(row % kRowsPerBar));
    if (r < '0' || r > '3') continue;
    const Chord c = ChordAt(bars, row);
    // 0 to 2 pick chord tones; 3 is the root an octave up, even on a four-tone chord.
    const int note = r == '3' ? octave * 12 + c.root + 12 : ChordTone(c, r - '0', octave);
    Put(p, row, channel, Xm(note), instrument, volume);
  }
}

void WritePad(XmPattern& p, int first_channel, int instrument, const Progression& bars, int center,
              int volume) {
  Chord previous{-1, {}};
  for (int row = 0; row < p.rows; ++row) {
    const Chord c = ChordAt(bars, row);
    // Writes only where the chord changes; previous starts at root -1, so row 0 always writes.
    if (c.root == previous.root && c.tones == previous.tones) continue;
    previous = c;
    // Three tones (root, third, fifth or seventh), each moved into the
    // octave around the centre.
    for (int v = 0; v < 3; ++v) {
      // Voice 2 takes the seventh when the chord has one, else the fifth. Folding keeps each note
      // in center - 6 up to center + 5: with center 60, a G (7) rises to 55.
      const int tone = c.root + c.tones[static_cast<size_t>(v == 2 && c.tones.size() > 3 ? 3 : v)];
      int note = tone;
      while (note < center - 6) note += 12;
      while (note >= center + 6) note -= 12;
      Put(p, row, first_channel + v, Xm(note), instrument, volume);
      // The three voices spread left, centre and right.
      XmCell& cell = p.At(row, first_channel + v);
      cell.effect = 0x08;
      // Effect 8 sets panning, 72, 128 and 184 for voices 0 to 2.
      cell.param = static_cast<uint8_t>(72 + 56 * v);
    }
  }
}

void WriteDrum(XmPattern& p, int channel, int instrument, const std::string& bar, const std::string& fill,
               int volume) {
  for (int row = 0; row < p.rows; ++row) {
    const bool last_bar = row >= p.rows - kRowsPerBar;
    // The last bar plays the fill pattern when one is given. x hits at full volume, o at 5/8 in
    // whole numbers, 48 becoming 30.
    const std::string& text = (last_bar && !fill.empty()) ? fill : bar;
    const char c = text.at(static_cast<size_t>(row % kRowsPerBar));
    if (c == 'x') Put(p, row, channel, Xm(48), instrument, volume);
    if (c == 'o') Put(p, row, channel, Xm(48), instrument, volume * 5 / 8);
  }
}

void WriteEcho(XmPattern& p, int from, int to, int delay, int instrument, int volume) {
  // Copies channel from into channel to delay rows later with its own instrument and volume;
  // key-offs are copied too, empty cells skipped, and notes in the last delay rows dropped.
  for (int row = 0; row + delay < p.rows; ++row) {
    const XmCell& c = p.At(row, from);
    if (c.note == kXmKeyOff)
      Put(p, row + delay, to, kXmKeyOff, 0, 0);
    else if (c.note)
      Put(p, row + delay, to, c.note, instrument, volume);
  }
}
